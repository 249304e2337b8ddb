// SPDX-License-Identifier: GPL-3.0-or-later
// The window's size controls: "Fit into ... MB", the outputs' expected size
// beside it and in the list, and the question before a list that the output
// folder has no room for.

#include "Form1Fixture.h"
#include "app/StoredOptions.h"
#include "window/FileListModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QSpinBox>

namespace {

// Drives the form through its size features and compares the label texts with figures worked out
// from clips of known length. Each test writes the stored options first, since the form is built
// from them, then loads files and polls SizeEstimate or Label9 until the expected text appears.
// Runs that must stay busy use an encoder told to hang, and are cancelled by the test. Questions
// go to a recorder that notes the text and gives a preset answer.
constexpr auto kWave = "WAVE Sound (WAV)";
constexpr auto kMp3 = "MP3 Sound (MP3)";
constexpr auto kAvi = "AVI (MPEG4-XviD-Best Quality)";

} // namespace

class TestForm1Size : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fitBoxKept();
    void fitBoxGreyed_data();
    void fitBoxGreyed();
    void sizeTooSmallSaysWhyAtOnce();
    void estimateFollowsTheChoices();
    void estimateOfAList();
    void lengthReadAgainWhenTheFileChanges();
    void noLengthReadBeforeShown();
    void noLengthReadWhileRunning();
    void askFirstWhenNoRoom_data();
    void askFirstWhenNoRoom();

private:
    QString setText(Form1 &f, const char *name) { return Form1Fixture::find<QLabel>(f, name)->text(); }
    Form1Fixture fx_;
    // Path of the file system mounted by askFirstWhenNoRoom, empty when there is none. It is a
    // member because a failed check returns from the test at once, and cleanup() must still be
    // able to unmount.
    QString mounted_;
    // Optional so that it is built in initTestCase(), after the fixture's own set-up, and not
    // together with the test object.
    std::optional<QuestionRecorder> recorder_;
};

void TestForm1Size::initTestCase()
{
    fx_.initTestCase();
    recorder_.emplace();
}

void TestForm1Size::init()
{
    fx_.init();
    recorder_->asked.clear();
    // Answer 1 is "No" and 0 is "Yes", the positions in the recorded "Yes/No". Starting each test
    // with "No" keeps an answer set by an earlier one from leaking in.
    recorder_->answer = 1;
}

void TestForm1Size::cleanup()
{
    // Waits for released runs before unmounting, because a file system with files still open on it
    // cannot be unmounted. The exchange empties mounted_, so the next cleanup does not unmount it
    // again.
    AVC::waitForReleasedRuns();
    if (!mounted_.isEmpty())
        QProcess::execute("umount", {std::exchange(mounted_, QString())});
    fx_.cleanup();
}

void TestForm1Size::fitBoxKept()
{
    // The inner block destroys the first form before the settings are read and the second form is
    // built, so both see what closing the window stored.
    Form1Fixture::writeOptions({{"Op1", kAvi}, {"FitInto", "True"}, {"FitIntoMB", "40"}});
    {
        auto f = fx_.makeForm();
        auto *check = Form1Fixture::find<QCheckBox>(*f, "FitInto");
        auto *size = Form1Fixture::find<QSpinBox>(*f, "FitIntoSize");
        QVERIFY(check->isChecked());
        QCOMPARE(size->value(), 40);
        QVERIFY(size->isEnabled());
        // Off, the size stays and is kept; the box no longer takes it.
        check->setChecked(false);
        QVERIFY(!size->isEnabled());
        size->setValue(70);
        f->close();
    }
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Reelwise", "Reelwise");
    QCOMPARE(s.value("Options/FitInto").toString(), QStringLiteral("False"));
    QCOMPARE(s.value("Options/FitIntoMB").toString(), QStringLiteral("70"));
    // A size that is no size reads as the default.
    Form1Fixture::writeOptions({{"FitInto", "True"}, {"FitIntoMB", "0"}});
    auto f = fx_.makeForm();
    QCOMPARE(Form1Fixture::find<QSpinBox>(*f, "FitIntoSize")->value(), StoredOptions::kDefaultFitMegabytes);
}

