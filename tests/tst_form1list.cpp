// SPDX-License-Identifier: GPL-3.0-or-later
// Several files as a list with each one's outcome; what a run locks; what
// is offered after it (View, Details); the short status texts; keyboard,
// screen reader, the channels choice, the default output folder, and
// closing or Escape while a conversion runs.

#include "Form1Fixture.h"
#include "app/DefaultOutputFolder.h"
#include "app/StoredOptions.h"
#include "controls/button/Button.h"
#include "conversion/ListRunner.h"
#include "job/AVC.h"
#include "window/DetailsDialog.h"
#include "window/ElidedLabel.h"
#include "window/FileListModel.h"
#include "window/ShortStatus.h"
#include "window/SourcePreview.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include <QStandardPaths>
#include <sys/stat.h>

// Takes the main window through whole conversions with a fake encoder, whose behaviour is chosen
// by FAKE_ENCODER_MODE in the environment. The fixture makes the inputs, loadInputs() or Browse()
// lists them, Convert() starts the runner, and the outcome is read from the rows, the status
// label, the enabled controls and the files in the Media folder. Questions the window asks go to
// recorder_, files it opens go to opened_, and init() resets both before each test. Tests that
// need a run in progress get it from startHanging(), which returns with the encoder running.
class TestForm1List : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listStatesThroughRun();
    void removeAndClear();
    void lockedDuringRun();
    void viewOnlyWhileOutputExists();
    void detailsBelongToLastRun();
    void shortStatusTexts_data();
    void shortStatusTexts();
    void fifoInputNamedInTheWindow();
    void tabOrderAndKeys();
    void accessibleNamesAndRoles_data();
    void accessibleNamesAndRoles();
    void ownerDrawnCancelIsAButton();
    void channelsAreOneChoice();
    void installedProgramWritesToVideos();
    void closeWhileConverting_data();
    void closeWhileConverting();
    void escapeAsksBeforeCancelling();
    void closeQuestionCounts_data();
    void closeQuestionCounts();
    void everyRunningFileNamed();
    void noKeyboardTraps();
    void mnemonicsReachTheirControls_data();
    void mnemonicsReachTheirControls();
    void onlyShownControlsInTheTree();

public slots:
    // A public slot, because Qt Test runs the private ones as tests. Local paths are stored, so
    // tests can compare them with file names directly.
    void openUrl(const QUrl &url) { opened_ << url.toLocalFile(); }

private:
    std::unique_ptr<Form1> startHanging(const QStringList &names);
    QStringList rows(Form1 &f) const;

    Form1Fixture fx_;
    QStringList opened_;
    // Every question this program's windows ask is answered here, until it ends.
    std::optional<QuestionRecorder> recorder_;
};

void TestForm1List::initTestCase()
{
    fx_.initTestCase();
    // From here on a file URL opened through QDesktopServices ends up in opened_ and starts no
    // other program. The slot is found by its name, so renaming openUrl() means changing this
    // string too.
    QDesktopServices::setUrlHandler("file", this, "openUrl");
    recorder_.emplace();
}

void TestForm1List::init()
{
    fx_.init();
    // One file at a time, so each row's state at a given moment is known.
    {
        // The inner block matters: QSettings writes its changes out when it is destroyed, so the
        // value is stored before a test makes its window.
        QSettings s(QSettings::IniFormat, QSettings::UserScope, "Reelwise", "Reelwise");
        StoredOptions::writeAtOnce(s, 1);
    }
    opened_.clear();
    recorder_->asked.clear();
    // The answer is the index of a button. In the questions asked here 0 stops the conversion and
    // 1 keeps it, so a test that sets nothing keeps converting.
    recorder_->answer = 1;
}

void TestForm1List::cleanup()
{
    // A window may be gone while its run is still ending; the fixture is taken down after that.
    AVC::waitForReleasedRuns();
    fx_.cleanup();
}

// Reads what the list view displays, the file's name, a dash and the state, where entry() would
// give the state as data.
QStringList TestForm1List::rows(Form1 &f) const
{
    QStringList texts;
    for (int i = 0; i < f.fileList().rowCount(); ++i)
        texts << f.fileList().index(i).data().toString();
    return texts;
}

// A window converting the files; the encoder of the first never ends by itself.
std::unique_ptr<Form1> TestForm1List::startHanging(const QStringList &names)
{
    // Set before Convert(), because an encoder takes its mode from the environment it is started
    // with.
    qputenv("FAKE_ENCODER_MODE", "hang");
    auto f = fx_.makeForm();
    QStringList inputs;
    for (const QString &n : names)
        inputs << fx_.input(n);
    f->loadInputs(inputs);
    f->Convert();
    // Until the encoder itself runs.
    if (!QTest::qWaitFor([&] { return f->isConverting() && !TestSupport::processesUsing(fx_.folder_).isEmpty(); },
                         10000))
        qWarning("the encoder did not start");
    // A conversion counts as running before its encoder process exists, so the wait above asks for
    // both. A missed start gives just a warning: QVERIFY contains a plain return and cannot be
    // used in a function that returns a value.
    return f;
}

