// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on real widgets under the offscreen platform, with a
// private settings file and a fake encoder in a private program folder.

#include "Form1Fixture.h"
#include "controls/button/Button.h"
#include "conversion/ListRunner.h"
#include "job/AVC.h"
#include "profiles/ProfileCatalogue.h"
#include "window/DetailsDialog.h"
#include "window/ElidedLabel.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>

class TestForm1 : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds these three by name: this one runs once, the next two around each test and
    // each data row. They pass the call on, because the fixture is a plain member whose functions
    // Qt Test would not call.
    void initTestCase() { fx_.initTestCase(); }
    void init() { fx_.init(); }
    void cleanup() { fx_.cleanup(); }
    void firstRunDefaults();
    void optionsRoundTrip();
    void channelOptions_data();
    void channelOptions();
    void oddStoredValues();
    void listsInOrder();
    void editableListsScrollTheirPopups();
    void convertWithoutInputBrowsesOnly();
    void browsePickLoadsInput();
    void cancelledBrowseKeepsLastPick();
    void animationAndOutcomes();
    void notSupportedReturnsToIdle();
    void secondConvertStartsNothing();
    void customControlsFollowProfile();
    void onTopMarker_data();
    void onTopMarker();
    void textsFitTheirControls();
    void viewAndExploreReachOpener();
    void droppedFileLoadsInput();
    void convertsForReal();
    void oneFileIsAListOfOne_data();
    void oneFileIsAListOfOne();
    void refusedStartShowsWhy();
    void accessorsAfterClose_data();
    void accessorsAfterClose();

private:
    Form1Fixture fx_;
};

// The same boxes serve two sets of values. With a fixed profile they show its settings and are
// greyed; with "Custom Format" they show the user's own. The test looks at both, starting from the
// profile a first run selects.
void TestForm1::firstRunDefaults()
{
    auto f = fx_.makeForm();
    QCOMPARE(f->windowTitle(), QStringLiteral("Reelwise"));
    QCOMPARE(f->size(), QSize(513, 297));
    QCOMPARE(Form1Fixture::find<QComboBox>(*f, "Combo1")->currentText(),
             QStringLiteral("AVI (MPEG4-XviD-Best Quality)"));
    // The keys are compared as pointers, so the order of the map means nothing. That does no harm,
    // as it is walked from end to end and never searched.
    const QMap<const char *, const char *> texts{{"Combo2", "mpeg4"},   {"Combo3", "360"}, {"Combo7", "29.97"},
                                                 {"Combo8", "320x240"}, {"Combo4", "mp2"}, {"Combo5", "128"},
                                                 {"Combo6", "44100"},   {"Combo9", ".avi"}};
    // The greyed panel shows the profile's own settings ...
    QCOMPARE(Form1Fixture::find<QComboBox>(*f, "Combo2")->currentText(), QStringLiteral("xvid"));
    // Check1 is on because of the profile; after the switch to "Custom Format" the same box must
    // be off, which is the custom default.
    QVERIFY(Form1Fixture::find<QCheckBox>(*f, "Check1")->isChecked());
    QVERIFY(!Form1Fixture::find<QComboBox>(*f, "Combo2")->isEnabled());
    // ... and the custom values wait behind it with their defaults.
    Form1Fixture::find<QComboBox>(*f, "Combo1")->setCurrentText("Custom Format");
    for (auto it = texts.begin(); it != texts.end(); ++it)
        QCOMPARE(Form1Fixture::find<QComboBox>(*f, it.key())->currentText(), QString::fromLatin1(it.value()));
    QVERIFY(!Form1Fixture::find<QCheckBox>(*f, "Check1")->isChecked());
    QVERIFY(!Form1Fixture::find<QCheckBox>(*f, "Check2")->isChecked());
    QVERIFY(Form1Fixture::find<QRadioButton>(*f, "Option2")->isChecked());
    QVERIFY(!Form1Fixture::find<QRadioButton>(*f, "Option1")->isChecked());
    Form1Fixture::find<QComboBox>(*f, "Combo1")->setCurrentIndex(4);
    // The default output folder lies in the program folder and is shown with its closing slash.
    // The next check shows that the window has also created it.
    QCOMPARE(Form1Fixture::find<QLineEdit>(*f, "Text2")->text(), fx_.folder_ + "/Media/");
    QVERIFY(QFileInfo(fx_.folder_ + "/Media").isDir());
    // A path can be typed into the input box.
    QVERIFY(!Form1Fixture::find<QLineEdit>(*f, "Text1")->isReadOnly());
    // Without the designed "MS Sans Serif", the text boxes are in the window's face.
    if (!QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif")))
        for (const char *box : {"Text1", "Text2"})
            QCOMPARE(QFontInfo(Form1Fixture::find<QLineEdit>(*f, box)->font()).family(), QFontInfo(f->font()).family());
    QVERIFY(!Form1Fixture::find<Button>(*f, "Command3")->isVisible());
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QString());
}

