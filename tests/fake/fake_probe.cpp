// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the output probe, installed as "reelwise-probe" in a test's
// program folder. FAKE_PROBE_MODE picks how it misbehaves.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

bool readPath()
{
    std::string path;
    for (int c; (c = std::getchar()) != EOF && c != '\0';)
        path += char(c);
    return !path.empty();
}

} // namespace

int main()
{
    const char *mode = std::getenv("FAKE_PROBE_MODE") ? std::getenv("FAKE_PROBE_MODE") : "exit";
    if (std::strcmp(mode, "exit") == 0)
        return 0; // ends before it is asked anything, as a missing library would
    if (std::strcmp(mode, "pause") == 0) {
        std::raise(SIGSTOP); // as if stopped from outside, before it reads its path
        return 0;
    }
    if (!readPath())
        return 0;
    if (std::strcmp(mode, "crash") == 0)
        std::abort();
    if (std::strcmp(mode, "garbage") == 0) {
        std::puts("duration 12.5");
        return 0;
    }
    if (std::strcmp(mode, "silent") == 0)
        return 3;
    // Checking for ever: a moment to stop the program at.
    if (std::strcmp(mode, "hold") == 0) {
        for (;;)
            ::pause();
    }
    // The check is done and answered, and the program stopped before it
    // reads the answer: the moment just before the rename.
    if (std::strcmp(mode, "ok-then-stop-parent") == 0) {
        ::kill(::getppid(), SIGSTOP);
        std::puts("ok");
        return 0;
    }
    std::fprintf(stderr, "unknown FAKE_PROBE_MODE %s\n", mode);
    return 2;
}
