// SPDX-License-Identifier: GPL-3.0-or-later
// Several files in the window: converted one after another, with a summary,
// a failure among them, a cancel in the middle, and a drop of several.

#include "Form1Fixture.h"
#include "controls/button/Button.h"
#include "conversion/ListRunner.h"
#include "job/AVC.h"
#include "profiles/ProfileCatalogue.h"
#include "window/DetailsDialog.h"
#include "window/ElidedLabel.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

// Drives the conversion window with several input files at a time and checks what it shows, what
// lands in the Media folder and what the details text says. The tests build a form from the shared
// fixture, load files through a preset Browse answer or a simulated drop, and those that convert
// then wait on Label9 or the runner, since conversion goes on in the event loop. Handlers on the
// runner's itemStarted signal sample the state in mid-batch, which the final summary can't show.
// Options have to be written before the form is made, because the form takes them up from the
// store.
class TestForm1Batch : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase once, and init and cleanup around each test function and each
    // data row. The fixture isn't a test object itself, so these slots have to pass the calls on.
    void initTestCase() { fx_.initTestCase(); }
    void init() { fx_.init(); }
    void cleanup() { fx_.cleanup(); }
    void batchConvertsInOrder();
    void batchWithFailingFile();
    void shortSoundsShareRuns();
    void batchCancelDuringSecond();
    void droppedFilesMakeList();
    void batchWithUnknownProfileStartsNothing();
    void atOnceSettingKeptAndUsed_data();
    void atOnceSettingKeptAndUsed();

private:
    Form1Fixture fx_;
};

void TestForm1Batch::batchConvertsInOrder()
{
    auto f = fx_.makeForm();
    const QStringList inputs{fx_.input("a.avi"), fx_.input("b.mov"), fx_.input("c.wmv")};
    // Sets the answer the next Browse receives, so it must come before that call.
    cmdopen::setNextAnswer(inputs);
    f->Browse();
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("Loaded 3 files"));
    QCOMPARE(Form1Fixture::find<QLineEdit>(*f, "Text1")->text(), inputs[0]);
    // One at a time: each start names its file and its place.
    Form1Fixture::find<QSpinBox>(*f, "AtOnce")->setValue(1);
    QStringList statuses, shownInputs;
    // Label and path are read inside the signal, so the window must already show the new file when
    // this handler runs. Reading them after the batch would give only the final state.
    connect(f->runner(), &ListRunner::itemStarted, this, [&] {
        statuses << Form1Fixture::find<QLabel>(*f, "Label9")->text();
        shownInputs << Form1Fixture::find<QLineEdit>(*f, "Text1")->text();
    });
    QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "Command5"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("3 done, 0 failed"),
                              20000);
    QCOMPARE(statuses, (QStringList{"1 of 3: a.avi", "2 of 3: b.mov", "3 of 3: c.wmv"}));
    QCOMPARE(shownInputs, inputs);
    // Hidden files are listed too, so a leftover working file would fail the comparison as surely
    // as a missing output. The extension comes from the profile: b.mov becomes b.avi.
    QStringList outputs = QDir(fx_.folder_ + "/Media").entryList(QDir::Files | QDir::Hidden);
    outputs.sort();
    QCOMPARE(outputs, (QStringList{"a.avi", "b.avi", "c.avi"}));
    QVERIFY(!Form1Fixture::find<Button>(*f, "Command3")->isVisible());
    // During the batch the path box followed each file, ending at c.wmv; afterwards it is back at
    // the first input, while lastOutputFile stays with the last one converted.
    QCOMPARE(Form1Fixture::find<QLineEdit>(*f, "Text1")->text(), inputs[0]);
    QCOMPARE(f->lastOutputFile(), fx_.folder_ + "/Media/c.avi");
    QVERIFY(Form1Fixture::find<QLabel>(*f, "DetailsLink")->isVisible());
    f->ShowDetails();
    const QString details = f->detailsDialog().text();
    for (const char *name : {"a.avi", "b.avi", "c.avi"})
        QVERIFY2(details.contains(fx_.folder_ + "/Media/" + name), qPrintable(details));
}

