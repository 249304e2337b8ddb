// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Whether the window can open at all: without a display Qt aborts with a
// message about platform plugins, so the program says what it needs first.
namespace DisplayCheck {

struct Environment {
    QString platform;       // QT_QPA_PLATFORM: "", "xcb", "wayland;xcb", "offscreen", ...
    QString display;        // DISPLAY
    QString waylandDisplay; // WAYLAND_DISPLAY

    static Environment current();
};

// True when one of the platforms Qt would try has what it needs. A platform
// that needs no display server (offscreen, vnc, eglfs, ...) always can.
bool canOpenWindow(const Environment &environment);

// The lines shown instead: the window needs a desktop; the headless forms.
QString noDisplayText();
// The same for file names given without "--profile", which open in the window.
QString noDisplayForFilesText();

} // namespace DisplayCheck
