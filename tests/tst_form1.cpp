// The main window on real widgets under the offscreen platform, with a
// private settings file and a fake encoder in a private program folder.

#include "AVC.h"
#include "Button.h"
#include "Form1.h"
#include "TestSupport.h"
#include "ConversionQueue.h"
#include "DetailsDialog.h"
#include "ElidedLabel.h"
#include "ProfileCatalogue.h"
#include "cmdopen.h"

#include <QtTest>
#include <QAccessible>
#include <QClipboard>
#include <QFileDialog>
#include <QListView>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>

class TestForm1 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstRunDefaults();
    void optionsRoundTrip();
    void channelOptions_data();
    void channelOptions();
    void oddStoredValues();
    void listsInOrder();
    void convertWithoutInputBrowsesOnly();
    void browsePickLoadsInput();
    void cancelledBrowseKeepsLastPick();
    void animationAndOutcomes();
    void notSupportedReturnsToIdle();
    void secondConvertStartsNothing();
    void customControlsFollowProfile();
    void greyedPanelShowsProfile();
    void restoredTextSelectsEntry_data();
    void restoredTextSelectsEntry();
    void browseFilters();
    void defaultFilterShowsMp4();
    void longFailureReadableInFull();
    void realFailureDetailsHaveEncoderLines();
    void savedAsNamesWrittenFile();
    void everyControlNamed();
    void controlsReadable();
    void batchConvertsInOrder();
    void batchWithFailingFile();
    void batchCancelDuringSecond();
    void droppedFilesMakeList();
    void onTopMarker_data();
    void onTopMarker();
    void viewAndExploreReachOpener();
    void droppedFileLoadsInput();
    void convertsForReal();

private:
    std::unique_ptr<Form1> makeForm();
    template <typename T>
    T *find(Form1 &f, const char *name)
    {
        T *w = f.findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    void writeOptions(const QMap<QString, QString> &values);

    QTemporaryDir settingsDir_;
    std::unique_ptr<QTemporaryDir> programDir_;
    QString folder_;
    QStringList messageBoxes_;
};

void TestForm1::initTestCase()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
    Form1::setMessageBoxHandler([this](const QString &title, const QString &text) { messageBoxes_ << title + "|" + text; });
}

void TestForm1::init()
{
    QFile::remove(settingsDir_.filePath("Reelwise/Reelwise.ini"));
    programDir_ = std::make_unique<QTemporaryDir>();
    folder_ = TestSupport::makeFakeProgramFolder(*programDir_);
    messageBoxes_.clear();
    cmdopen::clearAnswers();
    qputenv("FAKE_ENCODER_MODE", "ok");
}

void TestForm1::cleanup()
{
    programDir_.reset();
}

std::unique_ptr<Form1> TestForm1::makeForm()
{
    auto f = std::make_unique<Form1>(folder_);
    f->show();
    return f;
}

void TestForm1::writeOptions(const QMap<QString, QString> &values)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Reelwise", "Reelwise");
    s.beginGroup("Options");
    for (auto it = values.begin(); it != values.end(); ++it)
        s.setValue(it.key(), it.value());
    s.endGroup();
    s.sync();
}

void TestForm1::firstRunDefaults()
{
    auto f = makeForm();
    QCOMPARE(f->windowTitle(), QStringLiteral("Reelwise"));
    QCOMPARE(f->size(), QSize(513, 297));
    QCOMPARE(find<QComboBox>(*f, "Combo1")->currentText(), QStringLiteral("AVI (MPEG4-XviD-Best Quality)"));
    const QMap<const char *, const char *> texts{{"Combo2", "mpeg4"}, {"Combo3", "360"},   {"Combo7", "29.97"},
                                                 {"Combo8", "320x240"}, {"Combo4", "mp2"}, {"Combo5", "128"},
                                                 {"Combo6", "44100"},  {"Combo9", ".avi"}};
    // The greyed panel shows the profile's own settings ...
    QCOMPARE(find<QComboBox>(*f, "Combo2")->currentText(), QStringLiteral("xvid"));
    QVERIFY(find<QCheckBox>(*f, "Check1")->isChecked());
    QVERIFY(!find<QComboBox>(*f, "Combo2")->isEnabled());
    // ... and the custom values wait behind it with their defaults.
    find<QComboBox>(*f, "Combo1")->setCurrentText("Custom Format");
    for (auto it = texts.begin(); it != texts.end(); ++it)
        QCOMPARE(find<QComboBox>(*f, it.key())->currentText(), QString::fromLatin1(it.value()));
    QVERIFY(!find<QCheckBox>(*f, "Check1")->isChecked());
    QVERIFY(!find<QCheckBox>(*f, "Check2")->isChecked());
    QVERIFY(find<QRadioButton>(*f, "Option2")->isChecked());
    QVERIFY(!find<QRadioButton>(*f, "Option1")->isChecked());
    find<QComboBox>(*f, "Combo1")->setCurrentIndex(4);
    QCOMPARE(find<QLineEdit>(*f, "Text2")->text(), folder_ + "/Media/");
    QVERIFY(QFileInfo(folder_ + "/Media").isDir());
    QVERIFY(find<QLineEdit>(*f, "Text1")->isReadOnly());
    QVERIFY(!find<Button>(*f, "Command3")->isVisible());
    QCOMPARE(find<QLabel>(*f, "Label9")->text(), QString());
}

