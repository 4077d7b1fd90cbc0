// The command line's one reader over any argument list: the input split at its zero
// bytes into the arguments after the program's name. Whatever it gives must be
// something the program can carry out as it stands, or a refusal with its reason.
#include "cli/Arguments.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> arguments{"bannercut"};
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        arguments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const TArguments read = ReadArguments(arguments);
    using TMode = TArguments::TMode;
    switch (read.Mode) {
    case TMode::Error:
        // A syntax error names what it is about, which may be empty ("--=x" names "").
        if (read.Syntax == TArguments::TSyntaxError::None && read.Error.empty())
            __builtin_trap();
        break;
    case TMode::Grid:
    case TMode::Cut:
        // A banner the program can make, somewhere to put it, and a picture.
        if (read.Pictures.empty() || read.Out.empty() || read.Width < 1 || read.Height < 1 ||
            std::int64_t(read.Width) * read.Height * 4 > (std::int64_t(2) << 30))
            __builtin_trap();
        if (read.Mode == TMode::Grid && (read.Columns < 2 || read.Rows < 2))
            __builtin_trap();
        // One picture's cut is written as the file Out names, in its format.
        if (read.Mode == TMode::Cut && read.Pictures.size() == 1 &&
            FileFormatOfPath(read.Out) != read.Format)
            __builtin_trap();
        break;
    case TMode::Window:
    case TMode::Help:
    case TMode::Version:
        if (!read.Error.empty())
            __builtin_trap();
        break;
    }
    return 0;
}
