// Safe zones: the built-in zones of each preset placed over frames at several scales, and
// the user's zones as the settings file keeps them.
#include "core/SafeZones.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

void PrintTo(const TSafeZone& zone, std::ostream* os)
{
    const QRect& r = zone.BannerRect;
    *os << zone.BannerSize.width() << 'x' << zone.BannerSize.height()
        << (zone.Shape == TZoneShape::Ellipse ? " ellipse " : " rect ") << r.x() << ',' << r.y()
        << ',' << r.width() << ',' << r.height() << " \"" << zone.Label << '"';
}

namespace {

struct TPresetCase {
    const char* Name;
    QSize Banner;
    // Each zone's shape and label, and where it lies over a frame of the banner's size at
    // (100, 50) in picture pixels.
    std::vector<TSafeZone> Zones;
    std::vector<QRectF> AtFullSize;
};

TSafeZone Zone(QSize banner, TZoneShape shape, QRect rect, const char* label)
{
    return {banner, shape, rect, label, true};
}

// What the sites show: the header's profile circle over the lower left (reaching below
// the banner) and the strips a phone crops, the channel art's centre every device shows,
// the part of a page cover a phone shows.
TEST(SafeZones, EachPresetsZonesOverFramesAtAnyScale)
{
    const QSize header(1500, 500), channelArt(2560, 1440), cover(820, 312);
    const TPresetCase cases[] = {
        {"Header",
         header,
         {Zone(header, TZoneShape::Ellipse, {40, 332, 335, 335}, "プロフィール画像"),
          Zone(header, TZoneShape::Rectangle, {0, 0, 1500, 60}, "スマホで切れることがある"),
          Zone(header, TZoneShape::Rectangle, {0, 440, 1500, 60}, "スマホで切れることがある")},
         {{140, 382, 335, 335}, {100, 50, 1500, 60}, {100, 490, 1500, 60}}},
        {"ChannelArt",
         channelArt,
         {Zone(channelArt, TZoneShape::Rectangle, {507, 508, 1546, 423}, "すべての端末で表示"),
          Zone(channelArt, TZoneShape::Rectangle, {352, 508, 1855, 423}, "タブレットで表示"),
          Zone(channelArt, TZoneShape::Rectangle, {0, 508, 2560, 423}, "パソコンで表示")},
         {{607, 558, 1546, 423}, {452, 558, 1855, 423}, {100, 558, 2560, 423}}},
        {"PageCover",
         cover,
         {Zone(cover, TZoneShape::Rectangle, {132, 0, 555, 312}, "スマホで表示")},
         {{232, 50, 555, 312}}},
    };
    for (const TPresetCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<TSafeZone> zones = SafeZonesFor(c.Banner, {});
        ASSERT_EQ(zones, c.Zones);
        for (std::size_t i = 0; i < zones.size(); ++i) {
            const TSafeZone& zone = zones[i];
            SCOPED_TRACE(zone.Label);
            // The centred zones are centred to the pixel.
            const QRect& r = zone.BannerRect;
            if (zone.Shape == TZoneShape::Rectangle && r.width() < c.Banner.width()) {
                EXPECT_LE(std::abs(2 * r.x() + r.width() - c.Banner.width()), 1);
            }
            EXPECT_EQ(ZoneRectInFrame(zone, QRectF(QPointF(100, 50), c.Banner)), c.AtFullSize[i]);
            // A scaled frame over a region twice the banner's size, and the same frame on
            // the screen at 25 %: the zone stretches with it.
            const QRectF twice(QPointF(10, 20), c.Banner * 2);
            EXPECT_EQ(ZoneRectInFrame(zone, twice),
                      QRectF(10 + 2 * r.x(), 20 + 2 * r.y(), 2 * r.width(), 2 * r.height()));
            const QRectF onScreen(QPointF(2.5, 5), QSizeF(c.Banner) * 0.5);
            EXPECT_EQ(ZoneRectInFrame(zone, onScreen), QRectF(2.5 + r.x() * 0.5, 5 + r.y() * 0.5,
                                                              r.width() * 0.5, r.height() * 0.5));
        }
    }
    // A frame of another aspect stretches each axis by itself.
    const TSafeZone circle = SafeZonesFor(header, {}).front();
    EXPECT_EQ(ZoneRectInFrame(circle, QRectF(0, 0, 750, 500)), QRectF(20, 332, 167.5, 335));
    // Sizes without zones have none; the labels read as written without a catalogue.
    EXPECT_TRUE(SafeZonesFor(QSize(600, 200), {}).empty());
    EXPECT_TRUE(SafeZonesFor(QSize(500, 1500), {}).empty());
    EXPECT_EQ(SafeZoneLabel(circle), QStringLiteral("プロフィール画像"));
}

struct TReadCase {
    const char* Name;
    std::string Text;
    std::vector<TSafeZone> Expected;
};

TSafeZone UserZone(QSize banner, TZoneShape shape, QRect rect, std::string label)
{
    return {banner, shape, rect, std::move(label), false};
}

// Every entry that reads whole is kept, in order; any other is skipped, never the line.
TEST(SafeZones, ReadsTheUsersZonesAndSkipsOddEntries)
{
    const QSize header(1500, 500);
    const TSafeZone avatar = UserZone(header, TZoneShape::Ellipse, {40, 333, 335, 335}, "Avatar");
    const std::string fortyOne(41, 'a');
    const TReadCase cases[] = {
        {"TwoEntries",
         "1500x500 ellipse 40,333,335,335 Avatar; 1200x630 rect 0,0,1200,60 Top bar",
         {avatar, UserZone({1200, 630}, TZoneShape::Rectangle, {0, 0, 1200, 60}, "Top bar")}},
        {"SpacesCaseAndUtf8",
         "  600X200\tRECT  -10,-5,20,10   ロゴの場所  ;",
         {UserZone({600, 200}, TZoneShape::Rectangle, {-10, -5, 20, 10}, "ロゴの場所")}},
        {"EmptyEntriesBetween", ";;1500x500 ellipse 40,333,335,335 Avatar;;", {avatar}},
        {"UnknownShape",
         "1500x500 circle 40,333,335,335 Avatar; 1500x500 ellipse 40,333,335,335 Avatar",
         {avatar}},
        {"BadSize", "0x500 rect 0,0,10,10 a; 1500x rect 0,0,10,10 a; 65501x10 rect 0,0,1,1 a", {}},
        {"ThreeOrFiveNumbers", "1500x500 rect 0,0,10 a; 1500x500 rect 0,0,10,10,10 a", {}},
        {"NoAreaOrSigns",
         "1500x500 rect 0,0,0,10 a; 1500x500 rect 0,0,-4,10 a; "
         "1500x500 rect +1,0,4,10 a; 1500x500 rect 0x1,0,4,10 a",
         {}},
        {"Huge",
         "1500x500 rect 0,0,131001,10 a; 1500x500 rect -131001,0,10,10 a; "
         "1500x500 rect 0,0,99999999999999999999,1 a",
         {}},
        {"WhollyOutside", "1500x500 rect 1500,0,10,10 a; 1500x500 rect -10,-10,10,10 a", {}},
        {"NoLabel", "1500x500 rect 0,0,10,10; 1500x500 rect 0,0,10,10   ", {}},
        {"LabelTooLongOrControl",
         "1500x500 rect 0,0,10,10 " + fortyOne + "; 1500x500 rect 0,0,10,10 a\x01" + "b",
         {}},
        {"LabelNotUtf8", "1500x500 rect 0,0,10,10 \xff\xfe", {}},
        {"NumbersWithSpaces", "1500x500 rect 0, 0, 10, 10 a", {}},
    };
    for (const TReadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<TSafeZone> read = ReadUserSafeZones(c.Text);
        EXPECT_EQ(read, c.Expected);
        EXPECT_EQ(ReadUserSafeZones(FormatUserSafeZones(read)), read);
    }
    // At most kMaxUserSafeZones; and the user's zones follow a preset's own.
    std::string many;
    for (std::size_t i = 0; i < kMaxUserSafeZones + 5; ++i)
        many += "1500x500 rect " + std::to_string(i) + ",0,10,10 z" + std::to_string(i) + ';';
    const std::vector<TSafeZone> read = ReadUserSafeZones(many);
    ASSERT_EQ(read.size(), kMaxUserSafeZones);
    EXPECT_EQ(read.back().Label, "z" + std::to_string(kMaxUserSafeZones - 1));
    const std::vector<TSafeZone> zones = SafeZonesFor(header, read);
    ASSERT_EQ(zones.size(), BuiltInSafeZones().size() - 4 + kMaxUserSafeZones);
    EXPECT_TRUE(zones[2].BuiltIn);
    EXPECT_EQ(zones[3], read.front());
    EXPECT_EQ(SafeZoneLabel(zones[3]), QStringLiteral("z0"));
}

} // namespace
