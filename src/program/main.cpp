// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ArgumentBytes.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/DisplayCheck.h"
#include "cli/LaunchArguments.h"
#include "job/DescriptorBudget.h"
#include "job/HelperFolder.h"
#include "program/WindowModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>

namespace {

// Loads the window's module from the program's private folder (or from beside
// the program) and runs the window.
int runWindow(char **argv, const QStringList &files)
{
    const QString programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    const HelperFolder::Choice helpers = HelperFolder::choose(programFolder);
    const QString module = helpers.folder + u'/' + QLatin1String(WindowModule::kFileName);
    // Its code runs with the user's rights: only from a place no one else can change.
    QString why =
        helpers.folder.isEmpty() ? helpers.refusal : HelperFolder::distrust(module, HelperFolder::programOwner());
    void *handle = why.isEmpty() ? ::dlopen(module.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    const auto entry = handle ? reinterpret_cast<WindowModule::Entry>(::dlsym(handle, WindowModule::kEntry)) : nullptr;
    if (!entry) {
        if (why.isEmpty())
            why = QString::fromLocal8Bit(::dlerror());
        Console::err(QCoreApplication::translate("main", "reelwise: the window cannot open: %1\n").arg(why));
        return CommandLine::Failure;
    }
    return entry(argv, &files);
}

} // namespace

int main(int argc, char **argv)
{
    // A long list may keep many files open at once.
    DescriptorBudget::raiseLimit();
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

    if (window)
        return runWindow(argv, files);
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Reelwise"));
    QCoreApplication::setApplicationName(QStringLiteral("Reelwise"));
    return CommandLine::run(QCoreApplication::arguments());
}
