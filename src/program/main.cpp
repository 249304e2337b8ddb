#include "AVC.h"
#include "ArgumentBytes.h"
#include "CommandLine.h"
#include "Console.h"
#include "DisplayCheck.h"
#include "LaunchArguments.h"
#include "WindowStart.h"

#include <QApplication>
#include <QDir>
#include <memory>

int main(int argc, char **argv)
{
    // Checked as bytes: once decoded, a name that is not UTF-8 would name another file.
    const QStringList undecodable = ArgumentBytes::undecodable(argc, argv);
    for (const QString &shown : undecodable)
        Console::err(QCoreApplication::translate("main", "reelwise: \"%1\" is not valid UTF-8; rename it and "
                                                         "try again (nothing was converted).\n")
                         .arg(shown));
    if (!undecodable.isEmpty())
        return CommandLine::Failure;

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromUtf8(argv[i]);
    // Only file names (a file manager's "Open with") open the window with
    // them; any option means the command line, which needs no display.
    const QStringList files = LaunchArguments::filesToOpen(arguments, QDir::currentPath());
    const bool window = argc == 1 || !files.isEmpty();
    if (window && !DisplayCheck::canOpenWindow(DisplayCheck::Environment::current())) {
        Console::err(files.isEmpty() ? DisplayCheck::noDisplayText() : DisplayCheck::noDisplayForFilesText());
        return CommandLine::NoDisplay;
    }

    // The window gets no arguments of its own: a file name is never read as
    // one of Qt's options.
    static int windowArgc = 1;
    std::unique_ptr<QCoreApplication> app(window ? new QApplication(windowArgc, argv)
                                                 : new QCoreApplication(argc, argv));
    QCoreApplication::setOrganizationName(QStringLiteral("Reelwise"));
    QCoreApplication::setApplicationName(QStringLiteral("Reelwise"));
    if (!window)
        return CommandLine::run(QCoreApplication::arguments());

    const std::unique_ptr<Form1> form = WindowStart::open(files);
    form->stopOnSignals();
    const int status = QCoreApplication::exec();
    AVC::waitForReleasedRuns();
    return form->stopSignal() ? int(CommandLine::Interrupted) : status;
}