// Changes values in one window, closes it, then looks at both the stored texts and a second window
// built from them. The inner block destroys the first window before the file is read.
void TestForm1::optionsRoundTrip()
{
    {
        auto f = fx_.makeForm();
        Form1Fixture::find<QComboBox>(*f, "Combo1")->setCurrentText("Custom Format");
        // Text that is not in the list, typed as a user would; setCurrentText could be used as
        // well for an editable box, but this says what is meant.
        Form1Fixture::find<QComboBox>(*f, "Combo2")->setEditText("typed codec");
        Form1Fixture::find<QComboBox>(*f, "Combo3")->setEditText("999");
        Form1Fixture::find<QComboBox>(*f, "Combo9")->setEditText(".mkv");
        Form1Fixture::find<QCheckBox>(*f, "Check1")->setChecked(true);
        Form1Fixture::find<QRadioButton>(*f, "Option1")->setChecked(true);
        Form1Fixture::find<QLineEdit>(*f, "Text2")->setText("/somewhere/else/");
        // The settings are checked after the close, so a window that saved them later or not at
        // all would fail.
        f->close();
    }
    // Opened after the first window is gone, with the same format, scope and names the window is
    // expected to use, so it reads what was stored rather than a copy held in memory.
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Reelwise", "Reelwise");
    QCOMPARE(s.value("Options/Op2").toString(), QStringLiteral("typed codec"));
    // A check box is stored as a number, and the two radio buttons below as the words "True" and
    // "False". Settings written in one form must stay readable, so the form itself is checked and
    // not just the round trip.
    QCOMPARE(s.value("Options/Op9").toString(), QStringLiteral("1"));
    QCOMPARE(s.value("Options/Op11").toString(), QStringLiteral("True"));
    QCOMPARE(s.value("Options/Op12").toString(), QStringLiteral("False"));
    auto f = fx_.makeForm();
    QCOMPARE(Form1Fixture::find<QComboBox>(*f, "Combo1")->currentText(), QStringLiteral("Custom Format"));
    QCOMPARE(Form1Fixture::find<QComboBox>(*f, "Combo2")->currentText(), QStringLiteral("typed codec"));
    QCOMPARE(Form1Fixture::find<QComboBox>(*f, "Combo3")->currentText(), QStringLiteral("999"));
    QCOMPARE(Form1Fixture::find<QComboBox>(*f, "Combo9")->currentText(), QStringLiteral(".mkv"));
    QVERIFY(Form1Fixture::find<QCheckBox>(*f, "Check1")->isChecked());
    QVERIFY(Form1Fixture::find<QRadioButton>(*f, "Option1")->isChecked());
    QVERIFY(!Form1Fixture::find<QRadioButton>(*f, "Option2")->isChecked());
    // The typed output folder is kept under a key of its own.
    QCOMPARE(s.value("Options/OutputFolder").toString(), QStringLiteral("/somewhere/else/"));
    QCOMPARE(Form1Fixture::find<QLineEdit>(*f, "Text2")->text(), QStringLiteral("/somewhere/else/"));
    QVERIFY(Form1Fixture::find<QComboBox>(*f, "Combo2")->isEnabled());
    QCOMPARE(Form1Fixture::find<QComboBox>(*f, "Combo2")->count(), 72); // typed text never joins the list
}

// Op11 belongs to the mono button and Op12 to the stereo button. They are stored separately, so a
// settings file can hold pairs that a group of radio buttons could not produce.
void TestForm1::channelOptions_data()
{
    QTest::addColumn<QString>("op11");
    QTest::addColumn<QString>("op12");
    QTest::addColumn<bool>("mono");
    QTest::addColumn<bool>("stereo");
    QTest::newRow("mono") << "True"
                          << "False" << true << false;
    // Two readable values that both say no are respected: neither button is set, and no default
    // steps in.
    QTest::newRow("neither") << "False"
                             << "False" << false << false;
    // Two buttons of one group cannot both be on, so one stored value has to give way.
    QTest::newRow("both: stereo wins") << "True"
                                       << "True" << false << true;
    // Texts that are no Booleans count as not stored, which gives the first-run choice of stereo.
    QTest::newRow("not Booleans") << "maybe"
                                  << "?" << false << true;
}

void TestForm1::channelOptions()
{
    QFETCH(QString, op11);
    QFETCH(QString, op12);
    QFETCH(bool, mono);
    QFETCH(bool, stereo);
    // "Custom Format" is chosen so that the buttons show the stored values; under a fixed profile
    // they would show the profile's.
    Form1Fixture::writeOptions({{"Op1", "Custom Format"}, {"Op11", op11}, {"Op12", op12}});
    auto f = fx_.makeForm();
    QCOMPARE(Form1Fixture::find<QRadioButton>(*f, "Option1")->isChecked(), mono);
    QCOMPARE(Form1Fixture::find<QRadioButton>(*f, "Option2")->isChecked(), stereo);
    // The settings handed to a conversion must agree with the button on screen. With neither
    // button set, mono is false too.
    QCOMPARE(f->customSettings().mono, mono);
}