void TestForm1::optionsRoundTrip()
{
    {
        auto f = makeForm();
        find<QComboBox>(*f, "Combo1")->setCurrentText("Custom Format");
        find<QComboBox>(*f, "Combo2")->setEditText("typed codec");
        find<QComboBox>(*f, "Combo3")->setEditText("999");
        find<QComboBox>(*f, "Combo9")->setEditText(".mkv");
        find<QCheckBox>(*f, "Check1")->setChecked(true);
        find<QRadioButton>(*f, "Option1")->setChecked(true);
        find<QLineEdit>(*f, "Text2")->setText("/somewhere/else/");
        f->close();
    }
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Reelwise", "Reelwise");
    QCOMPARE(s.value("Options/Op2").toString(), QStringLiteral("typed codec"));
    QCOMPARE(s.value("Options/Op9").toString(), QStringLiteral("1"));
    QCOMPARE(s.value("Options/Op11").toString(), QStringLiteral("True"));
    QCOMPARE(s.value("Options/Op12").toString(), QStringLiteral("False"));
    auto f = makeForm();
    QCOMPARE(find<QComboBox>(*f, "Combo1")->currentText(), QStringLiteral("Custom Format"));
    QCOMPARE(find<QComboBox>(*f, "Combo2")->currentText(), QStringLiteral("typed codec"));
    QCOMPARE(find<QComboBox>(*f, "Combo3")->currentText(), QStringLiteral("999"));
    QCOMPARE(find<QComboBox>(*f, "Combo9")->currentText(), QStringLiteral(".mkv"));
    QVERIFY(find<QCheckBox>(*f, "Check1")->isChecked());
    QVERIFY(find<QRadioButton>(*f, "Option1")->isChecked());
    QVERIFY(!find<QRadioButton>(*f, "Option2")->isChecked());
    // The output folder is not stored.
    QCOMPARE(find<QLineEdit>(*f, "Text2")->text(), folder_ + "/Media/");
    QVERIFY(find<QComboBox>(*f, "Combo2")->isEnabled());
    QCOMPARE(find<QComboBox>(*f, "Combo2")->count(), 72); // typed text never joins the list
}

void TestForm1::channelOptions_data()
{
    QTest::addColumn<QString>("op11");
    QTest::addColumn<QString>("op12");
    QTest::addColumn<bool>("mono");
    QTest::addColumn<bool>("stereo");
    QTest::newRow("mono") << "True" << "False" << true << false;
    QTest::newRow("neither") << "False" << "False" << false << false;
    QTest::newRow("both: stereo wins") << "True" << "True" << false << true;
    QTest::newRow("not Booleans") << "maybe" << "?" << false << true;
}

void TestForm1::channelOptions()
{
    QFETCH(QString, op11);
    QFETCH(QString, op12);
    QFETCH(bool, mono);
    QFETCH(bool, stereo);
    writeOptions({{"Op1", "Custom Format"}, {"Op11", op11}, {"Op12", op12}});
    auto f = makeForm();
    QCOMPARE(find<QRadioButton>(*f, "Option1")->isChecked(), mono);
    QCOMPARE(find<QRadioButton>(*f, "Option2")->isChecked(), stereo);
    QCOMPARE(f->customSettings().mono, mono);
}

void TestForm1::oddStoredValues()
{
    writeOptions({{"Op1", "No Such Profile"}, {"Op3", ""}, {"Op13", ""}, {"Op9", "banana"}, {"Op10", "2"}});
    auto f = makeForm();
    QCOMPARE(find<QComboBox>(*f, "Combo1")->currentText(), QString());
    QCOMPARE(find<QComboBox>(*f, "Combo3")->currentText(), QString());
    QCOMPARE(find<QComboBox>(*f, "Combo9")->currentText(), QStringLiteral(".avi"));
    QCOMPARE(find<QCheckBox>(*f, "Check1")->checkState(), Qt::Unchecked);
    QCOMPARE(find<QCheckBox>(*f, "Check2")->checkState(), Qt::PartiallyChecked);
    QVERIFY(!find<QComboBox>(*f, "Combo2")->isEnabled());
}

void TestForm1::listsInOrder()
{
    auto f = makeForm();
    const QMap<QString, int> counts{{"Combo1", 33}, {"Combo2", 72}, {"Combo3", 7}, {"Combo4", 46}, {"Combo5", 8},
                                    {"Combo6", 4},  {"Combo7", 5},  {"Combo8", 10}, {"Combo9", 43}};
    for (auto it = counts.begin(); it != counts.end(); ++it)
        QCOMPARE(find<QComboBox>(*f, it.key().toLatin1())->count(), it.value());
    auto *c1 = find<QComboBox>(*f, "Combo1");
    QCOMPARE(c1->itemText(0), QStringLiteral("Custom Format"));
    QCOMPARE(c1->itemText(32), QStringLiteral("MP3 Sound (MP3)"));
    QVERIFY(!c1->isEditable());
    auto *c9 = find<QComboBox>(*f, "Combo9");
    QCOMPARE(c9->itemText(34), QStringLiteral(".wma"));
    QCOMPARE(c9->itemText(37), QStringLiteral(".wma"));
    QCOMPARE(find<QComboBox>(*f, "Combo2")->itemText(62), QStringLiteral("mpeg4"));
    QCOMPARE(find<QComboBox>(*f, "Combo4")->itemText(45), QStringLiteral("flac"));
}

