// SPDX-License-Identifier: GPL-3.0-or-later
// The run's output file against the attacks its checks exist for: the
// hidden temporary file or the reserved name swapped for another plain file,
// a link, or a file of someone else's, and the 255-byte name limit. The
// attacks need a name to swap: these runs use the hidden-name temporary file
// that folders without nameless files get.

#include "TestSupport.h"
#include "job/AtomicOutput.h"

#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void write(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Puts a new plain file of this content where `path` stands, as an attacker
// with write access to the folder would: a new file renamed over the name.
void swapForPlainFile(const QString &path, const QByteArray &content)
{
    const QString other = path + QStringLiteral(".other");
    write(other, content);
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(other, path));
}

QStringList entries(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class TestAtomicOutput : public QObject
{
    Q_OBJECT
private slots:
    void finishedRunTakesTheName_data();
    void finishedRunTakesTheName();
    void swappedTemporaryFile_data();
    void swappedTemporaryFile();
    void discardSparesASwappedTemporaryFile();
    void discardSparesASwappedReservation_data();
    void discardSparesASwappedReservation();
    void existingFileIsKeptWithoutOverwrite();
    void nameTakenDuringTheRunIsKept();
    void nameWrittenDuringTheCommit_data();
    void nameWrittenDuringTheCommit();
    void temporaryNameFits255Bytes_data();
    void temporaryNameFits255Bytes();
    void killedRunLeavesNothingOfItsOwn_data();
    void killedRunLeavesNothingOfItsOwn();

private:
    // Hidden temporary names unless a test asks for nameless ones; the
    // program's default again when the tests end.
    TestSupport::ScopedHook<bool> hiddenNames_{&AtomicOutput::setNamelessAllowed, false, true};
};

void TestAtomicOutput::finishedRunTakesTheName_data()
{
    QTest::addColumn<bool>("nameless");
    QTest::newRow("hidden name") << false;
    QTest::newRow("nameless") << true;
}

void TestAtomicOutput::finishedRunTakesTheName()
{
    QFETCH(bool, nameless);
    QTemporaryDir dir;
    const QString final = dir.filePath("clip.avi");
    write(final, {}); // the reservation
    AtomicOutput out;
    {
        // Only this begin() sees the hook, even when its check fails.
        const TestSupport::ScopedHook<bool> hook(&AtomicOutput::setNamelessAllowed, nameless, false);
        QCOMPARE(out.begin(final, false).reason(), QString());
    }
    if (nameless) {
        QCOMPARE(out.hiddenPath(), QString());
    } else {
        QVERIFY(out.hiddenPath().startsWith(dir.filePath(".clip-")));
        QVERIFY(out.hiddenPath().endsWith(".avi"));
    }
    write(out.temporaryPath(), "media");
    QCOMPARE(out.commit().reason(), QString());
    QCOMPARE(out.savedPath(), final);
    QCOMPARE(read(final), QByteArray("media"));
    QCOMPARE(entries(dir), QStringList{"clip.avi"});
}

void TestAtomicOutput::swappedTemporaryFile_data()
{
    QTest::addColumn<bool>("link");
    QTest::addColumn<bool>("overWrite");
    QTest::newRow("plain file, reserved name") << false << false;
    QTest::newRow("plain file, overwriting") << false << true;
    QTest::newRow("link, reserved name") << true << false;
}

void TestAtomicOutput::swappedTemporaryFile()
{
    QFETCH(bool, link);
    QFETCH(bool, overWrite);
    QTemporaryDir dir;
    const QString final = dir.filePath("clip.avi");
    const QString secret = dir.filePath("secret");
    write(secret, "secret");
    write(final, {});
    AtomicOutput out;
    QCOMPARE(out.begin(final, overWrite).reason(), QString());
    const QString temporary = out.hiddenPath();
    write(temporary, "media");
    // The swap: what stands at the temporary name is not the file created.
    if (link) {
        QVERIFY(QFile::remove(temporary));
        QVERIFY(QFile::link(secret, temporary));
    } else {
        swapForPlainFile(temporary, "planted");
    }
    QCOMPARE(out.commit().reason(), QStringLiteral("the output file was replaced while it was written"));
    // Nothing planted takes the name, nothing of anyone else's is removed,
    // and the reservation goes.
    QVERIFY(!QFile::exists(final));
    QCOMPARE(read(secret), QByteArray("secret"));
    if (!link)
        QCOMPARE(read(temporary), QByteArray("planted"));
    QVERIFY(QFileInfo(temporary).isSymLink() == link);
}

void TestAtomicOutput::discardSparesASwappedTemporaryFile()
{
    QTemporaryDir dir;
    const QString final = dir.filePath("clip.avi");
    AtomicOutput out;
    QCOMPARE(out.begin(final, true).reason(), QString());
    const QString temporary = out.hiddenPath();
    swapForPlainFile(temporary, "someone else's");
    out.discard();
    QCOMPARE(read(temporary), QByteArray("someone else's"));
    QVERIFY(!out.isActive());
}

void TestAtomicOutput::discardSparesASwappedReservation_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("another empty file") << QByteArray();
    QTest::newRow("a file with content") << QByteArray("someone else's");
}

