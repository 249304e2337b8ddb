// SPDX-License-Identifier: GPL-3.0-or-later
// A newcomer's first minutes: no display, --version, a misspelt profile,
// --list-profiles in both forms, --help, the bash completion and the
// installed manual page.

#include "TerminalRun.h"
#include "TestSupport.h"
#include "profiles/ProfileCatalogue.h"

#include <QtTest>

// Starts the built reelwise as a separate process and checks its exit codes, its printed text and
// the files it leaves. A slot with a matching _data function runs once per row and fetches the
// columns by name, so a column renamed in one must be renamed in the other.
// TestSupport::runProgram serves where an exit code and the output are enough; QProcess is used
// directly where the process is left running or its error stream is read alone, and TerminalRun
// where the program must see a terminal. The slots share no fields, so each can be run alone.
// completionAtTerminal changes the test process's own environment, which the slots after it
// inherit.
class TestE2ECliHelp : public QObject
{
    Q_OBJECT
private slots:
    void noDisplaySaysWhatToDo_data();
    void noDisplaySaysWhatToDo();
    void offscreenStillOpensTheWindow();
    void version_data();
    void version();
    void misspeltProfile_data();
    void misspeltProfile();
    void jobsAreOneOrMore_data();
    void jobsAreOneOrMore();
    void listProfiles_data();
    void listProfiles();
    void helpListsEveryOption();
    void completion_data();
    void completion();
    void completionAtTerminal_data();
    void completionAtTerminal();
    void installsManualAndCompletion();
    void installedUnderAnyPrefix();
    void manualAndCompletionCoverEveryOption();

private:
    // The binary is named by its folder, not looked up on the PATH, so tests that empty the PATH
    // can still start it.
    static QString program() { return TestSupport::programFolder() + "/reelwise"; }
    // The script as it stands in the source tree. installsManualAndCompletion checks that the
    // installed copy has the same bytes, so what the completion tests show holds for that copy
    // too.
    static QString completionFile() { return REELWISE_SOURCE_DIR "/resources/reelwise.bash-completion"; }
};

namespace {

// The system environment without the variables named, with those given.
QProcessEnvironment environment(const QStringList &removed, const QStringList &added = {})
{
    // This is a copy: changing it leaves the test process's own variables alone. Removal comes
    // first, so a variable both removed and given ends with the given value.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : removed)
        env.remove(name);
    // The value runs from the first equals sign to the end of the text, so "A=b=c" sets A to "b=c"
    // and a value may hold equals signs itself.
    for (const QString &pair : added)
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    return env;
}

} // namespace

void TestE2ECliHelp::noDisplaySaysWhatToDo_data()
{
    // Both rows end with the same exit code and usage text; only the reason printed tells the two
    // cases apart.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("why");
    QTest::newRow("no arguments") << QStringList{} << QByteArray("the window needs a desktop session");
    // File names alone open the window: nothing is converted without a profile.
    QTest::newRow("files, no profile") << QStringList{"a.avi", "b.avi"}
                                       << QByteArray("files given without --profile open in the window");
}

void TestE2ECliHelp::noDisplaySaysWhatToDo()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, why);
    QProcess p;
    // QT_QPA_PLATFORM has to go as well as the two display variables: a value such as offscreen,
    // often set where tests run unattended, would let the window open without a display.
    p.setProcessEnvironment(environment({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}));
    p.start(program(), arguments);
    QVERIFY(p.waitForFinished(20000));
    const QByteArray err = p.readAllStandardError();
    // The exit code means something only after a normal exit. Qt aborts the process when it can
    // load no platform plugin, and that would show here as a crash.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 2);
    QVERIFY2(err.contains(why), err.constData());
    QVERIFY2(err.contains("reelwise --profile NAME [--output-dir DIR] FILE..."), err.constData());
    QVERIFY2(err.contains("reelwise --list-profiles"), err.constData());
    // Qt's own complaint must not appear: the program has to notice the missing display before Qt
    // tries to load a platform plugin.
    QVERIFY2(!err.contains("qt.qpa") && !err.contains("platform plugin"), err.constData());
}