void TestForm1List::listStatesThroughRun()
{
    auto f = fx_.makeForm();
    // Kept to show that the list's panel makes the window taller.
    const int singleHeight = f->height();
    // The list's panel is made only when a list is first loaded.
    QVERIFY(!f->findChild<QListView *>(QStringLiteral("FileList")));
    QStringList inputs;
    for (const char *name : {"a.avi", "b.avi", "c.avi", "d.avi", "e.avi"})
        inputs << fx_.input(name);
    // The answer to the file dialog is set beforehand, so Browse() returns with these five files
    // and waits for nobody.
    cmdopen::setNextAnswer(inputs);
    f->Browse();
    auto *list = Form1Fixture::find<QListView>(*f, "FileList");
    QVERIFY(list->isVisible());
    QVERIFY(f->height() > singleHeight);
    QCOMPARE(rows(*f), (QStringList{"a.avi \u2014 waiting", "b.avi \u2014 waiting", "c.avi \u2014 waiting",
                                    "d.avi \u2014 waiting", "e.avi \u2014 waiting"}));
    // b fails, d never ends until cancelled; the mode is set as each file's
    // encoder ends well (the next one starts while its output is checked) or
    // as the file fails.
    const char *nextMode[] = {"fail", "mute", "hang", "mute", "mute"};
    QStringList atD;
    // Entry i of nextMode is the mode for the file after i. When b (1) fails, entry 1, "mute", is
    // set for c. This handler covers failures; files whose encoder ends well are covered by the
    // next one.
    connect(&f->fileList(), &QAbstractItemModel::dataChanged, this, [&](const QModelIndex &index) {
        if (f->fileList().entry(index.row()).state == FileListModel::State::Failed)
            qputenv("FAKE_ENCODER_MODE", nextMode[index.row()]);
    });
    // A job can be connected to once its item has started, hence the connection inside a
    // connection. When a's encoder ends, entry 0 sets "fail" for b; when c's ends, entry 2 sets
    // "hang" for d.
    connect(f->runner(), &ListRunner::itemStarted, this, [&](int index) {
        connect(f->runner()->job(index), &AVC::EncoderEnded, this,
                [&nextMode, index] { qputenv("FAKE_ENCODER_MODE", nextMode[index]); });
    });
    // The mode for a, the first file, which has no file before it to set one.
    qputenv("FAKE_ENCODER_MODE", "mute");
    QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "Command5"), Qt::LeftButton);
    // Row 3 is d, the file whose encoder hangs, so from here the run stands still until it is
    // cancelled.
    QTRY_VERIFY_WITH_TIMEOUT(f->fileList().entry(3).state == FileListModel::State::Converting, 20000);
    // c's output check may still run beside d's encoder.
    QTRY_VERIFY_WITH_TIMEOUT(f->fileList().entry(2).state == FileListModel::State::Done, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!TestSupport::processesUsing(fx_.folder_).isEmpty(), 10000);
    // The row shows the file's share, the bar the list's.
    emit f->runner()->itemProgress(3, 0.42, true);
    emit f->runner()->listProgress((3 + 0.42) / 5, true);
    atD = rows(*f);
    QCOMPARE(atD, (QStringList{"a.avi \u2014 done: a.avi",
                               "b.avi \u2014 failed: in.avi: Invalid data found when processing input",
                               "c.avi \u2014 done: c.avi", "d.avi \u2014 converting 42%", "e.avi \u2014 waiting"}));
    auto *bar = Form1Fixture::find<QProgressBar>(*f, "Progress");
    // The bar counts in thousandths, while its text shows whole percents: 0.684 reads as 68%.
    QCOMPARE(bar->value(), int((3 + 0.42) / 5 * 1000));
    QVERIFY2(bar->text().startsWith("68%"), qPrintable(bar->text()));
    // The place is counted from one, so index 3 is the fourth of five.
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("4 of 5: d.avi"));
    QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "Command6"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 10000);
    QCOMPARE(rows(*f),
             (QStringList{"a.avi \u2014 done: a.avi",
                          "b.avi \u2014 failed: in.avi: Invalid data found when processing input",
                          "c.avi \u2014 done: c.avi", "d.avi \u2014 cancelled", "e.avi \u2014 not converted"}));
    // The cancelled d and the never started e are counted together as "not converted", which makes
    // 2 + 1 + 2 the five files.
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(),
             QStringLiteral("Cancelled: 2 done, 1 failed, 2 not converted"));
    // Hidden files are included, so this also shows that the failed b and the cancelled d left no
    // partial output.
    QStringList written = QDir(fx_.folder_ + "/Media").entryList(QDir::Files | QDir::Hidden);
    written.sort();
    QCOMPARE(written, (QStringList{"a.avi", "c.avi"}));
    // A done row opens its file, once for a double-click; a failed one its own details.
    const QPoint row0 = list->visualRect(f->fileList().index(0)).center();
    // A real double-click begins with a single click, so both are sent, and still the file may
    // open just once.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row0);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row0);
    QCOMPARE(opened_, QStringList{fx_.folder_ + "/Media/a.avi"});
    // b's details must still be its own, although c and d ran after it.
    emit list->activated(f->fileList().index(1));
    QVERIFY(f->detailsDialog().isVisible());
    QVERIFY2(f->detailsDialog().text().startsWith("Conversion failed: in.avi: Invalid data"),
             qPrintable(f->detailsDialog().text()));
    QVERIFY(f->detailsDialog().text().contains("Input #0, avi, from 'in.avi':"));
    emit list->activated(f->fileList().index(4)); // nothing to open
    QCOMPARE(opened_.size(), 1);
}

void TestForm1List::removeAndClear()
{
    auto f = fx_.makeForm();
    const int singleHeight = f->height();
    const QStringList inputs{fx_.input("a.avi"), fx_.input("b.avi"), fx_.input("c.avi")};
    f->loadInputs(inputs);
    auto *list = Form1Fixture::find<QListView>(*f, "FileList");
    // Remove works on the selected rows. With the middle row selected, a and c must stay in their
    // order.
    list->selectionModel()->select(f->fileList().index(1), QItemSelectionModel::Select);
    QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "RemoveFiles"), Qt::LeftButton);
    QCOMPARE(f->inputFiles(), (QStringList{inputs[0], inputs[2]}));
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("Loaded 2 files"));
    // Down to one file: the window as designed with the file's look below,
    // the file in the box.
    list->selectionModel()->select(f->fileList().index(0), QItemSelectionModel::Select);
    QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "RemoveFiles"), Qt::LeftButton);
    QCOMPARE(f->inputFiles(), QStringList{inputs[2]});
    QVERIFY(!list->isVisible());
    // A single loaded file has no list but does have its preview, so the window is taller than an
    // empty one by exactly the preview's height.
    QCOMPARE(f->height(), singleHeight + SourcePreview::kHeight);
    QCOMPARE(Form1Fixture::find<QLineEdit>(*f, "Text1")->text(), inputs[2]);
    // The three files are loaded again, so Clear has a whole list to take away.
    f->loadInputs(inputs);
    QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "ClearFiles"), Qt::LeftButton);
    QVERIFY(f->inputFiles().isEmpty());
    QVERIFY(Form1Fixture::find<QLineEdit>(*f, "Text1")->text().isEmpty());
    // With no file there is no preview either, and the window is back at its first height.
    QCOMPARE(f->height(), singleHeight);
}

