#include "core/SafeZones.h"

#include "core/CutRules.h"
#include "core/SizePresets.h"
#include "core/Utf8Text.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

namespace {

// The sites' figures, in banner pixels:
// - Header, 1500 x 500: X's web profile shows the header at 3:1 across its 600-pixel
//   column, 2.5 banner pixels to a screen pixel. The profile picture is a circle 134 px
//   across, 16 px from the column's left edge, its centre on the header's lower edge: in
//   the banner a circle 335 px across, 40 px from the left, whose upper half covers the
//   banner's lower left. On phones the header is cropped at the top and the bottom; about
//   60 px of each can be lost.
// - Channel art, 2560 x 1440: YouTube's help gives the area for text and logos that every
//   device shows as the 1546 x 423 centre; computers show at most the 2560 x 423 band
//   across the middle, tablets its 1855 x 423 centre, televisions the whole picture.
// - Page cover, 820 x 312: Facebook's help has the cover shown at 820 x 312 on computers
//   and 640 x 360 on phones. A phone fills its 640 x 360 from the cover's whole height, so
//   it shows the middle 312 x 640 / 360 = 555 px of the width.
const std::array kBuiltInZones{
    TSafeZone{QSize(1500, 500), TZoneShape::Ellipse, QRect(40, 332, 335, 335),
              QT_TRANSLATE_NOOP("SafeZones", "プロフィール画像"), true},
    TSafeZone{QSize(1500, 500), TZoneShape::Rectangle, QRect(0, 0, 1500, 60),
              QT_TRANSLATE_NOOP("SafeZones", "スマホで切れることがある"), true},
    TSafeZone{QSize(1500, 500), TZoneShape::Rectangle, QRect(0, 440, 1500, 60),
              QT_TRANSLATE_NOOP("SafeZones", "スマホで切れることがある"), true},
    TSafeZone{QSize(2560, 1440), TZoneShape::Rectangle, QRect(507, 508, 1546, 423),
              QT_TRANSLATE_NOOP("SafeZones", "すべての端末で表示"), true},
    TSafeZone{QSize(2560, 1440), TZoneShape::Rectangle, QRect(352, 508, 1855, 423),
              QT_TRANSLATE_NOOP("SafeZones", "タブレットで表示"), true},
    TSafeZone{QSize(2560, 1440), TZoneShape::Rectangle, QRect(0, 508, 2560, 423),
              QT_TRANSLATE_NOOP("SafeZones", "パソコンで表示"), true},
    TSafeZone{QSize(820, 312), TZoneShape::Rectangle, QRect(132, 0, 555, 312),
              QT_TRANSLATE_NOOP("SafeZones", "スマホで表示"), true},
};

// A zone's numbers stay within twice the largest banner side, so that no sum overflows.
constexpr std::int64_t kMaxZoneCoordinate = 2 * std::int64_t(kMaxBannerSide);

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The next word (up to a space or a tab) and the rest after it.
std::string_view NextWord(std::string_view& text)
{
    text = Trimmed(text);
    const std::size_t end = std::min(text.find_first_of(" \t"), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

std::optional<int> ReadCoordinate(std::string_view text, std::int64_t least)
{
    std::int64_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || value < least || value > kMaxZoneCoordinate)
        return std::nullopt;
    return int(value);
}

std::optional<QRect> ReadZoneRect(std::string_view text)
{
    int numbers[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = i < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos)
            return std::nullopt;
        const auto value =
            ReadCoordinate(Trimmed(text.substr(0, comma)), i < 2 ? -kMaxZoneCoordinate : 1);
        if (!value)
            return std::nullopt;
        numbers[i] = *value;
        text.remove_prefix(std::min(comma + 1, text.size()));
    }
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

std::optional<TZoneShape> ReadShape(std::string_view word)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    auto is = [&](std::string_view name) { return std::ranges::equal(word, name, {}, lower); };
    if (is("rect"))
        return TZoneShape::Rectangle;
    if (is("ellipse"))
        return TZoneShape::Ellipse;
    return std::nullopt;
}

bool IsLabel(std::string_view label)
{
    return !label.empty() && IsUtf8(label) && Utf8Length(label) <= kMaxZoneLabelLength &&
           std::ranges::none_of(label, [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return byte < 0x20 || byte == 0x7f || c == ';';
           });
}

std::optional<TSafeZone> ReadZoneEntry(std::string_view entry)
{
    const auto size = ReadSizeText(NextWord(entry));
    const auto shape = ReadShape(NextWord(entry));
    const auto rect = ReadZoneRect(NextWord(entry));
    const std::string_view label = Trimmed(entry);
    if (!size || !shape || !rect || !IsLabel(label))
        return std::nullopt;
    const QSize bannerSize(size->Width, size->Height);
    if (!rect->intersects(QRect(QPoint(), bannerSize)))
        return std::nullopt;
    return TSafeZone{bannerSize, *shape, *rect, std::string(label), false};
}

} // namespace

std::span<const TSafeZone> BuiltInSafeZones()
{
    return kBuiltInZones;
}

std::vector<TSafeZone> ReadUserSafeZones(std::string_view text)
{
    std::vector<TSafeZone> zones;
    while (!text.empty() && zones.size() < kMaxUserSafeZones) {
        const std::size_t end = std::min(text.find(';'), text.size());
        if (auto zone = ReadZoneEntry(text.substr(0, end)))
            zones.push_back(std::move(*zone));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return zones;
}

std::string FormatUserSafeZones(std::span<const TSafeZone> zones)
{
    std::string text;
    for (const TSafeZone& zone : zones) {
        if (!text.empty())
            text += "; ";
        const QRect& r = zone.BannerRect;
        text += std::to_string(zone.BannerSize.width()) + 'x' +
                std::to_string(zone.BannerSize.height()) +
                (zone.Shape == TZoneShape::Ellipse ? " ellipse " : " rect ") +
                std::to_string(r.x()) + ',' + std::to_string(r.y()) + ',' +
                std::to_string(r.width()) + ',' + std::to_string(r.height()) + ' ' + zone.Label;
    }
    return text;
}

std::vector<TSafeZone> SafeZonesFor(QSize bannerSize, std::span<const TSafeZone> userZones)
{
    std::vector<TSafeZone> zones;
    for (const TSafeZone& zone : kBuiltInZones)
        if (zone.BannerSize == bannerSize)
            zones.push_back(zone);
    for (const TSafeZone& zone : userZones)
        if (zone.BannerSize == bannerSize)
            zones.push_back(zone);
    return zones;
}

QString SafeZoneLabel(const TSafeZone& zone)
{
    return zone.BuiltIn ? QCoreApplication::translate("SafeZones", zone.Label.c_str())
                        : QString::fromStdString(zone.Label);
}

QRectF ZoneRectInFrame(const TSafeZone& zone, const QRectF& frameRect)
{
    const double sx = frameRect.width() / zone.BannerSize.width();
    const double sy = frameRect.height() / zone.BannerSize.height();
    const QRect& r = zone.BannerRect;
    return QRectF(frameRect.x() + r.x() * sx, frameRect.y() + r.y() * sy, r.width() * sx,
                  r.height() * sy);
}
