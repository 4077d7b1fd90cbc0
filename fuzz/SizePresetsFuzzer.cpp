// The user's sizes as the settings file keeps them, over any bytes: reading never
// fails, keeps at most the limit, and what it keeps is written and read back the same.
// The same bytes as a name and as a size's text go through the name checks and lookups.
#include "core/SizePresets.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<TSizePreset> sizes = ReadSavedSizes(text);
    if (sizes.size() > kMaxSavedSizes)
        __builtin_trap();
    // Every kept name is valid, not a built-in key, and finds its own size.
    for (const TSizePreset& preset : sizes)
        if (SizeNameProblem(preset.Name) != TSizeNameProblem::None ||
            SizeNamed(preset.Name, sizes) != preset.Size)
            __builtin_trap();
    if (ReadSavedSizes(FormatSavedSizes(sizes)) != sizes)
        __builtin_trap();

    if (const auto read = ReadSizeText(text); read && (read->Width < 1 || read->Height < 1))
        __builtin_trap();
    (void)SizeNamed(text, sizes);
    (void)SizeNameProblem(text);
    return 0;
}
