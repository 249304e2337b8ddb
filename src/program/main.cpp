#include "AVC.h"
#include "ArgumentBytes.h"
#include "CommandLine.h"
#include "Console.h"
#include "DisplayCheck.h"
#include "Form1.h"

#include <QApplication>
#include <memory>

int main(int argc, char **argv)
{
    // With arguments the program works headless and needs no display.
    const bool headless = argc > 1;
    if (headless) {
        // Checked as bytes: once decoded, a name that is not UTF-8 would name another file.
        const QStringList undecodable = ArgumentBytes::undecodable(argc, argv);
        for (const QString &shown : undecodable)
            Console::err(QCoreApplication::translate("main", "reelwise: \"%1\" is not valid UTF-8; rename it and "
                                                             "try again (nothing was converted).\n")
                             .arg(shown));
        if (!undecodable.isEmpty())
            return CommandLine::Failure;
    } else if (!DisplayCheck::canOpenWindow(DisplayCheck::Environment::current())) {
        Console::err(DisplayCheck::noDisplayText());
        return CommandLine::NoDisplay;
    }

    std::unique_ptr<QCoreApplication> app(headless ? new QCoreApplication(argc, argv) : new QApplication(argc, argv));
    QCoreApplication::setOrganizationName(QStringLiteral("Reelwise"));
    QCoreApplication::setApplicationName(QStringLiteral("Reelwise"));
    if (headless)
        return CommandLine::run(QCoreApplication::arguments());

    Form1 window;
    window.stopOnSignals();
    window.show();
    const int status = QCoreApplication::exec();
    AVC::waitForReleasedRuns();
    return window.stopSignal() ? int(CommandLine::Interrupted) : status;
}
