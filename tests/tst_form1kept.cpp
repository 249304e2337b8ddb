// SPDX-License-Identifier: GPL-3.0-or-later
// The window and the list it keeps: a kept list offered at start with each
// file's state, continued without converting a done file again, cleared; a
// damaged or newer kept list refused with the notice; the Pause button.

#include "Form1Fixture.h"
#include "app/ListStore.h"
#include "conversion/ListRunner.h"
#include "job/AVC.h"
#include "window/FileListModel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using State = ListStore::State;

// Checks how the main window treats the list that ListStore keeps on disk between sessions. The
// tests first put a kept list at ListStore::defaultPath(), through save() or as raw bytes, then
// make a window and call offerKeptList(), and read the outcome from the rows, the status label,
// the buttons and whether the kept file still exists. The last test keeps nothing beforehand: it
// pauses, resumes and cancels a run whose encoder hangs. One fixture serves the tests and is set
// up and taken down around each of them.
class TestForm1Kept : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { fx_.initTestCase(); }
    void init() { fx_.init(); }
    void cleanup()
    {
        // Runs must be over before the fixture is taken down around them, so this wait comes
        // first.
        AVC::waitForReleasedRuns();
        fx_.cleanup();
    }
    void offeredAndContinued();
    void refusedWithNotice_data();
    void refusedWithNotice();
    void clearForgetsTheKeptList();
    void pauseAndResume_data();
    void pauseAndResume();

private:
    static QStringList rows(Form1 &f);
    Form1Fixture fx_;
};

QStringList TestForm1Kept::rows(Form1 &f)
{
    // One text per row with the state alone, without the input's name in front, as stateText()
    // gives it.
    QStringList texts;
    for (int i = 0; i < f.fileList().rowCount(); ++i)
        texts << FileListModel::stateText(f.fileList().entry(i));
    return texts;
}

// One file for each case: done, failed, running when the session ended, and waiting but deleted
// since. The running one must come back as waiting, the deleted one as gone, which gives the count
// of one each in the label.
void TestForm1Kept::offeredAndContinued()
{
    QTemporaryDir out;
    // Known bytes in the finished output: converting a.wav again would change them or leave a
    // second file beside it.
    QFile done(out.filePath("a.mp3"));
    QVERIFY(done.open(QIODevice::WriteOnly));
    done.write("converted before");
    done.close();
    ListStore::List kept;
    kept.profileName = QStringLiteral("MP3 Sound (MP3)");
    kept.outputFolder = out.path();
    kept.atOnce = 1;
    const QString gone = fx_.input("d.wav");
    kept.files = {{fx_.input("a.wav"), State::Done, out.filePath("a.mp3"), ""},
                  {fx_.input("b.wav"), State::Failed, "", "it broke"},
                  {fx_.input("c.wav"), State::Running, out.filePath("c.mp3"), ""},
                  {gone, State::Waiting, "", ""}};
    // Made first and removed afterwards, so the list holds a real path whose file is missing when
    // the list is offered.
    QVERIFY(QFile::remove(gone));
    QVERIFY(ListStore().save(kept));

    auto f = fx_.makeForm();
    f->offerKeptList();
    QVERIFY(f->hasKeptList());
    QCOMPARE(rows(*f), (QStringList{"done: a.mp3", "failed: it broke", "waiting", "gone"}));
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(),
             QStringLiteral("Unfinished list from the last session: 1 done, 1 failed, 1 waiting, 1 gone. "
                            "Continue, or Clear it."));
    QCOMPARE(Form1Fixture::find<QComboBox>(*f, "Combo1")->currentText(), kept.profileName);
    QCOMPARE(Form1Fixture::find<QLineEdit>(*f, "Text2")->text(), out.path());
    auto *continueButton = Form1Fixture::find<QPushButton>(*f, "ContinueList");
    QVERIFY(continueButton->isVisible());

    continueButton->click();
    QVERIFY(f->isConverting());
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 30000);
    const QStringList after = rows(*f);
    // Continue tries the failed and the interrupted file again, so "failed: it broke" turns into
    // "done: b.mp3".
    QCOMPARE(after.mid(0, 3), (QStringList{"done: a.mp3", "done: b.mp3", "done: c.mp3"}));
    // The missing file is not skipped but ends as failed; just the start of the text is compared.
    QVERIFY2(after[3].startsWith("failed: "), qPrintable(after[3]));
    // The done file as it was, and no second output of it.
    QVERIFY(done.open(QIODevice::ReadOnly));
    QCOMPARE(done.readAll(), QByteArray("converted before"));
    // Hidden files are listed too, so a partial output left behind would show here.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.mp3", "b.mp3", "c.mp3"}));
    QVERIFY(!continueButton->isVisible());
    // Through to its end: nothing left to keep.
    QVERIFY(!QFile::exists(ListStore::defaultPath()));
}