// The extension column matters for "Custom Format" alone, where it decides whether the output has
// a picture. An empty extension leaves Combo9 untouched.
void TestForm1Size::fitBoxGreyed_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("usable");
    QTest::newRow("a picture profile") << kAvi << "" << true;
    QTest::newRow("sound only") << kMp3 << "" << false;
    QTest::newRow("an animated GIF") << "Animated GIF (320x240) GIF"
                                     << "" << false;
    QTest::newRow("custom, a picture") << "Custom Format"
                                       << ".mkv" << true;
    QTest::newRow("custom, Ogg with a picture") << "Custom Format"
                                                << ".ogg" << true;
    QTest::newRow("custom, sound only") << "Custom Format"
                                        << ".m4a" << false;
}

void TestForm1Size::fitBoxGreyed()
{
    QFETCH(QString, profile);
    QFETCH(QString, extension);
    QFETCH(bool, usable);
    Form1Fixture::writeOptions({{"Op1", profile}, {"FitInto", "True"}});
    auto f = fx_.makeForm();
    if (!extension.isEmpty())
        Form1Fixture::find<QComboBox>(*f, "Combo9")->setEditText(extension);
    auto *check = Form1Fixture::find<QCheckBox>(*f, "FitInto");
    // Polled, since the box may be updated after the edit has returned.
    QTRY_COMPARE(check->isEnabled(), usable);
    QCOMPARE(Form1Fixture::find<QSpinBox>(*f, "FitIntoSize")->isEnabled(), usable);
    // A greyed box sets no size: the profile converts as it would without.
    fx_.startHanging(*f);
    QVERIFY(f->isConverting());
    // No FitIntoMB is written here, so the size is the default: 25 MB, counted as 25 x 1,000,000
    // bytes. For a greyed box the limit is 0, although FitInto is stored as "True".
    QCOMPARE(f->runner()->request().sizeLimit, usable ? qint64(25'000'000) : 0);
    // During a run the box is disabled for every profile, including those that can use it.
    QVERIFY(!check->isEnabled());
    f->Cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 10000);
}

// 1 MB for 100 s leaves no picture: the start says so, and nothing runs.
void TestForm1Size::sizeTooSmallSaysWhyAtOnce()
{
    Form1Fixture::writeOptions({{"Op1", kAvi}, {"FitInto", "True"}, {"FitIntoMB", "1"}});
    auto f = fx_.makeForm();
    const QString input = fx_.programDir_->filePath("long.wav");
    QVERIFY(TestSupport::makeClip(input, {}, 100.0, false, true));
    QTemporaryDir out;
    f->findChild<QLineEdit *>("Text2")->setText(out.path());
    f->loadInputs({input});
    // Set before Convert(), because a child process takes its environment when it starts. If an
    // encoder were started after all, it would hang, and the wait below would time out.
    qputenv("FAKE_ENCODER_MODE", "hang");
    f->Convert();
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 10000);
    // 1,000,000 bytes over 100 s would be 80 kbit/s; the message gives the slightly lower rate of
    // 75.
    QVERIFY2(setText(*f, "Label9").contains("1 MB for 100.0 s is 75 kbit/s in all: too small for a picture"),
             qPrintable(setText(*f, "Label9")));
    QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// Beside the profile: what the chosen file's output will weigh, as the
// profile, the custom settings and the size to fit change.
void TestForm1Size::estimateFollowsTheChoices()
{
    Form1Fixture::writeOptions({{"Op1", kWave}});
    auto f = fx_.makeForm();
    f->loadInputs({fx_.input("a.wav")});
    // 10 s at 41000 Hz, 2 x 16 bits: 1.64 MB, 3 % over it and 4 kB of headers.
    QTRY_COMPARE_WITH_TIMEOUT(setText(*f, "SizeEstimate"), QStringLiteral("about 1.7 MB"), 10000);
    Form1Fixture::find<QComboBox>(*f, "Combo1")->setCurrentText(kMp3);
    // The same sum at 128 kbit/s: 10 s is 160 kB, 3 % more is 164.8 kB, and 4 kB of headers gives
    // 168.8, shown as 169.
    QTRY_COMPARE(setText(*f, "SizeEstimate"), QStringLiteral("about 169 kB"));
    auto *combo1 = Form1Fixture::find<QComboBox>(*f, "Combo1");
    combo1->setCurrentText("Custom Format");
    Form1Fixture::find<QComboBox>(*f, "Combo9")->setEditText(".mp3");
    Form1Fixture::find<QComboBox>(*f, "Combo4")->setEditText("mp3");
    Form1Fixture::find<QComboBox>(*f, "Combo5")->setEditText("64");
    // At 64 kbit/s, 80 kB becomes 82.4 and then 86.4 with the headers, shown as 86.
    QTRY_COMPARE(setText(*f, "SizeEstimate"), QStringLiteral("about 86 kB"));
    // A fixed quality gives no honest figure: none is shown.
    combo1->setCurrentText(kAvi);
    Form1Fixture::find<QCheckBox>(*f, "FitInto")->setChecked(true);
    Form1Fixture::find<QSpinBox>(*f, "FitIntoSize")->setValue(3);
    // With a size to fit, the figure is a ceiling and is worded "at most" instead of "about".
    QTRY_COMPARE(setText(*f, "SizeEstimate"), QStringLiteral("at most 3 MB"));
    combo1->setCurrentText(kMp3);
    // FitInto is still checked with 3 MB, but a sound profile ignores it and gets its ordinary
    // estimate back.
    QTRY_COMPARE(setText(*f, "SizeEstimate"), QStringLiteral("about 169 kB"));
}

