// SPDX-License-Identifier: GPL-3.0-or-later
// The facts a list reads ahead of its starts: the real probe, called by a
// script that notes each run and the files it is given, and that hangs or
// dies on a file whose name asks for it (TestSupport::installLengthProbe).

#include "TestSupport.h"
#include "conversion/FactsAhead.h"

#include <QtTest>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>

class TestFactsAhead : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void eachFileItsOwnAnswer_data();
    void eachFileItsOwnAnswer();
    void waitForAnswersBeforeReturning();
    void clearStopsTheRead();

private:
    // The probe's runs, one line each: the files it was given.
    QStringList runs() const;
    QTemporaryDir folder_;
    QString two_, four_, text_;
};

void TestFactsAhead::initTestCase()
{
    QVERIFY(TestSupport::installLengthProbe(folder_.path()));
    two_ = folder_.filePath("two.wav");
    four_ = folder_.filePath("four.wav");
    QVERIFY(TestSupport::makeClip(two_, {}, 2.0, false, true));
    QVERIFY(TestSupport::makeClip(four_, {}, 4.0, false, true));
    text_ = folder_.filePath("notes.wav");
    QFile notes(text_);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a sound at all\n");
}

QStringList TestFactsAhead::runs() const
{
    QFile f(folder_.filePath("runs"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void TestFactsAhead::eachFileItsOwnAnswer_data()
{
    // Each file by name: "two" and "four" are sounds of that many seconds;
    // -1 is no facts. runs: what the probe runs were given, by name.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QList<double>>("seconds");
    QTest::addColumn<QStringList>("runs");
    QTest::newRow("one probe for several")
        << QStringList{"two", "four", "two"} << QList<double>{2, 4, 2} << QStringList{"two four two"};
    QTest::newRow("one alone") << QStringList{"four"} << QList<double>{4} << QStringList{"four"};
    QTest::newRow("unreadable among readable")
        << QStringList{"two", "text", "four"} << QList<double>{2, -1, 4} << QStringList{"two text four"};
    // Neither is opened: the probe never hears of them.
    QTest::newRow("missing and a FIFO") << QStringList{"missing", "two", "fifo"} << QList<double>{-1, 2, -1}
                                        << QStringList{"two"};
    // The file it died on has none; the ones after it are asked again.
    QTest::newRow("a crash") << QStringList{"two", "crash", "four", "two"} << QList<double>{2, -1, 4, 2}
                             << QStringList{"two crash four two", "four two"};
    QTest::newRow("a hang, past its limit")
        << QStringList{"four", "stuck", "two"} << QList<double>{4, -1, 2} << QStringList{"four stuck two", "two"};
    QStringList nine(9, QStringLiteral("two"));
    QTest::newRow("more than one probe takes")
        << nine << QList<double>(9, 2) << QStringList{QStringList(8, "two").join(' '), "two"};
}

void TestFactsAhead::eachFileItsOwnAnswer()
{
    QFETCH(QStringList, files);
    QFETCH(QList<double>, seconds);
    QFETCH(QStringList, runs);
    QFile::remove(folder_.filePath("runs"));
    QTemporaryDir scratch;
    const QString fifo = scratch.filePath("fifo.wav");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QStringList paths;
    for (int i = 0; i < files.size(); ++i) {
        const QString &name = files[i];
        QString path = name == "two" ? two_ : name == "four" ? four_ : name == "text" ? text_ : QString();
        if (name == "fifo")
            path = fifo;
        else if (name == "missing")
            path = scratch.filePath("missing.wav");
        else if (name == "crash" || name == "stuck")
            QVERIFY(QFile::copy(two_, path = scratch.filePath(name + ".wav")));
        paths << path;
    }
    FactsAhead facts;
    facts.setReadLimit(1500);
    facts.setProbe(folder_.path(), nullptr);
    QList<int> ready;
    connect(&facts, &FactsAhead::ready, this, [&](int index) { ready << index; });
    for (int i = 0; i < paths.size(); ++i)
        facts.request(i, paths[i]);
    QTRY_COMPARE_WITH_TIMEOUT(ready.size(), int(paths.size()), 20000);
    for (int i = 0; i < paths.size(); ++i) {
        QVERIFY(facts.isReady(i));
        const std::optional<InputFacts> got = facts.facts(i);
        QCOMPARE(got.has_value(), seconds[i] >= 0);
        if (got) {
            QCOMPARE(got->seconds, seconds[i]);
            QVERIFY(got->sound && !got->picture);
        }
    }
    // The runs name the files by their paths; the test by their names.
    QStringList gotRuns = this->runs();
    for (QString &run : gotRuns)
        run.replace(QRegularExpression("file:\\S*/(\\w+)\\.wav"), "\\1").replace("notes", "text");
    QCOMPARE(gotRuns, runs);
    QTest::qWait(50);
    QCOMPARE(ready.size(), int(paths.size())); // each once
}

void TestFactsAhead::waitForAnswersBeforeReturning()
{
    FactsAhead facts;
    facts.setProbe(folder_.path(), nullptr);
    facts.request(0, two_);
    facts.request(1, four_);
    facts.request(2, text_);
    facts.waitFor(1);
    // No event loop ran: the wait itself took the answers.
    QVERIFY(facts.isReady(0) && facts.isReady(1));
    QCOMPARE(facts.facts(1)->seconds, 4.0);
    facts.waitFor(2);
    QVERIFY(facts.isReady(2));
    QVERIFY(!facts.facts(2));
    // A file changed since it was asked for is no longer as read.
    QTemporaryDir scratch;
    const QString copy = scratch.filePath("copy.wav");
    QVERIFY(QFile::copy(two_, copy));
    facts.request(3, copy);
    facts.waitFor(3);
    QVERIFY(facts.isCurrent(3));
    QFile f(copy);
    QVERIFY(f.open(QIODevice::Append));
    f.write("more");
    f.close();
    QVERIFY(!facts.isCurrent(3));
}

void TestFactsAhead::clearStopsTheRead()
{
    QTemporaryDir scratch;
    const QString stuck = scratch.filePath("stuck.wav");
    QVERIFY(QFile::copy(two_, stuck));
    const QString pidFile = folder_.filePath("stuck.pid");
    QFile::remove(pidFile);
    FactsAhead facts;
    facts.setProbe(folder_.path(), nullptr);
    QSignalSpy ready(&facts, &FactsAhead::ready);
    facts.request(0, stuck);
    facts.request(1, two_);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pidFile).size() > 0, 10000);
    QFile f(pidFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const pid_t pid = f.readAll().trimmed().toInt();
    QVERIFY(pid > 0);
    facts.clear();
    // Stopped and reaped, not left behind.
    QCOMPARE(::kill(pid, 0), -1);
    QCOMPARE(errno, ESRCH);
    QVERIFY(!facts.isRequested(0) && !facts.isRequested(1));
    QTest::qWait(100);
    QCOMPARE(ready.size(), 0);
}

QTEST_MAIN(TestFactsAhead)
#include "tst_factsahead.moc"
