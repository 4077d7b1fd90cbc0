#pragma once
// Banner sizes by name: the well-known sizes built into the program, each with a short
// ASCII key for the command line, and the user's own sizes as the settings file keeps
// them. Plain C++, so that the launcher resolves the keys before any Qt is loaded.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct TBannerSize {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TBannerSize&, const TBannerSize&) = default;
};

struct TBuiltInSize {
    std::string_view Key;  // the command line's name, ASCII ("header")
    std::string_view Name; // the name the window shows, UTF-8 Japanese ("ヘッダー")
    TBannerSize Size;
};

// The built-in sizes, in the order the window lists them.
std::span<const TBuiltInSize> BuiltInSizes();

// The built-in size of a key, its ASCII letters in any case.
const TBuiltInSize* BuiltInSizeKeyed(std::string_view key);

// Every key, joined by ", " (for messages and the help).
std::string BuiltInSizeKeys();

// "WxH": two whole numbers of ASCII digits around an x or X, each 1 to kMaxBannerSide.
std::optional<TBannerSize> ReadSizeText(std::string_view text);

// A size the user keeps under a name of their own (UTF-8).
struct TSizePreset {
    std::string Name;
    TBannerSize Size;
    friend bool operator==(const TSizePreset&, const TSizePreset&) = default;
};

// The user's sizes are kept under this key of the settings file; at most this many,
// with names of at most this many characters.
inline constexpr char kSavedSizesKey[] = "SizePresets";
inline constexpr std::size_t kMaxSavedSizes = 50;
inline constexpr std::size_t kMaxSizeNameLength = 64;

// A built-in key, else a saved name exactly as saved.
std::optional<TBannerSize> SizeNamed(std::string_view name, std::span<const TSizePreset> saved);

// Why a name cannot be given to a saved size.
enum class TSizeNameProblem {
    None,
    Empty,
    TooLong,          // more than kMaxSizeNameLength characters
    ControlCharacter, // line breaks, tabs and the like, or bytes that are not UTF-8
    ReadsAsSize,      // only digits and x: the command line would read it as WxH
    BuiltInKey,       // the command line would take the built-in size
};
TSizeNameProblem SizeNameProblem(std::string_view name);

// The settings file's value: "name:WxH" entries joined by ";", each name percent-encoded
// as UTF-8 so that any name survives the file's code page and its separators.
std::string FormatSavedSizes(std::span<const TSizePreset> sizes);
// Reads such a value. An entry that does not read whole (a bad number, a size out of
// range, a name refused by SizeNameProblem or given before) is skipped, and so is every
// entry after the first kMaxSavedSizes.
std::vector<TSizePreset> ReadSavedSizes(std::string_view text);