void TestForm1List::lockedDuringRun()
{
    // With the custom profile the codec, rate and size controls can be used when idle. Without it,
    // finding them disabled would not prove that the run locks them.
    Form1Fixture::writeOptions({{"Op1", "Custom Format"}});
    auto f = startHanging({"a.avi", "b.avi"});
    // The same names are checked twice, disabled during the run and enabled after it. A new
    // control that a run must lock belongs in this table.
    const char *locked[] = {"Command8", "Combo1",  "Command5", "Combo2",      "Combo3",    "Combo4",
                            "Combo5",   "Combo6",  "Combo7",   "Combo8",      "Combo9",    "Check1",
                            "Check2",   "Option1", "Option2",  "RemoveFiles", "ClearFiles"};
    for (const char *name : locked)
        QVERIFY2(!Form1Fixture::find<QWidget>(*f, name)->isEnabled(), name);
    // The path boxes become read-only and not disabled, so their text can still be selected and
    // copied.
    QVERIFY(Form1Fixture::find<QLineEdit>(*f, "Text2")->isReadOnly());
    QVERIFY(Form1Fixture::find<QPushButton>(*f, "Command6")->isEnabled());
    // The owner-drawn Button is asked through its own Enabled().
    QVERIFY(!Form1Fixture::find<Button>(*f, "Command1")->Enabled());
    QVERIFY(Form1Fixture::find<QLineEdit>(*f, "Text1")->isReadOnly());
    QVERIFY(!Form1Fixture::find<QPushButton>(*f, "OutputBrowse")->isEnabled());
    // The files being converted stay; the input box shows the first.
    const QStringList before = f->inputFiles();
    QCOMPARE(Form1Fixture::find<QLineEdit>(*f, "Text1")->text(), before[0]);
    f->Cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 10000);
    // A cancelled run has to give back each control it locked, and Cancel itself goes back to
    // disabled.
    for (const char *name : locked)
        QVERIFY2(Form1Fixture::find<QWidget>(*f, name)->isEnabled(), name);
    QVERIFY(!Form1Fixture::find<QLineEdit>(*f, "Text2")->isReadOnly());
    QVERIFY(!Form1Fixture::find<QPushButton>(*f, "Command6")->isEnabled());
}

void TestForm1List::viewOnlyWhileOutputExists()
{
    auto f = fx_.makeForm();
    auto *view = Form1Fixture::find<QPushButton>(*f, "Command7");
    // Nothing has been converted yet, so there is nothing to view.
    QVERIFY(!view->isEnabled());
    f->loadInputs({fx_.input("good.avi")});
    f->Convert();
    QVERIFY(!view->isEnabled()); // nothing of this run is there yet
    QTRY_COMPARE_WITH_TIMEOUT(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("Done"), 10000);
    QVERIFY(view->isEnabled());
    // A failure after it: the earlier file is not this run's outcome.
    qputenv("FAKE_ENCODER_MODE", "fail");
    f->loadInputs({fx_.input("text.avi")});
    f->Convert();
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 10000);
    QVERIFY(!view->isEnabled());
    // Called directly, past the disabled button: View() itself must open nothing after a failed
    // run.
    f->View();
    QVERIFY(opened_.isEmpty());
    // A done file that went away while the window was elsewhere.
    qputenv("FAKE_ENCODER_MODE", "mute");
    // Converts the same text.avi again, now with an encoder that ends well, to get an output that
    // can be deleted.
    f->Convert();
    QTRY_COMPARE_WITH_TIMEOUT(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("Done"), 10000);
    QVERIFY(view->isEnabled());
    QVERIFY(QFile::remove(f->lastOutputFile()));
    QEvent activate(QEvent::WindowActivate);
    // The window looks for its output again when it becomes active. The event is sent by hand, as
    // the test has no other window to come back from.
    QApplication::sendEvent(f.get(), &activate);
    QVERIFY(!view->isEnabled());
}

void TestForm1List::detailsBelongToLastRun()
{
    // The first run fails inside the encoder, so its details hold encoder lines, which must not
    // turn up in the second run's.
    qputenv("FAKE_ENCODER_MODE", "fail");
    auto f = fx_.makeForm();
    f->loadInputs({fx_.input("clip.avi")});
    f->Convert();
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 10000);
    f->ShowDetails();
    QVERIFY(f->detailsDialog().text().contains("Input #0, avi"));
    // A second run that fails before any encoder ran: none of the first run's lines.
    // A folder that cannot be made: a plain file stands where it should go.
    QFile blocker(fx_.programDir_->filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The folder is impossible because of the plain file in its path and not because of
    // permissions, so this fails for every user, root included.
    Form1Fixture::find<QLineEdit>(*f, "Text2")->setText(fx_.programDir_->filePath("blocker/no/such/folder"));
    f->Convert();
    QVERIFY(!f->detailsDialog().isVisible()); // a run starts with no details open
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 10000);
    auto *link = Form1Fixture::find<QLabel>(*f, "DetailsLink");
    QVERIFY(link->isVisible());
    f->ShowDetails();
    const QString details = f->detailsDialog().text();
    // The message names "blocker", the part of the path that stands in the way, and not the whole
    // folder that was typed in.
    QVERIFY2(details.contains("Cannot create the output folder " + fx_.programDir_->filePath("blocker") + ": "),
             qPrintable(details));
    QVERIFY2(!details.contains("Input #0"), qPrintable(details));
    // New files: the last run's details are gone.
    f->detailsDialog().close();
    // Loading files is enough to drop the old details; no new run is needed.
    f->loadInputs({fx_.input("a.avi"), fx_.input("b.avi")});
    QVERIFY(!link->isVisible());
    // The dialog was closed above, so if it were visible now, this call would have opened it
    // without anything to show.
    f->ShowDetails();
    QVERIFY(!f->detailsDialog().isVisible());
}

