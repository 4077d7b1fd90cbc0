// The command line's one grammar over any arguments: the input's bytes split at each NUL
// are the arguments after the program's name. Whatever they are, the reader returns;
// what it accepts keeps every value in its range and every encoder choice within its
// format; and the launcher's quick cut takes only what the program writes byte for byte
// as the classic JPEG (never a region resampled or a place the picture chooses).
#include "cli/Arguments.h"
#include "cli/QuickCut.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments{"bannercut"};
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        arguments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    const TArguments read = ReadArguments(views);
    Check(read == ReadArguments(views));

    const TExportOptions& e = read.Export;
    if (read.Mode == TArguments::TMode::Grid || read.Mode == TArguments::TMode::Cut) {
        Check(read.Error.empty() && !read.Pictures.empty() && !read.Out.empty());
        Check(read.Width >= 1 && read.Height >= 1 &&
              std::int64_t(read.Width) * read.Height * 4 <= (std::int64_t(2) << 30));
        // A grid is centred, or placed by --cut X,Y only when it is a single row or column.
        if (read.Mode == TArguments::TMode::Grid)
            Check(read.Columns >= 1 && read.Rows >= 1 &&
                  (read.Place == TArguments::TPlace::Centre ||
                   (read.Place == TArguments::TPlace::Given &&
                    (read.Columns == 1 || read.Rows == 1))));
        // The region resampled to each banner: none, or one as large as a banner may be.
        Check((read.FromWidth == 0 && read.FromHeight == 0) ||
              (read.FromWidth >= 1 && read.FromHeight >= 1 && read.FromWidth <= 65500 &&
               read.FromHeight <= 65500 &&
               std::int64_t(read.FromWidth) * read.FromHeight * 4 <= (std::int64_t(2) << 30)));
        // One picture's cut is written as the file Out names, in its format, unless Out is a
        // folder.
        if (read.Mode == TArguments::TMode::Cut && read.Pictures.size() == 1 && !read.IntoFolder)
            Check(FileFormatOfPath(read.Out) == e.Format);
        Check(e.JpegQuality >= 1 && e.JpegQuality <= 100);
        Check(e.WebpQuality >= 1 && e.WebpQuality <= 100);
        Check(e.AvifQuality >= 1 && e.AvifQuality <= 100 && e.AvifSpeed == 6);
        if (e.Format != TBannerFormat::Avif)
            Check(e.AvifQuality == 60 && e.AvifChroma == TChroma::Subsampled420);
        if (e.Format != TBannerFormat::Jpeg)
            Check(!e.Progressive && !e.OptimizeCoding && e.Chroma == TChroma::Subsampled420 &&
                  e.JpegQuality == 100);
        if (e.Format != TBannerFormat::Webp || e.WebpLossless)
            Check(e.WebpQuality == 85);
        if (e.WebpLossless)
            Check(e.Format == TBannerFormat::Webp);
    } else {
        Check(e == TExportOptions{} && read.FromWidth == 0 &&
              read.Place == TArguments::TPlace::Given);
        // A syntax error names what it is about, which may be empty ("--=x" names "").
        if (read.Mode == TArguments::TMode::Error)
            Check(read.Syntax != TArguments::TSyntaxError::None || !read.Error.empty());
        else
            Check(read.Error.empty());
    }

    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    if (ReadQuickCut(int(argv.size()), argv.data()))
        Check(read.Mode == TArguments::TMode::Cut && read.Pictures.size() == 1 &&
              e == TExportOptions{} && read.FromWidth == 0 &&
              read.Place == TArguments::TPlace::Given);
    return 0;
}