void TestForm1Batch::batchWithFailingFile()
{
    // The real adapter and FFmpeg; the middle file is text under a media name.
    QFile::remove(fx_.folder_ + "/avformat.dll");
    // QFile::copy refuses to overwrite, so the library already in the folder has to be removed
    // first.
    QVERIFY(QFile::copy(TestSupport::programFolder() + "/avformat.dll", fx_.folder_ + "/avformat.dll"));
    const QStringList inputs{fx_.programDir_->filePath("one.avi"), fx_.programDir_->filePath("notmedia.avi"),
                             fx_.programDir_->filePath("three.avi")};
    QVERIFY(TestSupport::makeClip(inputs[0], {"-c:v", "mpeg4", "-c:a", "mp2"}, 1.0));
    QVERIFY(TestSupport::makeClip(inputs[2], {"-c:v", "mpeg4", "-c:a", "mp2"}, 1.0));
    QFile text(inputs[1]);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("this is not a video\n");
    text.close();
    Form1Fixture::writeOptions({{"Op1", "Custom Format"}, {"Op2", "mpeg4"}, {"Op4", "mp2"}, {"Op13", ".avi"}});
    auto f = fx_.makeForm();
    cmdopen::setNextAnswer(inputs);
    f->Browse();
    f->Convert();
    QTRY_COMPARE_WITH_TIMEOUT(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("2 done, 1 failed"),
                              120000);
    // Two names and no third: the failed file leaves nothing behind, and its failure didn't keep
    // three.avi after it from being converted.
    QStringList outputs = QDir(fx_.folder_ + "/Media").entryList(QDir::Files | QDir::Hidden);
    outputs.sort();
    QCOMPARE(outputs, (QStringList{"one.avi", "three.avi"}));
    f->ShowDetails();
    const QString details = f->detailsDialog().text();
    // The trailing .+ demands some reason after the colon, without tying the test to FFmpeg's
    // wording.
    QVERIFY2(details.contains(QRegularExpression("notmedia\\.avi: Conversion failed: .+")), qPrintable(details));
    QVERIFY2(details.contains("one.avi: saved as"), qPrintable(details));
}

