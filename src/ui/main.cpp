/*
 * Runs the program headless or with its window, depending on whether arguments were given, and
 * returns that run's status as the exit code.
 */
#include "AVC.h"
#include "CommandLine.h"
#include "Form1.h"

#include <QApplication>
#include <memory>

int main(int argc, char **argv)
{
    // With arguments the program works headless and needs no display.
    const bool headless = argc > 1;
    std::unique_ptr<QCoreApplication> app(headless ? new QCoreApplication(argc, argv)
                                                   : new QApplication(argc, argv));
    QCoreApplication::setOrganizationName(QStringLiteral("Reelwise"));
    QCoreApplication::setApplicationName(QStringLiteral("Reelwise"));
    if (headless)
        return CommandLine::run(QCoreApplication::arguments());

    Form1 window;
    window.show();
    const int status = QCoreApplication::exec();
    // window is still alive here; it is destroyed only when main returns, after this wait.
    AVC::waitForReleasedRuns();
    return status;
}
