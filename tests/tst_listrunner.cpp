// SPDX-License-Identifier: GPL-3.0-or-later
// The list runner on the fake encoder, whose input's name picks what happens
// to each file ("fail", "hang", "slow"), and the real output probe: outcomes,
// names, order, several at once against one at a time, cancel, release.

#include "TestSupport.h"
#include "conversion/AtOnce.h"
#include "conversion/ListRunner.h"
#include "conversion/OutputFolder.h"
#include "job/AVC.h"

#include <QtTest>
#include <csignal>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Outcome = ListRunner::Outcome;
// Runs whole lists through ListRunner and compares the outcomes, failures and signals it gives
// with the files left in the output folder. One sound is made for the whole class; for every test
// and data row init() builds a new program folder and a new output folder, and input() copies the
// sound under a name that tells the fake encoder how to behave. A test then starts a runner, lets
// the event loop turn until the list finishes or reaches the state it needs, and reads the items,
// the summary and the folder. The environment is shared by the whole process, so init() sets it
// afresh, and cleanup() waits for released runs before their folders go.
const QString kProfile = QStringLiteral("MP3 Sound (MP3)");

// Gives words instead of numbers, so that a failed comparison can be read. The table is indexed by
// the enum's own number: its order must follow the declaration of Outcome, and a value added there
// needs its word at the same place here.
QString outcomeName(Outcome o)
{
    static const char *names[] = {"Waiting", "Running", "Done", "Failed", "Cancelled", "NotStarted"};
    return QLatin1String(names[int(o)]);
}

} // namespace

// Qt Test runs each private slot as a test, except initTestCase, init and cleanup, and the slots
// ending in _data, which fill the rows for the test of the same name. The helpers therefore stay
// out of the slots section, or they would be taken for tests.
class TestListRunner : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void severalAtOnceSameAsOneAtATime_data();
    void severalAtOnceSameAsOneAtATime();
    void cancelInTheMiddle_data();
    void cancelInTheMiddle();
    void cancelWhileACheckRunsBesideTheNextEncode();
    void estimatesAsEachFileAlone_data();
    void estimatesAsEachFileAlone();
    void cancelWhileAReadRunsBesideAnEncode();
    void unknownProfileStartsNothing();
    void inputsNamedForWhatTheyAre_data();
    void inputsNamedForWhatTheyAre();
    void outputFolderMadeWithParents();
    void outputFolderThatCannotBeMade_data();
    void outputFolderThatCannotBeMade();
    void releaseLetsRunningFinish();
    void filesJoinARunningList();
    void automaticFollowsTheEncoder();
    void automaticGrowsWhileCoresIdle();
    void destroyedRunnerLeavesNothing();

private:
    // A real 10 s sound under `name`, as long as what the fake encoder writes.
    QString input(const QString &name);
    // Sees hidden files as well, so "nothing left" covers more than the finished outputs.
    QStringList outputFolderFiles() const;
    QTemporaryDir sources_;
    QString sound_;
    // Held by pointer because a QTemporaryDir deletes its folder when it is destroyed: replacing
    // the object is what gives the next row an empty folder.
    std::unique_ptr<QTemporaryDir> programDir_;
    std::unique_ptr<QTemporaryDir> outDir_;
};

// The sound is made only once and then copied by input(), which is cheaper than making it for each
// file. If this check fails, Qt Test skips all the tests, since none could make its inputs.
void TestListRunner::initTestCase()
{
    sound_ = sources_.filePath("sound.wav");
    QVERIFY(TestSupport::makeClip(sound_, {}, 10.0, false, true));
}

void TestListRunner::init()
{
    programDir_ = std::make_unique<QTemporaryDir>();
    outDir_ = std::make_unique<QTemporaryDir>();
    TestSupport::makeFakeProgramFolder(*programDir_);
    // In this mode the fake encoder goes by the input's name, so one list can mix files that
    // succeed, fail and hang.
    qputenv("FAKE_ENCODER_MODE", "byname");
    // The test that sets this variable does not clear it again, and it would otherwise hold up the
    // output checks of the tests after it.
    qunsetenv("FAKE_PROBE_MODE");
}