void TestForm1Batch::shortSoundsShareRuns()
{
    // The real adapter and FFmpeg, one lane: the short sounds after the
    // first go through shared runs, each its own row, output and details line.
    QFile::remove(fx_.folder_ + "/avformat.dll");
    QVERIFY(QFile::copy(TestSupport::programFolder() + "/avformat.dll", fx_.folder_ + "/avformat.dll"));
    QStringList inputs;
    for (const char *name : {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"}) {
        inputs << fx_.programDir_->filePath(QLatin1String(name));
        QVERIFY(TestSupport::makeClip(inputs.last(), {}, 1.0, false, true));
    }
    Form1Fixture::writeOptions({{"Op1", "MP3 Sound (MP3)"}, {"AtOnce", "1"}});
    auto f = fx_.makeForm();
    cmdopen::setNextAnswer(inputs);
    f->Browse();
    int mostRunning = 0;
    // Counts files in progress at each start and keeps the peak.
    connect(f->runner(), &ListRunner::itemStarted, this,
            [&] { mostRunning = qMax(mostRunning, f->runner()->summary().running); });
    f->Convert();
    QTRY_COMPARE_WITH_TIMEOUT(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("5 done, 0 failed"),
                              60000);
    // The bound is 2, not 1, because even with one lane a finished file's output check can overlap
    // the next encoder. A third file in progress therefore needs a shared run.
    QVERIFY2(mostRunning > 2, qPrintable(QString::number(mostRunning))); // files of one run started together
    QStringList outputs = QDir(fx_.folder_ + "/Media").entryList(QDir::Files | QDir::Hidden);
    outputs.sort();
    QCOMPARE(outputs, (QStringList{"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"}));
    for (const QString &name : outputs)
        QCOMPARE(TestSupport::probeDuration(fx_.folder_ + "/Media/" + name) > 0.9, true);
    f->ShowDetails();
    const QString details = f->detailsDialog().text();
    // Details lines go by the input name, so a.mp3 is turned back into "a.wav: saved as".
    for (const QString &name : outputs)
        QVERIFY2(details.contains(QFileInfo(name).completeBaseName() + ".wav: saved as"), qPrintable(details));
}

void TestForm1Batch::batchCancelDuringSecond()
{
    Form1Fixture::writeOptions({{"AtOnce", "1"}});
    auto f = fx_.makeForm();
    const QStringList inputs{fx_.input("a.avi"), fx_.input("b.avi"), fx_.input("c.avi")};
    cmdopen::setNextAnswer(inputs);
    f->Browse();
    // The first file converts; the second, started as soon as the first
    // one's encoder has ended, never ends by itself.
    QStringList started;
    // The mode is switched only when the first encoder has ended: earlier, the first file could
    // hang too; later, the second might already have started normally. The job is hooked from
    // within its own start signal, when the runner has it ready.
    connect(f->runner(), &ListRunner::itemStarted, this, [&](int index) {
        started << f->runner()->items()[index].input;
        if (index == 0)
            connect(f->runner()->job(0), &AVC::EncoderEnded, this, [] { qputenv("FAKE_ENCODER_MODE", "hang"); });
    });
    f->Convert();
    QTRY_COMPARE_WITH_TIMEOUT(started.size(), 2, 10000);
    // The first file may still be in its output check when the second starts. Waiting for the
    // count to fall to 1 makes sure it's done before the cancel, so the summary is predictable.
    QTRY_COMPARE_WITH_TIMEOUT(f->runner()->summary().running, 1, 10000);
    QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "Command6"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!f->runner()->isActive(), 10000);
    // Gives a wrongly started third file time to show up in the list before it is compared.
    QTest::qWait(100);
    QCOMPARE(started, inputs.mid(0, 2));
    QCOMPARE(f->runner()->summary().running, 0);
    // The two not converted are the second file, stopped while hanging, and the third, never
    // started. A cancelled file counts as neither done nor failed.
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(),
             QStringLiteral("Cancelled: 1 done, 0 failed, 2 not converted"));
    QCOMPARE(QDir(fx_.folder_ + "/Media").entryList(QDir::Files | QDir::Hidden), QStringList{"a.avi"});
    QVERIFY(!Form1Fixture::find<Button>(*f, "Command3")->isVisible());
}

void TestForm1Batch::droppedFilesMakeList()
{
    auto f = fx_.makeForm();
    QStringList paths;
    for (const char *name : {"one.mov", "two.mp4"}) {
        paths << fx_.programDir_->filePath(name);
        // Opening for writing creates an empty file, and the temporary QFile closes it at the end
        // of the statement. The drop needs paths that exist.
        QFile(paths.last()).open(QIODevice::WriteOnly);
    }
    // Plays a drag as Qt delivers it: the drop follows only if the enter event was accepted.
    // sendEvent returns after handling, so the local mime data outlives both events. Returns
    // whether the drag was accepted.
    auto drop = [&](const QStringList &files) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &p : files)
            urls << QUrl::fromLocalFile(p);
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.get(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.get(), &dropped);
        return true;
    };
    QVERIFY(drop(paths));
    QCOMPARE(f->inputFiles(), paths);
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("Loaded 2 files"));
    QCOMPARE(Form1Fixture::find<QLineEdit>(*f, "Text1")->text(), paths[0]);
    // Something that is neither a file nor a folder: the drop is refused as a whole.
    QVERIFY(!drop({paths[0], fx_.programDir_->filePath("missing.avi")}));
    // The earlier list survives a refused drop; not even the valid path in it replaced anything.
    QCOMPARE(f->inputFiles(), paths);
}