namespace {

Failure make(Failure::Kind kind, const QString &path = {}, const QString &detail = {})
{
    return Failure::withPath(kind, path, detail);
}

// Sets the seconds that could be read and the input's whole length. InputBrokenOff is given 0 as
// the total, since its message speaks of the break alone.
Failure lengths(Failure::Kind kind, double seconds, double total)
{
    Failure f = Failure::of(kind);
    f.seconds = seconds;
    f.totalSeconds = total;
    return f;
}

// The path is filled in although neither text shows it; the wording depends on the file type.
Failure notPlain(Failure::FileType type)
{
    Failure f = make(Failure::Kind::NotPlainFile, "/in/clip");
    f.fileType = type;
    return f;
}

} // namespace

void TestForm1List::shortStatusTexts_data()
{
    using K = Failure::Kind;
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("message"); // the job's own text, the tool tip
    QTest::addColumn<QString>("shown");   // %1: the run's output folder
    QTest::newRow("damaged, short") << lengths(K::InputDamaged, 6, 10)
                                    << "Conversion failed: the input is damaged: only 6.0 s of its 10.0 s can be read"
                                    << "Failed: the input is damaged (6.0 of 10.0 s readable)";
    // Below one second two decimals are shown, otherwise one: 0.125 becomes "0.13 s" while 10
    // stays "10.0 s". The short form rounds the same way.
    QTest::newRow("damaged, under a second")
        << lengths(K::InputDamaged, 0.125, 10)
        << "Conversion failed: the input is damaged: only 0.13 s of its 10.0 s can be read"
        << "Failed: the input is damaged (0.13 of 10.0 s readable)";
    QTest::newRow("damaged, cut") << lengths(K::InputBrokenOff, 3.5, 0)
                                  << "Conversion failed: the input is damaged: it breaks off after 3.5 s"
                                  << "Failed: the input is damaged (it breaks off after 3.5 s)";
    // This failure carries no path, so the short form names the run's output folder through %1. It
    // also turns the system's "Permission denied" to a small first letter, as it follows a colon.
    QTest::newRow("folder not writable") << make(K::OutputFolderUnwritable, {}, "Permission denied")
                                         << "Conversion failed: cannot write in the output folder: Permission denied"
                                         << "Failed: cannot write to %1: permission denied";
    // Here the failure has a path of its own, so the folder shown is taken from it: /x/y/clip.avi
    // gives /x/y, whatever the run's output folder is.
    QTest::newRow("rename refused") << make(K::CannotSave, "/x/y/clip.avi", "No space left on device")
                                    << "Conversion failed: cannot save /x/y/clip.avi: No space left on device"
                                    << "Failed: cannot write to /x/y: no space left on device";
    QTest::newRow("no output file") << make(K::CannotCreateOutput, "/x/y/clip.avi", "No such file or directory")
                                    << "Cannot create the output file /x/y/clip.avi: No such file or directory"
                                    << "Failed: cannot write to /x/y: no such file or directory";
    QTest::newRow("folder not made") << make(K::CannotMakeFolder, "/x/y", "Permission denied")
                                     << "Cannot create the output folder /x/y: Permission denied"
                                     << "Failed: cannot make the folder /x/y: permission denied";
    QTest::newRow("not media") << Failure::of(K::InputFormatUnread)
                               << "Conversion failed: the input's format is not one FFmpeg reads"
                               << "Failed: not a format FFmpeg reads";
    QTest::newRow("not checked") << Failure::of(K::ProbeMissing)
                                 << "Conversion failed: the output could not be checked: reelwise-probe is missing"
                                 << "Failed: the output could not be checked";
    // The 12 seconds appear in the full message alone; the short form is the same as for a missing
    // probe.
    QTest::newRow("not checked, no answer")
        << Failure::withNumber(K::ProbeTimedOut, 12)
        << "Conversion failed: the output could not be checked: reelwise-probe gave no answer within 12 s"
        << "Failed: the output could not be checked";
    // The encoder's words stay as they are, capital letter included, unlike the system reasons
    // above.
    QTest::newRow("encoder's own reason")
        << make(K::EncoderSaid, {}, "Unknown encoder 'foo'") << "Conversion failed: Unknown encoder 'foo'"
        << "Failed: Unknown encoder 'foo'";
    QTest::newRow("a FIFO") << notPlain(Failure::FileType::Fifo) << "not a plain file (a FIFO)"
                            << "Failed: not a plain file (a FIFO)";
    QTest::newRow("a device") << notPlain(Failure::FileType::Device) << "not a plain file (a device)"
                              << "Failed: not a plain file (a device)";
    QTest::newRow("a folder") << notPlain(Failure::FileType::Folder) << "not a plain file (a folder)"
                              << "Failed: not a plain file (a folder)";
    QTest::newRow("a socket") << notPlain(Failure::FileType::Socket) << "not a plain file (a socket)"
                              << "Failed: not a plain file (a socket)";
    // From here on the short form equals the message, with no "Failed:" in front.
    QTest::newRow("missing input") << make(K::InputNotFound, "/in/clip.avi") << "Input file not found: /in/clip.avi"
                                   << "Input file not found: /in/clip.avi";
    QTest::newRow("cancelled") << Failure::of(K::Cancelled) << "Cancelled"
                               << "Cancelled";
    QTest::newRow("no encoder") << Failure::of(K::EncoderMissing) << "Unable to locate avformat.dll"
                                << "Unable to locate avformat.dll";
}

void TestForm1List::shortStatusTexts()
{
    QFETCH(Failure, failure);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(failure.message(), message);
    // The folder is passed with a slash at its end and must be shown without it. For rows that
    // have no %1, arg() leaves the text as it is.
    QCOMPARE(ShortStatus::of(failure, "/out/put/"), shown.arg("/out/put"));
    // In the window: the short form shown, the whole message one hover away.
    auto f = startHanging({"clip.avi"});
    QVERIFY(f->job());
    QSignalSpy said(f->job(), &AVC::ErrorEvent);
    // A hanging run supplies a live job, and refuse() makes it report the failure of this row.
    // That way each text goes through the window without having to bring about the real fault.
    f->job()->refuse(failure);
    QCOMPARE(said.size(), 1);
    QCOMPARE(said.first().first().toString(), message);
    auto *label = Form1Fixture::find<ElidedLabel>(*f, "Label9");
    // In the window %1 is the folder this run writes to, the fixture's Media folder, again without
    // a slash at the end.
    QCOMPARE(label->text(), shown.arg(fx_.folder_ + "/Media"));
    QCOMPARE(label->toolTip(), message);
}

