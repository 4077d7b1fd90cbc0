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
