// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/WindowStart.h"

#include "window/Form1Geometry.h"

#include <QApplication>

namespace WindowStart {

std::unique_ptr<Form1> open(const QStringList &files, const QString &programFolder)
{
    // The program's own dialogs speak in the window's font. Every text box
    // also lays out its first, empty text in the program's font before it
    // takes its own: any other font would load a face the window never shows.
    QApplication::setFont(Form1Geometry::arial());
    auto window = std::make_unique<Form1>(programFolder);
    // Files given are what the user asked for; else an unfinished list comes back.
    if (!files.isEmpty())
        window->addInputs(files); // a folder stands for its media files
    else
        window->offerKeptList();
    window->show();
    return window;
}

} // namespace WindowStart