void TestForm1List::fifoInputNamedInTheWindow()
{
    // Never opened: that would block the window until someone wrote into it.
    const QString fifo = fx_.programDir_->filePath("pipe.avi");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    auto f = fx_.makeForm();
    // The path is typed into the box and not loaded, so Convert() has to take it from there.
    Form1Fixture::find<QLineEdit>(*f, "Text1")->setText(fifo);
    f->Convert();
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 10000);
    auto *label = Form1Fixture::find<ElidedLabel>(*f, "Label9");
    QCOMPARE(label->text(), QStringLiteral("Failed: not a plain file (a FIFO)"));
}

void TestForm1List::tabOrderAndKeys()
{
    // The custom profile enables the codec and rate controls, which Tab would otherwise pass over.
    Form1Fixture::writeOptions({{"Op1", "Custom Format"}});
    auto f = fx_.makeForm();
    // Key presses go to the focus widget, and there is one just while a window is active.
    QApplication::setActiveWindow(f.get());
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    f->loadInputs({fx_.input("a.avi"), fx_.input("b.avi")});
    auto *text1 = Form1Fixture::find<QLineEdit>(*f, "Text1");
    text1->setFocus();
    // The expected chain has 25 stops, from Text1 to ClearFiles. Cancel (Command6) and View
    // (Command7) are not among them, since both are disabled before a run.
    QStringList order{text1->objectName()};
    // The limit lies above the expected number of stops, so focus that never returns to Text1 ends
    // in a failed comparison and not in an endless loop.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *w = QApplication::focusWidget();
        if (w == text1)
            break;
        // An editable list's own text box stands for the list.
        if (w->objectName().isEmpty() &&
            (qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget())))
            w = w->parentWidget();
        order << w->objectName();
    }
    // The channels are one stop; the arrow keys move within them.
    QCOMPARE(order,
             (QStringList{"Text1",    "Command8", "AddFolder",   "Text2",     "OutputBrowse", "AtOnce", "FitInto",
                          "Combo1",   "Command4", "Command5",    "Combo2",    "Combo3",       "Combo7", "Combo8",
                          "Combo9",   "Check1",   "Check2",      "Combo4",    "Combo5",       "Combo6", "Option1",
                          "FileList", "AddFiles", "RemoveFiles", "ClearFiles"}));
    // Enter on a focused button presses that button.
    Form1Fixture::find<QPushButton>(*f, "Command4")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The button opened the output folder, so Enter was not taken for Convert here.
    QCOMPARE(opened_, QStringList{f->defaultOutputFolder()});
    // Enter anywhere else is Convert; the underlined letters reach their controls.
    QTest::keyClick(f.get(), Qt::Key_X, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), Form1Fixture::find<QComboBox>(*f, "Combo9"));
    QTest::keyClick(f.get(), Qt::Key_Y, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), Form1Fixture::find<QLineEdit>(*f, "Text2"));
    // The focus is in the output box now, where Enter does start the conversion.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(f->isConverting());
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 20000);
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("2 done, 0 failed"));
}

void TestForm1List::accessibleNamesAndRoles_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("role");
    // Both text columns are optional: an empty name is not compared, and an empty label ends the
    // test before the relations are read.
    QTest::addColumn<QString>("name");  // empty for a list box, which reads its value as its name here
    QTest::addColumn<QString>("label"); // the label that names it, when it has one
    using A = QAccessible;
    QTest::newRow("input") << "Text1" << int(A::EditableText) << "Input file"
                           << "Input Video";
    QTest::newRow("output") << "Text2" << int(A::EditableText) << "Output folder"
                            << "Output Directory";
    QTest::newRow("profile") << "Combo1" << int(A::ComboBox) << ""
                             << "Output profile";
    QTest::newRow("video codec") << "Combo2" << int(A::ComboBox) << ""
                                 << "Codec";
    QTest::newRow("video bit rate") << "Combo3" << int(A::ComboBox) << ""
                                    << "Bitrate";
    QTest::newRow("frame rate") << "Combo7" << int(A::ComboBox) << ""
                                << "Framerate";
    QTest::newRow("frame size") << "Combo8" << int(A::ComboBox) << ""
                                << "Size";
    QTest::newRow("extension") << "Combo9" << int(A::ComboBox) << ""
                               << "Extension";
    QTest::newRow("audio codec") << "Combo4" << int(A::ComboBox) << ""
                                 << "Codec";
    QTest::newRow("audio bit rate") << "Combo5" << int(A::ComboBox) << ""
                                    << "Bitrate";
    QTest::newRow("sample rate") << "Combo6" << int(A::ComboBox) << ""
                                 << "Samples";
    // The "Channels" label belongs to the first button of the pair; Stereo is checked by its own
    // name.
    QTest::newRow("mono") << "Option1" << int(A::RadioButton) << "Mono"
                          << "Channels";
    QTest::newRow("stereo") << "Option2" << int(A::RadioButton) << "Stereo"
                            << "";
    QTest::newRow("same quality") << "Check1" << int(A::CheckBox) << "Same quality"
                                  << "";
    QTest::newRow("convert") << "Command5" << int(A::Button) << "Convert"
                             << "";
    QTest::newRow("cancel") << "Command6" << int(A::Button) << "Cancel the conversion"
                            << "";
    QTest::newRow("file list") << "FileList" << int(A::List) << "Files"
                               << "";
    QTest::newRow("remove") << "RemoveFiles" << int(A::Button) << "Remove"
                            << "";
    // Sound alone here: the picture's place says so in words.
    QTest::newRow("source picture") << "SourcePicture" << int(A::StaticText) << "Picture of the source"
                                    << "";
}