// Stores one unusable value per kind and checks how each is treated: replaced by a default, kept
// as it is, or read as zero. Then it checks that the message about the profile does not come back
// at the next start.
void TestForm1::oddStoredValues()
{
    Form1Fixture::writeOptions(
        {{"Op1", "No Such Profile"}, {"Op3", ""}, {"Op13", ""}, {"Op9", "banana"}, {"Op10", "2"}});
    auto f = fx_.makeForm();
    // A profile not offered gives way to the one a first run gets, and the user is told once.
    const QString first = QStringLiteral("AVI (MPEG4-XviD-Best Quality)");
    QCOMPARE(Form1Fixture::find<QComboBox>(*f, "Combo1")->currentText(), first);
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(),
             QStringLiteral("The profile \"No Such Profile\" is not offered; \"%1\" is chosen.").arg(first));
    // The odd values stand behind the fixed profile's, as stored.
    const CustomSettings kept = f->customSettings();
    // An empty bitrate is a choice the user can make and stays empty, whereas an empty extension
    // in the next check falls back to ".avi".
    QCOMPARE(kept.videoBitrate, QString());
    QCOMPARE(kept.extension, QStringLiteral(".avi"));
    // "banana" is not a number and reads as 0, so the box is off.
    QCOMPARE(kept.sameQuality, 0);
    QCOMPARE(kept.deInterlace, 2);
    QVERIFY(!Form1Fixture::find<QComboBox>(*f, "Combo2")->isEnabled());
    Form1Fixture::find<QComboBox>(*f, "Combo1")->setCurrentText("Custom Format");
    QCOMPARE(Form1Fixture::find<QComboBox>(*f, "Combo3")->currentText(), QString());
    // The stored 2 stands for the half-checked state. Qt's own numbers differ, with 1 for
    // partially checked and 2 for checked, so the stored number must not be cast to
    // Qt::CheckState.
    QCOMPARE(Form1Fixture::find<QCheckBox>(*f, "Check2")->checkState(), Qt::PartiallyChecked);
    // Picks an offered profile before closing. That name is then stored, which is why the next
    // window has nothing to report in its status line.
    Form1Fixture::find<QComboBox>(*f, "Combo1")->setCurrentText(first);
    f->close();
    f = fx_.makeForm();
    QCOMPARE(Form1Fixture::find<QComboBox>(*f, "Combo1")->currentText(), first);
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QString());
}

// Pins the length of each list and a few positions in it. Changing a list means changing the
// numbers here, which is meant to make an accidental loss, addition or reordering stand out.
void TestForm1::listsInOrder()
{
    auto f = fx_.makeForm();
    // Entries that cannot be used are greyed and not removed, so these counts do not depend on
    // what the FFmpeg in use can write.
    const QMap<QString, int> counts{{"Combo1", 38}, {"Combo2", 72}, {"Combo3", 7},  {"Combo4", 46}, {"Combo5", 8},
                                    {"Combo6", 4},  {"Combo7", 5},  {"Combo8", 10}, {"Combo9", 40}};
    for (auto it = counts.begin(); it != counts.end(); ++it)
        QCOMPARE(Form1Fixture::find<QComboBox>(*f, it.key().toLatin1())->count(), it.value());
    auto *c1 = Form1Fixture::find<QComboBox>(*f, "Combo1");
    QCOMPARE(c1->itemText(0), QStringLiteral("Custom Format"));
    QCOMPARE(c1->itemText(32), QStringLiteral("MP3 Sound (MP3)"));
    QVERIFY(!c1->isEditable());
    auto *c9 = Form1Fixture::find<QComboBox>(*f, "Combo9");
    // Each entry once; those this FFmpeg cannot write stay, greyed, with the reason.
    QCOMPARE(c9->itemText(34), QStringLiteral(".wma"));
    // findText gives the first match. Getting 34 again shows that no earlier entry has the same
    // text.
    QCOMPARE(c9->findText(QStringLiteral(".wma")), 34);
    QCOMPARE(c9->itemText(37), QStringLiteral(".wav"));
    const int dvr = c9->findText(QStringLiteral(".dvr-ms"));
    QVERIFY(dvr >= 0);
    // The reason is kept with the entry as its tool tip. The text of a failing check prints what
    // was found there.
    QVERIFY2(c9->itemData(dvr, Qt::ToolTipRole).toString().contains(QLatin1String("no single-file format")),
             qPrintable(c9->itemData(dvr, Qt::ToolTipRole).toString()));
    QVERIFY(c9->itemData(dvr, Qt::ForegroundRole).isValid());
    // The counterpart of the greyed entry: one that can be written must have no tool tip,
    // otherwise a reason given to each entry would pass too.
    QVERIFY(!c9->itemData(c9->findText(QStringLiteral(".avi")), Qt::ToolTipRole).isValid());
    auto *c2 = Form1Fixture::find<QComboBox>(*f, "Combo2");
    QVERIFY2(c2->itemData(c2->findText(QStringLiteral("vp3")), Qt::ToolTipRole)
                 .toString()
                 .contains(QLatin1String("no encoder")),
             "vp3 greyed with its reason");
    QVERIFY(!c2->itemData(c2->findText(QStringLiteral("mpeg4")), Qt::ToolTipRole).isValid());
    QCOMPARE(Form1Fixture::find<QComboBox>(*f, "Combo2")->itemText(62), QStringLiteral("mpeg4"));
    QCOMPARE(Form1Fixture::find<QComboBox>(*f, "Combo4")->itemText(45), QStringLiteral("flac"));
}

namespace {
// A style whose lists open as pop-up menus, as some desktops' styles do.
struct PopupListStyle : QProxyStyle {
    // Answers the one hint that makes a combo box open its list as a menu and leaves the rest to
    // the base style, so the widget is otherwise drawn as usual.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *data) const override
    {
        return hint == SH_ComboBox_Popup ? 1 : QProxyStyle::styleHint(hint, option, widget, data);
    }
};
} // namespace

