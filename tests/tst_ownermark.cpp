// SPDX-License-Identifier: GPL-3.0-or-later
// Leftovers of killed runs: a run that opens an output folder removes the
// files a dead run of ours left there (an empty reservation, a hidden
// temporary file), and nothing else: not a file whose mark names another
// boot's or another container's process, a live process, a reservation
// written to, another user's file, a link.

#include "job/OwnerMark.h"
#include "job/PassFolder.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Gives an empty array when the file cannot be opened. Trimming drops the line's newline, so the
// value can be joined into a mark with single spaces.
QByteArray firstLine(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed() : QByteArray();
}

// The command name in a stat line stands in parentheses and may itself hold spaces or parentheses,
// so fields are counted from after the last one. The state, field 3, is then index 0, which puts
// the start time, field 22, at index 19. An id with no process gives an empty array.
QByteArray startTime(qint64 pid)
{
    const QByteArray stat = firstLine(QStringLiteral("/proc/%1/stat").arg(pid));
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(19);
}

QByteArray pidNamespace()
{
    // Qt returns the link's text as an absolute path, so only the part after the last slash, of
    // the form pid:[number], is kept.
    return QFile::symLinkTarget(QStringLiteral("/proc/self/ns/pid")).section(u'/', -1).toUtf8();
}

// A process that has ended, as a mark would name it: its id and start time.
QPair<qint64, QByteArray> deadProcess()
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    // Read while the child is paused: once it is killed and waited for, its entry under /proc is
    // gone. The wait matters too, as a killed child that is not reaped keeps its id and its entry.
    const QByteArray start = startTime(child);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return {child, start};
}

// A mark is four fields parted by spaces: boot id, process namespace, process id, start time. A
// kind not in the table, such as "" or "no note", gives an empty array, which callers take as no
// mark at all. The whole table is built on each call, so even "alive" forks and kills a child.
QByteArray markText(const QString &kind)
{
    const QByteArray boot = firstLine(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    const auto [dead, deadStart] = deadProcess();
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    const QHash<QString, QByteArray> marks = {
        {"dead", boot + ' ' + pidNamespace() + ' ' + QByteArray::number(dead) + ' ' + deadStart},
        {"other boot",
         "00000000-0000-0000-0000-000000000000 " + pidNamespace() + ' ' + QByteArray::number(dead) + ' ' + deadStart},
        {"other namespace", boot + " pid:[1] " + QByteArray::number(dead) + ' ' + deadStart},
        {"alive", boot + ' ' + pidNamespace() + ' ' + self + ' ' + startTime(QCoreApplication::applicationPid())},
        {"reused id", boot + ' ' + pidNamespace() + ' ' + self + " 1"},
        {"garbage", "reelwise"},
    };
    return marks.value(kind);
}

// The mark goes into an extended attribute of the open file, so the temporary folder's file system
// must support user attributes. An empty mark sets no attribute.
void makeFile(const QString &path, const QByteArray &content, const QByteArray &mark)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.flush();
    if (!mark.isEmpty())
        QCOMPARE(::fsetxattr(f.handle(), "user.reelwise.owner", mark.constData(), size_t(mark.size()), 0), 0);
}

} // namespace

// QtTest runs each test once per row of the function with the same name and _data. Rows that
// expect a file or folder to stay mostly differ from a removable one in a single respect, so a
// failing row points at the condition that was missed.
class TestOwnerMark : public QObject
{
    Q_OBJECT
private slots:
    void sweep_data();
    void sweep();
    void passFolders_data();
    void passFolders();
};

void TestOwnerMark::sweep_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("setUp"); // "", "another user's", "linked" or "through a link"
    QTest::addColumn<bool>("removed");
    QTest::newRow("dead run's reservation") << "clip.avi" << QByteArray() << "dead"
                                            << "" << true;
    // A hidden temporary goes even with bytes in it, while a reservation under the final name goes
    // only while empty, as "reservation written to" shows.
    QTest::newRow("dead run's hidden file") << ".clip-a1b2c3.avi" << QByteArray("half") << "dead"
                                            << "" << true;
    QTest::newRow("hidden file without extension") << ".clip-a1b2c3" << QByteArray("half") << "dead"
                                                   << "" << true;
    // The id is this test's own and so is alive, but the start time in the mark is not this
    // process's.
    QTest::newRow("process id reused since") << "clip.avi" << QByteArray() << "reused id"
                                             << "" << true;
    QTest::newRow("reservation written to") << "clip.avi" << QByteArray("someone's") << "dead"
                                            << "" << false;
    // Four characters follow the dash here, against six in the rows that are removed.
    QTest::newRow("not a temporary's name") << ".clip-a1b2.avi" << QByteArray("x") << "dead"
                                            << "" << false;
    QTest::newRow("another boot's process") << "clip.avi" << QByteArray() << "other boot"
                                            << "" << false;
    QTest::newRow("another container's process") << "clip.avi" << QByteArray() << "other namespace"
                                                 << "" << false;
    QTest::newRow("a live run's") << "clip.avi" << QByteArray() << "alive"
                                  << "" << false;
    QTest::newRow("forged mark") << "clip.avi" << QByteArray() << "garbage"
                                 << "" << false;
    QTest::newRow("no mark") << "clip.avi" << QByteArray() << ""
                             << "" << false;
    QTest::newRow("another user's") << "clip.avi" << QByteArray() << "dead"
                                    << "another user's" << false;
    QTest::newRow("a second name") << "clip.avi" << QByteArray() << "dead"
                                   << "linked" << false;
    QTest::newRow("a link to a marked file") << "clip.avi" << QByteArray() << "dead"
                                             << "through a link" << false;
}

