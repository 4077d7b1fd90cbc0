// A small program that saves through one of the program's write paths, so that
// the fault tests can run a save as another user or kill it mid-way.
//
//   save_helper PATH_KIND TARGET SIZE   one save; exit 0 when it worked,
//                                       1 with the error on standard output
#include "tests/fileio/SavePaths.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc == 4) {
        const std::string Error =
            SaveThrough(ParseWritePath(argv[1]), argv[2], Content(std::atoi(argv[3]), 'n'));
        if (!Error.empty()) {
            std::fputs(Error.c_str(), stdout);
            return 1;
        }
        return 0;
    }
    std::fputs("usage: save_helper KIND TARGET SIZE\n", stderr);
    return 2;
}
