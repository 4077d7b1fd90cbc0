#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

// Every failure of the imaging library is raised as this type. The message is
// UTF-8 text for the user's error box; messages about a file begin with its name.
class EImagingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of the error raised when a file cannot be opened: the file's full
// path and the system's reason, e.g.
//   ファイル "/home/u/a.jpg" を開けません。No such file or directory
std::string CannotOpenFileText(const std::string& fileName, const std::string& reason);

// A picture's size as the imaging messages name it: "W × H ピクセル".
std::string PixelSizeString(std::int64_t width, std::int64_t height);

// The text of the error raised when a decoded picture is not the size its header
// gave the probe: the file name, a line break and
//   ヘッダーの画像サイズ (W × H ピクセル) と読み込んだ画像のサイズ (W × H ピクセル)
//   が一致しません。
std::string SizeMismatchText(const std::string& fileName, std::int64_t probedWidth,
                             std::int64_t probedHeight, std::int64_t width, std::int64_t height);