void TestForm1Size::estimateOfAList()
{
    Form1Fixture::writeOptions({{"Op1", kWave}});
    auto f = fx_.makeForm();
    // A path where no file is ever made, so it takes a place in the list but has no length.
    const QString gone = fx_.programDir_->filePath("gone.wav");
    // Two files of about 1.69 MB each give 3.39, shown as 3.4. The sum is rounded once, at the
    // end: three files give 5.08, shown as 5.1 below.
    f->loadInputs({fx_.input("a.wav"), fx_.input("b.wav"), gone});
    // A file the probe cannot read is not counted, and said to be left out.
    QTRY_COMPARE_WITH_TIMEOUT(setText(*f, "SizeEstimate"), QStringLiteral("about 3.4 MB for 2 of 3 files"), 10000);
    // Shown whole, as a longer figure would be.
    auto *line = Form1Fixture::find<QLabel>(*f, "SizeEstimate");
    // The text is put straight into the label to test its width; no estimate of this size is
    // computed.
    line->setText("about 999 MB for 100 of 500 files");
    QVERIFY2(line->sizeHint().width() <= line->width(), qPrintable(QString::number(line->sizeHint().width())));
    QCOMPARE(f->fileList().index(0).data().toString(), QStringLiteral("a.wav \u2014 waiting, about 1.7 MB"));
    QCOMPARE(f->fileList().index(2).data().toString(), QStringLiteral("gone.wav \u2014 waiting"));
    f->addInputs({fx_.input("c.wav")});
    QTRY_COMPARE_WITH_TIMEOUT(setText(*f, "SizeEstimate"), QStringLiteral("about 5.1 MB for 3 of 4 files"), 10000);
}

// Each file is read once, and once more when it is another file since.
void TestForm1Size::lengthReadAgainWhenTheFileChanges()
{
    Form1Fixture::writeOptions({{"Op1", kWave}});
    auto f = fx_.makeForm();
    const QString input = fx_.input("a.wav");
    f->loadInputs({input});
    QTRY_COMPARE_WITH_TIMEOUT(setText(*f, "SizeEstimate"), QStringLiteral("about 1.7 MB"), 10000);
    // Overwrites the same path with a clip of 20 s instead of 10, so a length remembered by name
    // alone would now be wrong. The change of profile that follows makes the form work out the
    // estimate again.
    QVERIFY(TestSupport::makeClip(input, {}, 20.0, false, true));
    auto *combo1 = Form1Fixture::find<QComboBox>(*f, "Combo1");
    combo1->setCurrentText(kMp3);
    // 20 s at 128 kbit/s: 320 kB, 329.6 with the 3 %, 333.6 with the headers. The old length would
    // give 169 kB.
    QTRY_COMPARE_WITH_TIMEOUT(setText(*f, "SizeEstimate"), QStringLiteral("about 334 kB"), 10000);
    combo1->setCurrentText(kWave);
    // Going back to the first profile must use the new length too, not the 1.7 MB shown before.
    QTRY_COMPARE(setText(*f, "SizeEstimate"), QStringLiteral("about 3.4 MB"));
}