void TestE2ECliHelp::offscreenStillOpensTheWindow()
{
    QTemporaryDir config;
    QProcess p;
    // XDG_CONFIG_HOME points to an empty temporary folder, so settings kept there by whoever runs
    // the tests neither change the result nor get changed.
    p.setProcessEnvironment(
        environment({"DISPLAY", "WAYLAND_DISPLAY"}, {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + config.path()}));
    p.start(program(), {});
    QVERIFY(p.waitForStarted());
    // The window runs until it is closed: still there after a moment.
    QVERIFY(!p.waitForFinished(3000));
    // Kill only sends the signal; the wait after it lets the process end before the QProcess
    // object and the temporary settings folder are destroyed.
    p.kill();
    p.waitForFinished();
}

void TestE2ECliHelp::version_data()
{
    QTest::addColumn<bool>("withFFmpeg");
    QTest::newRow("FFmpeg on the PATH") << true;
    QTest::newRow("no FFmpeg") << false;
}

void TestE2ECliHelp::version()
{
    QFETCH(bool, withFFmpeg);
    // An empty folder as the whole PATH is how the second row hides FFmpeg, even on a machine that
    // has it.
    QTemporaryDir empty;
    QByteArray out;
    QCOMPARE(TestSupport::runProgram(program(), {"--version"}, &out,
                                     withFFmpeg ? QStringList{} : QStringList{"PATH=" + empty.path()}),
             0);
    // Lines are read with value(), which gives an empty string for a line that is not there, so
    // output that is too short fails the comparison instead of stopping the test with an index
    // error.
    const QStringList lines = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), QStringLiteral("reelwise " REELWISE_VERSION));
    if (withFFmpeg) {
        QByteArray ffmpeg;
        QCOMPARE(TestSupport::runProgram("ffmpeg", {"-version"}, &ffmpeg), 0);
        // ffmpeg prints its build details on further lines; only the first is expected from
        // reelwise. The check is for a beginning, so reelwise may add text after it on the same
        // line.
        const QString first = QString::fromUtf8(ffmpeg).section(u'\n', 0, 0).trimmed();
        QVERIFY(first.startsWith("ffmpeg version "));
        QVERIFY2(lines.value(1).startsWith("FFmpeg: " + first), qPrintable(lines.value(1)));
    } else {
        QCOMPARE(lines.value(1), QStringLiteral("FFmpeg: not found on the PATH (conversions need it)"));
    }
}

void TestE2ECliHelp::jobsAreOneOrMore_data()
{
    QTest::addColumn<QString>("jobs");
    QTest::addColumn<bool>("refused");
    // 1 is the lowest number accepted and 0 the highest whole number refused, so these two rows
    // hold the limit from both sides.
    QTest::newRow("1") << "1" << false;
    QTest::newRow("0") << "0" << true;
    QTest::newRow("-1") << "-1" << true;
    QTest::newRow("1.5") << "1.5" << true;
    QTest::newRow("two") << "two" << true;
}

// A wrong --jobs is refused before any file is looked at.
void TestE2ECliHelp::jobsAreOneOrMore()
{
    QFETCH(QString, jobs);
    QFETCH(bool, refused);
    QTemporaryDir out;
    QProcess p;
    p.start(program(),
            {"--profile", "MP3 Sound (MP3)", "--output-dir", out.path(), "--jobs", jobs, out.filePath("missing.avi")});
    QVERIFY(p.waitForFinished(20000));
    const QByteArray err = p.readAllStandardError();
    // Every row ends with 1, for a refused number as for a missing file, so the exit code cannot
    // tell them apart and the text below has to.
    QCOMPARE(p.exitCode(), 1);
    // A refused row must print this line and nothing else, with the value as it was typed: "1.5"
    // gives not "1.5". For the row "1" the comparison has to come out false.
    const QByteArray refusal = "reelwise: --jobs takes a whole number of 1 or more, not \"" + jobs.toUtf8() + "\".\n";
    QCOMPARE(err == refusal, refused);
    // Accepted, the run goes on to the file, which it cannot find.
    QCOMPARE(err.contains("--jobs"), refused);
}

