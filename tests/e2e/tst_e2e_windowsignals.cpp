// SPDX-License-Identifier: GPL-3.0-or-later
// Stop signals to the window program mid-run, with the real encoder: the
// running file and the rest of the list stop, nothing is left in the output
// folder (no hidden file, no reservation), no encoder or probe runs on, and
// the program ends.

#include "TestSupport.h"

#include <QtTest>

#include <csignal>

class TestE2EWindowSignals : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void stopSignal_data();
    void stopSignal();

private:
    // The processes started under pid, children's children included.
    static QList<int> descendants(int pid);
    QTemporaryDir dir_;
    QString longClip_;
};

void TestE2EWindowSignals::initTestCase()
{
    QVERIFY(dir_.isValid());
    longClip_ = dir_.filePath("long.avi");
    QVERIFY(TestSupport::makeClip(longClip_, {"-c:v", "mpeg4", "-c:a", "mp2"}, 120.0));
}

QList<int> TestE2EWindowSignals::descendants(int pid)
{
    QMultiMap<int, int> children;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile f("/proc/" + entry + "/stat");
        if (entry.toInt() <= 0 || !f.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and brackets.
        const QByteArray stat = f.readAll();
        const QList<QByteArray> rest = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1)
            children.insert(rest[1].toInt(), entry.toInt());
    }
    QList<int> found, todo{pid};
    while (!todo.isEmpty())
        for (int child : children.values(todo.takeFirst())) {
            found << child;
            todo << child;
        }
    return found;
}

// Still running: a zombie has ended, only its reaping by init is pending.
static QByteArray running(int pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = f.readAll();
    return stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z" ? QByteArray() : stat.left(80);
}

void TestE2EWindowSignals::stopSignal_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("files");
    for (auto [name, number] : {std::pair{"SIGINT", SIGINT}, std::pair{"SIGTERM", SIGTERM}, std::pair{"SIGHUP", SIGHUP},
                                std::pair{"SIGQUIT", SIGQUIT}}) {
        QTest::addRow("%s, one file", name) << number << 1;
        QTest::addRow("%s, a list", name) << number << 3;
    }
    // No chance to clean up at all: the run's watcher removes what it left.
    QTest::addRow("SIGKILL, one file") << int(SIGKILL) << 1;
    QTest::addRow("SIGKILL, a list") << int(SIGKILL) << 3;
}

void TestE2EWindowSignals::stopSignal()
{
    QFETCH(int, signalNumber);
    QFETCH(int, files);
    // A private program folder: the output goes to its Media folder.
    QTemporaryDir run;
    const QString programs = run.filePath("programs");
    QVERIFY(QDir().mkpath(programs));
    for (const char *name : {"avformat.dll", "reelwise-probe"})
        QVERIFY(QFile::copy(TestSupport::programFolder() + "/" + name, programs + "/" + name));
    QStringList inputs;
    for (int i = 0; i < files; ++i) {
        inputs << run.filePath(QStringLiteral("clip%1.avi").arg(i));
        QVERIFY(QFile::link(longClip_, inputs.last()));
    }
    QProcess window;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", run.filePath("config"));
    // The list a stop leaves kept is this run's own.
    env.insert("XDG_DATA_HOME", run.filePath("data"));
    window.setProcessEnvironment(env);
    window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    window.start(QStringLiteral(REELWISE_WINDOW_DRIVER), QStringList{programs} + inputs);
    QVERIFY(window.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    while (!window.canReadLine() && clock.elapsed() < 30000)
        window.waitForReadyRead(100);
    QCOMPARE(window.readLine().trimmed(), QByteArray("converting"));
    // The encoder (and the probe beside it) run when the signal comes.
    const QString media = programs + "/Media";
    QList<int> started;
    QTRY_VERIFY_WITH_TIMEOUT(!(started = descendants(int(window.processId()))).isEmpty(), 10000);
    QTest::qWait(500);
    started = descendants(int(window.processId()));
    ::kill(pid_t(window.processId()), signalNumber);
    QVERIFY2(window.waitForFinished(15000), "the window program did not end");
    if (signalNumber == SIGKILL) {
        QCOMPARE(window.exitStatus(), QProcess::CrashExit);
    } else {
        QCOMPARE(window.exitStatus(), QProcess::NormalExit);
        QCOMPARE(window.exitCode(), 2);
    }
    for (int pid : started)
        QTRY_VERIFY2_WITH_TIMEOUT(running(pid).isEmpty(), running(pid).constData(), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(QDir(media).entryList(QDir::Files | QDir::Hidden), QStringList(), 2000);
}

QTEST_GUILESS_MAIN(TestE2EWindowSignals)
#include "tst_e2e_windowsignals.moc"
