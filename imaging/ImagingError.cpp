#include "imaging/ImagingError.h"

#include <filesystem>
#include <system_error>

std::string CannotOpenFileText(const std::string& fileName, const std::string& reason)
{
    std::string fullPath = fileName;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(fileName, ec);
    if (!ec)
        fullPath = absolute.lexically_normal().string();
    return "ファイル \"" + fullPath + "\" を開けません。" + reason;
}

std::string PixelSizeString(std::int64_t width, std::int64_t height)
{
    return std::to_string(width) + " × " + std::to_string(height) + " ピクセル";
}

std::string SizeMismatchText(const std::string& fileName, std::int64_t probedWidth,
                             std::int64_t probedHeight, std::int64_t width, std::int64_t height)
{
    return fileName + "\r\nヘッダーの画像サイズ (" + PixelSizeString(probedWidth, probedHeight) +
           ") と読み込んだ画像のサイズ (" + PixelSizeString(width, height) + ") が一致しません。";
}
