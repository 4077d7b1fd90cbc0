#include "fuzz/FuzzSupport.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::perror(what);
    std::abort();
}

std::string MakeFolder()
{
    std::string base = "/dev/shm";
    if (::access(base.c_str(), W_OK) != 0) {
        const char* tmp = std::getenv("TMPDIR");
        base = tmp && *tmp ? tmp : "/tmp";
    }
    std::string pattern = base + "/bannercut-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        Fail("mkdtemp");
    return pattern;
}

} // namespace

const std::string& FuzzFolder()
{
    // Never destroyed, so that the removal at exit still finds it.
    static const std::string* const folder = [] {
        const auto* made = new std::string(MakeFolder());
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(FuzzFolder(), ignored);
        });
        return made;
    }();
    return *folder;
}

std::string WriteFuzzFile(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    const std::string path = FuzzFolder() + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        Fail(path.c_str());
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0)
            Fail(path.c_str());
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    ::close(fd);
    return path;
}

void SilenceQtMessages()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}