void TestE2ECliHelp::misspeltProfile_data()
{
    // The suggestion is kept as a whole printed line, with its two leading spaces and its line
    // end, so a longer name that begins the same way does not pass for it.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("suggested");
    QTest::newRow("case") << "zune mpeg-4 avc"
                          << "  Zune MPEG-4 AVC\n";
    QTest::newRow("slip") << "Sony PSP (Normall)"
                          << "  Sony PSP (Normal)\n";
    QTest::newRow("part") << "iphone"
                          << "  iPhone Video\n";
    QTest::newRow("nothing close") << "Betamax"
                                   << "";
}

void TestE2ECliHelp::misspeltProfile()
{
    QFETCH(QString, typed);
    QFETCH(QString, suggested);
    QTemporaryDir out;
    QByteArray text;
    // The input is missing too: the profile is what the user hears about.
    QCOMPARE(TestSupport::runProgram(
                 program(), {"--profile", typed, "--output-dir", out.path(), out.filePath("missing.avi")}, &text),
             1);
    const QString shown = QString::fromUtf8(text);
    QVERIFY2(shown.startsWith("reelwise: Error: " + typed + " is not defined.\n"), qPrintable(shown));
    // The suggestion must follow the heading directly, so for "iphone" the name iPhone Video has
    // to be the first one offered. With an empty suggestion only the heading is looked for, and it
    // must be absent.
    QCOMPARE(shown.contains("Did you mean:\n" + suggested), !suggested.isEmpty());
    QVERIFY2(shown.contains("'reelwise --list-profiles' prints every name."), qPrintable(shown));
    // The missing input would be reported as not found. Its absence shows that the profile was
    // checked before the file.
    QVERIFY2(!shown.contains("not found"), qPrintable(shown));
}

void TestE2ECliHelp::listProfiles_data()
{
    // The details column holds what is expected: bare names into a pipe, where a script may read
    // them, and descriptions at a terminal. The option in the second and fourth rows turns that
    // default round.
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("details");
    QTest::newRow("pipe") << false << "" << false;
    QTest::newRow("pipe, --details") << false << "--details" << true;
    QTest::newRow("terminal") << true << "" << true;
    QTest::newRow("terminal, --plain") << true << "--plain" << false;
}

void TestE2ECliHelp::listProfiles()
{
    QFETCH(bool, terminal);
    QFETCH(QString, option);
    QFETCH(bool, details);
    QStringList args{"--list-profiles"};
    if (!option.isEmpty())
        args << option;
    QByteArray out;
    if (terminal) {
        TerminalRun run;
        QVERIFY(run.start(program(), args));
        int code = -1;
        QVERIFY(run.waitForExit(20000, &code));
        QCOMPARE(code, 0);
        // A terminal turns each line end into carriage return and line feed. Undoing that lets
        // both branches share the checks below.
        out = run.output().replace("\r\n", "\n");
    } else {
        QCOMPARE(TestSupport::runProgram(program(), args, &out), 0);
    }
    const QStringList lines = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    const QStringList names = ProfileCatalogue::listOrder();
    // One line for each name; this also keeps names[i] within range in the loop below, which
    // counts by lines.
    QCOMPARE(lines.size(), names.size());
    if (!details) {
        QCOMPARE(lines, names);
        return;
    }
    // The descriptions start in one column, and the first line tells which. Above zero rules out
    // both a missing text, which gives -1, and a line with no name in front of it.
    const qsizetype column = lines[0].indexOf("your own settings");
    QVERIFY(column > 0);
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY(lines[i].startsWith(names[i]));
        // find gives null for a listed name that has no profile in the catalogue; for such a line
        // only the name is checked.
        if (const Profile *p = ProfileCatalogue::find(names[i]))
            QCOMPARE(lines[i].mid(column), ProfileCatalogue::describe(*p));
    }
    // "Zune MPEG-4 AVC" has 15 characters, so column minus 15 spaces fill the gap: 25 if the
    // column were 40. The description is written out here because the loop takes its expected text
    // from describe() and would accept a wrong one.
    QVERIFY(lines.contains("Zune MPEG-4 AVC" + QString(column - 15, u' ') +
                           "AVI, video h264 320x240 29.97 fps, audio aac 48000 Hz stereo"));
}

