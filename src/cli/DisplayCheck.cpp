// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DisplayCheck.h"

#include <QCoreApplication>
#include <QStringList>

namespace DisplayCheck {

// Decides from three environment variables whether Qt has a display to open a window on, and holds
// the texts to print when it has not. current() takes the snapshot and canOpenWindow() judges
// nothing but that snapshot, so a hand-filled Environment is answered like a real one. No display
// server is contacted: a variable that is set counts as a display.
Environment Environment::current()
{
    return {qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
            qEnvironmentVariable("WAYLAND_DISPLAY")};
}

bool canOpenWindow(const Environment &e)
{
    // With no choice made, Qt on Linux tries X11, or Wayland in a Wayland session.
    const QString platforms = e.platform.trimmed().isEmpty() ? QStringLiteral("xcb;wayland") : e.platform;
    // One usable entry is enough, whatever its place: "wayland;xcb" with only DISPLAY set gets
    // past the first entry and returns true on the second.
    for (const QString &entry : platforms.split(u';', Qt::SkipEmptyParts)) {
        // "name:option=value,..." passes options to the plugin.
        const QString name = entry.section(u':', 0, 0).trimmed();
        if (name == QLatin1String("xcb")) {
            if (!e.display.isEmpty())
                return true;
        } else if (name.startsWith(QLatin1String("wayland"))) {
            if (!e.waylandDisplay.isEmpty())
                return true;
        } else if (!name.isEmpty()) {
            // A name this function does not know lands here too and is left for Qt to accept or
            // refuse.
            return true;
        }
    }
    // Also reached for a value such as ";", which is not empty but has no parts left to try.
    return false;
}

QString noDisplayText()
{
    return QCoreApplication::translate(
        "DisplayCheck", "reelwise: the window needs a desktop session (no DISPLAY or WAYLAND_DISPLAY is set).\n"
                        "Without one, convert on the command line:\n"
                        "  reelwise --profile NAME [--output-dir DIR] FILE...\n"
                        "  reelwise --list-profiles\n"
                        "  reelwise --help\n");
}

QString noDisplayForFilesText()
{
    return QCoreApplication::translate(
        "DisplayCheck",
        "reelwise: files given without --profile open in the window, which needs a desktop session\n"
        "(no DISPLAY or WAYLAND_DISPLAY is set). Nothing was converted. To convert them here, name a profile:\n"
        "  reelwise --profile NAME [--output-dir DIR] FILE...\n"
        "  reelwise --list-profiles\n");
}

} // namespace DisplayCheck