void TestForm1::convertWithoutInputBrowsesOnly()
{
    auto f = makeForm();
    cmdopen::setNextAnswer(QStringList{programDir_->filePath("clip.avi")});
    QTest::mouseClick(find<QPushButton>(*f, "Command5"), Qt::LeftButton);
    QCOMPARE(f->dialogControl().lastRequest().title, QStringLiteral("Select File To Convert"));
    QVERIFY(!f->job().isRunning());
    QVERIFY(!find<Button>(*f, "Command3")->isVisible());
    QCOMPARE(find<QLineEdit>(*f, "Text1")->text(), programDir_->filePath("clip.avi"));
}

void TestForm1::browseFilters()
{
    auto f = makeForm();
    cmdopen::setNextAnswer(std::nullopt);
    f->Browse();
    const cmdopen::Request &r = f->dialogControl().lastRequest();
    QVERIFY(r.multiSelect);
    QCOMPARE(r.selectedFilter, 0);
    const QStringList expected{
        "All Graphic (*.wmv *.flv *.avi *.mpg *.mpeg *.mov *.wav *.mp3)",
        "AVI (*.avi)", "WMV (*.wmv)", "FLV (*.flv)", "MPG (*.mpg)", "MPEG (*.mpeg)", "MOV (*.mov)",
        "WAVE (*.wav)", "MP3 (*.mp3)"};
    QCOMPARE(r.nameFilters.size(), expected.size() + 2);
    QCOMPARE(r.nameFilters.mid(1, expected.size()), expected);
    QCOMPARE(r.nameFilters.last(), QStringLiteral("All files (*)"));
    QVERIFY(r.nameFilters.first().startsWith("All media files ("));
    // Every extension of the classic pairs, and today's common ones.
    const QString media = r.nameFilters.first();
    for (const char *ext : {"mp4", "m4v", "mkv", "webm", "ogv", "ogg", "oga", "opus", "flac", "m4a", "aac", "ts",
                            "mts", "m2ts", "vob", "3gp", "3g2", "wma", "wmv", "mov", "avi", "mpg", "mpeg", "flv",
                            "rm", "ra", "wav", "mp3"})
        QVERIFY2(media.contains(QStringLiteral(" *.%1 ").arg(ext)) || media.contains(QStringLiteral("(*.%1 ").arg(ext))
                     || media.contains(QStringLiteral(" *.%1)").arg(ext)),
                 ext);
}

void TestForm1::defaultFilterShowsMp4()
{
    // The real dialog, in a folder of a few files: what the default filter lists.
    QTemporaryDir media;
    for (const char *name : {"phone.mp4", "film.mkv", "notes.txt"})
        QFile(media.filePath(name)).open(QIODevice::WriteOnly);
    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(media.path());
    auto f = makeForm();
    QStringList listed;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *view = dialog->findChild<QListView *>("listView");
        QStringList names;
        if (view)
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                names << view->model()->index(row, 0, view->rootIndex()).data().toString();
        if (names.contains("phone.mp4") || clock.elapsed() > 10000) {
            QTest::qWait(200); // let the model finish the folder
            names.clear();
            for (int row = 0; view && row < view->model()->rowCount(view->rootIndex()); ++row)
                names << view->model()->index(row, 0, view->rootIndex()).data().toString();
            listed = names;
            dialog->reject();
        }
    });
    poll.start(50);
    f->Browse();
    QDir::setCurrent(oldDir);
    listed.sort();
    QCOMPARE(listed, (QStringList{"film.mkv", "phone.mp4"}));
}

void TestForm1::browsePickLoadsInput()
{
    auto f = makeForm();
    cmdopen::setNextAnswer(QStringList{"/media/videos/clip.avi"});
    QTest::mouseClick(find<QPushButton>(*f, "Command8"), Qt::LeftButton);
    QCOMPARE(find<QLineEdit>(*f, "Text1")->text(), QStringLiteral("/media/videos/clip.avi"));
    QCOMPARE(find<QLabel>(*f, "Label9")->text(), QStringLiteral("Loaded clip.avi"));
}

void TestForm1::cancelledBrowseKeepsLastPick()
{
    auto f = makeForm();
    cmdopen::setNextAnswer(std::nullopt);
    f->Browse();
    QCOMPARE(find<QLineEdit>(*f, "Text1")->text(), QString());
    QCOMPARE(find<QLabel>(*f, "Label9")->text(), QString());
    cmdopen::setNextAnswer(QStringList{"/a/first.avi"});
    f->Browse();
    find<QLabel>(*f, "Label9")->setText("Done");
    cmdopen::setNextAnswer(std::nullopt);
    f->Browse();
    // The dialog keeps its last pick, which loads again.
    QCOMPARE(find<QLineEdit>(*f, "Text1")->text(), QStringLiteral("/a/first.avi"));
    QCOMPARE(find<QLabel>(*f, "Label9")->text(), QStringLiteral("Loaded first.avi"));
}

