// The main window on real widgets under the offscreen platform, with a
// private settings file and a fake encoder in a private program folder.

#include "AVC.h"
#include "Button.h"
#include "Form1.h"
#include "TestSupport.h"
#include "cmdopen.h"

#include <QtTest>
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
    for (auto it = texts.begin(); it != texts.end(); ++it)
        QCOMPARE(find<QComboBox>(*f, it.key())->currentText(), QString::fromLatin1(it.value()));
    QVERIFY(!find<QCheckBox>(*f, "Check1")->isChecked());
    QVERIFY(!find<QCheckBox>(*f, "Check2")->isChecked());
    QVERIFY(find<QRadioButton>(*f, "Option2")->isChecked());
    QVERIFY(!find<QRadioButton>(*f, "Option1")->isChecked());
    QVERIFY(!find<QComboBox>(*f, "Combo2")->isEnabled());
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
    writeOptions({{"Op11", op11}, {"Op12", op12}});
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
    QCOMPARE(f->dialogControl().lastRequest().nameFilters.size(), 9);
    QCOMPARE(f->dialogControl().lastRequest().nameFilters.first(),
             QStringLiteral("All Graphic (*.wmv *.flv *.avi *.mpg *.mpeg *.mov *.wav *.mp3)"));
    QVERIFY(!f->job().isRunning());
    QVERIFY(!find<Button>(*f, "Command3")->isVisible());
    QCOMPARE(find<QLineEdit>(*f, "Text1")->text(), programDir_->filePath("clip.avi"));
    QCOMPARE(Form1::filterText().count(QChar(0)), 17);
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
    QCOMPARE(QDir(folder_ + "/Media").entryList(QDir::Files | QDir::Hidden).size(), 1);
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
    QCOMPARE(find<QComboBox>(*f, "Combo3")->currentText(), QStringLiteral("777"));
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

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