void TestAtomicOutput::discardSparesASwappedReservation()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString final = dir.filePath("clip.avi");
    write(final, {});
    AtomicOutput out;
    QCOMPARE(out.begin(final, false).reason(), QString());
    const QString temporary = out.hiddenPath();
    // The reserved name now holds another file: it is not ours to remove.
    swapForPlainFile(final, content);
    out.discard();
    QVERIFY(QFile::exists(final));
    QCOMPARE(read(final), content);
    QVERIFY(!QFile::exists(temporary));
}

void TestAtomicOutput::existingFileIsKeptWithoutOverwrite()
{
    QTemporaryDir dir;
    const QString final = dir.filePath("clip.avi");
    write(final, "keep me");
    AtomicOutput out;
    QCOMPARE(out.begin(final, false).reason(), QStringLiteral("the output file already exists"));
    QVERIFY(!out.isActive());
    out.discard();
    QCOMPARE(read(final), QByteArray("keep me"));
    QCOMPARE(entries(dir), QStringList{"clip.avi"});
}

void TestAtomicOutput::nameTakenDuringTheRunIsKept()
{
    // Without overwriting and without a reservation, a file that appears
    // under the name during the run stays, and the output takes the next name.
    QTemporaryDir dir;
    const QString final = dir.filePath("clip.avi");
    AtomicOutput out;
    QCOMPARE(out.begin(final, false).reason(), QString());
    write(out.temporaryPath(), "media");
    write(final, "arrived meanwhile");
    QCOMPARE(out.commit().reason(), QString());
    QCOMPARE(out.savedPath(), dir.filePath("clip0.avi"));
    QCOMPARE(read(final), QByteArray("arrived meanwhile"));
    QCOMPARE(read(dir.filePath("clip0.avi")), QByteArray("media"));
    QCOMPARE(entries(dir), (QStringList{"clip.avi", "clip0.avi"}));
}

void TestAtomicOutput::nameWrittenDuringTheCommit_data()
{
    using Step = AtomicOutput::CommitStep;
    QTest::addColumn<bool>("nameless");
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("replaced"); // a new file renamed over the name, or the file there written to
    const QList<QPair<const char *, Step>> steps = {
        {"named", Step::Named}, {"exchanged", Step::Exchanged}, {"checked", Step::Checked}};
    for (const bool nameless : {false, true})
        for (const auto &[name, step] : steps)
            for (const bool replaced : {true, false})
                QTest::addRow("%s, %s, %s", nameless ? "nameless" : "hidden name", name,
                              replaced ? "replaced" : "written to")
                    << nameless << step << replaced;
}

// Another program writes the final name at each moment of the commit. What
// it put there before the output held the name is never removed nor
// overwritten: the output takes the next free name. Once the output holds
// the name, a later write is the writer's own business, as after the run.
void TestAtomicOutput::nameWrittenDuringTheCommit()
{
    QFETCH(bool, nameless);
    QFETCH(AtomicOutput::CommitStep, step);
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    const QString final = dir.filePath("clip.avi");
    write(final, {}); // the reservation
    AtomicOutput::setNamelessAllowed(nameless);
    AtomicOutput out;
    QCOMPARE(out.begin(final, false).reason(), QString());
    AtomicOutput::setNamelessAllowed(false);
    write(out.temporaryPath(), "media");
    int writes = 0;
    AtomicOutput::setCommitHook([&](AtomicOutput::CommitStep now) {
        if (now != step)
            return;
        ++writes;
        if (replaced)
            swapForPlainFile(final, "the writer's");
        else
            write(final, "the writer's");
    });
    const auto unhook = qScopeGuard([] { AtomicOutput::setCommitHook({}); });
    QCOMPARE(out.commit().reason(), QString());
    QCOMPARE(writes, 1);
    QCOMPARE(read(final), QByteArray("the writer's"));
    if (step == AtomicOutput::CommitStep::Named) {
        QCOMPARE(out.savedPath(), dir.filePath("clip0.avi"));
        QCOMPARE(read(out.savedPath()), QByteArray("media"));
        QCOMPARE(entries(dir), (QStringList{"clip.avi", "clip0.avi"}));
    } else {
        QCOMPARE(out.savedPath(), final);
        QCOMPARE(entries(dir), QStringList{"clip.avi"});
    }
}