void TestForm1::animationAndOutcomes()
{
    auto f = makeForm();
    auto *label = find<QLabel>(*f, "Label9");
    auto *command3 = find<Button>(*f, "Command3");
    command3->show();
    QStringList shown;
    for (int i = 0; i < 5; ++i) {
        emit f->job().Converting();
        shown << label->text();
    }
    QCOMPARE(shown, (QStringList{"Please Wait Converting...", "Please Wait Converting>..", "Please Wait Converting.>.",
                                 "Please Wait Converting..>", "Please Wait Converting..."}));
    emit f->job().Complete();
    QCOMPARE(label->text(), QStringLiteral("Done"));
    QVERIFY(!command3->isVisible());
    QCOMPARE(f->convertPhase(), 0);
    command3->show();
    emit f->job().ErrorEvent("No source filename defined");
    QCOMPARE(label->text(), QStringLiteral("No source filename defined"));
    QVERIFY(!command3->isVisible());
}

void TestForm1::notSupportedReturnsToIdle()
{
    writeOptions({{"Op1", "Not a profile"}});
    auto f = makeForm();
    find<QLineEdit>(*f, "Text1")->setText(programDir_->filePath("clip.avi"));
    f->Convert();
    QCOMPARE(messageBoxes_, QStringList{"Not Supported|Error:  is not defined."});
    QVERIFY(!find<Button>(*f, "Command3")->isVisible());
    QVERIFY(find<Button>(*f, "Command1")->Enabled());
    QVERIFY(!find<QProgressBar>(*f, "Progress")->isVisible());
}

void TestForm1::secondConvertStartsNothing()
{
    qputenv("FAKE_ENCODER_MODE", "hang");
    auto f = makeForm();
    find<QLineEdit>(*f, "Text1")->setText(programDir_->filePath("clip.avi"));
    f->Convert();
    QVERIFY(f->job().isRunning());
    QVERIFY(find<Button>(*f, "Command3")->isVisible());
    QVERIFY(find<QProgressBar>(*f, "Progress")->isVisible());
    const QString first = f->lastOutputFile();
    f->Convert();
    QCOMPARE(f->lastOutputFile(), first);
    QCOMPARE(QDir(folder_ + "/Media").entryList(QDir::Files).size(), 1);
    QTest::mouseClick(find<QPushButton>(*f, "Command6"), Qt::LeftButton);
    QVERIFY(!find<Button>(*f, "Command3")->Enabled());
    QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>(*f, "Label9")->text(), QStringLiteral("Cancelled"), 10000);
    QVERIFY(!f->job().isRunning());
    QVERIFY(!find<Button>(*f, "Command3")->isVisible());
}

void TestForm1::customControlsFollowProfile()
{
    auto f = makeForm();
    auto *combo1 = find<QComboBox>(*f, "Combo1");
    const char *custom[] = {"Combo9", "Combo2", "Combo3", "Combo4", "Combo5", "Combo6", "Combo7", "Combo8"};
    combo1->setCurrentText("Custom Format");
    for (const char *name : custom)
        QVERIFY2(find<QComboBox>(*f, name)->isEnabled(), name);
    QVERIFY(find<QRadioButton>(*f, "Option1")->isEnabled());
    find<QComboBox>(*f, "Combo3")->setEditText("777");
    combo1->setCurrentText("Zune WMV");
    for (const char *name : custom)
        QVERIFY2(!find<QComboBox>(*f, name)->isEnabled(), name);
    QVERIFY(!find<QCheckBox>(*f, "Check2")->isEnabled());
    QCOMPARE(f->customSettings().videoBitrate, QStringLiteral("777"));
    combo1->setCurrentText("Custom Format");
    QCOMPARE(find<QComboBox>(*f, "Combo3")->currentText(), QStringLiteral("777"));
}

