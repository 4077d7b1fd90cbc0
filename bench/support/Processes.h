#pragma once
// Starting other programs from a benchmark and waiting for them; a failure ends the
// benchmark, since its figures would lie.

#include <QStringList>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

// Starts a program (found on PATH) with stdin and stdout taken from the given
// descriptors when not -1.
inline pid_t Spawn(const QStringList& command, int in = -1, int out = -1)
{
    std::vector<std::string> strings;
    for (const QString& s : command)
        strings.push_back(s.toStdString());
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in != -1)
        posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    if (out != -1)
        posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start: %s\n", command.join(' ').toLocal8Bit().constData());
        std::abort();
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for a child that must succeed.
inline void Wait(pid_t pid, const QStringList& command)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.join(' ').toLocal8Bit().constData());
        std::abort();
    }
}

inline void RunProcess(const QStringList& command)
{
    Wait(Spawn(command), command);
}

} // namespace bench
