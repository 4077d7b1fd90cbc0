#include "imaging/PictureFile.h"

#include "i18n/Language.h"
#include "imaging/ImagingError.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TPictureFile::TPictureFile(std::string fileName) : FName(std::move(fileName))
{
    FHandle = ::open(FName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (FHandle < 0)
        throw EImagingError(CannotOpenFileText(FName, SystemReason(errno)));
    struct stat info {};
    const bool statFailed = ::fstat(FHandle, &info) != 0;
    if (statFailed || !S_ISREG(info.st_mode)) {
        const int reason = statFailed ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
        ::close(FHandle);
        throw EImagingError(CannotOpenFileText(
            FName, reason
                       ? SystemReason(reason)
                       : InLanguage("通常のファイルではありません", "It is not a regular file.")));
    }
    FSize = info.st_size;
}

TPictureFile::~TPictureFile()
{
    ::close(FHandle);
}

std::size_t TPictureFile::ReadAt(std::int64_t pos, void* out, std::size_t count) const
{
    auto* bytes = static_cast<unsigned char*>(out);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(FHandle, bytes + done, count - done, off_t(pos + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += std::size_t(got);
    }
    return done;
}