void TestOwnerMark::sweep()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, mark);
    QFETCH(QString, setUp);
    QFETCH(bool, removed);
    QTemporaryDir dir, elsewhere;
    const QString path = dir.filePath(name);
    if (setUp == "through a link") {
        makeFile(elsewhere.filePath("target"), content, markText(mark));
        QVERIFY(QFile::link(elsewhere.filePath("target"), path));
    } else {
        makeFile(path, content, markText(mark));
    }
    if (setUp == "another user's") {
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    }
    // A hard link: the reservation itself is unchanged but now has two names.
    if (setUp == "linked")
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath("other")).constData()), 0);
    const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(folder >= 0);
    OwnerMark::removeStaleOnce(folder);
    ::close(folder);
    // QFileInfo::exists follows links, so a link whose target was deleted would look removed.
    // Counting any link as still present keeps the two cases apart.
    QCOMPARE(!QFileInfo(path).isSymLink() && !QFileInfo::exists(path), removed);
    if (setUp == "through a link")
        QVERIFY(QFileInfo::exists(elsewhere.filePath("target")));
}

namespace {

// A two-pass run killed mid-encode: its folder of logs, as it was left.
QString killedRunsFolder(const QString &parent)
{
    // The folder's name is only known in the child, whose memory the parent does not share, so the
    // path comes back through a pipe.
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // Made in the child, so that the process that made the folder is dead by the time the
        // parent looks at it. SIGKILL runs no destructors, so the folder outlives its
        // QTemporaryDir.
        const auto folder = PassFolder::make(parent);
        QFile log(folder->filePath("pass-0.log"));
        if (log.open(QIODevice::WriteOnly))
            log.write("rate log");
        // Closing writes out the buffered bytes, which the kill would otherwise lose.
        log.close();
        const QByteArray path = QFile::encodeName(folder->path());
        if (::write(channel[1], path.constData(), size_t(path.size())) != path.size())
            ::_exit(1);
        ::raise(SIGKILL);
    }
    ::close(channel[1]);
    char path[4096] = {};
    // Waits until the child has written or ended. With the parent's own write end closed, a child
    // that ends early gives 0 here, and the function returns an empty string.
    const ssize_t n = ::read(channel[0], path, sizeof path - 1);
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return n > 0 ? QFile::decodeName(QByteArray(path, int(n))) : QString();
}

} // namespace

void TestOwnerMark::passFolders_data()
{
    QTest::addColumn<QString>("kind"); // whose folder, and how it was left
    QTest::addColumn<bool>("removed");
    QTest::newRow("a killed run's") << "killed" << true;
    QTest::newRow("a running one's") << "alive" << false;
    QTest::newRow("a forged note") << "garbage" << false;
    QTest::newRow("no note") << "no note" << false;
    QTest::newRow("another user's") << "another user's" << false;
    QTest::newRow("holding a folder") << "holding a folder" << false;
    QTest::newRow("not a pass folder's name") << "other name" << false;
    QTest::newRow("a link to a killed run's") << "through a link" << false;
}

void TestOwnerMark::passFolders()
{
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    QTemporaryDir parent, elsewhere;
    std::unique_ptr<QTemporaryDir> live;
    QString path;
    if (kind == "killed" || kind == "another user's" || kind == "holding a folder") {
        path = killedRunsFolder(parent.path());
    } else if (kind == "through a link") {
        // The link carries the real prefix, so its name alone does not set it apart from a pass
        // folder.
        path = parent.filePath(QStringLiteral("%1link").arg(PassFolder::kNamePrefix));
        QVERIFY(QFile::link(killedRunsFolder(elsewhere.path()), path));
    } else if (kind == "alive") {
        live = PassFolder::make(parent.path());
        // The folder is left to the parent directory's cleanup, not to this object.
        live->setAutoRemove(false);
        path = live->path();
    } else {
        // "other name" gets a dead run's note, so only its name speaks against removal.
        path = parent.filePath(kind == "other name" ? "reelwise-logs-a1b2c3" : "reelwise-passes-a1b2c3");
        QVERIFY(QDir().mkpath(path));
        const QByteArray note = kind == "other name" ? markText("dead") : markText(kind);
        // For folders the mark is the content of a file named owner, not an attribute. With "no
        // note" the text is empty and no such file is made.
        if (!note.isEmpty())
            makeFile(path + "/owner", note, {});
    }
    // Follows links, so it also fails when killedRunsFolder gave back an empty path.
    QVERIFY(QFileInfo(path).isDir());
    if (kind == "another user's") {
        if (::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    }
    if (kind == "holding a folder")
        QVERIFY(QDir(path).mkdir("inside"));
    // The parent holds one candidate at most, so the count returned is 1 or 0.
    QCOMPARE(PassFolder::removeStale(parent.path()), removed ? 1 : 0);
    QCOMPARE(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), !removed);
    // The log must still be there: a folder that is kept is kept whole, not emptied first.
    if (kind == "holding a folder")
        QVERIFY(QFileInfo::exists(path + "/pass-0.log"));
    if (kind == "through a link")
        QVERIFY(QFileInfo(QFileInfo(path).symLinkTarget()).isDir());
}

QTEST_GUILESS_MAIN(TestOwnerMark)
#include "tst_ownermark.moc"