void TestForm1Kept::refusedWithNotice_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("words");
    // Cut off inside a key, so it cannot be parsed as JSON although its version is 1.
    QTest::newRow("damaged") << QByteArray("{\"format\": \"reelwise-list\", \"version\": 1, \"fi")
                             << "The list kept from the last session is damaged and was not loaded";
    // Complete JSON with an empty file list, so the version number 2 is what gets it refused.
    QTest::newRow("newer") << QByteArray("{\"format\": \"reelwise-list\", \"version\": 2, \"files\": []}")
                           << "The list kept from the last session was written by a newer version of Reelwise";
}

void TestForm1Kept::refusedWithNotice()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, words);
    // This test writes the file without ListStore::save(), so it has to make the folder itself.
    QVERIFY(QDir().mkpath(QFileInfo(ListStore::defaultPath()).path()));
    QFile file(ListStore::defaultPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    auto f = fx_.makeForm();
    f->offerKeptList();
    const QString label = Form1Fixture::find<QLabel>(*f, "Label9")->text();
    QVERIFY2(label.startsWith(words), qPrintable(label));
    QVERIFY(!f->hasKeptList());
    QVERIFY(f->inputFiles().isEmpty());
    // A refused list is gone from its place too, so the next start does not meet it again.
    QVERIFY(!QFile::exists(ListStore::defaultPath()));
}

void TestForm1Kept::clearForgetsTheKeptList()
{
    ListStore::List kept;
    kept.profileName = QStringLiteral("MP3 Sound (MP3)");
    kept.outputFolder = fx_.folder_;
    kept.files = {{fx_.input("a.wav"), State::Waiting, "", ""}, {fx_.input("b.wav"), State::Waiting, "", ""}};
    QVERIFY(ListStore().save(kept));
    auto f = fx_.makeForm();
    f->offerKeptList();
    QVERIFY(f->hasKeptList());
    Form1Fixture::find<QPushButton>(*f, "ClearFiles")->click();
    QVERIFY(!f->hasKeptList());
    QVERIFY(f->inputFiles().isEmpty());
    QVERIFY(!Form1Fixture::find<QPushButton>(*f, "ContinueList")->isVisible());
    QVERIFY(!QFile::exists(ListStore::defaultPath()));
}

void TestForm1Kept::pauseAndResume_data()
{
    QTest::addColumn<int>("files");
    QTest::newRow("one file") << 1;
    QTest::newRow("a list") << 2;
}

void TestForm1Kept::pauseAndResume()
{
    QFETCH(int, files);
    // An encoder that never ends by itself keeps the run going through each check below.
    qputenv("FAKE_ENCODER_MODE", "hang");
    auto f = fx_.makeForm();
    QStringList inputs;
    for (int i = 0; i < files; ++i)
        inputs << fx_.input(QStringLiteral("clip%1.wav").arg(i));
    f->loadInputs(inputs);
    auto *pause = Form1Fixture::find<QPushButton>(*f, "PauseButton");
    QVERIFY(!pause->isVisible());
    f->Convert();
    QVERIFY(f->isConverting());
    QVERIFY(pause->isVisible());
    QCOMPARE(pause->text(), QStringLiteral("Pause"));
    auto *status = Form1Fixture::find<QLabel>(*f, "Label9");
    // The text to compare with after Resume must exist before it is stored.
    QTRY_VERIFY_WITH_TIMEOUT(!status->text().isEmpty(), 5000);
    const QString before = status->text();

    pause->click();
    QVERIFY(f->isPaused());
    QCOMPARE(pause->text(), QStringLiteral("Resume"));
    QCOMPARE(status->text(), QStringLiteral("Paused"));
    pause->click();
    QVERIFY(!f->isPaused());
    QCOMPARE(pause->text(), QStringLiteral("Pause"));
    if (files > 1)
        QCOMPARE(status->text(), before);

    // Cancel while paused ends the run at once, as ever.
    pause->click();
    QVERIFY(f->isPaused());
    QElapsedTimer clock;
    clock.start();
    Form1Fixture::find<QPushButton>(*f, "Command6")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 10000);
    // The wait above is just an upper bound. The run has to end in less than kKillAfterMs,
    // although it was paused when cancelled.
    QVERIFY2(clock.elapsed() < AVC::kKillAfterMs, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!f->isPaused());
    QVERIFY(!pause->isVisible());
}

QTEST_MAIN(TestForm1Kept)
#include "tst_form1kept.moc"