void TestForm1Batch::batchWithUnknownProfileStartsNothing()
{
    auto f = fx_.makeForm();
    // Index -1 leaves no profile selected, so the message below has nothing between its two
    // spaces.
    Form1Fixture::find<QComboBox>(*f, "Combo1")->setCurrentIndex(-1);
    cmdopen::setNextAnswer(QStringList{fx_.programDir_->filePath("a.avi"), fx_.programDir_->filePath("b.avi")});
    f->Browse();
    f->Convert();
    // One box for the list, not one per file; the window is idle again.
    QCOMPARE(fx_.messageBoxes_, QStringList{"Not Supported|Error:  is not defined."});
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("Loaded 2 files"));
    QVERIFY(!Form1Fixture::find<Button>(*f, "Command3")->isVisible());
    QVERIFY(!f->runner()->isActive());
    QVERIFY(QDir(fx_.folder_ + "/Media").entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestForm1Batch::atOnceSettingKeptAndUsed_data()
{
    // Each row pairs the stored text with the number the box should show. The range ends at 16; 17
    // isn't cut down to 16 but falls back to automatic, as does text that is no number.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("shown"); // 0 shows "Auto"
    QTest::newRow("three") << "3" << 3;
    QTest::newRow("automatic") << "0" << 0;
    QTest::newRow("not a number") << "two" << 0;
    QTest::newRow("past the largest") << "17" << 0;
    QTest::newRow("the largest") << "16" << 16;
}

void TestForm1Batch::atOnceSettingKeptAndUsed()
{
    QFETCH(QString, stored);
    QFETCH(int, shown);
    Form1Fixture::writeOptions({{"AtOnce", stored}});
    auto f = fx_.makeForm();
    auto *box = Form1Fixture::find<QSpinBox>(*f, "AtOnce");
    QCOMPARE(box->value(), shown);
    if (shown == 0)
        QCOMPARE(box->text(), QStringLiteral("Auto"));
    const QStringList inputs{fx_.input("a.avi"), fx_.input("b.avi"), fx_.input("c.avi"), fx_.input("d.avi")};
    cmdopen::setNextAnswer(inputs);
    f->Browse();
    // Encoders at once: a file's output check runs beside the next encoder.
    int mostRunning = 0;
    // Uses encodingCount, not the summary's running count, which would also include files in their
    // output check and could exceed the limit.
    connect(f->runner(), &ListRunner::itemStarted, this,
            [&] { mostRunning = qMax(mostRunning, f->runner()->encodingCount()); });
    f->Convert();
    QTRY_COMPARE_WITH_TIMEOUT(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("4 done, 0 failed"),
                              20000);
    // Auto: the stored profile's MPEG-4 encoder uses one core, so one file per core.
    const int expected = qMin(4, shown > 0 ? shown : QThread::idealThreadCount());
    // The runner keeps the full setting, while the peak is also capped by the four files: stored
    // 16 gives atOnce 16 but a peak of 4, and stored 3 gives 3 for both. On automatic with two
    // cores both are 2.
    QCOMPARE(f->runner()->atOnce(), shown > 0 ? shown : qMax(1, QThread::idealThreadCount()));
    // An exact match, so the test fails both when the limit is exceeded and when it is never
    // reached.
    QCOMPARE(mostRunning, expected);
    // The choice is stored as the box shows it.
    box->setValue(2);
    f->close();
    // Format, scope and both names must match those the program uses, or this would open a
    // different store. It is read after the window has closed.
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Reelwise", "Reelwise");
    QCOMPARE(s.value("Options/AtOnce").toString(), QStringLiteral("2"));
}

// Supplies main with an application object, which widgets need. The moc file is included because
// the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestForm1Batch)
#include "tst_form1batch.moc"
