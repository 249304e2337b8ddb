// SPDX-License-Identifier: GPL-3.0-or-later
// The window program as the desktop starts it (the same Form1 and stop
// handling as the program's main), with files loaded and Convert pressed,
// so that a test can send it a stop signal mid-run. Prints "converting"
// once the encoder runs. Usage: window_stop_driver PROGRAM_FOLDER FILE...
//
// With --continue instead of files, it starts as the program does with no
// files (the kept list offered), prints the offer's rows, presses Continue,
// and once the list has ended prints the rows again and ends.

#include "job/AVC.h"
#include "window/FileListModel.h"
#include "window/Form1.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {

void printRows(const char *title, Form1 &window)
{
    std::printf("%s %d\n", title, window.fileList().rowCount());
    for (int row = 0; row < window.fileList().rowCount(); ++row)
        std::printf("%s\n", qPrintable(FileListModel::stateText(window.fileList().entry(row))));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Reelwise"));
    QCoreApplication::setApplicationName(QStringLiteral("Reelwise"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: window_stop_driver PROGRAM_FOLDER FILE...|--continue\n");
        return 64;
    }
    Form1 window(args[1]);
    window.stopOnSignals();
    window.show();
    const bool continuing = args[2] == QLatin1String("--continue");
    if (continuing) {
        window.offerKeptList();
        printRows("offered", window);
        if (auto *button = window.findChild<QPushButton *>(QStringLiteral("ContinueList")))
            button->click();
    } else {
        window.loadInputs(args.mid(2));
        window.Convert();
    }
    QTimer poll;
    bool seen = false;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (window.isConverting() && !seen) {
            seen = true;
            std::printf("converting\n");
            std::fflush(stdout);
            if (!continuing)
                poll.stop();
        } else if (continuing && !window.isConverting()) {
            poll.stop();
            printRows("ended", window);
            window.close();
        }
    });
    poll.start(20);
    const int status = QCoreApplication::exec();
    AVC::waitForReleasedRuns();
    return window.stopSignal() ? 2 : status;
}
