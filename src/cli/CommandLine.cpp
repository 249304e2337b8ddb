// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include "app/CustomOptions.h"
#include "app/DefaultOutputFolder.h"
#include "app/StoredOptions.h"
#include "cli/ArgumentBytes.h"
#include "cli/BatchConversion.h"
#include "cli/Console.h"
#include "cli/ProfileListing.h"
#include "cli/ProfileSuggestions.h"
#include "cli/ShownName.h"
#include "cli/VersionInfo.h"
#include "conversion/ConversionStarter.h"
#include "conversion/OutputNaming.h"
#include "conversion/SizeBudget.h"
#include "profiles/ProfileCatalogue.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <unistd.h>

namespace CommandLine {

namespace {

// Parses the arguments, answers help, version and the profile list straight away, and otherwise
// checks a conversion request and hands it to BatchConversion, whose exit code becomes the
// program's answer. run() makes one Options object, fills the parser from it, and the helpers look
// their values up through that same object. The jobs and size checks print their own message and
// return an empty optional, while absoluteName() hands its message back through its second
// parameter. convert() turns each refusal into Failure before the batch is made.
QString tr(const char *text)
{
    // Free functions have no tr() of their own, so the translation context is named here;
    // translations are looked up under exactly this name.
    return QCoreApplication::translate("CommandLine", text);
}

// The texts are translated when the object is made, so translators have to be installed before
// run() is called.
struct Options {
    QCommandLineOption profile{QStringLiteral("profile"),
                               tr("The output profile: one of the names --list-profiles prints."), tr("NAME")};
    QCommandLineOption outputDir{QStringLiteral("output-dir"),
                                 tr("The output folder (default: the Media folder beside the program; once "
                                    "installed, Reelwise in your videos folder)."),
                                 tr("DIR")};
    QCommandLineOption list{QStringLiteral("list-profiles"),
                            tr("Print the profile names with what each makes; one name a line when the output "
                               "is not a terminal.")};
    QCommandLineOption plain{QStringLiteral("plain"), tr("With --list-profiles: only the names, one a line.")};
    QCommandLineOption details{QStringLiteral("details"),
                               tr("With --list-profiles: the summaries also when the output is not a terminal.")};
    QCommandLineOption version{QStringLiteral("version"), tr("Print the version and the FFmpeg in use.")};
    // Qt's own help option would also offer --help-all, which is Qt's and
    // which this parser never acts on.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, tr("Print these options.")};
    QCommandLineOption jobs{QStringLiteral("jobs"),
                            tr("Convert up to N files at the same time (default: one per core when the profile's "
                               "encoder uses one core, else one more whenever the running encoders leave a core "
                               "idle)."),
                            tr("N")};
    QCommandLineOption maxSize{QStringLiteral("max-size"),
                               tr("Fit each output into SIZE (25M, 1.5G; powers of 1000): the picture's bit rate "
                                  "is worked out from the input's length, in two passes where the encoder has them; "
                                  "an output over the size is never kept."),
                               tr("SIZE")};
};

QString usageHint()
{
    return tr("Usage: reelwise --profile NAME [--output-dir DIR] [--] FILE...\n"
              "Try 'reelwise --help' for the options.\n");
}

// The custom format is compared by name first, so it is accepted whether or not find() has an
// entry for it.
bool isProfile(const QString &name)
{
    return name == QLatin1String(ProfileCatalogue::kCustomFormat) || ProfileCatalogue::find(name) != nullptr;
}

QString unknownProfileText(const QString &name)
{
    QString text = QStringLiteral("reelwise: ") + ConversionStarter::notSupportedText(name) + u'\n';
    const QStringList close = ProfileSuggestions::closest(name, ProfileCatalogue::listOrder());
    if (!close.isEmpty()) {
        // The heading appears only when there is a suggestion to put under it.
        text += tr("Did you mean:\n");
        for (const QString &c : close)
            text += QStringLiteral("  ") + c + u'\n';
    }
    return text + tr("'reelwise --list-profiles' prints every name.\n");
}

QString defaultOutputFolder()
{
    const QString folder = DefaultOutputFolder::forProgramFolder(QCoreApplication::applicationDirPath());
    // Missing parent folders are made too, and a folder that already exists is no error. convert()
    // calls this only without --output-dir, so a folder named there leaves the default one
    // uncreated.
    QDir().mkpath(folder);
    return folder;
}

// A relative name made absolute once, from the real working folder's bytes:
// every later step (and every helper program) then names the same file,
// whatever becomes of the working folder. Empty, with why, when the working
// folder cannot be read or its name would not survive as text.
QString absoluteName(const QString &name, QString &why)
{
    // An absolute name never needs the working folder, so it works even where that folder cannot
    // be read.
    if (name.startsWith(u'/'))
        return name;
    QByteArray cwd(PATH_MAX, '\0');
    // A working folder whose name does not fit the buffer with its null byte fails here too, and
    // errno gives the reason in the message.
    if (!::getcwd(cwd.data(), size_t(cwd.size()))) {
        why = tr("reelwise: cannot use %1: the working folder cannot be read (%2)\n")
                  .arg(ShownName::escaped(name), QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    // getcwd() ends the name with a null byte inside the larger buffer. Cutting there keeps the
    // padding out of the joined name: "/home" leaves 5 bytes.
    cwd.truncate(qsizetype(std::strlen(cwd.constData())));
    if (!ArgumentBytes::isText(cwd)) {
        why = tr("reelwise: cannot use %1: the working folder's name %2 is not valid UTF-8; use an absolute "
                 "name or rename the folder\n")
                  .arg(ShownName::escaped(name), ArgumentBytes::shown(cwd));
        return {};
    }
    return OutputNaming::join(QString::fromUtf8(cwd), name);
}

// The answers that convert nothing: help, version, the profile list.
std::optional<int> answerWithoutConverting(const QCommandLineParser &parser, const Options &o)
{
    // The order decides when several are given: help goes before version, and version before the
    // list.
    if (parser.isSet(o.help)) {
        Console::out(parser.helpText());
        return Success;
    }
    if (parser.isSet(o.version)) {
        Console::out(VersionInfo::text());
        return Success;
    }
    if (parser.isSet(o.list)) {
        // --details wins over --plain when both are given. With neither, a terminal gets the
        // summaries and a pipe only the names.
        const bool details = parser.isSet(o.details) || (!parser.isSet(o.plain) && Console::outIsTerminal());
        Console::out(ProfileListing::text(details));
        return Success;
    }
    return std::nullopt;
}

// How many files at once (0: as many as the cores allow), or nothing when
// --jobs is not a whole number of 1 or more.
std::optional<int> atOnceOf(const QCommandLineParser &parser, const Options &o)
{
    // This 0 is a value, not a refusal: callers test whether the optional is filled, not the
    // number in it.
    if (!parser.isSet(o.jobs))
        return 0;
    bool ok = false;
    const int atOnce = parser.value(o.jobs).toInt(&ok);
    // toInt() clears ok for text such as "two" or "2.5" and for numbers beyond an int; "0" and
    // "-2" do parse and are refused by the second test.
    if (!ok || atOnce < 1) {
        Console::err(tr("reelwise: --jobs takes a whole number of 1 or more, not \"%1\".\n").arg(parser.value(o.jobs)));
        return std::nullopt;
    }
    return atOnce;
}

// The size limit in bytes (0: none), or nothing when --max-size is not a size.
std::optional<qint64> sizeLimitOf(const QCommandLineParser &parser, const Options &o)
{
    if (!parser.isSet(o.maxSize))
        return 0;
    const std::optional<qint64> bytes = SizeBudget::parseSize(parser.value(o.maxSize));
    if (!bytes)
        Console::err(tr("reelwise: --max-size takes a size such as 25M or 1.5G, not \"%1\".\n")
                         .arg(ShownName::escaped(parser.value(o.maxSize))));
    // When parsing failed this is still empty, which tells convert() to stop.
    return bytes;
}

// The conversion asked for, each of its parts checked before any file is read.
int convert(const QCommandLineParser &parser, const Options &o)
{
    const QStringList files = parser.positionalArguments();
    if (!parser.isSet(o.profile) || files.isEmpty()) {
        // With both the profile and the files missing, the message is about the profile.
        Console::err((parser.isSet(o.profile) ? tr("reelwise: no FILE to convert.\n")
                                              : tr("reelwise: a conversion needs --profile NAME.\n")) +
                     usageHint());
        return Failure;
    }
    // A wrong name is the first thing to hear about, before any file is looked at.
    const QString profile = parser.value(o.profile);
    if (!isProfile(profile)) {
        Console::err(unknownProfileText(profile));
        return Failure;
    }
    // The pointer takes ownership, so the settings are closed on every return below. Notices are
    // fetched after opening because opening is what may set a file aside; they are printed, but
    // the conversion goes on.
    std::unique_ptr<QSettings> settings(StoredOptions::openSettings());
    for (const QString &notice : StoredOptions::takeNotices())
        Console::err(QStringLiteral("reelwise: ") + notice + u'\n');
    // The stored options are the base and those on the command line are laid over them, for this
    // run.
    const CustomOptions::Outcome custom = CustomOptions::apply(parser, CustomOptions::stored(*settings));
    if (!custom.error.isEmpty()) {
        Console::err(QStringLiteral("reelwise: ") + custom.error + u'\n');
        return Failure;
    }
    // Custom options beside another profile are refused, not silently ignored.
    if (custom.given && profile != QLatin1String(ProfileCatalogue::kCustomFormat)) {
        Console::err(tr("reelwise: the custom options apply only to the profile \"%1\".\n")
                         .arg(QLatin1String(ProfileCatalogue::kCustomFormat)));
        return Failure;
    }
    // Both values are read before either is tested, so a wrong --jobs and a wrong --max-size are
    // reported in the same run.
    const std::optional<int> atOnce = atOnceOf(parser, o);
    const std::optional<qint64> sizeLimit = sizeLimitOf(parser, o);
    if (!atOnce || !sizeLimit)
        return Failure;
    QString why;
    const QString outputFolder =
        absoluteName(parser.isSet(o.outputDir) ? parser.value(o.outputDir) : defaultOutputFolder(), why);
    QStringList inputs;
    // absoluteName() writes the reason only when it fails and never clears it, so the one test
    // after the loop covers the output folder and every input. If several names fail, the last
    // message is the one printed.
    for (const QString &file : files)
        inputs << absoluteName(file, why);
    if (!why.isEmpty()) {
        Console::err(why);
        return Failure;
    }
    // The values are matched by position and must follow the order of the fields in BatchRequest.
    BatchConversion batch({profile, outputFolder, custom.settings, inputs, *atOnce, *sizeLimit});
    return batch.run();
}

} // namespace

int run(const QStringList &arguments)
{
    const Options o;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Converts each FILE with the profile NAME, several at once where the encoder leaves cores free, and\n"
           "prints one result line per file in the order given.\n"
           "Without arguments, opens the window. Exit status: 0 all done, 1 any failed, 2 interrupted."));
    // The help text lists the options in the order they are added, with the custom ones after
    // these.
    parser.addOptions({o.help, o.profile, o.outputDir, o.jobs, o.maxSize, o.list, o.plain, o.details, o.version});
    parser.addOptions(CustomOptions::commandLineOptions());
    parser.addPositionalArgument(QStringLiteral("FILE"), tr("The files to convert."), QStringLiteral("FILE..."));
    // parse() only reports an error, where process() would print and end the program itself; the
    // message and the exit code therefore stay in this function.
    if (!parser.parse(arguments)) {
        Console::err(QStringLiteral("reelwise: ") + parser.errorText() + u'\n' + usageHint());
        return Failure;
    }
    // This comes before convert() so that --help or --list-profiles works without a profile or
    // files.
    if (const std::optional<int> answered = answerWithoutConverting(parser, o))
        return *answered;
    return convert(parser, o);
}

} // namespace CommandLine
