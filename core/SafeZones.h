#pragma once
// Safe zones: the parts of a banner that a site covers or crops, per banner size, drawn over
// the frame as outlines with a short label. They never change a banner's pixels. Built-in
// zones for the well-known sizes, and the user's own from the settings file.

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class TZoneShape { Rectangle, Ellipse };

struct TSafeZone {
    QSize BannerSize; // the banner size the zone belongs to
    TZoneShape Shape = TZoneShape::Rectangle;
    QRect BannerRect;  // in banner pixels; may reach past the banner's edges (a circle that
                       // overlaps the banner's lower edge), never wholly outside it
    std::string Label; // built-in: the Japanese text the catalogue translates ("SafeZones");
                       // the user's: UTF-8, shown as written
    bool BuiltIn = false;

    friend bool operator==(const TSafeZone&, const TSafeZone&) = default;
};

// The zones built in for the well-known sizes.
std::span<const TSafeZone> BuiltInSafeZones();

// The settings file's key for the user's zones, and their limits.
inline constexpr char kSafeZonesKey[] = "SafeZones";
inline constexpr std::size_t kMaxUserSafeZones = 64;
inline constexpr std::size_t kMaxZoneLabelLength = 40; // characters

// The user's zones as the settings file keeps them: one line of entries separated by ";",
//   SafeZones=1500x500 ellipse 40,333,335,335 Avatar; 1200x630 rect 0,0,1200,60 Top bar
// each entry "WxH SHAPE X,Y,W,H LABEL": the banner size, "rect" or "ellipse" (any case), the
// zone in banner pixels (X and Y may be negative; W and H from 1; every number within
// twice the largest banner side) and a label of 1 to kMaxZoneLabelLength characters (UTF-8,
// no control characters, no ";"), spaces around each part ignored. An entry that does not
// read whole, or whose zone lies wholly outside its banner, is skipped; so is every entry
// after the first kMaxUserSafeZones. Nothing in the text can fail the reading.
std::vector<TSafeZone> ReadUserSafeZones(std::string_view text);
// The user's zones written back as ReadUserSafeZones reads them.
std::string FormatUserSafeZones(std::span<const TSafeZone> zones);

// The zones of a banner size: the built-in ones first, then the user's, in their order.
std::vector<TSafeZone> SafeZonesFor(QSize bannerSize, std::span<const TSafeZone> userZones);

// The label as shown: a built-in label in the language of the catalogue installed, the
// user's as written.
QString SafeZoneLabel(const TSafeZone& zone);

// Where a zone lies over a frame that stands for the banner: `frameRect` in any coordinate
// space (picture or view pixels) at any scale, the scaled frame's region larger or smaller
// than the banner alike; the zone's banner pixels are stretched as the frame stretches the
// banner, each axis by itself.
QRectF ZoneRectInFrame(const TSafeZone& zone, const QRectF& frameRect);
