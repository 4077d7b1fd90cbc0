// The reading of the language settings (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) and the
// filling of the Qt-free texts' patterns, over any bytes. The input is split at NUL
// bytes: the four variables in turn, then a pattern and its values.
#include "i18n/Language.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = input.find('\0', start);
        parts.emplace_back(input.substr(start, end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    const char* const names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    const TLanguage chosen = LanguageOfEnvironment([&](const char* name) -> const char* {
        for (std::size_t i = 0; i < std::size(names); ++i)
            if (std::string_view(name) == names[i])
                return i < parts.size() ? parts[i].c_str() : nullptr;
        return nullptr;
    });
    if (chosen != TLanguage::Japanese && chosen != TLanguage::English)
        __builtin_trap();

    const std::string pattern = parts.size() > 4 ? parts[4] : parts.front();
    std::vector<std::string_view> values;
    for (std::size_t i = 5; i < parts.size() && values.size() < 9; ++i)
        values.push_back(parts[i]);
    std::string filled;
    switch (values.size()) {
    case 0:
        filled = Filled(pattern, {});
        break;
    case 1:
        filled = Filled(pattern, {values[0]});
        break;
    case 2:
        filled = Filled(pattern, {values[0], values[1]});
        break;
    default:
        filled = Filled(pattern, {values[0], values[1], values[2]});
        break;
    }
    // A pattern without a number to fill comes back as it is.
    if (pattern.find('%') == std::string::npos && filled != pattern)
        __builtin_trap();
    return 0;
}
