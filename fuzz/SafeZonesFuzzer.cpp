// The user's safe zones as the settings file keeps them, over any bytes: reading never
// fails, keeps at most the limit, keeps only zones that meet their banner with a label,
// and what it keeps is written and read back the same.
#include "core/SafeZones.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<TSafeZone> zones = ReadUserSafeZones(text);
    if (zones.size() > kMaxUserSafeZones)
        __builtin_trap();
    for (const TSafeZone& zone : zones) {
        if (zone.BuiltIn || zone.Label.empty() || zone.BannerRect.isEmpty() ||
            !zone.BannerRect.intersects(QRect(QPoint(), zone.BannerSize)))
            __builtin_trap();
        const QRectF placed = ZoneRectInFrame(zone, QRectF(-3.5, 7, 640, 480));
        if (!std::isfinite(placed.x()) || !std::isfinite(placed.width()))
            __builtin_trap();
        (void)SafeZoneLabel(zone);
        (void)SafeZonesFor(zone.BannerSize, zones);
    }
    if (ReadUserSafeZones(FormatUserSafeZones(zones)) != zones)
        __builtin_trap();
    return 0;
}