// Opens a long editable list under a style that asks for menu-like pop-ups and checks that it
// still gets a scroll bar. The style is set before the pop-up exists, since its view is set up at
// the first opening.
void TestForm1::editableListsScrollTheirPopups()
{
    auto f = fx_.makeForm();
    auto *c2 = Form1Fixture::find<QComboBox>(*f, "Combo2");
    QVERIFY(c2->isEditable());
    // Its pop-up is made when first opened.
    QVERIFY(!c2->findChild<QAbstractItemView *>());
    // Lives on the stack, and setStyle does not take ownership, so it must stay alive for as long
    // as the box uses it.
    PopupListStyle style;
    c2->setStyle(&style);
    // A long list that can be typed in scrolls its pop-up with a bar, in any style.
    c2->showPopup();
    QCOMPARE(c2->view()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    c2->hidePopup();
    // Puts the box back on the application's style before the local one is destroyed. The window
    // outlives it, as it was made earlier in this function, and would be left with a dangling
    // pointer.
    c2->setStyle(nullptr);
}

// With an empty input box the convert button opens the file dialog and stops there. The picked
// file is loaded, but it takes a second press to start a job.
void TestForm1::convertWithoutInputBrowsesOnly()
{
    auto f = fx_.makeForm();
    // Prepares the answer before the click, so the dialog call returns at once instead of waiting
    // for a user.
    cmdopen::setNextAnswer(QStringList{fx_.programDir_->filePath("clip.avi")});
    QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "Command5"), Qt::LeftButton);
    QCOMPARE(f->dialogControl().lastRequest().title, QStringLiteral("Select File To Convert"));
    // No job, no visible Command3: the pick did not lead straight into a conversion.
    QVERIFY(!f->job());
    QVERIFY(!Form1Fixture::find<Button>(*f, "Command3")->isVisible());
    QCOMPARE(Form1Fixture::find<QLineEdit>(*f, "Text1")->text(), fx_.programDir_->filePath("clip.avi"));
}

void TestForm1::browsePickLoadsInput()
{
    auto f = fx_.makeForm();
    // Nothing here creates this file; the test covers how a picked path is shown, not whether it
    // can be read. The status line gives the bare file name.
    cmdopen::setNextAnswer(QStringList{"/media/videos/clip.avi"});
    QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "Command8"), Qt::LeftButton);
    QCOMPARE(Form1Fixture::find<QLineEdit>(*f, "Text1")->text(), QStringLiteral("/media/videos/clip.avi"));
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("Loaded clip.avi"));
}

// Cancels twice, once with nothing loaded and once after a pick, since the second case is the one
// that could clear or double the list.
void TestForm1::cancelledBrowseKeepsLastPick()
{
    auto f = fx_.makeForm();
    // No value stands for a cancelled dialog, which is different from an answer with an empty list
    // of files.
    cmdopen::setNextAnswer(std::nullopt);
    f->Browse();
    QCOMPARE(Form1Fixture::find<QLineEdit>(*f, "Text1")->text(), QString());
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QString());
    cmdopen::setNextAnswer(QStringList{"/a/first.avi"});
    f->Browse();
    // Changes the status by hand. Had the cancelled dialog loaded the old pick again, the text
    // would be back at "Loaded first.avi".
    Form1Fixture::find<QLabel>(*f, "Label9")->setText("Done");
    cmdopen::setNextAnswer(std::nullopt);
    f->Browse();
    // A cancel adds nothing: the last pick stays, once.
    QCOMPARE(Form1Fixture::find<QLineEdit>(*f, "Text1")->text(), QStringLiteral("/a/first.avi"));
    QCOMPARE(f->inputFiles(), QStringList{"/a/first.avi"});
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("Done"));
}

// Emits the job's signals by hand to see how the window answers each, without depending on how
// quickly an encoder reports. The encoder itself hangs, so it adds no outcome of its own.
void TestForm1::animationAndOutcomes()
{
    auto f = fx_.makeForm();
    auto *label = Form1Fixture::find<QLabel>(*f, "Label9");
    auto *command3 = Form1Fixture::find<Button>(*f, "Command3");
    // The events of a running file's job, as its encoder would cause them.
    AVC *job = fx_.startHanging(*f);
    QVERIFY(job);
    QStringList shown;
    for (int i = 0; i < 5; ++i) {
        emit job->Converting();
        shown << label->text();
    }
    // The text runs through four frames: three dots, then ">" in the first, second and third
    // place. Five signals are sent so that the last one shows the return to the first frame.
    QCOMPARE(shown, (QStringList{"Please Wait Converting...", "Please Wait Converting>..", "Please Wait Converting.>.",
                                 "Please Wait Converting..>", "Please Wait Converting..."}));
    emit job->Complete();
    QCOMPARE(label->text(), QStringLiteral("Done"));
    QVERIFY(!command3->isVisible());
    // The phase is back at zero, so the next file starts its animation from the first frame, not
    // from where this one stopped.
    QCOMPARE(f->convertPhase(), 0);
    // A new job for the second outcome. The old pointer is overwritten here and must not be used
    // after Complete, as the window has finished with that job.
    job = fx_.startHanging(*f);
    QVERIFY(job);
    QVERIFY(command3->isVisible());
    job->refuse(Failure::of(Failure::Kind::NoSource));
    QCOMPARE(label->text(), QStringLiteral("No source filename defined"));
    QVERIFY(!command3->isVisible());
}

