// SPDX-License-Identifier: GPL-3.0-or-later
// The probe server's loop with a stand-in for the probe, for its tests:
// `fork_fixture --serve FD` serves requests on socket FD, each forked child
// running one of these:
//   report CODE        prints its folder and FIXTURE_VALUE, exits with CODE
//   write FD TEXT      writes TEXT to its file FD and closes it, then reads
//                      standard input to its end
//   signal N           ends by signal N
//   wait               reads standard input to its end, then prints "eof"
//   sleep              sleeps until it is ended

#include "probe/ForkServer.h"

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

int fixture(int argc, char **argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "report" && argc == 3) {
        char folder[PATH_MAX] = {};
        const char *value = std::getenv("FIXTURE_VALUE");
        std::printf("folder=%s value=%s\n", ::getcwd(folder, sizeof folder) ? folder : "?", value ? value : "(none)");
        return std::atoi(argv[2]);
    }
    if (command == "write" && argc == 4) {
        const std::string text = argv[3];
        const int fd = std::atoi(argv[2]);
        const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
        ::close(fd);
        while (std::getchar() != EOF) {
        }
        return written ? 0 : 1;
    }
    if (command == "signal" && argc == 3) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::raise(std::atoi(argv[2]));
        return 1;
    }
    if (command == "sleep") {
        for (;;)
            ::pause();
    }
    if (command == "wait") {
        while (std::getchar() != EOF) {
        }
        std::printf("eof\n");
        return 0;
    }
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 || std::strcmp(argv[1], "--serve") != 0)
        return 2;
    return serveForks(std::atoi(argv[2]), fixture);
}
