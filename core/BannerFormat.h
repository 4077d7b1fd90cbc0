#pragma once

#include <optional>
#include <string>
#include <string_view>

// The formats a banner is saved in, and how they are named. Plain C++ (header only), so
// that the launcher's quick cut, which links no Qt, reads names as the program does.

enum class TBannerFormat { Jpeg, Bmp, Png, Webp, Avif };

// The format a name or file extension stands for: "jpg", "jpeg", "bmp", "png", "webp" or "avif", in
// any case, with or without a leading dot; nothing for any other name.
inline std::optional<TBannerFormat> BannerFormatNamed(std::string_view name)
{
    if (name.starts_with('.'))
        name.remove_prefix(1);
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    if (lower == "jpg" || lower == "jpeg")
        return TBannerFormat::Jpeg;
    if (lower == "bmp")
        return TBannerFormat::Bmp;
    if (lower == "png")
        return TBannerFormat::Png;
    if (lower == "webp")
        return TBannerFormat::Webp;
    if (lower == "avif")
        return TBannerFormat::Avif;
    return std::nullopt;
}
