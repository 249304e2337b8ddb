// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/LaunchArguments.h"

#include <QDir>

namespace LaunchArguments {

QStringList filesToOpen(const QStringList &arguments, const QString &currentFolder)
{
    QStringList files;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // An option, or a name the shell left empty: the command line explains it.
        if (a.isEmpty() || (!optionsEnded && a.startsWith(u'-')))
            return {};
        files << QDir::cleanPath(QDir(currentFolder).absoluteFilePath(a));
    }
    return files;
}

bool opensWindow(const QStringList &arguments)
{
    return arguments.size() <= 1 || !filesToOpen(arguments, QDir::currentPath()).isEmpty();
}

} // namespace LaunchArguments