void TestForm1::notSupportedReturnsToIdle()
{
    auto f = fx_.makeForm();
    // Index -1 means no profile is chosen, and its name is then empty. This explains the two
    // spaces in the expected message: the name would stand between them.
    Form1Fixture::find<QComboBox>(*f, "Combo1")->setCurrentIndex(-1);
    Form1Fixture::find<QLineEdit>(*f, "Text1")->setText(fx_.programDir_->filePath("clip.avi"));
    f->Convert();
    // The fixture records each message box as title and text joined by "|". Comparing the whole
    // list also shows that just one box came up.
    QCOMPARE(fx_.messageBoxes_, QStringList{"Not Supported|Error:  is not defined."});
    QVERIFY(!Form1Fixture::find<Button>(*f, "Command3")->isVisible());
    // The window must be ready for another try: the start button can be used again, and the stop
    // button and progress bar are hidden.
    QVERIFY(Form1Fixture::find<Button>(*f, "Command1")->Enabled());
    QVERIFY(!Form1Fixture::find<QProgressBar>(*f, "Progress")->isVisible());
}

// Presses convert twice while the first run hangs, then cancels. The second press must not replace
// the running job or reserve another output name.
void TestForm1::secondConvertStartsNothing()
{
    // Set before the conversion starts, because the encoder process gets its environment at that
    // moment. In this mode it does not end by itself.
    qputenv("FAKE_ENCODER_MODE", "hang");
    auto f = fx_.makeForm();
    Form1Fixture::find<QLineEdit>(*f, "Text1")->setText(fx_.input("clip.avi"));
    f->Convert();
    QVERIFY(f->job());
    QVERIFY(f->job()->isRunning());
    QVERIFY(Form1Fixture::find<Button>(*f, "Command3")->isVisible());
    QVERIFY(Form1Fixture::find<QProgressBar>(*f, "Progress")->isVisible());
    // Remembered to show that the second call left it alone. A second run would have had to choose
    // another name, as this one is taken.
    const QString first = f->lastOutputFile();
    f->Convert();
    QCOMPARE(f->lastOutputFile(), first);
    // One file in the output folder after two calls, so the second did not even create an empty
    // one.
    QCOMPARE(QDir(fx_.folder_ + "/Media").entryList(QDir::Files).size(), 1);
    QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "Command6"), Qt::LeftButton);
    // Between the click and the end of the encoder the button is still visible but disabled, so
    // cancel cannot be asked for twice. It is hidden once the status says "Cancelled".
    QVERIFY(!Form1Fixture::find<Button>(*f, "Command3")->Enabled());
    QTRY_COMPARE_WITH_TIMEOUT(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("Cancelled"), 10000);
    QVERIFY(!f->job());
    QVERIFY(!Form1Fixture::find<Button>(*f, "Command3")->isVisible());
}

// Switches from custom to a fixed profile and back. The boxes change what they show, so the user's
// own values have to be held elsewhere meanwhile.
void TestForm1::customControlsFollowProfile()
{
    auto f = fx_.makeForm();
    auto *combo1 = Form1Fixture::find<QComboBox>(*f, "Combo1");
    const char *custom[] = {"Combo9", "Combo2", "Combo3", "Combo4", "Combo5", "Combo6", "Combo7", "Combo8"};
    combo1->setCurrentText("Custom Format");
    for (const char *name : custom)
        QVERIFY2(Form1Fixture::find<QComboBox>(*f, name)->isEnabled(), name);
    QVERIFY(Form1Fixture::find<QRadioButton>(*f, "Option1")->isEnabled());
    Form1Fixture::find<QComboBox>(*f, "Combo3")->setEditText("777");
    combo1->setCurrentText("Zune WMV");
    for (const char *name : custom)
        QVERIFY2(!Form1Fixture::find<QComboBox>(*f, name)->isEnabled(), name);
    QVERIFY(!Form1Fixture::find<QCheckBox>(*f, "Check2")->isEnabled());
    // The box now shows the profile's bitrate, yet the custom settings still give 777. Reading
    // them straight from the widgets would lose the typed value here.
    QCOMPARE(f->customSettings().videoBitrate, QStringLiteral("777"));
    combo1->setCurrentText("Custom Format");
    QCOMPARE(Form1Fixture::find<QComboBox>(*f, "Combo3")->currentText(), QStringLiteral("777"));
}

// The setting is the existence of a file and not an entry in the settings, so each row describes
// what lies at that path before the window starts.
void TestForm1::onTopMarker_data()
{
    QTest::addColumn<QString>("marker"); // "", "file", "folder"
    QTest::addColumn<bool>("onTop");
    QTest::newRow("no marker") << "" << false;
    QTest::newRow("marker file") << "file" << true;
    QTest::newRow("a folder does not count") << "folder" << false;
}

