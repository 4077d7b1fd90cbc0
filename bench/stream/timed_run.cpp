// timed_run COMMAND [ARGUMENT...]: runs the command and prints its wall time and CPU
// time (user + system, every thread) in milliseconds and its peak resident memory in MiB:
//   wall_ms cpu_ms peak_mib
// Started from this small program, the command's peak is its own (the kernel counts a
// child's peak from the memory of the process that started it).
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>

extern char** environ;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: timed_run COMMAND [ARGUMENT...]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 1;
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    auto ms = [](const timeval& v) { return double(v.tv_sec) * 1e3 + double(v.tv_usec) * 1e-3; };
    std::printf("%.1f %.1f %.1f\n", wall, ms(usage.ru_utime) + ms(usage.ru_stime),
                double(usage.ru_maxrss) / 1024.0);
    return 0;
}