void TestE2ECliHelp::helpListsEveryOption()
{
    QByteArray out;
    QCOMPARE(TestSupport::runProgram(program(), {"--help"}, &out), 0);
    // The value names in angle brackets are part of the expected text, so renaming one in the help
    // fails here as much as dropping the option.
    for (const char *option :
         {"--profile <NAME>", "--output-dir <DIR>", "--list-profiles",    "--plain",           "--details",
          "--version",        "--vcodec <NAME>",    "--vbitrate <KBITS>", "--framerate <FPS>", "--size <WxH>",
          "--ext <.EXT>",     "--same-quality",     "--no-same-quality",  "--deinterlace",     "--no-deinterlace",
          "--acodec <NAME>",  "--abitrate <KBITS>", "--samplerate <HZ>",  "--channels <CH>",   "FILE..."})
        QVERIFY2(out.contains(option), option);
    QVERIFY(out.contains("one of the names --list-profiles"));
    // Only what the program acts on: Qt's --help-all would be refused.
    QVERIFY2(!out.contains("--help-all"), out.constData());
    QVERIFY(out.contains("else mpeg4"));
}

void TestE2ECliHelp::completion_data()
{
    QTest::addColumn<QStringList>("words"); // the last one is being completed
    QTest::addColumn<QStringList>("offered");
    // Backslashes and quotes are kept in these words because bash hands a completion function the
    // words as typed. The offers must carry the same kind of quoting, and their order counts.
    QTest::newRow("escaped prefix") << QStringList{"--profile", R"(Zune\ MPEG-4\ A)"}
                                    << QStringList{R"(Zune\ MPEG-4\ AVC)"};
    QTest::newRow("any case") << QStringList{"--profile", "zu"}
                              << QStringList{R"(Zune\ MPEG-4\ Video)", R"(Zune\ MPEG-4\ AVC)", R"(Zune\ WMV)"};
    QTest::newRow("quoted, brackets") << QStringList{"--profile", R"x("Sony PSP (N)x"}
                                      << QStringList{R"x("Sony PSP (Normal)")x"};
    // Bash breaks words at an equals sign by default, so --profile=MP3 reaches the completion as
    // three words, with the sign as a word of its own.
    QTest::newRow("after =") << QStringList{"--profile", "=", "MP3"} << QStringList{R"x(MP3\ Sound\ \(MP3\))x"};
    QTest::newRow("options") << QStringList{"--pro"} << QStringList{"--profile"};
    QTest::newRow("no-options") << QStringList{"--no-d"} << QStringList{"--no-deinterlace"};
    QTest::newRow("channels") << QStringList{"--channels", "s"} << QStringList{"stereo", "source"};
}

void TestE2ECliHelp::completion()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, offered);
    // Stands in for what bash does on Tab: load the script, fill the COMP_ variables, call the
    // function with the command, the current word and the one before, then print its answers one
    // to a line. Word 0 is reelwise, so the count of the remaining words is also the index of the
    // last: for --profile and zu that is 2.
    const QString script = QStringLiteral(
        R"(source "$1"; shift; complete -p reelwise; COMP_WORDS=(reelwise "$@"); COMP_CWORD=$#;
COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE};
_reelwise reelwise "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"; printf '%s\n' "${COMPREPLY[@]}")");
    QByteArray out;
    // After -c and the script, bash takes the next argument as $0, so the completion file is $1
    // and the words follow it. The program folder leads the PATH so that a plain reelwise means
    // the built one.
    QCOMPARE(TestSupport::runProgram("bash", QStringList{"-c", script, "bash", completionFile()} + words, &out,
                                     {"PATH=" + TestSupport::programFolder() + ":" + qEnvironmentVariable("PATH")}),
             0);
    const QStringList lines = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    // The first line comes from complete -p and proves that the script registered its function;
    // everything after it is an offer.
    QCOMPARE(lines.value(0), QStringLiteral("complete -F _reelwise reelwise"));
    QCOMPARE(lines.mid(1), offered);
}

