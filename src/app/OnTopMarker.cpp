// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OnTopMarker.h"

#include "app/DefaultOutputFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace OnTopMarker {

// Picks the folder for the marker from its arguments alone; the one-argument overload below
// fetches the home and settings folders from Qt and hands them on, so both follow the same rule.
QString path(const QString &programFolder, const QString &home, const QString &configFolder)
{
    const QString folder = DefaultOutputFolder::isInstalledFolder(programFolder, home) ? configFolder : programFolder;
    // cleanPath drops a trailing slash, so "/a/b/" gives "/a/b/OnTop".
    return QDir::cleanPath(folder) + QStringLiteral("/OnTop");
}

QString path(const QString &programFolder)
{
    // The folder the settings store uses for Reelwise.ini, wherever that is.
    const QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Reelwise"),
                          QStringLiteral("Reelwise"));
    return path(programFolder, QDir::homePath(), QFileInfo(store.fileName()).path());
}

} // namespace OnTopMarker
