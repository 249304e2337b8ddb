// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/WindowModule.h"

#include "cli/CommandLine.h"
#include "job/AVC.h"
#include "program/WindowStart.h"

#include <QApplication>
#include <memory>

extern "C" __attribute__((visibility("default"))) int reelwise_window_main(char **argv, const QStringList *files)
{
    // The window gets no arguments of its own: a file name is never read as
    // one of Qt's options.
    static int windowArgc = 1;
    QApplication app(windowArgc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Reelwise"));
    QCoreApplication::setApplicationName(QStringLiteral("Reelwise"));
    const std::unique_ptr<Form1> form = WindowStart::open(*files);
    form->stopOnSignals();
    const int status = QCoreApplication::exec();
    AVC::waitForReleasedRuns();
    return form->stopSignal() ? int(CommandLine::Interrupted) : status;
}

// Checked when the module is built: the entry has the type the program calls.
static_assert(std::is_same_v<decltype(&reelwise_window_main), WindowModule::Entry>);