void TestForm1::greyedPanelShowsProfile()
{
    writeOptions({{"Op1", "Custom Format"}, {"Op2", "typed codec"}, {"Op3", "999"}, {"Op4", "ac3"},
                  {"Op5", "64"}, {"Op6", "22050"}, {"Op7", "11"}, {"Op8", "640x480"}, {"Op9", "1"},
                  {"Op10", "0"}, {"Op11", "True"}, {"Op12", "False"}, {"Op13", ".mkv"}});
    const QMap<QString, QString> stored{{"Op2", "typed codec"}, {"Op3", "999"}, {"Op4", "ac3"}, {"Op5", "64"},
                                        {"Op6", "22050"}, {"Op7", "11"}, {"Op8", "640x480"}, {"Op9", "1"},
                                        {"Op10", "0"}, {"Op11", "True"}, {"Op12", "False"}, {"Op13", ".mkv"}};
    auto f = makeForm();
    auto *combo1 = find<QComboBox>(*f, "Combo1");
    auto text = [&](const char *name) { return find<QComboBox>(*f, name)->currentText(); };
    auto value = [](const char *v) { return v ? QString::fromLatin1(v) : QString(); };
    for (const Profile &p : ProfileCatalogue::profiles()) {
        const QString name = QString::fromLatin1(p.name);
        combo1->setCurrentText(name);
        QCOMPARE(text("Combo2"), value(p.VideoCodec));
        QCOMPARE(text("Combo3"), value(p.VideoBitrate));
        QCOMPARE(text("Combo7"), value(p.VideoFrameRate));
        QCOMPARE(text("Combo8"), value(p.VideoSize));
        QCOMPARE(text("Combo9"), value(p.extension));
        QCOMPARE(text("Combo4"), value(p.AudioCodec));
        QCOMPARE(text("Combo5"), value(p.AudioBitrate));
        QCOMPARE(text("Combo6"), value(p.AudioSamples));
        QCOMPARE(find<QRadioButton>(*f, "Option1")->isChecked(), value(p.AudioChannels) == "1");
        QCOMPARE(find<QRadioButton>(*f, "Option2")->isChecked(), value(p.AudioChannels) == "2");
        QCOMPARE(find<QCheckBox>(*f, "Check1")->isChecked(), p.SameQuality);
        QCOMPARE(find<QCheckBox>(*f, "Check2")->isChecked(), p.DeInterlace);
        QVERIFY2(!find<QComboBox>(*f, "Combo2")->isEnabled(), p.name);
    }
    combo1->setCurrentText("Custom Format");
    QCOMPARE(text("Combo2"), QStringLiteral("typed codec"));
    QCOMPARE(text("Combo8"), QStringLiteral("640x480"));
    QCOMPARE(text("Combo9"), QStringLiteral(".mkv"));
    QVERIFY(find<QCheckBox>(*f, "Check1")->isChecked());
    QVERIFY(find<QRadioButton>(*f, "Option1")->isChecked());
    QVERIFY(!find<QRadioButton>(*f, "Option2")->isChecked());
    // Closed while a fixed profile is shown: the user's values are what is saved.
    combo1->setCurrentText("MP3 Sound (MP3)");
    f->close();
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Reelwise", "Reelwise");
    for (auto it = stored.begin(); it != stored.end(); ++it)
        QCOMPARE(s.value("Options/" + it.key()).toString(), it.value());
    QCOMPARE(s.value("Options/Op1").toString(), QStringLiteral("MP3 Sound (MP3)"));
}

void TestForm1::restoredTextSelectsEntry_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QByteArray>("combo");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("afterDown");
    QTest::newRow("size entry") << "Op8" << "640x480" << QByteArray("Combo8") << 5 << "704x576";
    QTest::newRow("codec entry") << "Op2" << "h264" << QByteArray("Combo2") << 17 << "huffyuv";
    QTest::newRow("duplicate extension: its first copy") << "Op13" << ".wmv" << QByteArray("Combo9") << 35 << ".wm";
    QTest::newRow("typed size stays text") << "Op8" << "321x241" << QByteArray("Combo8") << -1 << "128x96";
}

void TestForm1::restoredTextSelectsEntry()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QByteArray, combo);
    QFETCH(int, index);
    QFETCH(QString, afterDown);
    writeOptions({{"Op1", "Custom Format"}, {key, stored}});
    auto f = makeForm();
    auto *box = find<QComboBox>(*f, combo.constData());
    QCOMPARE(box->currentText(), stored);
    QCOMPARE(box->currentIndex(), index);
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentText(), afterDown);
}

void TestForm1::onTopMarker_data()
{
    QTest::addColumn<QString>("marker"); // "", "file", "folder"
    QTest::addColumn<bool>("onTop");
    QTest::newRow("no marker") << "" << false;
    QTest::newRow("marker file") << "file" << true;
    QTest::newRow("a folder does not count") << "folder" << false;
}

