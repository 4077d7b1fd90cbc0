// The program as the user starts it. The command line's one-banner JPEG cut is done
// here, without loading Qt; everything else (the windows, the rest of the command line,
// every message) is the program's own, started in this process's place with the same
// arguments. The program lies at a fixed place relative to this file, found through
// the kernel rather than through anything the caller controls.
#include "cli/QuickCut.h"
#include "i18n/Language.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <string>

#include <climits>
#include <unistd.h>

#ifndef BANNERCUT_PROGRAM_FROM_LAUNCHER
#error "BANNERCUT_PROGRAM_FROM_LAUNCHER: the program's path relative to this one's folder"
#endif

namespace {

std::string ProgramPath()
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return {};
    const std::string path(self, std::size_t(length));
    return path.substr(0, path.rfind('/') + 1) + BANNERCUT_PROGRAM_FROM_LAUNCHER;
}

} // namespace

int main(int argc, char** argv)
{
    if (const auto cut = ReadQuickCut(argc, argv); cut && RunQuickCut(*cut))
        return 0;

    char name[] = "bannercut";
    char* unnamed[] = {name, nullptr};
    const std::string program = ProgramPath();
    ::execv(program.c_str(), argc > 0 ? argv : unnamed);
    const int error = errno;
    std::setlocale(LC_ALL, "");
    const std::string message =
        Filled(InLanguage("bannercut: プログラム本体 \"%1\" を起動できません。%2\n",
                          "bannercut: the program \"%1\" cannot be started. %2\n"),
               {program, SystemReason(error)});
    std::fputs(message.c_str(), stderr);
    return 127;
}