void TestForm1List::accessibleNamesAndRoles()
{
    QFETCH(QString, object);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, label);
    auto f = fx_.makeForm();
    // Two files, because the list and its Remove button are made when a list is first loaded.
    f->loadInputs({fx_.input("a.avi"), fx_.input("b.avi")});
    QWidget *w = Form1Fixture::find<QWidget>(*f, object.toLatin1().constData());
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    QVERIFY(a);
    QCOMPARE(int(a->role()), role);
    if (!name.isEmpty())
        QCOMPARE(a->text(QAccessible::Name), name);
    if (label.isEmpty())
        return;
    QStringList labels;
    // Each relation pairs another interface with its kind. Asked for Label, the first of the pair
    // is the label, whose text is what a screen reader would say before the control.
    for (const auto &relation : a->relations(QAccessible::Label))
        labels << relation.first->text(QAccessible::Name);
    QVERIFY2(labels.contains(label), qPrintable(labels.join(", ")));
}

void TestForm1List::ownerDrawnCancelIsAButton()
{
    // Command3 is shown just while a conversion runs.
    auto f = startHanging({"a.avi"});
    auto *cancel = Form1Fixture::find<Button>(*f, "Command3");
    QVERIFY(cancel->isVisible());
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(cancel);
    QVERIFY(a);
    // The button paints itself, so its role, name and press action have to be supplied for it; a
    // bare QWidget would not be announced as a button.
    QCOMPARE(a->role(), QAccessible::Button);
    QVERIFY2(a->text(QAccessible::Name).startsWith("Cancel"), qPrintable(a->text(QAccessible::Name)));
    QVERIFY(!a->state().disabled);
    // A screen reader's press is a click.
    QVERIFY(a->actionInterface());
    QVERIFY(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The recorder would answer a question with "keep", so the run ending here shows that this
    // button cancels without asking.
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 10000);
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("Cancelled"));
    QVERIFY(!cancel->isVisible());
}

void TestForm1List::channelsAreOneChoice()
{
    // The custom profile, so that the two buttons take clicks.
    Form1Fixture::writeOptions({{"Op1", "Custom Format"}});
    auto f = fx_.makeForm();
    auto *mono = Form1Fixture::find<QRadioButton>(*f, "Option1");
    auto *stereo = Form1Fixture::find<QRadioButton>(*f, "Option2");
    QVERIFY(stereo->isChecked());
    QTest::mouseClick(stereo, Qt::LeftButton);
    QVERIFY(stereo->isChecked()); // a click on the chosen one keeps it
    QTest::mouseClick(mono, Qt::LeftButton);
    QVERIFY(mono->isChecked() && !stereo->isChecked());
    QTest::mouseClick(mono, Qt::LeftButton);
    QVERIFY(mono->isChecked());
    // The settings a run would use follow the buttons, and just one of the two is set.
    QVERIFY(f->customSettings().mono && !f->customSettings().stereo);
}

void TestForm1List::installedProgramWritesToVideos()
{
    // A program in ~/.local/bin writes to the videos folder, made when missing.
    const QString bin = QDir::homePath() + "/.local/bin";
    QVERIFY(QDir().mkpath(bin));
    // The folder must count as an installed place, or the rest would test the ordinary default
    // next to the program.
    QVERIFY(DefaultOutputFolder::isInstalledFolder(bin));
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + "/Reelwise";
    // Removed first, so that finding the folder below proves the window made it.
    QDir(videos).removeRecursively();
    // Built directly and not through makeForm(), since the program's folder is what this test has
    // to choose.
    Form1 f(bin);
    // The box shows the folder with a slash at its end, while Explore() below opens it without
    // one.
    QCOMPARE(Form1Fixture::find<QLineEdit>(f, "Text2")->text(), videos + "/");
    QVERIFY(QFileInfo(videos).isDir());
    // No Media folder may appear beside an installed program.
    QVERIFY(!QFileInfo::exists(bin + "/Media"));
    QVERIFY2(Form1Fixture::find<QPushButton>(f, "Command4")->toolTip().contains(videos),
             qPrintable(Form1Fixture::find<QPushButton>(f, "Command4")->toolTip()));
    f.Explore();
    QCOMPARE(opened_, QStringList{videos});
    f.close();
}

void TestForm1List::closeWhileConverting_data()
{
    QTest::addColumn<QStringList>("names");
    // The index of the button pressed, or -1 for a box closed without a choice. Only 0 closes the
    // window; -1 must count as keeping the conversion.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    const QStringList one{"a.avi"}, three{"a.avi", "b.avi", "c.avi"};
    QTest::newRow("one file, stop") << one << 0 << true;
    QTest::newRow("one file, keep") << one << 1 << false;
    QTest::newRow("one file, box closed") << one << -1 << false;
    QTest::newRow("list, stop") << three << 0 << true;
    QTest::newRow("list, keep") << three << 1 << false;
}