// First checks what the window makes of the marker it finds, then, in the row without one, sets
// and clears the option by its box and watches the file appear and vanish.
void TestForm1::onTopMarker()
{
    QFETCH(QString, marker);
    QFETCH(bool, onTop);
    const QString path = fx_.folder_ + "/OnTop";
    // An empty file is enough, as its content is not read. The temporary QFile closes it at the
    // end of the statement.
    if (marker == "file")
        QFile(path).open(QIODevice::WriteOnly);
    if (marker == "folder")
        QDir().mkdir(path);
    auto f = fx_.makeForm();
    QCOMPARE(bool(f->windowFlags() & Qt::WindowStaysOnTopHint), onTop);
    auto *check3 = Form1Fixture::find<QCheckBox>(*f, "Check3");
    QCOMPARE(check3->isChecked(), onTop);
    QVERIFY(!check3->isVisible());
    // Starting must change nothing on disk: the file stays a file, and a folder of that name is
    // neither removed nor replaced.
    QCOMPARE(QFileInfo(path).isFile(), marker == "file");
    QCOMPARE(QFileInfo(path).isDir(), marker == "folder");
    // Only the row without a marker goes on, since there the path is free and the window can make
    // the file itself.
    if (marker == "") {
        check3->setChecked(true);
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(QFileInfo(path).size(), 0);
        QVERIFY(f->windowFlags() & Qt::WindowStaysOnTopHint);
        // Qt hides a window when its flags are changed, so the window has to show itself again
        // after the switch.
        QVERIFY(f->isVisible());
        check3->setChecked(false);
        QVERIFY(!QFileInfo::exists(path));
    }
}

void TestForm1::textsFitTheirControls()
{
    // Whatever face the window gets (run again with DejaVu Sans as the only
    // font), every caption shows whole and no label runs under its control.
    auto f = fx_.makeForm();
    // Set when the test is run with one particular font. The check then makes sure that this font
    // was really used; without the variable any font is accepted.
    const QString expected = qEnvironmentVariable("REELWISE_TEST_FONT");
    if (!expected.isEmpty())
        QCOMPARE(QFontInfo(f->font()).family(), expected);
    // Counts the controls that were measured. Without the lower limit at the end, a loop that
    // skipped everything would pass.
    int checked = 0;
    for (QWidget *w : f->findChildren<QWidget *>()) {
        // An elided line is cut by design; a label of no size only carries
        // its control's underlined letter.
        if (w->isHidden() || qobject_cast<ElidedLabel *>(w) || w->size().isEmpty())
            continue;
        // Many labels have no object name; the class name then at least tells what kind of control
        // failed.
        const QString name = w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName();
        if (auto *l = qobject_cast<QLabel *>(w); l && !l->text().isEmpty()) {
            // sizeHint is the room the text needs in the current font. If it is wider than the
            // label, the end of the text is cut off.
            QVERIFY2(l->sizeHint().width() <= l->width(), qPrintable(name + ": " + l->text()));
            // A label beside its control (on the same row) ends before it.
            const QWidget *buddy = l->buddy();
            const QRect g = l->geometry();
            // Two widgets share a row when the control's height spans the middle of the label. For
            // a label from y 10 to 29 the middle is 19, so a control from 8 to 28 counts and one
            // starting at 30 does not. Both must have the same parent, or their coordinates could
            // not be compared, and the control must lie to the right.
            if (buddy && buddy->parentWidget() == l->parentWidget() && buddy->geometry().top() < g.center().y() &&
                buddy->geometry().bottom() > g.center().y() && buddy->geometry().left() > g.left())
                QVERIFY2(g.left() + l->sizeHint().width() <= buddy->geometry().left(), qPrintable(l->text()));
            ++checked;
        } else if (auto *b = qobject_cast<QCheckBox *>(w)) {
            QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(name));
            ++checked;
        } else if (auto *r = qobject_cast<QRadioButton *>(w)) {
            QVERIFY2(r->sizeHint().width() <= r->width(), qPrintable(name));
            ++checked;
        } else if (auto *p = qobject_cast<QPushButton *>(w)) {
            // Measures the text itself, because a button's sizeHint includes the padding of the
            // style. The "&" marks the underlined letter and is not drawn, so it is taken out
            // first. With 8 pixels for the edges, a text of 60 needs a button at least 68 wide.
            const int text = p->fontMetrics().horizontalAdvance(QString(p->text()).remove(u'&'));
            QVERIFY2(text + 8 <= p->width(), qPrintable(name));
            ++checked;
        }
    }
    QVERIFY(checked >= 20);
}

// Puts a script named xdg-open in front of PATH that writes its arguments to a file, then converts
// once and presses both buttons. The file shows what the desktop would have been asked to open.
void TestForm1::viewAndExploreReachOpener()
{
    QTemporaryDir bin;
    const QString log = bin.filePath("opened");
    QFile script(bin.filePath("xdg-open"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Appends one line per argument, so that several calls add to the same log. The quotes around
    // "$@" keep an argument with spaces in one line.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n").arg(log).toUtf8());
    // Closed before anyone runs it: the text must be on disk, and Linux refuses to execute a file
    // that is still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    // The old value is kept behind the new folder, because the script and the conversion still
    // need the usual programs.
    qputenv("PATH", bin.path().toUtf8() + ":" + oldPath);

    auto f = fx_.makeForm();
    f->View(); // nothing converted yet: nothing opened
    Form1Fixture::find<QLineEdit>(*f, "Text1")->setText(fx_.input("my clip.avi"));
    f->Convert();
    QTRY_COMPARE_WITH_TIMEOUT(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("Done"), 10000);
    QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "Command7"), Qt::LeftButton);
    QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "Command4"), Qt::LeftButton);
    // Reads the log afresh at each call, as the wait below calls it repeatedly. Until the first
    // opener has written, the file is missing and the list is empty.
    auto openedLines = [&log] {
        QFile opened(log);
        return opened.open(QIODevice::ReadOnly) ? QString::fromUtf8(opened.readAll()).split('\n', Qt::SkipEmptyParts)
                                                : QStringList();
    };
    // Two lines for two clicks. Had the early View opened something, its line would be in the log
    // as well.
    QTRY_COMPARE_WITH_TIMEOUT(openedLines().size(), 2, 10000);
    qputenv("PATH", oldPath);
    // Two openers run side by side: their order in the log is theirs.
    QStringList paths;
    // The openers are handed URLs, in which the space of "my clip.avi" is encoded. toLocalFile
    // turns them back into paths that can be compared.
    for (const QString &line : openedLines())
        paths << QUrl(line).toLocalFile();
    paths.sort();
    QCOMPARE(paths, (QStringList{fx_.folder_ + "/Media", fx_.folder_ + "/Media/my clip.avi"}));
}