void TestForm1::onTopMarker()
{
    QFETCH(QString, marker);
    QFETCH(bool, onTop);
    const QString path = folder_ + "/OnTop";
    if (marker == "file")
        QFile(path).open(QIODevice::WriteOnly);
    if (marker == "folder")
        QDir().mkdir(path);
    auto f = makeForm();
    QCOMPARE(bool(f->windowFlags() & Qt::WindowStaysOnTopHint), onTop);
    auto *check3 = find<QCheckBox>(*f, "Check3");
    QCOMPARE(check3->isChecked(), onTop);
    QVERIFY(!check3->isVisible());
    QCOMPARE(QFileInfo(path).isFile(), marker == "file");
    QCOMPARE(QFileInfo(path).isDir(), marker == "folder");
    if (marker == "") {
        check3->setChecked(true);
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(QFileInfo(path).size(), 0);
        QVERIFY(f->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(f->isVisible());
        check3->setChecked(false);
        QVERIFY(!QFileInfo::exists(path));
    }
}

void TestForm1::viewAndExploreReachOpener()
{
    QTemporaryDir bin;
    const QString log = bin.filePath("opened");
    QFile script(bin.filePath("xdg-open"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n").arg(log).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ":" + oldPath);

    auto f = makeForm();
    f->View(); // nothing converted yet: nothing opened
    find<QLineEdit>(*f, "Text1")->setText(programDir_->filePath("my clip.avi"));
    f->Convert();
    QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>(*f, "Label9")->text(), QStringLiteral("Done"), 10000);
    QTest::mouseClick(find<QPushButton>(*f, "Command7"), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>(*f, "Command4"), Qt::LeftButton);
    auto openedLines = [&log] {
        QFile opened(log);
        return opened.open(QIODevice::ReadOnly) ? QString::fromUtf8(opened.readAll()).split('\n', Qt::SkipEmptyParts)
                                                : QStringList();
    };
    QTRY_COMPARE_WITH_TIMEOUT(openedLines().size(), 2, 10000);
    qputenv("PATH", oldPath);
    // Two openers run side by side: their order in the log is theirs.
    QStringList paths;
    for (const QString &line : openedLines())
        paths << QUrl(line).toLocalFile();
    paths.sort();
    QCOMPARE(paths, (QStringList{folder_ + "/Media", folder_ + "/Media/my clip.avi"}));
}

void TestForm1::droppedFileLoadsInput()
{
    auto f = makeForm();
    const QString path = programDir_->filePath("dropped.mov");
    QFile(path).open(QIODevice::WriteOnly);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.get(), &drop);
    QCOMPARE(find<QLineEdit>(*f, "Text1")->text(), path);
    QCOMPARE(find<QLabel>(*f, "Label9")->text(), QStringLiteral("Loaded dropped.mov"));
}

void TestForm1::convertsForReal()
{
    // The real adapter and FFmpeg beside a private copy of the program folder.
    QFile::remove(folder_ + "/avformat.dll");
    QVERIFY(QFile::copy(TestSupport::programFolder() + "/avformat.dll", folder_ + "/avformat.dll"));
    const QString clip = programDir_->filePath("clip.avi");
    QVERIFY(TestSupport::makeClip(clip, {"-c:v", "mpeg4", "-c:a", "mp2"}, 1.0));
    writeOptions({{"Op1", "Custom Format"}, {"Op2", "mpeg4"}, {"Op4", "mp2"}, {"Op13", ".avi"}});
    auto f = makeForm();
    cmdopen::setNextAnswer(QStringList{clip});
    f->Browse();
    QTest::mouseClick(find<QPushButton>(*f, "Command5"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>(*f, "Label9")->text(), QStringLiteral("Done"), 60000);
    QCOMPARE(f->lastOutputFile(), folder_ + "/Media/clip.avi");
    QVERIFY(QFileInfo(f->lastOutputFile()).size() > 1000);
}

void TestForm1::longFailureReadableInFull()
{
    auto f = makeForm();
    auto *label = find<ElidedLabel>(*f, "Label9");
    const QString start = "Conversion failed: /home/someone/Videos/";
    const QString end = ": Invalid data found when processing input";
    QString reason = start + QString(300 - start.size() - end.size() - 4, u'x') + "clip" + end;
    QCOMPARE(reason.size(), 300);
    emit f->job().ErrorEvent(reason);
    QCOMPARE(label->text(), reason);
    QCOMPARE(label->toolTip(), reason);
    QVERIFY(label->accessibleName().endsWith(reason));
    // What is drawn keeps both ends and fits.
    const QString shown = label->shownText();
    QVERIFY2(shown.size() < reason.size(), qPrintable(shown));
    QVERIFY2(shown.startsWith("Conversion fail"), qPrintable(shown));
    QVERIFY2(shown.endsWith("processing input"), qPrintable(shown));
    QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->width());
    // The details open from the link and from the status line, the whole reason in them.
    auto *link = find<QLabel>(*f, "DetailsLink");
    QVERIFY(link->isVisible());
    QVERIFY(!f->detailsDialog().isVisible());
    emit link->linkActivated("details");
    QVERIFY(f->detailsDialog().isVisible());
    QVERIFY(f->detailsDialog().text().startsWith(reason));
    f->detailsDialog().close();
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(f->detailsDialog().isVisible());
    auto *text = f->detailsDialog().findChild<QPlainTextEdit *>("DetailsText");
    QVERIFY(text->isReadOnly());
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByMouse);
    QTest::mouseClick(f->detailsDialog().findChild<QPushButton *>("DetailsCopy"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), f->detailsDialog().text());
    // A later success has nothing more to show.
    emit f->job().Complete();
    QVERIFY(!link->isVisible());
}

void TestForm1::realFailureDetailsHaveEncoderLines()
{
    qputenv("FAKE_ENCODER_MODE", "fail");
    auto f = makeForm();
    find<QLineEdit>(*f, "Text1")->setText(programDir_->filePath("clip.avi"));
    f->Convert();
    QTRY_VERIFY_WITH_TIMEOUT(!f->job().isRunning(), 10000);
    const QString status = find<QLabel>(*f, "Label9")->text();
    QCOMPARE(status, QStringLiteral("Conversion failed: in.avi: Invalid data found when processing input"));
    f->ShowDetails();
    const QString details = f->detailsDialog().text();
    QVERIFY2(details.startsWith(status), qPrintable(details));
    // The encoder's earlier lines too, which the status line never shows.
    QVERIFY2(details.contains("Input #0, avi, from 'in.avi':"), qPrintable(details));
}

