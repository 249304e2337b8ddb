/*
 * Creates the Form1 window, loads any named files before showing it, and gives the caller
 * ownership.
 */
#include "WindowStart.h"

namespace WindowStart {

std::unique_ptr<Form1> open(const QStringList &files, const QString &programFolder)
{
    auto window = std::make_unique<Form1>(programFolder);
    if (!files.isEmpty())
        window->loadInputs(files);
    window->show();
    return window;
}

} // namespace WindowStart
