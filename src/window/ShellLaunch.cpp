// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ShellLaunch.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace ShellLaunch {

namespace {

bool open(const QString &path, const QString &directory)
{
    const QUrl url = QUrl::fromLocalFile(path);
    if (QDesktopServices::openUrl(url))
        return true;
    // Without a desktop session Qt has no opener of its own: ask xdg-open,
    // with the path as one argument, never through a shell.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)}, directory);
}

} // namespace

int OpenDocument(const QString &path, const QString &directory)
{
    return open(path, directory) ? 42 : 2;
}

bool Explore(const QString &folder)
{
    return open(folder, QString());
}

} // namespace ShellLaunch
