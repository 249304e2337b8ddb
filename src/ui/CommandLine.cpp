/*
 * Parses the command line and runs one conversion without a window, reporting through stdout,
 * stderr and the returned code. The run function answers help and the profile list at once, and
 * passes anything else that is well formed to convert, which starts the job and then waits in Qt's
 * event loop. The job's signals print progress, set the exit code and end that loop. Ctrl+C and
 * SIGTERM enter the same loop through a socket pair, so the cancel runs as ordinary code and not
 * inside a signal handler.
 */
#include "CommandLine.h"

#include "AVC.h"
#include "ConversionStarter.h"
#include "ProfileCatalogue.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace CommandLine {

namespace {

// The handler writes to end 1 and the event loop reads end 0. A global, because a signal handler
// takes no context argument.
int gSignalPipe[2] = {-1, -1};

void onSignal(int)
{
    // A signal handler may call only async-signal-safe functions: write() is one, while Qt's calls
    // are not.
    const char c = 1;
    [[maybe_unused]] auto n = ::write(gSignalPipe[1], &c, 1);
}

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    // A progress line ends without a newline, so a line-buffered terminal would not show it until
    // flushed.
    std::fflush(stream);
}

QString tr(const char *text)
{
    return QCoreApplication::translate("CommandLine", text);
}

// Turns Ctrl+C and SIGTERM into a cancel of the running encoder.
void watchInterrupts(AVC &job, bool &interrupted)
{
    // The handlers go in last, once the pair exists; if it cannot be made, both signals keep their
    // default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, &job);
    QObject::connect(notifier, &QSocketNotifier::activated, &job, [&job, &interrupted] {
        char c;
        [[maybe_unused]] auto n = ::read(gSignalPipe[0], &c, 1);
        // Set before the cancel, so an ErrorEvent sent from within CancelConvert already counts as
        // an interruption.
        interrupted = true;
        job.CancelConvert();
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

int convert(const QString &profile, const QString &input, QString outputFolder)
{
    // Only the default folder is created here; a folder given by the caller is passed on as it is.
    if (outputFolder.isEmpty()) {
        outputFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/Media");
        QDir().mkpath(outputFolder);
    }
    if (!QFileInfo(input).isFile()) {
        print(stderr, tr("Input file not found: %1\n").arg(input));
        return Failure;
    }

    AVC job;
    ConversionStarter starter(job);
    bool interrupted = false;
    // Stays Failure unless a signal from the job changes it, so a start that never reaches the
    // event loop also returns 1.
    int exitCode = Failure;
    bool progressShown = false;
    QObject::connect(&job, &AVC::Progress, [&](double fraction, bool known) {
        progressShown = true;
        // The carriage return redraws the same line. The percentage is cut, not rounded, and
        // padded to three places: 0.456 prints " 45%".
        print(stdout, known ? tr("\rConverting: %1%").arg(int(fraction * 100), 3)
                            : tr("\rConverting..."));
    });
    QObject::connect(&job, &AVC::Complete, [&] {
        print(stdout, (progressShown ? QStringLiteral("\n") : QString()) + tr("Done\n"));
        exitCode = Success;
        // Only ends the event loop; the result travels in exitCode, not in this 0.
        QCoreApplication::exit(0);
    });
    QObject::connect(&job, &AVC::ErrorEvent, [&](const QString &message) {
        print(stderr, (progressShown ? QStringLiteral("\n") : QString()) + message + u'\n');
        exitCode = interrupted ? Interrupted : Failure;
        QCoreApplication::exit(0);
    });
    watchInterrupts(job, interrupted);

    const StartOutcome outcome = starter.StartConversion({profile, input, outputFolder, {}});
    if (outcome.kind == StartOutcome::NotSupported) {
        print(stderr, ConversionStarter::notSupportedText(profile) + u'\n');
        return Failure;
    }
    if (outcome.kind == StartOutcome::Started) {
        print(stdout, tr("Converting %1\n      to %2\n").arg(input, outcome.outputPath));
        QCoreApplication::exec();
    }
    return exitCode;
}

} // namespace

int run(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(tr("Converts FILE with the profile NAME."));
    parser.addHelpOption();
    const QCommandLineOption profile(QStringLiteral("profile"), tr("The output profile."), tr("NAME"));
    const QCommandLineOption outputDir(QStringLiteral("output-dir"),
                                       tr("The output folder (default: the Media folder beside the program)."),
                                       tr("DIR"));
    const QCommandLineOption list(QStringLiteral("list-profiles"), tr("Print the profile names."));
    parser.addOptions({profile, outputDir, list});
    parser.addPositionalArgument(QStringLiteral("FILE"), tr("The file to convert."));
    // parse() only reports errors, where process() would print and exit by itself; help must
    // therefore be handled below.
    if (!parser.parse(arguments)) {
        print(stderr, parser.errorText() + u'\n' + parser.helpText());
        return Failure;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        print(stdout, parser.helpText());
        return Success;
    }
    if (parser.isSet(list)) {
        for (const QString &name : ProfileCatalogue::listOrder())
            print(stdout, name + u'\n');
        return Success;
    }
    const QStringList files = parser.positionalArguments();
    if (!parser.isSet(profile) || files.size() != 1) {
        print(stderr, parser.helpText());
        return Failure;
    }
    // Without --output-dir the value is empty, which makes convert use the Media folder.
    return convert(parser.value(profile), files.first(), parser.value(outputDir));
}

} // namespace CommandLine