void TestForm1List::closeWhileConverting()
{
    QFETCH(QStringList, names);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    recorder_->answer = answer;
    auto f = startHanging(names);
    // close() returns whether the window accepted it, so a refused close gives false.
    QVERIFY(f->close() == closes);
    QCOMPARE(recorder_->asked.size(), 1);
    // A recorded question is one string with its fields split by '|': field 1 is the text, field 2
    // the buttons, themselves split by '/'.
    const QStringList parts = recorder_->asked[0].split('|');
    QCOMPARE(parts[2], QStringLiteral("Stop the conversion and close/Keep converting"));
    // A list says what else a stop leaves undone.
    if (names.size() > 1)
        QVERIFY2(parts[1].contains("2 file(s) after it not converted") || parts[1].contains("2 files after it"),
                 qPrintable(parts[1]));
    // Keeping means that nothing changed: window shown, run going, encoder process alive. The test
    // then cancels, as the hanging encoder would not end by itself.
    if (!closes) {
        QVERIFY(f->isVisible());
        QVERIFY(f->isConverting());
        QVERIFY(!TestSupport::processesUsing(fx_.folder_).isEmpty());
        f->Cancel();
        QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 10000);
        return;
    }
    QVERIFY(!f->isVisible());
    // The window closes at once while its run is still ending, so the process and the folder can
    // be checked only after this wait.
    AVC::waitForReleasedRuns();
    // Nothing left: no encoder, no hidden file, no reservation.
    QTRY_COMPARE_WITH_TIMEOUT(TestSupport::processesUsing(fx_.folder_), QStringList(), 5000);
    QCOMPARE(QDir(fx_.folder_ + "/Media").entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestForm1List::escapeAsksBeforeCancelling()
{
    auto f = startHanging({"a.avi"});
    recorder_->answer = 1;
    QTest::keyClick(f.get(), Qt::Key_Escape);
    QCOMPARE(recorder_->asked.size(), 1);
    QVERIFY(f->job());
    // The answer was to keep, so the run must go on as if Escape had not been pressed.
    QVERIFY(f->job()->isRunning());
    recorder_->answer = 0;
    QTest::keyClick(f.get(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 10000);
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("Cancelled"));
    // Idle, Escape asks nothing.
    QTest::keyClick(f.get(), Qt::Key_Escape);
    // Still two, one for each Escape during the run; a third would mean the idle window asked as
    // well.
    QCOMPARE(recorder_->asked.size(), 2);
}

void TestForm1List::closeQuestionCounts_data()
{
    QTest::addColumn<int>("atOnce");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("question");
    // The closing sentence, common to the four questions.
    const QString removes = " Stopping removes what it wrote so far.";
    QTest::newRow("one file") << 1 << QStringList{"a.avi"} << "a.avi is being converted." + removes;
    QTest::newRow("one of three")
        << 1 << QStringList{"a.avi", "b.avi", "c.avi"}
        << "File 1 of 3 (a.avi) is being converted. Stopping leaves the 2 file(s) after it not converted." + removes;
    // With two at once, a and b run, and 5 - 2 = 3 files wait. The wording changes with them, from
    // "File 1 of 3" and "after it" to the names and "after them".
    QTest::newRow("two running, three waiting")
        << 2 << QStringList{"a.avi", "b.avi", "c.avi", "d.avi", "e.avi"}
        << "2 of 5 files are being converted: a.avi, b.avi. Stopping leaves the 3 file(s) after them not converted." +
               removes;
    // No file waits, so the sentence about files left unconverted is missing altogether.
    QTest::newRow("all running") << 3 << QStringList{"a.avi", "b.avi", "c.avi"}
                                 << "3 of 3 files are being converted: a.avi, b.avi, c.avi." + removes;
}

// The close question says what the runner runs and what waits.
void TestForm1List::closeQuestionCounts()
{
    QFETCH(int, atOnce);
    QFETCH(QStringList, names);
    QFETCH(QString, question);
    {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, "Reelwise", "Reelwise");
        // Replaces the 1 that init() stored. It has to be written before startHanging() makes the
        // window.
        StoredOptions::writeAtOnce(s, atOnce);
    }
    auto f = startHanging(names);
    // startHanging() returns as soon as one encoder runs, so the others are waited for here. With
    // 3 at once and 3 files, all 3 must be running before the question is compared.
    QTRY_COMPARE_WITH_TIMEOUT(f->runner()->summary().running, qMin(atOnce, int(names.size())), 10000);
    recorder_->answer = 1;
    QVERIFY(!f->close());
    QCOMPARE(recorder_->asked.size(), 1);
    QCOMPARE(recorder_->asked[0].split('|')[1], question);
    f->Cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 10000);
}

// Two at once: the status and the Escape question name both.
void TestForm1List::everyRunningFileNamed()
{
    {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, "Reelwise", "Reelwise");
        StoredOptions::writeAtOnce(s, 2);
    }
    auto f = startHanging({"a.avi", "b.avi", "c.avi"});
    // Both files must be running before the label can name them.
    QTRY_COMPARE_WITH_TIMEOUT(f->runner()->summary().running, 2, 10000);
    auto *label = Form1Fixture::find<QLabel>(*f, "Label9");
    QCOMPARE(label->text(), QStringLiteral("2 running: a.avi, b.avi"));
    recorder_->answer = 1;
    QTest::keyClick(f.get(), Qt::Key_Escape);
    // value() gives an empty string where nothing was recorded, so a missing question fails the
    // comparison instead of reading past the end.
    QCOMPARE(recorder_->asked.value(0).split('|').value(1), QStringLiteral("Stop converting a.avi, b.avi?"));
    // One ends: the other is named with its place.
    emit f->runner()->job(0)->Complete();
    // Read before the event loop runs again: b is alone for this moment, the second of three. Once
    // c has started, both are named again.
    QCOMPARE(label->text(), QStringLiteral("2 of 3: b.avi"));
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("2 running: b.avi, c.avi"), 10000);
    f->Cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 10000);
}

// After a list: Tab reaches only what is shown, the Details link in one
// stop, and Enter or Space there opens the details instead of converting again.
void TestForm1List::noKeyboardTraps()
{
    qputenv("FAKE_ENCODER_MODE", "mute");
    auto f = fx_.makeForm();
    QApplication::setActiveWindow(f.get());
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    f->loadInputs({fx_.input("a.avi"), fx_.input("b.avi")});
    f->Convert();
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 20000);
    auto *link = Form1Fixture::find<QLabel>(*f, "DetailsLink");
    QVERIFY(link->isVisible());
    // The link is expected right after View in the chain, so one Tab from there must reach it.
    Form1Fixture::find<QPushButton>(*f, "Command7")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), link);
    for (int key : {Qt::Key_Return, Qt::Key_Space}) {
        QTest::keyClick(link, Qt::Key(key));
        QVERIFY(!f->isConverting());
        QVERIFY(f->detailsDialog().isVisible());
        f->detailsDialog().close();
        // Closing the dialog does not reliably give the focus back here, so the window and the
        // link are set up again for the second key.
        QApplication::setActiveWindow(f.get());
        link->setFocus(Qt::TabFocusReason);
    }
    // Around the whole chain: each stop shown, none twice in a row.
    QWidget *last = link;
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *w = QApplication::focusWidget();
        // A widget that keeps the focus after Tab is a trap, and comparing with the stop before
        // finds it at once.
        QVERIFY2(w != last, qPrintable(w->objectName()));
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
        if (w == link)
            break;
        last = w;
    }
    // The loop can also end by its limit; this makes sure that it came back round to the link.
    QCOMPARE(QApplication::focusWidget(), link);
    // These three can be clicked but never take the focus, so the Tab chain has no stop for them.
    for (const char *twin : {"Command1", "Command2", "Button2"})
        QCOMPARE(Form1Fixture::find<QWidget>(*f, twin)->focusPolicy(), Qt::NoFocus);
    // Delete in the list takes the selected file out.
    auto *list = Form1Fixture::find<QListView>(*f, "FileList");
    list->setFocus();
    // Making a row current in the view also selects it, and Delete acts on the selection.
    list->setCurrentIndex(f->fileList().index(0));
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(f->inputFiles(), QStringList{fx_.programDir_->filePath("b.avi")});
}