// Sends the two events of a drop straight to the window. sendEvent returns after the window has
// handled them, so the results can be checked without waiting.
void TestForm1::droppedFileLoadsInput()
{
    auto f = fx_.makeForm();
    const QString path = fx_.programDir_->filePath("dropped.mov");
    QFile(path).open(QIODevice::WriteOnly);
    // The events hold a pointer to this object and do not own it, so it has to outlive both.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.get(), &enter);
    // Qt delivers a drop only where the entering drag was accepted, so a window that ignored the
    // first event would never see a real drop, even though this test sends both by hand.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.get(), &drop);
    QCOMPARE(Form1Fixture::find<QLineEdit>(*f, "Text1")->text(), path);
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("Loaded dropped.mov"));
}

void TestForm1::convertsForReal()
{
    // The real adapter and FFmpeg beside a private copy of the program folder.
    QFile::remove(fx_.folder_ + "/avformat.dll");
    QVERIFY(QFile::copy(TestSupport::programFolder() + "/avformat.dll", fx_.folder_ + "/avformat.dll"));
    const QString clip = fx_.programDir_->filePath("clip.avi");
    // One second is enough for a whole conversion and keeps the test short. The codecs are the
    // same as those asked for below.
    QVERIFY(TestSupport::makeClip(clip, {"-c:v", "mpeg4", "-c:a", "mp2"}, 1.0));
    // Op2 is the picture codec, Op4 the sound codec and Op13 the extension. The values not given
    // here take their defaults.
    Form1Fixture::writeOptions({{"Op1", "Custom Format"}, {"Op2", "mpeg4"}, {"Op4", "mp2"}, {"Op13", ".avi"}});
    auto f = fx_.makeForm();
    cmdopen::setNextAnswer(QStringList{clip});
    f->Browse();
    QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "Command5"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("Done"), 60000);
    // The output may have the input's name because it goes to the Media folder, not beside the
    // input.
    QCOMPARE(f->lastOutputFile(), fx_.folder_ + "/Media/clip.avi");
    QVERIFY(QFileInfo(f->lastOutputFile()).size() > 1000);
}

// One row per way a run can end. The mode tells the encoder how to behave, and the cancel flag
// adds the press that ends the hanging one. The outcome is kept as an int, so both sides are
// compared as numbers.
void TestForm1::oneFileIsAListOfOne_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("status");
    QTest::newRow("done") << "mute" << false << int(ListRunner::Outcome::Done) << "Done";
    QTest::newRow("failed") << "fail" << false << int(ListRunner::Outcome::Failed)
                            << "Failed: in.avi: Invalid data found when processing input";
    QTest::newRow("cancelled") << "hang" << true << int(ListRunner::Outcome::Cancelled) << "Cancelled";
}

