#include "CommandLine.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Reelwise"));
    QCoreApplication::setApplicationName(QStringLiteral("Reelwise"));
    const int code = CommandLine::run(QCoreApplication::arguments());
    if (code >= 0)
        return code;
    // The window is not built yet: without arguments, say how to use the program.
    std::fputs("usage: reelwise --profile NAME [--output-dir DIR] [--] FILE\n"
               "       reelwise --list-profiles\n",
               stdout);
    return 0;
}