void TestForm1List::mnemonicsReachTheirControls_data()
{
    // The letter pressed together with Alt, and the object name of the control it must reach.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("control");
    QTest::newRow("profile list") << int(Qt::Key_U) << "Combo1";
    QTest::newRow("input") << int(Qt::Key_V) << "Text1";
    QTest::newRow("output") << int(Qt::Key_Y) << "Text2";
    QTest::newRow("at once") << int(Qt::Key_J) << "AtOnce";
    QTest::newRow("fit into") << int(Qt::Key_O) << "FitInto";
    QTest::newRow("audio bitrate") << int(Qt::Key_T) << "Combo5";
    QTest::newRow("frame rate") << int(Qt::Key_F) << "Combo7";
    QTest::newRow("file list") << int(Qt::Key_I) << "FileList";
    QTest::newRow("deinterlace") << int(Qt::Key_L) << "Check2";
}

// Each underlined letter takes the focus to its own control, and no two
// controls share one.
void TestForm1List::mnemonicsReachTheirControls()
{
    QFETCH(int, key);
    QFETCH(QString, control);
    Form1Fixture::writeOptions({{"Op1", "Custom Format"}});
    auto f = fx_.makeForm();
    QApplication::setActiveWindow(f.get());
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    f->loadInputs({fx_.input("a.avi"), fx_.input("b.avi")});
    // The focus starts on a button that is not in the table, so finding it on the control means
    // that the key moved it there.
    Form1Fixture::find<QPushButton>(*f, "Command5")->setFocus();
    QTest::keyClick(f.get(), Qt::Key(key), Qt::AltModifier);
    QWidget *focused = QApplication::focusWidget();
    // An editable list gives the focus to its inner text box, which has no name, so the list
    // around it is compared.
    if (focused && focused->objectName().isEmpty() && qobject_cast<QComboBox *>(focused->parentWidget()))
        focused = focused->parentWidget();
    QVERIFY(focused);
    QCOMPARE(focused->objectName(), control);

    // Each letter with the texts that claim it. The row's key does not matter for this part, which
    // looks at the whole window.
    QMap<QChar, QStringList> owners;
    for (QWidget *w : f->findChildren<QWidget *>()) {
        // Hidden controls may repeat a letter, as they cannot be reached while hidden.
        if (!w->isVisible())
            continue;
        QString text;
        // A label's letter works only through its buddy, so a label without one claims nothing.
        // Buttons carry their letter themselves.
        if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            text = l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        const qsizetype at = text.indexOf(u'&');
        // An '&' at the very end marks no letter and is passed over. Small and capital letters are
        // the same key, so both are stored small.
        if (at >= 0 && at + 1 < text.size())
            owners[text.at(at + 1).toLower()] << text;
    }
    QStringList shared;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it.value().size() > 1)
            shared << it.value().join(" and ");
    QVERIFY2(shared.isEmpty(), qPrintable(shared.join(", ")));
}

// What a screen reader finds: each shown control once, nothing hidden; the
// owner-drawn Cancel and the progress while a run shows them.
void TestForm1List::onlyShownControlsInTheTree()
{
    // Collects the object names of what the window offers to a screen reader, checking each node
    // on the way.
    auto tree = [](Form1 &f) {
        QStringList names;
        // A std::function and not auto, because the lambda has to call itself.
        std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *a) {
            for (int i = 0; i < a->childCount(); ++i) {
                QAccessibleInterface *c = a->child(i);
                // A failed check returns from this level of the walk only. The test is marked as
                // failed, but the names gathered so far are still used by the caller.
                QVERIFY(c);
                // Position and child must agree in both directions, as screen readers move through
                // the tree by either.
                QCOMPARE(a->indexOfChild(c), i);
                QVERIFY2(!c->state().invisible, qPrintable(c->object()->objectName()));
                names << c->object()->objectName();
                // Into the groups; a control's own parts (a list's pop-up) are its own.
                if (qobject_cast<QFrame *>(c->object()) && c->object()->objectName().startsWith("Frame"))
                    walk(c);
            }
        };
        walk(QAccessible::queryAccessibleInterface(&f));
        return names;
    };
    auto f = startHanging({"a.avi"});
    // Taken while the encoder hangs, so Cancel and the progress bar are on show. The same two must
    // be gone from the tree after the run.
    const QStringList running = tree(*f);
    for (const char *shown : {"Command3", "Progress", "Command5", "Combo1", "Text1"})
        QVERIFY2(running.contains(shown), shown);
    f->Cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 10000);
    const QStringList idle = tree(*f);
    // Command3 and Progress were in the tree a moment ago; the others have no place in what the
    // idle window shows.
    for (const char *hidden : {"Command1", "Command2", "Button2", "Check3", "CD1", "Command3", "Progress"})
        QVERIFY2(!idle.contains(hidden), hidden);
    QVERIFY(idle.contains("Command5"));
    QVERIFY(idle.contains("DetailsLink")); // the cancel's details
}

// Starts the application and runs the private slots as tests. The moc file is included below
// because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestForm1List)
#include "tst_form1list.moc"
