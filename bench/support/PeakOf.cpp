// peak_of COMMAND [ARGUMENT...]: runs the command and prints its peak resident memory in
// MiB. The kernel counts a child's peak from the memory of the process that started it
// (the figure survives exec), so the command is started from this small program, not
// from a benchmark that has loaded Qt and a picture.
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: peak_of COMMAND [ARGUMENT...]\n");
        return 2;
    }
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 1;
    std::printf("%.1f\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