void TestE2ECliHelp::completionAtTerminal_data()
{
    // Typed after "reelwise " in a folder holding the files below; what the
    // line (or the list of choices) then shows.
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("shown");
    // The \t at the end of the typed text is the Tab key. In the rows with a single matching file,
    // the space at the end of the expected text is the one bash adds once a name is complete.
    QTest::newRow("profile") << QByteArray("--profile WAVE\\ S\t") << QByteArray(R"(WAVE\ Sound\ \(WAV\))");
    QTest::newRow("name with a space") << QByteArray("in/my\t") << QByteArray(R"(reelwise in/my\ clip.avi )");
    QTest::newRow("after an escaped space") << QByteArray("in/my\\ c\t") << QByteArray(R"(reelwise in/my\ clip.avi )");
    QTest::newRow("in double quotes") << QByteArray("\"in/my\t") << QByteArray(R"(reelwise "in/my clip.avi" )");
    QTest::newRow("non-ASCII letters") << QByteArray("in/\xc3\xa9\t")
                                       << QByteArray("reelwise in/\xc3\xa9t\xc3\xa9.avi ");
    QTest::newRow("a quote in the name") << QByteArray("in/it\t") << QByteArray(R"(reelwise in/it\'s\ here.avi )");
    // The three names share no beginning, so the first Tab adds nothing and the second lists them.
    // Readline pads each to the longest name plus two: 13 and 2 make 15, hence two spaces after
    // "it's here.avi" and four after the 11 characters of "my clip.avi".
    QTest::newRow("every name whole") << QByteArray("in/\t\t") << QByteArray("it's here.avi  my clip.avi    ");
}