// The one file goes the list's way: the runner holds it, its job is the
// runner's, and the window's single-file look comes from the runner's item.
void TestForm1::oneFileIsAListOfOne()
{
    QFETCH(QString, mode);
    QFETCH(bool, cancel);
    QFETCH(int, outcome);
    QFETCH(QString, status);
    // Must come before the conversion starts, since the encoder takes the mode from the
    // environment it is started with.
    qputenv("FAKE_ENCODER_MODE", mode.toLatin1());
    auto f = fx_.makeForm();
    auto *label = Form1Fixture::find<QLabel>(*f, "Label9");
    const QString input = fx_.input("clip.avi");
    cmdopen::setNextAnswer(QStringList{input});
    f->Browse();
    QStringList shown;
    // Notes the status text at each report from the runner. It may be called before the window has
    // updated the label, which is why the last check also accepts "Loaded".
    connect(f->runner(), &ListRunner::itemConverting, this, [&] { shown << label->text(); });
    f->Convert();
    // Until its encoder is first looked at, the status stays: no list numbering.
    QCOMPARE(label->text(), QStringLiteral("Loaded clip.avi"));
    QCOMPARE(f->runner()->count(), 1);
    QCOMPARE(f->runner()->items()[0].input, input);
    QCOMPARE(f->runner()->items()[0].outcome, ListRunner::Outcome::Running);
    QVERIFY(f->job());
    // The window has no job of its own: it hands out the runner's first one, so both must be the
    // same pointer.
    QCOMPARE(f->job(), f->runner()->job(0));
    QVERIFY(f->job()->isRunning());
    QCOMPARE(f->runner()->items()[0].output, fx_.folder_ + "/Media/clip.avi");
    if (cancel) {
        // Waits for the first report before cancelling. Otherwise the run could end with nothing
        // noted, and the check of the texts at the end would have nothing to look at.
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 10000);
        f->Cancel();
        QVERIFY(f->runner()->wasCancelled());
    }
    // The runner finishes through the event loop, so this waits for it. What follows relies on the
    // item having its final outcome.
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 10000);
    QVERIFY(!f->runner()->isActive());
    QVERIFY(!f->job());
    // The item stays in the runner after the end, with its outcome, output and reason, until
    // another list replaces it. The reference is used while nothing changes that list.
    const ListRunner::Item &item = f->runner()->items()[0];
    QCOMPARE(int(item.outcome), outcome);
    QCOMPARE(label->text(), status);
    // The window shows what the item holds: the saved name, or the reason.
    if (item.outcome == ListRunner::Outcome::Done) {
        QCOMPARE(f->lastOutputFile(), item.output);
        QVERIFY(QFileInfo(item.output).size() > 0);
        QCOMPARE(Form1Fixture::find<QLabel>(*f, "Outcome")->text(), QStringLiteral("Saved as clip.avi"));
    } else {
        // After a failure or a cancel there is no output to view, so the name is empty even though
        // the item was given one at the start.
        QCOMPARE(f->lastOutputFile(), QString());
        QCOMPARE(label->toolTip(), item.reason);
        f->ShowDetails();
        // The details start with the same reason as the tool tip; further text may follow it, so
        // only the start is compared.
        QVERIFY2(f->detailsDialog().text().startsWith(item.reason), qPrintable(f->detailsDialog().text()));
    }
    // Its animation, never a list's numbering.
    QVERIFY(!shown.isEmpty());
    // A list of several files would number its entries in the status. Each text seen must be the
    // single-file one.
    for (const QString &s : shown)
        QVERIFY2(s.startsWith("Please Wait Converting") || s.startsWith("Loaded"), qPrintable(s));
}

// A start the starter refuses ends the list of one at once, with its reason.
void TestForm1::refusedStartShowsWhy()
{
    auto f = fx_.makeForm();
    Form1Fixture::find<QComboBox>(*f, "Combo1")->setCurrentText("Custom Format");
    // Text that would add options to the encoder's command line if it were pasted in as an
    // extension. The starter must refuse it before any process is started.
    Form1Fixture::find<QComboBox>(*f, "Combo9")->setEditText(" -f null");
    Form1Fixture::find<QLineEdit>(*f, "Text1")->setText(fx_.input("clip.avi"));
    f->Convert();
    // Checked right after the call, without waiting: a refusal ends the list inside Convert
    // itself.
    QVERIFY(!f->isConverting());
    QVERIFY(!Form1Fixture::find<Button>(*f, "Command3")->isVisible());
    // The refused file is still an entry in the runner. Its reason is read from there, as for a
    // file that failed while running.
    QCOMPARE(f->runner()->count(), 1);
    const QString why = "Conversion failed: cannot use the extension \" -f null\": an extension is a dot and 1 to 10 "
                        "letters or digits";
    QCOMPARE(f->runner()->items()[0].outcome, ListRunner::Outcome::Failed);
    QCOMPARE(f->runner()->items()[0].reason, why);
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->toolTip(), why);
    QVERIFY(Form1Fixture::find<QLabel>(*f, "DetailsLink")->isVisible());
}

// Closing while idle and closing during a conversion take different ways, with the question asked
// in one of them, but must leave the window in the same state.
void TestForm1::accessorsAfterClose_data()
{
    QTest::addColumn<bool>("converting");
    QTest::newRow("idle") << false;
    QTest::newRow("converting") << true;
}

// Once closed the window has no runner and no job, and says so.
void TestForm1::accessorsAfterClose()
{
    QFETCH(bool, converting);
    // Counts how often the window asks before closing.
    int asked = 0;
    // Counts the call and answers 0; the comma makes the 0 the value returned. With this answer
    // the close below goes through.
    Form1::setQuestionHandler([&](const QString &, const QString &, const QStringList &) { return ++asked, 0; });
    auto f = fx_.makeForm();
    if (converting)
        QVERIFY(fx_.startHanging(*f));
    QVERIFY(f->runner());
    QCOMPARE(bool(f->job()), converting);
    QVERIFY(f->close());
    // The handler belongs to the class and refers to a local variable of this test. It is taken
    // out before the next checks, because a failing check returns at once and would leave it
    // pointing at a variable that is gone.
    Form1::setQuestionHandler({});
    // Asked once when something was running, not at all when idle.
    QCOMPARE(asked, converting ? 1 : 0);
    QCOMPARE(f->job(), nullptr);
    QCOMPARE(f->runner(), nullptr);
    // The commands after close do nothing, and nothing starts.
    Form1Fixture::find<QLineEdit>(*f, "Text1")->setText(fx_.input("clip.avi"));
    // Called on a window whose runner is gone. Both calls must cope with that: Convert with a file
    // in the input box, and Cancel with nothing to stop.
    f->Convert();
    f->Cancel();
    QCOMPARE(f->job(), nullptr);
    // In the converting row the window was closed over a running encoder, so this waits for the
    // runs it let go before the test returns and the fixture cleans up.
    AVC::waitForReleasedRuns();
}

// Widgets need a QApplication, which this macro creates; the variant for programs without windows
// would not do here.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
