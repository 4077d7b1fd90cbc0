#pragma once
// The command line's one grammar, read without Qt: the launcher reads it before any
// library of the program is loaded, and the program reads it with the same code, so
// the two can never take one command line in two ways.
//   bannercut [PICTURE...]                                  the window
//   bannercut --grid COLSxROWS --size WxH|NAME [--format jpg|png|webp|bmp] [ENCODING]
//             --out FOLDER PICTURE...
//   bannercut --cut X,Y --size WxH|NAME [ENCODING] --out FILE PICTURE
//   bannercut --cut X,Y --size WxH|NAME [--format jpg|png|webp|bmp] [ENCODING]
//             --out FOLDER PICTURE PICTURE...
//   bannercut --place attention|centre ...  as --cut X,Y, the place chosen per picture
// --grid, --cut and --place take --from WxH: each banner is then a WxH region of the
// picture, placed as a banner of that size would be, resampled to the banner's size.
// ENCODING: --quality N (JPEG, lossy WebP), --progressive, --optimize, --chroma 444|420
// (JPEG), --webp-lossless (WebP), --srgb, --max-size BYTES[k|K|M] (any format: JPEG and
// lossy WebP take the highest quality that fits, the others must fit as they are).
//   bannercut -h | --help,  bannercut -v | --version
// An option is "--name value" or "--name=value"; one-letter ones may be joined ("-hv");
// "--" ends the options; a lone "-" is a file name. Each option may be given once.

#include "core/BannerFormat.h"
#include "core/SizePresets.h"
#include "export/ExportOptions.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class TOption {
    Grid,
    Cut,
    Place,
    From,
    Size,
    Format,
    Quality,
    Progressive,
    Optimize,
    Chroma,
    WebpLossless,
    Srgb,
    MaxSize,
    Out,
    Help,
    Version
};

struct TOptionName {
    TOption Option;
    std::string_view Letter;    // the one-letter name, or empty
    std::string_view Name;      // the long name
    std::string_view ValueName; // what the value is called in the help; empty: no value
};

// Every option, in the order the help lists them.
std::span<const TOptionName> CommandLineOptions();

// The format a path's extension names: the text after the last dot of the part after
// the last slash.
std::optional<TBannerFormat> FileFormatOfPath(std::string_view path);

struct TArguments {
    enum class TMode {
        Window,  // open the window; Pictures holds the files given (maybe none)
        Help,    // print the help
        Version, // print the version
        Grid,    // cut a grid of each picture and write every banner into the folder Out
        Cut,     // cut one banner of each picture: of one, into the file Out; of several,
                 // into the folder Out, in the format Format
        Error,   // the line cannot be followed: Error says why
    };
    // A line the option syntax itself refuses. The program words these messages as its
    // option parser does, in the user's language; Error then holds what they name.
    enum class TSyntaxError {
        None,
        UnknownOption,   // Error: the name
        UnknownOptions,  // Error: the names, joined by ", "
        MissingValue,    // Error: the option at the end of the line
        UnexpectedValue, // Error: the option written with "=" though it takes no value
    };

    // Where a cut's region lies: at X, Y, or where the picture suggests (imaging/AttentionPlace.h).
    enum class TPlace { Given, Centre, Attention };

    TMode Mode = TMode::Window;
    std::vector<std::string> Pictures{}; // the file names, as given
    int Columns = 0, Rows = 0;           // Grid
    int Width = 0, Height = 0;           // Grid and Cut
    int X = 0, Y = 0;                    // Cut at a given place: the region's top left corner
    TPlace Place = TPlace::Given;        // Cut
    // Grid and Cut: the size of the region in the picture each banner is resampled from;
    // 0 x 0 when the banner is cut at its own size.
    int FromWidth = 0, FromHeight = 0;
    TExportOptions Export{}; // Grid and Cut: the format and the encoder's choices
    std::string Out{};
    TSyntaxError Syntax = TSyntaxError::None;
    std::string Error{}; // Error: the message (UTF-8), or for a syntax error what it names

    friend bool operator==(const TArguments&, const TArguments&) = default;
};

// A file size cap: a whole number of bytes, or of thousands with "k" or "K", or of millions
// with "M" ("200k" is 200000 bytes, so that a file within it fits a site that counts in 1024s
// too); from 1 byte to kMaxFileCap.
inline constexpr std::int64_t kMaxFileCap = 1'000'000'000'000;
std::optional<std::int64_t> ReadFileCap(std::string_view text);

// The user's saved sizes, asked for only when --size is neither WxH nor a built-in key.
using TSavedSizesSource = std::function<std::vector<TSizePreset>()>;

// Reads the arguments, the program's name first as in argv; UTF-8 text. --size takes
// WxH, a built-in key (core/SizePresets.h) or, where `saved` is given, a saved name.
TArguments ReadArguments(std::span<const std::string_view> arguments,
                         const TSavedSizesSource& saved = {});
