// The window program as the desktop starts it (the same Form1 and stop
// handling as the program's main), with files loaded and Convert pressed,
// so that a test can send it a stop signal mid-run. Prints "converting"
// once the encoder runs. Usage: window_stop_driver PROGRAM_FOLDER FILE...

#include "job/AVC.h"
#include "window/Form1.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Reelwise"));
    QCoreApplication::setApplicationName(QStringLiteral("Reelwise"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: window_stop_driver PROGRAM_FOLDER FILE...\n");
        return 64;
    }
    Form1 window(args[1]);
    window.stopOnSignals();
    window.show();
    window.loadInputs(args.mid(2));
    window.Convert();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (window.isConverting()) {
            std::printf("converting\n");
            std::fflush(stdout);
            poll.stop();
        }
    });
    poll.start(20);
    const int status = QCoreApplication::exec();
    AVC::waitForReleasedRuns();
    return window.stopSignal() ? 2 : status;
}