void TestListRunner::cleanup()
{
    // A released run outlives its runner and still works in both folders, so they may be removed
    // only after this wait.
    AVC::waitForReleasedRuns();
    programDir_.reset();
    outDir_.reset();
}

// Copies the sound to a path below the program folder and returns that path. Folders in the name
// are made as needed, which lets "a/same.wav" and "b/same.wav" be two inputs with one file name.
QString TestListRunner::input(const QString &name)
{
    const QString path = programDir_->filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    // QFile::copy does not overwrite, so a file already there under this name has to go first.
    QFile::remove(path);
    // QVERIFY returns without a value and cannot be used in a function that returns one. A failed
    // copy is only warned of here, and shows later as a missing input.
    if (!QFile::copy(sound_, path))
        qWarning("cannot make the input %s", qPrintable(path));
    return path;
}

QStringList TestListRunner::outputFolderFiles() const
{
    // Hidden and System are asked for so that a leftover with a leading dot, or one that is no
    // regular file, is listed too.
    QStringList files = QDir(outDir_->path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // Plain string order, so that the expected lists do not depend on how QDir sorts.
    files.sort();
    return files;
}

void TestListRunner::severalAtOnceSameAsOneAtATime_data()
{
    QTest::addColumn<int>("atOnce");
    QTest::newRow("one at a time") << 1;
    QTest::newRow("two at once") << 2;
    QTest::newRow("four at once") << 4;
}

// Runs one mixed list at each width and expects the same outcomes, names and files every time;
// only the order in which files end may differ. The signal handlers gather what happened on the
// way, and it is judged after finished().
void TestListRunner::severalAtOnceSameAsOneAtATime()
{
    QFETCH(int, atOnce);
    // A slow first file, so that later ones end before it when several run;
    // a failure, a missing file, and two files that would take one name.
    const QStringList inputs{input("one-slow.wav"), input("two-fail.wav"), programDir_->filePath("missing.wav"),
                             input("a/same.wav"),   input("b/same.wav"),   input("three.wav")};
    ListRunner runner(programDir_->path());
    runner.setMaxAtOnce(atOnce);
    int running = 0, mostLanes = 0, mostEncoding = 0, finished = 0;
    QList<int> started, ended, printed;
    QList<double> fractions;
    // A failed check inside a handler leaves only the handler: the test is marked as failed, but
    // the list runs on.
    connect(&runner, &ListRunner::itemStarted, this, [&](int index) {
        QCOMPARE(runner.items()[index].outcome, Outcome::Running);
        started << index;
        ++running;
        mostLanes = qMax(mostLanes, runner.laneCount());
        mostEncoding = qMax(mostEncoding, runner.encodingCount());
    });
    connect(&runner, &ListRunner::itemEnded, this, [&](int index) {
        QVERIFY(ListRunner::hasEnded(runner.items()[index].outcome));
        // The missing file ends without ever having started, so the count goes down only for a
        // file that raised it.
        if (started.contains(index))
            --running;
        // When file 1 ends before file 0, settledCount() is still 0 and the loop below adds
        // nothing. Once file 0 ends, the count can jump over several files, and the loop then
        // catches up with all of them in the list's order.
        ended << index;
        // What a caller shows in the list's order: every file before it has ended.
        for (const int settled = runner.settledCount(); printed.size() < settled;) {
            QVERIFY(ListRunner::hasEnded(runner.items()[printed.size()].outcome));
            printed << int(printed.size());
        }
    });
    connect(&runner, &ListRunner::listProgress, this, [&](double f, bool) { fractions << f; });
    connect(&runner, &ListRunner::finished, this, [&] { ++finished; });
    QVERIFY(runner.start(inputs, {kProfile, QString(), outDir_->path(), {}}));
    QVERIFY(!runner.start(inputs, {kProfile, QString(), outDir_->path(), {}})); // one list at a time
    QTRY_COMPARE_WITH_TIMEOUT(finished, 1, 60000);
    QVERIFY(!runner.isActive());

    QStringList got;
    for (const ListRunner::Item &item : runner.items())
        got << outcomeName(item.outcome) + " " + QFileInfo(item.output).fileName();
    // The failed encode keeps its output name in the item although no such file is left, while the
    // missing input never got a name, so its text stops after the space. The fourth file holds
    // same.mp3 from its start, so the fifth gets same0.mp3, whichever of the two ends first.
    const QStringList expected{"Done one-slow.mp3", "Failed two-fail.mp3", "Failed ",
                               "Done same.mp3",     "Done same0.mp3",      "Done three.mp3"};
    QCOMPARE(got, expected);
    QVERIFY2(runner.items()[1].reason.startsWith("Conversion failed: "), qPrintable(runner.items()[1].reason));
    QVERIFY(!runner.items()[1].lastLines.isEmpty());
    QCOMPARE(runner.items()[2].reason, "Input file not found: " + inputs[2]);
    // The same as data: what the window and the command line word.
    QVERIFY(runner.items()[1].failure.isConversionFailure());
    QCOMPARE(runner.items()[1].failure.message(), runner.items()[1].reason);
    QCOMPARE(runner.items()[2].failure.kind, Failure::Kind::InputNotFound);
    QCOMPARE(runner.items()[2].failure.path, inputs[2]);
    // A Failure made without arguments stands for "nothing went wrong", which is what a finished
    // file must carry.
    QCOMPARE(runner.items()[0].failure, Failure());
    QCOMPARE(runner.items()[3].output, outDir_->filePath("same.mp3"));
    QCOMPARE(outputFolderFiles(), (QStringList{"one-slow.mp3", "same.mp3", "same0.mp3", "three.mp3"}));

    const ListRunner::Summary s = runner.summary();
    QCOMPARE((QList<int>{s.done, s.failed, s.cancelled, s.notStarted, s.waiting, s.running}),
             (QList<int>{4, 2, 0, 0, 0, 0}));
    QCOMPARE(ended.size(), inputs.size());
    QCOMPARE(started, (QList<int>{0, 1, 3, 4, 5})); // in the list's order; the missing file never starts
    QCOMPARE(printed, (QList<int>{0, 1, 2, 3, 4, 5}));
    QCOMPARE(runner.settledCount(), 6);
    // A file's output check runs beside the next file's encoder, one per lane at most.
    QCOMPARE(mostEncoding, qMin(atOnce, 4));
    // laneCount() also takes in files that are past encoding and still being checked. With two at
    // once that allows two encoders and two checks, so four.
    QVERIFY2(mostLanes <= 2 * atOnce, qPrintable(QString::number(mostLanes)));
    QCOMPARE(running, 0);
    QVERIFY(!fractions.isEmpty());
    QCOMPARE(fractions.last(), 1.0);
    // Equal neighbours pass: progress may repeat a value, but it may not go back.
    QVERIFY(std::is_sorted(fractions.begin(), fractions.end()));
    if (atOnce > 1) // the slow first file ended after the ones beside it
        QVERIFY2(ended.indexOf(0) > ended.indexOf(1), qPrintable(QDebug::toString(ended)));
}

void TestListRunner::cancelInTheMiddle_data()
{
    QTest::addColumn<int>("atOnce");
    QTest::addColumn<QStringList>("outcomes");
    // File 0 ends by itself and the hanging files then fill the lanes. With one lane only file 1
    // is running at the cancel; with two lanes files 1 and 2 are, so the third outcome changes
    // from NotStarted to Cancelled.
    QTest::newRow("one at a time") << 1 << QStringList{"Done", "Cancelled", "NotStarted", "NotStarted"};
    QTest::newRow("two at once") << 2 << QStringList{"Done", "Cancelled", "Cancelled", "NotStarted"};
}

// Cancels at a moment made certain by the file names: the first file is done, and each lane is
// held by a file that would never end by itself.
void TestListRunner::cancelInTheMiddle()
{
    QFETCH(int, atOnce);
    QFETCH(QStringList, outcomes);
    const QStringList inputs{input("one.wav"), input("two-hang.wav"), input("three-hang.wav"), input("four.wav")};
    ListRunner runner(programDir_->path());
    runner.setMaxAtOnce(atOnce);
    QSignalSpy ended(&runner, &ListRunner::itemEnded), finished(&runner, &ListRunner::finished);
    QVERIFY(runner.start(inputs, {kProfile, QString(), outDir_->path(), {}}));
    // This wait has to come before the one for the running count. Right after the start the lanes
    // are already full, with file 0 among them, so the count alone would be met too early.
    QTRY_COMPARE_WITH_TIMEOUT(runner.items()[0].outcome, Outcome::Done, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(runner.summary().running, atOnce, 20000);
    // Each running file holds its reserved name (its temporary file has none).
    QTRY_COMPARE_WITH_TIMEOUT(outputFolderFiles().size(), 1 + atOnce, 5000);
    runner.cancel();
    QVERIFY(runner.wasCancelled());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    QStringList got;
    for (const ListRunner::Item &item : runner.items())
        got << outcomeName(item.outcome);
    QCOMPARE(got, outcomes);
    // Files that never ran get their itemEnded too: four signals for four files, whatever the
    // outcome.
    QCOMPARE(ended.size(), inputs.size());
    QCOMPARE(runner.items()[1].reason, QStringLiteral("Cancelled"));
    // Nothing of the stopped files: no temporary file, no reserved name.
    QCOMPARE(outputFolderFiles(), QStringList{"one.mp3"});
    // Turns the event loop a little longer, so that a second finished() or a file written late
    // would show in the two checks below.
    QTest::qWait(200);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(outputFolderFiles(), QStringList{"one.mp3"});
}

// Catches the runner with two files in different stages, one being checked and one encoding, and
// expects a cancel to stop both.
void TestListRunner::cancelWhileACheckRunsBesideTheNextEncode()
{
    // Every check holds: the first file's is still running when the second
    // file's encoder has taken the only lane.
    TestSupport::installFakeProbe(programDir_->path());
    // Set before the start, because a child process gets its environment when it is launched.
    qputenv("FAKE_PROBE_MODE", "hold");
    const QStringList inputs{input("one.wav"), input("two-hang.wav"), input("three.wav")};
    ListRunner runner(programDir_->path());
    runner.setMaxAtOnce(1);
    QSignalSpy finished(&runner, &ListRunner::finished);
    QVERIFY(runner.start(inputs, {kProfile, QString(), outDir_->path(), {}}));
    // job() is null for a file that has no job, so the pointer is tested before it is used.
    QTRY_VERIFY_WITH_TIMEOUT(runner.job(1) && runner.job(1)->isEncoding(), 20000);
    // Running but not encoding is how a file looks while its output is being checked.
    QVERIFY(runner.job(0) && runner.job(0)->isRunning() && !runner.job(0)->isEncoding());
    QCOMPARE(runner.encodingCount(), 1);
    QCOMPARE(runner.summary().running, 2);
    QCOMPARE(outputFolderFiles().size(), 2); // two reserved names
    QTest::qWait(300);
    QVERIFY(!runner.job(2)); // the lane is taken: no third file
    runner.cancel();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    QStringList got;
    for (const ListRunner::Item &item : runner.items())
        got << outcomeName(item.outcome);
    // The first file was fully encoded, but its check had not passed, so it counts as cancelled
    // and not as done.
    QCOMPARE(got, (QStringList{"Cancelled", "Cancelled", "NotStarted"}));
    // Nothing of either: no checked file, no temporary file, no reserved name.
    QCOMPARE(outputFolderFiles(), QStringList());
    QTest::qWait(200);
    QCOMPARE(outputFolderFiles(), QStringList());
}

void TestListRunner::estimatesAsEachFileAlone_data()
{
    QTest::addColumn<int>("atOnce");
    QTest::newRow("one at a time") << 1;
    QTest::newRow("two at once") << 2;
    QTest::newRow("four at once") << 4;
}

// Runs each file in a list of its own to get its estimate, then all of them in one list, and
// expects the same numbers in the same places.
void TestListRunner::estimatesAsEachFileAlone()
{
    // Sounds of different lengths, so that facts given to the wrong file
    // show; a file that cannot be read has none.
    QFETCH(int, atOnce);
    QStringList inputs;
    for (const double seconds : {3.0, 1.0, 6.0}) {
        inputs << programDir_->filePath(QStringLiteral("s%1.wav").arg(seconds));
        QVERIFY(TestSupport::makeClip(inputs.last(), {}, seconds, false, true));
    }
    // The unreadable file goes between good ones, so that a shift by one place would show. With
    // the repeated first file added below, the list is 3 s, 1 s, unreadable, 6 s, 3 s.
    inputs.insert(2, programDir_->filePath("notes.wav"));
    QFile notes(inputs[2]);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a sound\n");
    notes.close();
    inputs << inputs[0];
    // Returns an empty list if the runner refuses the list or does not finish in time. wait()
    // counts only signals that come after it is called, so this relies on finished() coming from
    // the event loop and not from within start().
    auto estimates = [&](const QStringList &list, int n) {
        ListRunner runner(programDir_->path());
        runner.setMaxAtOnce(n);
        QSignalSpy finished(&runner, &ListRunner::finished);
        QList<qint64> got;
        if (!runner.start(list, {kProfile, QString(), outDir_->path(), {}}) || !finished.wait(30000))
            return got;
        for (const ListRunner::Item &item : runner.items())
            got << item.estimate;
        return got;
    };
    QList<qint64> alone;
    // An empty result turns into -1 here, a value that the checks on the estimates below do not
    // accept.
    for (const QString &input : std::as_const(inputs))
        alone << estimates({input}, 1).value(0, -1);
    QCOMPARE(alone[4], alone[0]);
    QCOMPARE(alone[2], 0); // unreadable: no estimate, as before
    // The order follows the lengths: 1 s gives less than 3 s, and 3 s less than 6 s.
    QVERIFY(alone[1] > 0 && alone[0] > alone[1] && alone[3] > alone[0]);
    QCOMPARE(estimates(inputs, atOnce), alone);
}

// Cancels while one file encodes and a later one is only being read, and expects the reading
// process to be gone as well as the encoder's output.
void TestListRunner::cancelWhileAReadRunsBesideAnEncode()
{
    // The first file encodes for ever; the next files' facts are read
    // beside it, and the read hangs on the second.
    QVERIFY(TestSupport::installLengthProbe(programDir_->path()));
    const QString pidFile = programDir_->filePath("stuck.pid");
    const QStringList inputs{input("one-hang.wav"), input("two-stuck.wav"), input("three.wav")};
    ListRunner runner(programDir_->path());
    runner.setMaxAtOnce(1);
    QSignalSpy finished(&runner, &ListRunner::finished);
    QVERIFY(runner.start(inputs, {kProfile, QString(), outDir_->path(), {}}));
    // Asked straight after start(), before the event loop turns: the first encoder does not wait
    // for the other files to be read.
    QVERIFY(runner.isEncoding(0));
    // A file that does not exist has size 0, so this waits both for it to appear and for something
    // to be written in it.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pidFile).size() > 0, 20000);
    QFile f(pidFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const pid_t pid = f.readAll().trimmed().toInt();
    // Signal 0 sends nothing and only asks whether the process exists. Without this check, finding
    // it gone later would prove nothing.
    QVERIFY(pid > 0 && ::kill(pid, 0) == 0);
    runner.cancel();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    QStringList got;
    for (const ListRunner::Item &item : runner.items())
        got << outcomeName(item.outcome);
    // The second file was already being read, yet it is NotStarted: reading a file's facts ahead
    // does not count as starting it.
    QCOMPARE(got, (QStringList{"Cancelled", "NotStarted", "NotStarted"}));
    // Nothing of either: no output, no reserved name, no read left running.
    QCOMPARE(outputFolderFiles(), QStringList());
    // A process that has ended but has not been waited for still answers signal 0, so this needs
    // the reader to be both stopped and collected by the time finished() is seen.
    QCOMPARE(::kill(pid, 0), -1);
    QTest::qWait(200);
    QCOMPARE(outputFolderFiles(), QStringList());
    QCOMPARE(finished.size(), 1);
}

// A profile that is not known is refused within start() itself: it returns false, and the signal
// with the profile's name has come before the event loop turns.
void TestListRunner::unknownProfileStartsNothing()
{
    ListRunner runner(programDir_->path());
    QSignalSpy notSupported(&runner, &ListRunner::notSupported), started(&runner, &ListRunner::itemStarted);
    QVERIFY(!runner.start({input("one.wav"), input("two.wav")}, {"No such profile", QString(), outDir_->path(), {}}));
    QCOMPARE(notSupported.size(), 1);
    QCOMPARE(notSupported.first().first().toString(), QStringLiteral("No such profile"));
    QVERIFY(!runner.isActive());
    QTest::qWait(100);
    QCOMPARE(started.size(), 0);
    QVERIFY(outputFolderFiles().isEmpty());
    // An empty list is refused as well, even with a good profile.
    QVERIFY(!runner.start({}, {kProfile, QString(), outDir_->path(), {}}));
}

void TestListRunner::inputsNamedForWhatTheyAre_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Failure::FileType>("type");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "fifo" << Failure::FileType::Fifo << "not a plain file (a FIFO)";
    QTest::newRow("device") << "device" << Failure::FileType::Device << "not a plain file (a device)";
    QTest::newRow("folder") << "folder" << Failure::FileType::Folder << "not a plain file (a folder)";
    QTest::newRow("socket") << "socket" << Failure::FileType::Socket << "not a plain file (a socket)";
}

// Puts something other than a plain file first in the list and an ordinary sound second. The first
// must fail with its kind named, and the list must still go on to the second.
void TestListRunner::inputsNamedForWhatTheyAre()
{
    QFETCH(QString, kind);
    QFETCH(Failure::FileType, type);
    QFETCH(QString, reason);
    QString path = programDir_->filePath("input.wav");
    const QByteArray name = QFile::encodeName(path);
    if (kind == "fifo") {
        // Opened, it would block this test until someone wrote into it.
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == "device") {
        // A device that is there already, since making one takes rights a test does not normally
        // have.
        path = "/dev/null";
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        // Strictly less, because one byte must remain for the closing zero, which the zeroed
        // struct supplies.
        QVERIFY(size_t(name.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Binding is what creates the socket's file. Closing the descriptor does not remove it, so
        // the path still names a socket when the runner looks at it.
        QCOMPARE(::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ::close(listener);
    }
    ListRunner runner(programDir_->path());
    QSignalSpy started(&runner, &ListRunner::itemStarted), finished(&runner, &ListRunner::finished);
    QVERIFY(runner.start({path, input("two.wav")}, {kProfile, QString(), outDir_->path(), {}}));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    const ListRunner::Item &item = runner.items()[0];
    QCOMPARE(item.outcome, ListRunner::Outcome::Failed);
    QCOMPARE(item.failure.kind, Failure::Kind::NotPlainFile);
    QCOMPARE(item.failure.fileType, type);
    QCOMPARE(item.failure.path, path);
    QCOMPARE(item.reason, reason);
    // It never reached a job; the next file converts.
    QCOMPARE(started.size(), 1);
    QCOMPARE(runner.items()[1].outcome, ListRunner::Outcome::Done);
}

// Follows append() through the life of a list: refused before the start, taken while the list
// runs, refused once it has finished and refused again while a cancel is under way.
void TestListRunner::filesJoinARunningList()
{
    ListRunner runner(programDir_->path());
    runner.setMaxAtOnce(1);
    QSignalSpy ended(&runner, &ListRunner::itemEnded), finished(&runner, &ListRunner::finished);
    QVERIFY(!runner.append({input("early.wav")})); // no list runs yet
    QVERIFY(runner.start({input("one.wav")}, {kProfile, QString(), outDir_->path(), {}}));
    // Called right after start() with no event loop in between, so the one-file list cannot have
    // finished yet.
    QVERIFY(runner.append({input("two.wav"), input("three.wav")}));
    QCOMPARE(runner.count(), 3);
    QCOMPARE(runner.items()[2].outcome, Outcome::Waiting);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    QCOMPARE(runner.summary().done, 3);
    QCOMPARE(ended.size(), 3);
    // Sorted by name and not in the list's order, hence "three" before "two".
    QCOMPARE(outputFolderFiles(), (QStringList{"one.mp3", "three.mp3", "two.mp3"}));
    QVERIFY(!runner.append({input("late.wav")})); // the list is through
    // A list being cancelled takes no more.
    QVERIFY(runner.start({input("four-hang.wav")}, {kProfile, QString(), outDir_->path(), {}}));
    runner.cancel();
    QVERIFY(!runner.append({input("five.wav")}));
    // The same runner now holds its second list: start() replaced the three earlier items, and the
    // refused file was not added.
    QCOMPARE(runner.count(), 1);
    // The spy has counted since the first list, so the second list's end makes two.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 20000);
}

// Gives an output folder of which no part below the temporary folder exists, and expects the
// conversion to make all three levels.
void TestListRunner::outputFolderMadeWithParents()
{
    const QString folder = outDir_->filePath("new/folder/deep");
    ListRunner runner(programDir_->path());
    QSignalSpy finished(&runner, &ListRunner::finished);
    QVERIFY(runner.start({input("one.wav")}, {kProfile, QString(), folder, {}}));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    QCOMPARE(runner.items()[0].outcome, ListRunner::Outcome::Done);
    QCOMPARE(runner.items()[0].output, folder + "/one.mp3");
    // A folder that is there already is simply used.
    QCOMPARE(OutputFolder::make(folder), Failure());
    QCOMPARE(OutputFolder::make(QString()), Failure());
}

void TestListRunner::outputFolderThatCannotBeMade_data()
{
    QTest::addColumn<QString>("below"); // under the output folder
    QTest::addColumn<QString>("named"); // the folder the failure names, under the output folder
    QTest::addColumn<QString>("why");
    // File systems commonly used on Linux take at most 255 bytes for one name, so 300 is refused
    // there.
    const QString tooLong(300, u'x');
    // The failure names the part of the path that stopped the work and not the whole path asked
    // for: "blocker" is a file, so "sub" and "folder" are never reached. In the next row "fine"
    // can be made and the long name below it cannot.
    QTest::newRow("a file in the way") << "blocker/sub/folder"
                                       << "blocker"
                                       << "File exists";
    QTest::newRow("a name too long") << "fine/" + tooLong + "/folder"
                                     << "fine/" + tooLong << "File name too long";
}

// Asks for a folder that cannot exist and checks that the item's failure holds the kind, the path
// and the system's error as data, and that the reason is the sentence built from them.
void TestListRunner::outputFolderThatCannotBeMade()
{
    QFETCH(QString, below);
    QFETCH(QString, named);
    QFETCH(QString, why);
    QFile blocker(outDir_->filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ListRunner runner(programDir_->path());
    QSignalSpy finished(&runner, &ListRunner::finished);
    QVERIFY(runner.start({input("one.wav")}, {kProfile, QString(), outDir_->filePath(below), {}}));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    const ListRunner::Item &item = runner.items()[0];
    QCOMPARE(item.failure.kind, Failure::Kind::CannotMakeFolder);
    QCOMPARE(item.failure.path, outDir_->filePath(named));
    QCOMPARE(item.failure.detail, why);
    QCOMPARE(item.reason, "Cannot create the output folder " + outDir_->filePath(named) + ": " + why);
}

// Lets go of a runner while a slow file is encoding: that file must still be finished properly,
// but the list must not go on to the next.
void TestListRunner::releaseLetsRunningFinish()
{
    auto runner = std::make_unique<ListRunner>(programDir_->path());
    runner->setMaxAtOnce(1);
    QVERIFY(runner->start({input("one-slow.wav"), input("two.wav")}, {kProfile, QString(), outDir_->path(), {}}));
    QCOMPARE(runner->summary().running, 1);
    // Has to come before the runner is destroyed. Without it the destructor stops the running
    // files, as destroyedRunnerLeavesNothing() shows.
    runner->release();
    runner.reset();
    AVC::waitForReleasedRuns();
    QTest::qWait(200);
    // The running file was checked and renamed; the next one never began.
    QCOMPARE(outputFolderFiles(), QStringList{"one-slow.mp3"});
}

void TestListRunner::automaticFollowsTheEncoder()
{
    // Left at 0, each list picks from the cores and its profile's encoder.
    ListRunner runner(programDir_->path());
    QCOMPARE(runner.maxAtOnce(), 0);
    const QStringList inputs{input("one-hang.wav"), input("two-hang.wav"), input("three-hang.wav")};
    const struct {
        const char *profile;
        // The first number is limited by the three files as well as by the cores: 2 on a machine
        // with two cores, 3 on one with eight. The H.264 row starts with a single file on any
        // machine.
        int atOnce;
    } rows[] = {{"MP3 Sound (MP3)", qMin(3, AtOnce::machineCores())}, {"MP4 Video (H.264/AAC)", 1}};
    for (const auto &row : rows) {
        QVERIFY(runner.start(inputs, {row.profile, QString(), outDir_->path(), {}}));
        QCOMPARE(runner.atOnce(), AtOnce::automatic({row.profile, QString(), QString(), {}}, AtOnce::machineCores()));
        // Read before the event loop turns, so this is the number the list began with and not one
        // it has grown to.
        QCOMPARE(runner.summary().running, row.atOnce);
        QSignalSpy finished(&runner, &ListRunner::finished);
        runner.cancel();
        QVERIFY(finished.wait(10000));
    }
    // A number that was set goes before the automatic choice: the profile that began with one file
    // above now begins with two.
    runner.setMaxAtOnce(2);
    QVERIFY(runner.start(inputs, {"MP4 Video (H.264/AAC)", QString(), outDir_->path(), {}}));
    QCOMPARE(runner.summary().running, 2);
    runner.cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!runner.isActive(), 10000);
}

// Uses hanging inputs so that no file ends, and a change in the number of encoders can only come
// from the runner adding one.
void TestListRunner::automaticGrowsWhileCoresIdle()
{
    // The fake encoders wait without using the processor: on "Auto" an
    // H.264 list starts one and adds another while cores stay idle, up to a
    // file per core; a number given is kept.
    const QStringList inputs{input("one-hang.wav"), input("two-hang.wav"), input("three-hang.wav")};
    const int cores = AtOnce::machineCores();
    for (const int asked : {0, 1}) {
        ListRunner runner(programDir_->path());
        runner.setMaxAtOnce(asked);
        QVERIFY(runner.start(inputs, {"MP4 Video (H.264/AAC)", QString(), outDir_->path(), {}}));
        QCOMPARE(runner.encodingCount(), 1);
        // With eight cores, 0 leads to min(3, 8) = 3 and 1 stays 1. On a single core both give 1.
        const int expected = asked ? asked : qMin(3, cores);
        QTRY_COMPARE_WITH_TIMEOUT(runner.encodingCount(), expected, 10000);
        // For a fixed number the wait above is met at once, so this pause is the real test: it
        // lasts longer than the gauge's judging time plus two looks, and the count must not have
        // moved after it.
        QTest::qWait(int(CoreGauge::kJudgeMs) + 2 * int(CoreGauge::kLookMs));
        QCOMPARE(runner.encodingCount(), expected);
        QCOMPARE(runner.atOnce(), expected);
        QSignalSpy finished(&runner, &ListRunner::finished);
        runner.cancel();
        QVERIFY(finished.wait(10000));
    }
}

// Destroys a runner in the middle of its list, without cancel() or release().
void TestListRunner::destroyedRunnerLeavesNothing()
{
    auto runner = std::make_unique<ListRunner>(programDir_->path());
    runner->setMaxAtOnce(2);
    QVERIFY(runner->start({input("one-hang.wav"), input("two-hang.wav"), input("three.wav")},
                          {kProfile, QString(), outDir_->path(), {}}));
    QTRY_COMPARE_WITH_TIMEOUT(outputFolderFiles().size(), 2, 5000); // two names; temporary files have none
    runner.reset();
    // The event loop does not turn between the destruction and this look, so the destructor itself
    // must have removed the reserved names.
    QCOMPARE(outputFolderFiles(), QStringList());
}

// A Q_OBJECT class inside a source file needs its moc output included after it, hence the include
// that follows.
QTEST_MAIN(TestListRunner)
#include "tst_listrunner.moc"
