#include "imaging/ImagingError.h"

#include "i18n/Language.h"
#include <filesystem>
#include <system_error>

std::string CannotOpenFileText(const std::string& fileName, const std::string& reason)
{
    std::string fullPath = fileName;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(fileName, ec);
    if (!ec)
        fullPath = absolute.lexically_normal().string();
    return Filled(
        InLanguage("ファイル \"%1\" を開けません。%2", "The file \"%1\" cannot be opened. %2"),
        {fullPath, reason});
}

std::string PixelSizeString(std::int64_t width, std::int64_t height)
{
    return Filled(InLanguage("%1 × %2 ピクセル", "%1 × %2 pixels"),
                  {std::to_string(width), std::to_string(height)});
}

std::string SizeMismatchText(const std::string& fileName, std::int64_t probedWidth,
                             std::int64_t probedHeight, std::int64_t width, std::int64_t height)
{
    return Filled(
        InLanguage("%1\r\nヘッダーの画像サイズ (%2) と読み込んだ画像のサイズ (%3) が一致しません。",
                   "%1\r\nThe picture's size in its header (%2) and the size read (%3) differ."),
        {fileName, PixelSizeString(probedWidth, probedHeight), PixelSizeString(width, height)});
}
