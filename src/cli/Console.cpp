// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Console.h"

#include <cstdio>
#include <unistd.h>

namespace Console {

namespace {

// Both streams share one path that encodes text as UTF-8 and ignores write results; fputs ends the
// text at its first null character.
void write(FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

} // namespace

void out(const QString &text)
{
    write(stdout, text);
}

void err(const QString &text)
{
    write(stderr, text);
}

bool outIsTerminal()
{
    return ::isatty(STDOUT_FILENO) == 1;
}

} // namespace Console
