// SPDX-License-Identifier: GPL-3.0-or-later
// The window's list kept on disk: the window program killed with SIGKILL
// while the second of three files converts, then started again. The kept
// list shows the first file done and the others waiting; continued, it
// converts only those two, and the done file is neither converted again nor
// given a second output.

#include "TestSupport.h"

#include <QtTest>

#include <csignal>

class TestE2EKeptList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void killedListContinues();

private:
    // Runs the driver to its end; its standard output.
    static QByteArray runToEnd(QProcess &driver, const QStringList &args);
    static QStringList states(const QString &listFile);
    QTemporaryDir dir_;
    QString shortClip_, longClip_;
};

void TestE2EKeptList::initTestCase()
{
    QVERIFY(dir_.isValid());
    shortClip_ = dir_.filePath("short.avi");
    longClip_ = dir_.filePath("long.avi");
    QVERIFY(TestSupport::makeClip(shortClip_, {"-c:v", "mpeg4", "-c:a", "mp2"}, 1.0));
    QVERIFY(TestSupport::makeClip(longClip_, {"-c:v", "mpeg4", "-c:a", "mp2"}, 60.0));
}

QStringList TestE2EKeptList::states(const QString &listFile)
{
    QFile f(listFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList found;
    for (const QJsonValue &v : QJsonDocument::fromJson(f.readAll()).object().value("files").toArray())
        found << v.toObject().value("state").toString();
    return found;
}

QByteArray TestE2EKeptList::runToEnd(QProcess &driver, const QStringList &args)
{
    driver.start(QStringLiteral(REELWISE_WINDOW_DRIVER), args);
    if (!driver.waitForFinished(180000))
        driver.kill();
    return driver.readAllStandardOutput();
}

void TestE2EKeptList::killedListContinues()
{
    QTemporaryDir run;
    const QString programs = run.filePath("programs");
    QVERIFY(QDir().mkpath(programs));
    for (const char *name : {"avformat.dll", "reelwise-probe"})
        QVERIFY(QFile::copy(TestSupport::programFolder() + "/" + name, programs + "/" + name));
    // One file at a time, so that the kill finds one done, one running, one waiting.
    QVERIFY(QDir().mkpath(run.filePath("config/Reelwise")));
    QFile ini(run.filePath("config/Reelwise/Reelwise.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Options]\nAtOnce=1\n");
    ini.close();
    const QStringList inputs{run.filePath("a.avi"), run.filePath("b.avi"), run.filePath("c.avi")};
    QVERIFY(QFile::copy(shortClip_, inputs[0]));
    QVERIFY(QFile::copy(longClip_, inputs[1]));
    QVERIFY(QFile::copy(shortClip_, inputs[2]));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", run.filePath("config"));
    env.insert("XDG_DATA_HOME", run.filePath("data"));
    const QString listFile = run.filePath("data/Reelwise/Reelwise/list.json");
    const QString media = programs + "/Media";

    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QStringLiteral(REELWISE_WINDOW_DRIVER), QStringList{programs} + inputs);
    QVERIFY(first.waitForStarted());
    // Kept as the first file ended (a running file converts again either
    // way); killed once the second has its name reserved, while it converts.
    // The second file starts as the first one's encoder ends, beside its
    // output check, so it is kept running or, rarely, still waiting.
    const QList<QStringList> midRuns{{"done", "running", "waiting"}, {"done", "waiting", "waiting"}};
    QTRY_VERIFY_WITH_TIMEOUT(midRuns.contains(states(listFile)), 60000);
    const QStringList midRun = states(listFile);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(media + "/b.avi"), 30000);
    QVERIFY(!QFileInfo::exists(media + "/c.avi"));
    ::kill(pid_t(first.processId()), SIGKILL);
    QVERIFY(first.waitForFinished(10000));
    // What the kill left: the list as it was, and only the done file's output
    // (the running one's unfinished file never had a name; the leftover
    // clean-up removes its reservation).
    QCOMPARE(states(listFile), midRun);
    QTRY_COMPARE_WITH_TIMEOUT(QDir(media).entryList(QDir::Files | QDir::Hidden), QStringList{"a.avi"}, 5000);
    const QFileInfo doneBefore(media + "/a.avi");
    const QDateTime doneWritten = doneBefore.lastModified();

    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QByteArray said = runToEnd(second, {programs, "--continue"});
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QVERIFY2(said.startsWith("offered 3\ndone: a.avi\nwaiting\nwaiting\nconverting\n"), said.constData());
    QVERIFY2(said.endsWith("ended 3\ndone: a.avi\ndone: b.avi\ndone: c.avi\n"), said.constData());
    // Each file once: no second output of the done one, and it is as it was.
    QCOMPARE(QDir(media).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.avi", "b.avi", "c.avi"}));
    QCOMPARE(QFileInfo(media + "/a.avi").lastModified(), doneWritten);
    // A list that ran through is kept no longer.
    QVERIFY(!QFile::exists(listFile));
}

QTEST_GUILESS_MAIN(TestE2EKeptList)
#include "tst_e2e_keptlist.moc"