void TestForm1::savedAsNamesWrittenFile()
{
    auto f = makeForm();
    // Two names taken: the output gets the next number.
    for (const char *taken : {"clip.avi", "clip0.avi"})
        QFile(folder_ + "/Media/" + taken).open(QIODevice::WriteOnly);
    cmdopen::setNextAnswer(QStringList{programDir_->filePath("clip.wmv")});
    f->Browse();
    QStringList statuses;
    connect(&f->job(), &AVC::Converting, this, [&] { statuses << find<QLabel>(*f, "Label9")->text(); });
    f->Convert();
    QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>(*f, "Label9")->text(), QStringLiteral("Done"), 10000);
    const QString written = folder_ + "/Media/clip1.avi";
    QCOMPARE(f->lastOutputFile(), written);
    QVERIFY(QFileInfo(written).size() > 0);
    auto *outcome = find<ElidedLabel>(*f, "Outcome");
    QVERIFY(outcome->isVisible());
    QCOMPARE(outcome->text(), QStringLiteral("Saved as clip1.avi"));
    QCOMPARE(outcome->toolTip(), written);
    QVERIFY(!find<QLabel>(*f, "DetailsLink")->isVisible());
    // One file: the single-file texts only, no list numbering.
    for (const QString &s : statuses)
        QVERIFY2(s.startsWith("Please Wait Converting"), qPrintable(s));
    QCOMPARE(f->inputFiles().size(), 1);
    // A new run clears the line until it ends.
    qputenv("FAKE_ENCODER_MODE", "hang");
    f->Convert();
    QVERIFY(!outcome->isVisible());
    f->Cancel();
    QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>(*f, "Label9")->text(), QStringLiteral("Cancelled"), 10000);
}

void TestForm1::everyControlNamed()
{
    auto f = makeForm();
    emit f->job().ErrorEvent("failed"); // the details link shows too
    QStringList names;
    for (QWidget *w : f->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w)
            || qobject_cast<QLineEdit *>(w) || qobject_cast<QProgressBar *>(w) || w->objectName() == "Label9"
            || w->objectName() == "DetailsLink";
        if (!control)
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        const QString name = a->text(QAccessible::Name);
        QVERIFY2(!name.isEmpty(), qPrintable(w->objectName() + " " + w->metaObject()->className()));
        if (!w->objectName().isEmpty())
            QVERIFY2(!w->toolTip().isEmpty(), qPrintable(w->objectName()));
        if (qobject_cast<QPushButton *>(w))
            names << name;
    }
    // The two "..." buttons say what each does.
    QVERIFY(names.contains("Choose the input file"));
    QVERIFY(names.contains("Open the output folder"));
    QVERIFY(!names.contains("..."));
    // The designed tool tips stay.
    QCOMPARE(find<Button>(*f, "Command2")->toolTip(), QStringLiteral("Browse For Video"));
    QCOMPARE(find<QCheckBox>(*f, "Check3")->toolTip(), QStringLiteral("Set Top-Most Window"));
    QCOMPARE(find<Button>(*f, "Button2")->toolTip(), QStringLiteral("View Converted Video"));
}

void TestForm1::controlsReadable()
{
    auto f = makeForm();
    for (const char *name : {"Check1", "Check2", "Option1", "Option2"}) {
        auto *box = find<QAbstractButton>(*f, name);
        QVERIFY2(box->width() >= box->sizeHint().width(), name);
        QVERIFY2(box->height() >= box->sizeHint().height(), name);
        QVERIFY2(box->parentWidget()->rect().contains(box->geometry()), name);
    }
    // Check boxes on one row do not overlap.
    QVERIFY(!find<QWidget>(*f, "Check1")->geometry().intersects(find<QWidget>(*f, "Check2")->geometry()));
    QVERIFY(!find<QWidget>(*f, "Option1")->geometry().intersects(find<QWidget>(*f, "Option2")->geometry()));
    auto *progress = find<QProgressBar>(*f, "Progress");
    QVERIFY(progress->font().pointSizeF() >= 8);
    QVERIFY(progress->height() >= QFontMetrics(progress->font()).height());

    // The input box looks locked, refuses typing, and its path can be copied.
    auto *text1 = find<QLineEdit>(*f, "Text1");
    QVERIFY(text1->palette().color(QPalette::Base) != find<QLineEdit>(*f, "Text2")->palette().color(QPalette::Base));
    cmdopen::setNextAnswer(QStringList{"/media/videos/clip.avi"});
    f->Browse();
    QTest::keyClicks(text1, "typed");
    QCOMPARE(text1->text(), QStringLiteral("/media/videos/clip.avi"));
    text1->selectAll();
    QTest::keySequence(text1, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("/media/videos/clip.avi"));
}