// The window starts without a probe run: lengths are read once it is seen.
void TestForm1Size::noLengthReadBeforeShown()
{
    Form1Fixture::writeOptions({{"Op1", kWave}});
    // Built directly, not through makeForm(), so that the test itself decides when the window is
    // shown.
    Form1 f(fx_.folder_);
    f.loadInputs({fx_.input("a.wav")});
    // Turns the event loop for a while, so that a probe put off by a timer or a queued call would
    // have started by the check below.
    QTest::qWait(300);
    QVERIFY(f.findChildren<QProcess *>().isEmpty());
    QCOMPARE(setText(f, "SizeEstimate"), QString());
    f.show();
    QTRY_COMPARE_WITH_TIMEOUT(setText(f, "SizeEstimate"), QStringLiteral("about 1.7 MB"), 10000);
}

// A run has the machine to itself: a file added meanwhile is read after it.
void TestForm1Size::noLengthReadWhileRunning()
{
    Form1Fixture::writeOptions({{"Op1", kWave}, {"AtOnce", "1"}});
    auto f = fx_.makeForm();
    f->loadInputs({fx_.input("a.wav"), fx_.input("b.wav")});
    QTRY_COMPARE_WITH_TIMEOUT(setText(*f, "SizeEstimate"), QStringLiteral("about 3.4 MB for 2 files"), 10000);
    // The hanging encoder keeps the run going for as long as the test needs to add a file and look
    // at the label.
    qputenv("FAKE_ENCODER_MODE", "hang");
    f->Convert();
    QVERIFY(f->isConverting());
    f->addInputs({fx_.input("c.wav")});
    QCOMPARE(f->fileList().rowCount(), 3);
    QTest::qWait(500);
    // The new file is in the list but has no length yet, so the total stays at 3.4 MB and the
    // wording changes from "2 files" to "2 of 3 files".
    QCOMPARE(setText(*f, "SizeEstimate"), QStringLiteral("about 3.4 MB for 2 of 3 files"));
    f->Cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 10000);
    // Once the run is cancelled the waiting file is read without further prompting, and the count
    // becomes whole again.
    QTRY_COMPARE_WITH_TIMEOUT(setText(*f, "SizeEstimate"), QStringLiteral("about 5.1 MB for 3 files"), 10000);
}

void TestForm1Size::askFirstWhenNoRoom_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("no: nothing runs") << 1;
    QTest::newRow("yes: the file fails at once") << 0;
}

// A 1 MB file system for a 1.7 MB output.
void TestForm1Size::askFirstWhenNoRoom()
{
    QFETCH(int, answer);
    QTemporaryDir small;
    // Mounting needs rights that an ordinary user often lacks, so a failure skips the test instead
    // of failing it.
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=1m", "tmpfs", small.path()}) != 0)
        QSKIP("cannot mount a tmpfs here");
    // Noted straight after the mount, before any check that could leave the function early.
    mounted_ = small.path();
    Form1Fixture::writeOptions({{"Op1", kWave}});
    auto f = fx_.makeForm();
    f->findChild<QLineEdit *>("Text2")->setText(small.path());
    f->loadInputs({fx_.input("a.wav")});
    // The estimate must be there before Convert(), since the question quotes it.
    QTRY_COMPARE_WITH_TIMEOUT(setText(*f, "SizeEstimate"), QStringLiteral("about 1.7 MB"), 10000);
    const QString before = setText(*f, "Label9");
    recorder_->answer = answer;
    f->Convert();
    QCOMPARE(recorder_->asked.size(), 1);
    // The recorder joins title, text and buttons with "|". The amount of free space is left out of
    // the comparison, because it depends on the file system; the text before and after it is
    // checked.
    QVERIFY2(
        recorder_->asked.first().startsWith("Not enough room|The file needs about 1.7 MB, and the output folder has "),
        qPrintable(recorder_->asked.first()));
    QVERIFY2(recorder_->asked.first().endsWith(" free. Convert anyway?|Yes/No"), qPrintable(recorder_->asked.first()));
    // "No" must leave everything as it was: the same status text and the file still waiting. "Yes"
    // starts the run, which ends by itself with the reason in Label9.
    if (answer == 1) {
        QVERIFY(!f->isConverting());
        QCOMPARE(setText(*f, "Label9"), before);
        QCOMPARE(f->fileList().entry(0).state, FileListModel::State::Waiting);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 10000);
        QVERIFY2(setText(*f, "Label9").contains("not enough room in the output folder: needs about 1.7 MB"),
                 qPrintable(setText(*f, "Label9")));
    }
    // Holds for both answers: even the failed run leaves nothing behind in the output folder,
    // hidden files included.
    QCOMPARE(QDir(small.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

QTEST_MAIN(TestForm1Size)
#include "tst_form1size.moc"