void TestE2ECliHelp::completionAtTerminal()
{
    // A real interactive bash with the completion loaded; Tab typed at the terminal.
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, shown);
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkdir("in"));
    // Each name is awkward in its own way, and each starts with a different letter, so one Tab
    // after the first letters is enough to settle on a file.
    for (const char *name : {"my clip.avi", "\xc3\xa9t\xc3\xa9.avi", "it's here.avi"}) {
        QFile f(work.filePath("in/" + QString::fromUtf8(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Set in the test process itself for the shell to inherit, since start() is given no
    // environment; later slots see these values too. The UTF-8 locale makes readline treat é as a
    // letter.
    qputenv("PATH", (TestSupport::programFolder() + ":" + qEnvironmentVariable("PATH")).toLocal8Bit());
    qputenv("LANG", "C.UTF-8");
    TerminalRun bash;
    // Without the startup files, no completion or key binding of the user's own can change what
    // Tab does.
    QVERIFY(bash.start("/bin/bash", {"--norc", "--noprofile", "-i"}));
    // The terminal echoes the command as typed, with $((6 * 7)) in it. Only a shell that has run
    // the whole line prints ready-42, so waiting for that text cannot succeed too early.
    bash.type("source '" + completionFile().toLocal8Bit() + "'; cd '" + work.path().toLocal8Bit() +
              "'; echo ready-$((6 * 7))\n");
    QTRY_VERIFY_WITH_TIMEOUT(bash.output().contains("ready-42"), 20000);
    // Output is searched from this point on, so the setup command and its echo cannot satisfy the
    // check.
    const qsizetype before = bash.output().size();
    bash.type("reelwise " + typed);
    QTRY_VERIFY2_WITH_TIMEOUT(bash.output().mid(before).contains(shown), bash.output().mid(before).constData(), 20000);
    bash.type("\x15"); // Ctrl+U: the line is only looked at, never run
    bash.type("exit\n");
    int code = -1;
    QVERIFY(bash.waitForExit(10000, &code));
}

void TestE2ECliHelp::installsManualAndCompletion()
{
    QTemporaryDir prefix;
    QByteArray out;
    QCOMPARE(TestSupport::runProgram("cmake", {"--install", REELWISE_BUILD_DIR, "--prefix", prefix.path()}, &out), 0);
    const struct {
        const char *installed;
        const char *source;
    } files[] = {{"share/bash-completion/completions/reelwise", "resources/reelwise.bash-completion"},
                 {"share/applications/reelwise.desktop", "resources/reelwise.desktop"}};
    for (const auto &f : files) {
        QFile installed(prefix.filePath(f.installed)), source(REELWISE_SOURCE_DIR "/" + QString(f.source));
        QVERIFY2(installed.open(QIODevice::ReadOnly), f.installed);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCOMPARE(installed.readAll(), source.readAll());
    }
    // The manual page goes in compressed, as man and Debian expect.
    const QString manual = prefix.filePath("share/man/man1/reelwise.1.gz");
    QByteArray unpacked;
    // With -dc gzip writes the unpacked page to its output and leaves the installed file as it
    // was, for man to read further down.
    QCOMPARE(TestSupport::runProgram("gzip", {"-dc", manual}, &unpacked), 0);
    QFile source(REELWISE_SOURCE_DIR "/resources/reelwise.1.in");
    QVERIFY(source.open(QIODevice::ReadOnly));
    // Its header names the version built and the newest release's date.
    static const QRegularExpression header(
        R"re(^\.TH REELWISE 1 "(\d{4}-\d\d-\d\d)" "Reelwise ([^"]+)" "User Commands"\n)re");
    const auto m = header.match(QString::fromUtf8(unpacked));
    QVERIFY2(m.hasMatch(), unpacked.left(200).constData());
    QCOMPARE(m.captured(2), QStringLiteral(REELWISE_VERSION));
    // The date is only checked for its form: the one found is put back into the template, and then
    // the rest must agree byte for byte. The version is checked against the build on its own.
    QCOMPARE(unpacked, source.readAll()
                           .replace("@REELWISE_RELEASE_DATE@", m.captured(1).toUtf8())
                           .replace("@PROJECT_VERSION@", REELWISE_VERSION));
    // Well-formed enough for man to render its name line.
    QByteArray page;
    // man may be missing or unable to show a page on the machine; then this check is passed over,
    // not failed.
    if (TestSupport::runProgram("man", {"-l", manual}, &page) == 0)
        QVERIFY2(page.contains("reelwise - convert video and sound files"), page.constData());
}

void TestE2ECliHelp::installedUnderAnyPrefix()
{
    // Installed under a prefix of its own, off the PATH's usual places: the
    // program alone in bin, its helpers found in its private folder.
    QTemporaryDir prefix, work;
    QCOMPARE(TestSupport::runProgram("cmake", {"--install", REELWISE_BUILD_DIR, "--prefix", prefix.path()}), 0);
    QCOMPARE(QDir(prefix.filePath("bin")).entryList(QDir::Files), QStringList{"reelwise"});
    // These are started as programs, avformat.dll too in spite of its name, so they need the
    // executable bit. The window module below is loaded instead and only has to be a file.
    for (const char *helper : {"avformat.dll", "reelwise-probe", "reelwise-probe-client"})
        QVERIFY2(QFileInfo(prefix.filePath("lib/reelwise/") + helper).isExecutable(), helper);
    QVERIFY(QFileInfo(prefix.filePath("lib/reelwise/reelwise-window.so")).isFile());
    const QString input = work.filePath("clip.avi");
    QVERIFY(TestSupport::makeClip(input, {"-c:v", "mpeg4", "-c:a", "mp2"}));
    QByteArray out;
    QCOMPARE(TestSupport::runProgram(prefix.filePath("bin/reelwise"),
                                     {"--profile", "WAVE Sound (WAV)", "--output-dir", work.path(), input}, &out),
             0);
    // QFileInfo gives size 0 for a file that does not exist, so this covers both a missing and an
    // empty result.
    QVERIFY2(QFileInfo(work.filePath("clip.wav")).size() > 0, out.constData());
    // Without --output-dir, the user's videos folder: nothing goes among the programs.
    const QString home = work.filePath("home");
    QVERIFY(QDir().mkpath(home));
    // HOME moves the default output into the temporary folder. XDG_CONFIG_HOME moves with it,
    // because a user-dirs.dirs file there can name another videos folder.
    QCOMPARE(TestSupport::runProgram(prefix.filePath("bin/reelwise"), {"--profile", "WAVE Sound (WAV)", input}, &out,
                                     {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config"}),
             0);
    QVERIFY2(QFileInfo(home + "/Videos/Reelwise/clip.wav").size() > 0, out.constData());
    // Media beside the program is the default for an uninstalled program folder, as
    // defaultOutputFolderBesideProgram in tst_e2e_commandline.cpp checks; an installed copy must
    // not use it.
    QVERIFY(!QFileInfo::exists(prefix.filePath("bin/Media")));

    // The window, from its module in the private folder: it opens and stays
    // open until it is told to stop.
    QProcess window;
    // Both streams are merged so that readAll() below shows everything the window printed if it
    // ended too soon.
    window.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    window.setProcessEnvironment(env);
    window.start(prefix.filePath("bin/reelwise"), {});
    QVERIFY(window.waitForStarted());
    QVERIFY2(!window.waitForFinished(2000), window.readAll().constData());
    // terminate() sends a signal the program can act on, unlike kill(). A normal exit afterwards
    // means that it handled the signal and closed by itself; dying from it would count as a crash.
    window.terminate();
    QVERIFY(window.waitForFinished(5000));
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
}

void TestE2ECliHelp::manualAndCompletionCoverEveryOption()
{
    QByteArray help;
    QCOMPARE(TestSupport::runProgram(program(), {"--help"}, &help), 0);
    QStringList options;
    // Takes the long name where a help line begins, after an optional short one: from "  -h,
    // --help" it captures --help. An option mentioned further along in a description is not picked
    // up.
    static const QRegularExpression option(R"(^\s+(?:-\w, )?(--[a-z-]+))");
    for (const QString &line : QString::fromUtf8(help).split(u'\n')) {
        const auto m = option.match(line);
        if (m.hasMatch())
            options << m.captured(1);
    }
    // If the layout of the help changed and the pattern matched nothing, the loop below would pass
    // without checking anything; this lower limit prevents that.
    QVERIFY(options.size() >= 20);
    QFile manual(REELWISE_SOURCE_DIR "/resources/reelwise.1.in"), completion(completionFile());
    QVERIFY(manual.open(QIODevice::ReadOnly) && completion.open(QIODevice::ReadOnly));
    // Manual page source writes a hyphen as \-, so \-\-profile has to become --profile before it
    // can be searched for.
    const QString page = QString::fromUtf8(manual.readAll()).replace("\\-", "-");
    const QString script = QString::fromUtf8(completion.readAll());
    for (const QString &o : options) {
        // The name must not run on into more letters or hyphens, so --profiles does not count as a
        // mention of --profile.
        const QRegularExpression whole(QRegularExpression::escape(o) + R"((?![a-z-]))");
        QVERIFY2(page.contains(whole), qPrintable(o + " is not in the manual page"));
        QVERIFY2(script.contains(whole), qPrintable(o + " is not in the completion"));
    }
}

// The test itself needs no display, as it only starts other processes. The include below brings in
// the code moc makes for a Q_OBJECT class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestE2ECliHelp)
#include "tst_e2e_clihelp.moc"