void TestForm1::batchConvertsInOrder()
{
    auto f = makeForm();
    const QStringList inputs{programDir_->filePath("a.avi"), programDir_->filePath("b.mov"),
                             programDir_->filePath("c.wmv")};
    cmdopen::setNextAnswer(inputs);
    f->Browse();
    QCOMPARE(find<QLabel>(*f, "Label9")->text(), QStringLiteral("Loaded 3 files"));
    QCOMPARE(find<QLineEdit>(*f, "Text1")->text(), inputs[0]);
    QStringList statuses, shownInputs;
    connect(&f->queue(), &ConversionQueue::fileStarted, this, [&] {
        statuses << find<QLabel>(*f, "Label9")->text();
        shownInputs << find<QLineEdit>(*f, "Text1")->text();
    });
    QTest::mouseClick(find<QPushButton>(*f, "Command5"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>(*f, "Label9")->text(), QStringLiteral("3 done, 0 failed"), 20000);
    QCOMPARE(statuses, (QStringList{"1 of 3: a.avi", "2 of 3: b.mov", "3 of 3: c.wmv"}));
    QCOMPARE(shownInputs, inputs);
    QStringList outputs = QDir(folder_ + "/Media").entryList(QDir::Files | QDir::Hidden);
    outputs.sort();
    QCOMPARE(outputs, (QStringList{"a.avi", "b.avi", "c.avi"}));
    QVERIFY(!find<Button>(*f, "Command3")->isVisible());
    QCOMPARE(find<QLineEdit>(*f, "Text1")->text(), inputs[0]);
    QCOMPARE(f->lastOutputFile(), folder_ + "/Media/c.avi");
    QVERIFY(find<QLabel>(*f, "DetailsLink")->isVisible());
    f->ShowDetails();
    const QString details = f->detailsDialog().text();
    for (const char *name : {"a.avi", "b.avi", "c.avi"})
        QVERIFY2(details.contains(folder_ + "/Media/" + name), qPrintable(details));
}

void TestForm1::batchWithFailingFile()
{
    // The real adapter and FFmpeg; the middle file is text under a media name.
    QFile::remove(folder_ + "/avformat.dll");
    QVERIFY(QFile::copy(TestSupport::programFolder() + "/avformat.dll", folder_ + "/avformat.dll"));
    const QStringList inputs{programDir_->filePath("one.avi"), programDir_->filePath("notmedia.avi"),
                             programDir_->filePath("three.avi")};
    QVERIFY(TestSupport::makeClip(inputs[0], {"-c:v", "mpeg4", "-c:a", "mp2"}, 1.0));
    QVERIFY(TestSupport::makeClip(inputs[2], {"-c:v", "mpeg4", "-c:a", "mp2"}, 1.0));
    QFile text(inputs[1]);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("this is not a video\n");
    text.close();
    writeOptions({{"Op1", "Custom Format"}, {"Op2", "mpeg4"}, {"Op4", "mp2"}, {"Op13", ".avi"}});
    auto f = makeForm();
    cmdopen::setNextAnswer(inputs);
    f->Browse();
    f->Convert();
    QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>(*f, "Label9")->text(), QStringLiteral("2 done, 1 failed"), 120000);
    QStringList outputs = QDir(folder_ + "/Media").entryList(QDir::Files | QDir::Hidden);
    outputs.sort();
    QCOMPARE(outputs, (QStringList{"one.avi", "three.avi"}));
    f->ShowDetails();
    const QString details = f->detailsDialog().text();
    QVERIFY2(details.contains(QRegularExpression("notmedia\\.avi: Conversion failed: .+")), qPrintable(details));
    QVERIFY2(details.contains("one.avi: saved as"), qPrintable(details));
}

void TestForm1::batchCancelDuringSecond()
{
    auto f = makeForm();
    const QStringList inputs{programDir_->filePath("a.avi"), programDir_->filePath("b.avi"),
                             programDir_->filePath("c.avi")};
    cmdopen::setNextAnswer(inputs);
    f->Browse();
    // The first file converts; the second never ends by itself.
    connect(&f->queue(), &ConversionQueue::fileEnded, this, [](int index) {
        if (index == 0)
            qputenv("FAKE_ENCODER_MODE", "hang");
    });
    QStringList started;
    connect(&f->queue(), &ConversionQueue::fileStarted, this,
            [&](int, int, const QString &input) { started << input; });
    f->Convert();
    QTRY_COMPARE_WITH_TIMEOUT(started.size(), 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(f->job().isRunning(), 10000);
    QTest::mouseClick(find<QPushButton>(*f, "Command6"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!f->queue().isActive(), 10000);
    QTest::qWait(100);
    QCOMPARE(started, inputs.mid(0, 2));
    QVERIFY(!f->job().isRunning());
    QCOMPARE(find<QLabel>(*f, "Label9")->text(), QStringLiteral("Cancelled: 1 done, 0 failed, 2 not converted"));
    QCOMPARE(QDir(folder_ + "/Media").entryList(QDir::Files | QDir::Hidden), QStringList{"a.avi"});
    QVERIFY(!find<Button>(*f, "Command3")->isVisible());
}

void TestForm1::droppedFilesMakeList()
{
    auto f = makeForm();
    QStringList paths;
    for (const char *name : {"one.mov", "two.mp4"}) {
        paths << programDir_->filePath(name);
        QFile(paths.last()).open(QIODevice::WriteOnly);
    }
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
    QCOMPARE(find<QLabel>(*f, "Label9")->text(), QStringLiteral("Loaded 2 files"));
    QCOMPARE(find<QLineEdit>(*f, "Text1")->text(), paths[0]);
    // A folder among them: the drop is refused as a whole.
    QVERIFY(!drop({paths[0], programDir_->path()}));
    QCOMPARE(f->inputFiles(), paths);
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