void TestAtomicOutput::temporaryNameFits255Bytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("stemKept"); // characters of the stem in the temporary name
    // "." + stem + "-XXXXXX" + ".avi": a stem of 243 bytes is the most that fits.
    QTest::newRow("243-byte stem") << QString(243, u'x') + ".avi" << 243;
    QTest::newRow("244-byte stem") << QString(244, u'x') + ".avi" << 243;
    QTest::newRow("251-byte stem: a 255-byte name") << QString(251, u'x') + ".avi" << 243;
    // Two bytes a character: whole characters only.
    QTest::newRow("two-byte characters") << QString(125, QChar(0xe9)) + ".avi" << 121;
    QTest::newRow("longer extension") << QString(240, u'x') + ".abcdefghij" << 236;
}

void TestAtomicOutput::temporaryNameFits255Bytes()
{
    QFETCH(QString, name);
    QFETCH(int, stemKept);
    QTemporaryDir dir;
    const QString final = dir.filePath(name);
    const QString pattern = AtomicOutput::temporaryPattern(final);
    const QString temporaryName = QFileInfo(pattern).fileName();
    QVERIFY(temporaryName.toUtf8().size() <= 255);
    QCOMPARE(temporaryName.indexOf(QStringLiteral("-XXXXXX")) - 1, stemKept);
    AtomicOutput out;
    QCOMPARE(out.begin(final, true).reason(), QString());
    QVERIFY(QFileInfo(out.hiddenPath()).isFile());
    QVERIFY(QFileInfo(out.hiddenPath()).fileName().toUtf8().size() <= 255);
    out.discard();
    QCOMPARE(entries(dir), QStringList());
}

QTEST_GUILESS_MAIN(TestAtomicOutput)
void TestAtomicOutput::killedRunLeavesNothingOfItsOwn_data()
{
    QTest::addColumn<bool>("nameless");
    QTest::addColumn<QString>("tampered"); // "", "reservation" or "temporary"
    QTest::addColumn<QStringList>("left");
    QTest::newRow("nameless") << true << QString() << QStringList();
    QTest::newRow("hidden name") << false << QString() << QStringList();
    // What someone else put at a name is theirs.
    QTest::newRow("reservation written to") << false << "reservation" << QStringList{"clip.avi"};
    QTest::newRow("hidden name swapped") << false << "temporary"
                                         << QStringList() /* its name, known once the run began */;
}

// A run whose process is killed outright (here, a child of the test that
// began a run) cannot clean up: its watcher does, sparing what is not its.
void TestAtomicOutput::killedRunLeavesNothingOfItsOwn()
{
    QFETCH(bool, nameless);
    QFETCH(QString, tampered);
    QFETCH(QStringList, left);
    QTemporaryDir dir;
    const QString final = dir.filePath("clip.avi");
    write(final, {}); // the reservation
    int ready[2];
    QVERIFY(::pipe(ready) == 0);
    const pid_t child = ::fork();
    if (child == 0) {
        AtomicOutput::setNamelessAllowed(nameless);
        AtomicOutput out;
        if (out.begin(final, false).failed())
            ::_exit(1);
        QFile encoder(out.temporaryPath());
        if (!encoder.open(QIODevice::WriteOnly) || encoder.write("half an output") < 0)
            ::_exit(1);
        encoder.close();
        const QByteArray hidden = QFile::encodeName(out.hiddenPath()) + '\n';
        if (::write(ready[1], hidden.constData(), size_t(hidden.size())) < 0)
            ::_exit(1);
        ::pause();
        ::_exit(1);
    }
    ::close(ready[1]);
    QFile from;
    QVERIFY(from.open(ready[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    const QString hidden = QFile::decodeName(from.readLine().trimmed());
    QCOMPARE(hidden.isEmpty(), nameless);
    if (tampered == "reservation")
        write(final, "someone else's");
    if (tampered == "temporary") {
        swapForPlainFile(hidden, "someone else's");
        left = QStringList{QFileInfo(hidden).fileName()};
    }
    QVERIFY(::kill(child, SIGKILL) == 0);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    QTRY_COMPARE_WITH_TIMEOUT(entries(dir), left, 2000);
    QTest::qWait(200);
    QCOMPARE(entries(dir), left);
    if (!tampered.isEmpty())
        QCOMPARE(read(dir.filePath(left.first())), QByteArray("someone else's"));
}

#include "tst_atomicoutput.moc"
