// SPDX-License-Identifier: GPL-3.0-or-later
// What the window converts and where: files and folders added by the
// dialog, by a drop and during a run, with their counts; a typed input path;
// the output folder chosen, kept, made and opened; what is said when the
// desktop cannot open something; a stored profile no longer offered; the
// file dialog's columns.

#include "Form1Fixture.h"
#include "app/MediaFiles.h"
#include "controls/dialogs/FileDialogColumns.h"
#include "conversion/ListRunner.h"
#include "formats/Containers.h"
#include "formats/FormatTables.h"
#include "formats/MediaExtensions.h"
#include "window/FileListModel.h"
#include "window/FolderChooser.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTreeView>

#include <string>

// Feeds files and folders to the window by dialog, drop, typing and paste, runs conversions with
// the fixture's encoder, and checks the list, the status text and the files written. Dialog
// answers are queued before the click that asks for them, and requests to open something on the
// desktop end in openUrl(), which records them in opened_. makeFolder() builds the folders to add,
// and drop() plays a drag with its drop. Conversions run one file at a time, which makes it
// predictable which files are still waiting when a test interferes.
class TestForm1Inputs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void mediaByExtension_data();
    void mediaByExtension();
    void everyMediaExtensionIsReadable();
    void folderGathered();
    void addingCounts_data();
    void addingCounts();
    void convertedFilesMakeWay();
    void addedByEveryWay_data();
    void addedByEveryWay();
    void droppedDuringARunJoin_data();
    void droppedDuringARunJoin();
    void droppedWhileCancellingRefused();
    void typedInputConverts();
    void outputFolderChosenAndKept();
    void missingOutputFolderMadeAndOpened();
    void saidWhenNothingOpens();
    void savedAsGoesWithTheProfile();
    void fileDialogColumnsWhole();

public slots:
    // QDesktopServices calls this by name, so it must stay a slot. It is public because Qt Test
    // runs the private slots as tests.
    void openUrl(const QUrl &url) { opened_ << url.toLocalFile(); }

private:
    // A folder of the test's own: media files in it and below it, and others.
    QString makeFolder(const QStringList &names);
    static bool drop(Form1 &f, const QStringList &paths);
    static QString status(Form1 &f) { return Form1Fixture::find<QLabel>(f, "Label9")->text(); }

    Form1Fixture fx_;
    QStringList opened_;
};

void TestForm1Inputs::initTestCase()
{
    fx_.initTestCase();
    // From here on, opening a file URL calls openUrl() and starts no program. A test that removes
    // the handler has to put it back for those after it.
    QDesktopServices::setUrlHandler("file", this, "openUrl");
}

void TestForm1Inputs::init()
{
    fx_.init();
    // The answers are kept by the class and not by a form, so one left over would answer a dialog
    // of the next test.
    FolderChooser::clearAnswers();
    opened_.clear();
    // One file at a time, so that a dropped file surely finds the run going.
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Reelwise", "Reelwise");
    s.setValue("Options/AtOnce", "1");
}

void TestForm1Inputs::cleanup()
{
    // Released runs are waited for before the fixture cleans up, so that none is still at work
    // during it.
    AVC::waitForReleasedRuns();
    fx_.cleanup();
}

// Creates the names below one folder, with their subfolders, and returns its path. Names ending in
// .avi, .wav or .MP4 become copies of a sound file, so that they can be converted; others become
// empty files.
QString TestForm1Inputs::makeFolder(const QStringList &names)
{
    const QString folder = fx_.programDir_->filePath("picked");
    for (const QString &name : names) {
        const QString path = folder + '/' + name;
        // For a name with a slash at the end, such as "empty/", path() is that folder itself, so
        // the folder is made; the open() further down then fails and adds no file.
        QDir().mkpath(QFileInfo(path).path());
        if (name.endsWith(".avi") || name.endsWith(".wav") || name.endsWith(".MP4"))
            QFile::copy(fx_.input("source.wav"), path);
        else
            QFile(path).open(QIODevice::WriteOnly);
    }
    return folder;
}

// Plays the two steps of a drag: the enter event first and, only if the window accepts it, the
// drop. False means that the window turned the drag away. sendEvent() is synchronous, so the
// window has handled the drop when this returns.
bool TestForm1Inputs::drop(Form1 &f, const QStringList &paths)
{
    // The events hold just a pointer to this object, so it has to outlive both.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << QUrl::fromLocalFile(p);
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f, &dropped);
    return true;
}

void TestForm1Inputs::mediaByExtension_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("media");
    QTest::newRow("avi") << "avi" << true;
    QTest::newRow("upper case") << "MKV" << true;
    QTest::newRow("mixed case") << "Mp3" << true;
    QTest::newRow("ogg sound") << "opus" << true;
    QTest::newRow("webm") << "webm" << true;
    QTest::newRow("text") << "txt" << false;
    QTest::newRow("picture") << "jpg" << false;
    QTest::newRow("playlist") << "m3u8" << false;
    QTest::newRow("subtitles") << "srt" << false;
    QTest::newRow("none") << "" << false;
    // These two rows demand a match of the whole extension: "mp44" goes beyond a known one and
    // "mp" is only the beginning of some.
    QTest::newRow("longer than one") << "mp44" << false;
    QTest::newRow("shorter than one") << "mp" << false;
}

void TestForm1Inputs::mediaByExtension()
{
    QFETCH(QString, extension);
    QFETCH(bool, media);
    QCOMPARE(formats::isReadableMediaExtension(extension.toStdString()), media);
}

void TestForm1Inputs::everyMediaExtensionIsReadable()
{
    // A file is offered only when the demuxer that reads it is allowed.
    const std::string allowed = "," + std::string(formats::inputFormatWhitelist()) + ",";
    // The allowed list and the name searched for both carry commas at their ends, so a demuxer is
    // not found as a part of a longer name.
    for (const formats::MediaExtension &m : formats::mediaExtensions()) {
        QVERIFY2(allowed.find("," + std::string(m.demuxer) + ",") != std::string::npos, m.demuxer.data());
        QVERIFY2(formats::isReadableMediaExtension(m.extension), m.extension.data());
    }
    // What the input dialog offers, a folder gives too.
    for (const formats::Container &c : formats::containers())
        if (c.openable)
            QVERIFY2(formats::isReadableMediaExtension(c.extension), c.extension.data());
}

void TestForm1Inputs::folderGathered()
{
    const QString folder = makeFolder({"clip10.avi", "clip2.avi", "Alpha.MP4", "notes.txt", "sub/deeper/b.wav",
                                       "sub/cover.jpg", ".hidden.avi", ".cache/x.avi", "empty/"});
    // A link back up is not followed: no loop, no file twice.
    QFile::link(folder, folder + "/sub/loop");
    const MediaFiles::Gathered g = MediaFiles::inFolder(folder);
    // The order ignores case and compares numbers by value: Alpha before clip, and clip2 before
    // clip10.
    QCOMPARE(g.files, (QStringList{folder + "/Alpha.MP4", folder + "/clip2.avi", folder + "/clip10.avi",
                                   folder + "/sub/deeper/b.wav"}));
    // The two are notes.txt and sub/cover.jpg. Hidden files and those in hidden folders are
    // neither gathered nor counted.
    QCOMPARE(g.skipped, 2);
    // Files named on their own are taken as they are, media or not.
    const MediaFiles::Gathered mixed = MediaFiles::gather({folder + "/notes.txt", folder + "/sub"});
    QCOMPARE(mixed.files, (QStringList{folder + "/notes.txt", folder + "/sub/deeper/b.wav"}));
    QCOMPARE(mixed.skipped, 1);
}

void TestForm1Inputs::addingCounts_data()
{
    QTest::addColumn<QStringList>("first");  // what the list holds before
    QTest::addColumn<QStringList>("second"); // what is added, "DIR" the folder
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("rows");
    const QStringList none;
    QTest::newRow("one file") << none << QStringList{"a.avi"} << "Loaded a.avi" << 1;
    QTest::newRow("two files") << none << QStringList{"a.avi", "b.avi"} << "Loaded 2 files" << 2;
    // The folder made by the test holds x1.avi, x2.wav and x10.avi, which load, and read.me and
    // sub/cover.png, which are skipped.
    QTest::newRow("a folder") << none << QStringList{"DIR"} << "Loaded 3 files, skipped 2" << 3;
    QTest::newRow("to one file") << QStringList{"a.avi"} << QStringList{"b.avi"} << "Added 1 file" << 2;
    QTest::newRow("a folder to a list") << QStringList{"a.avi", "b.avi"} << QStringList{"DIR"}
                                        << "Added 3 files, skipped 2" << 5;
    QTest::newRow("twice") << QStringList{"a.avi"} << QStringList{"a.avi"} << "Already in the list" << 1;
    // b.avi is in the list already, so only c.avi counts as added: 2 + 1 = 3 rows.
    QTest::newRow("some twice") << QStringList{"a.avi", "b.avi"} << QStringList{"b.avi", "c.avi"} << "Added 1 file"
                                << 3;
    // DIR/sub holds nothing but cover.png, so the list stays empty and one file is skipped.
    QTest::newRow("a folder without media") << none << QStringList{"DIR/sub"} << "No media files found, skipped 1" << 0;
}

void TestForm1Inputs::addingCounts()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QString, said);
    QFETCH(int, rows);
    const QString folder = makeFolder({"x1.avi", "x2.wav", "x10.avi", "read.me", "sub/cover.png"});
    // Turns the names of a data row into paths. "DIR" gives way to the made folder and the rest is
    // kept, so "DIR/sub" becomes that folder's sub.
    auto paths = [&](const QStringList &names) {
        QStringList p;
        for (const QString &n : names)
            p << (n.startsWith("DIR") ? folder + n.mid(3) : fx_.programDir_->filePath(n));
        return p;
    };
    for (const QString &n : first + second)
        if (!n.startsWith("DIR"))
            fx_.input(n);
    auto f = fx_.makeForm();
    // An empty first step is left out, so that the status read below comes from the second call
    // alone.
    if (!first.isEmpty())
        f->addInputs(paths(first));
    f->addInputs(paths(second));
    QCOMPARE(status(*f), said);
    QCOMPARE(f->fileList().rowCount(), rows);
    QCOMPARE(f->inputFiles().size(), rows);
    // One file keeps the designed look; several show the list.
    const auto *list = f->findChild<QListView *>("FileList");
    // The view may not exist at all, which counts as not visible.
    QCOMPARE(list && list->isVisible(), rows > 1);
}

// Files that a run has finished with, converted or failed, leave the list when the next ones are
// added. Files that a cancel stopped or that were not reached stay for another run.
void TestForm1Inputs::convertedFilesMakeWay()
{
    auto f = fx_.makeForm();
    const QString a = fx_.input("a.avi");
    f->addInputs({a});
    f->Convert();
    QTRY_COMPARE_WITH_TIMEOUT(status(*f), QStringLiteral("Done"), 20000);
    // The next pick is the next file alone, as before.
    const QString b = fx_.input("b.avi");
    cmdopen::setNextAnswer(QStringList{b});
    f->Browse();
    QCOMPARE(f->inputFiles(), QStringList{b});
    QCOMPARE(status(*f), QStringLiteral("Loaded b.avi"));
    // A failed file goes too; one a cancel stopped, or never reached, stays.
    f->addInputs({fx_.programDir_->filePath("missing.avi"), fx_.input("c-hang.avi"), fx_.input("e.avi")});
    // In this mode the encoder's behaviour depends on the file's name, so c-hang.avi hangs while
    // b.avi converts.
    qputenv("FAKE_ENCODER_MODE", "byname");
    f->Convert();
    // The rows are b, missing, c-hang and e, so entry 2 is the hanging file. With one file at a
    // time, e.avi cannot have started.
    QTRY_COMPARE_WITH_TIMEOUT(f->fileList().entry(2).state, FileListModel::State::Converting, 20000);
    // b's output check may still run beside c's encoder: a cancel would stop it too.
    QTRY_COMPARE_WITH_TIMEOUT(f->fileList().entry(0).state, FileListModel::State::Done, 20000);
    f->Cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 20000);
    // b.avi is done, missing.avi failed, and c-hang.avi and e.avi are the two not converted.
    QCOMPARE(status(*f), QStringLiteral("Cancelled: 1 done, 1 failed, 2 not converted"));
    f->addInputs({fx_.input("d.avi")});
    // Adding d.avi is what drops b.avi and missing.avi. The two files left over keep their order
    // in front of it.
    QCOMPARE(f->inputFiles(), (QStringList{fx_.programDir_->filePath("c-hang.avi"), fx_.programDir_->filePath("e.avi"),
                                           fx_.programDir_->filePath("d.avi")}));
}

void TestForm1Inputs::addedByEveryWay_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("the input's dialog") << "pick";
    QTest::newRow("the list's Add") << "add";
    QTest::newRow("the input's folder") << "folder";
    QTest::newRow("a dropped folder") << "drop";
    QTest::newRow("a folder cancelled") << "cancel";
}

void TestForm1Inputs::addedByEveryWay()
{
    QFETCH(QString, way);
    const QString folder = makeFolder({"one.avi", "two.avi", "sub/three.wav", "notes.txt"});
    // Files are ordered by their path within the folder, so sub/three.wav comes between one.avi
    // and two.avi and not after both.
    const QStringList inFolder{folder + "/one.avi", folder + "/sub/three.wav", folder + "/two.avi"};
    auto f = fx_.makeForm();
    // A list to add to, so that its buttons are there.
    const QStringList first{fx_.input("a.avi"), fx_.input("b.avi")};
    f->addInputs(first);
    if (way == "pick") {
        cmdopen::setNextAnswer(QStringList{inFolder[0], inFolder[2]});
        QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "Command8"), Qt::LeftButton);
        QCOMPARE(f->inputFiles(), (first + QStringList{inFolder[0], inFolder[2]}));
        QCOMPARE(status(*f), QStringLiteral("Added 2 files"));
    } else if (way == "add") {
        cmdopen::setNextAnswer(QStringList{inFolder[1]});
        QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "AddFiles"), Qt::LeftButton);
        QCOMPARE(f->inputFiles(), (first + QStringList{inFolder[1]}));
        QCOMPARE(status(*f), QStringLiteral("Added 1 file"));
    } else if (way == "folder" || way == "drop" || way == "cancel") {
        if (way == "drop") {
            QVERIFY(drop(*f, {folder}));
        } else {
            // nullopt stands for a cancelled dialog, a path for a chosen folder. Both go through
            // the same button.
            FolderChooser::setNextAnswer(way == "cancel" ? std::nullopt : std::optional<QString>(folder));
            QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "AddFolder"), Qt::LeftButton);
            // It starts where the list's files are.
            QCOMPARE(FolderChooser::lastStart(), fx_.programDir_->path());
        }
        // A cancel must leave the list and the status as the first addInputs() left them. The one
        // skipped in the other cases is notes.txt.
        QCOMPARE(f->inputFiles(), way == "cancel" ? first : first + inFolder);
        QCOMPARE(status(*f),
                 way == "cancel" ? QStringLiteral("Loaded 2 files") : QStringLiteral("Added 3 files, skipped 1"));
    }
    // The model behind the list view and the window's own inputs must agree, whichever way the
    // files came in.
    QCOMPARE(f->fileList().files(), f->inputFiles());
}

void TestForm1Inputs::droppedDuringARunJoin_data()
{
    // The row with one file matters because such a run starts without a visible list, and the drop
    // has to bring the list up.
    QTest::addColumn<int>("running"); // files of the list at the start
    QTest::newRow("to a list") << 2;
    QTest::newRow("to one file") << 1;
}

void TestForm1Inputs::droppedDuringARunJoin()
{
    QFETCH(int, running);
    auto f = fx_.makeForm();
    QStringList inputs;
    for (int i = 0; i < running; ++i)
        inputs << fx_.input(QStringLiteral("run%1.avi").arg(i));
    f->addInputs(inputs);
    f->Convert();
    QVERIFY(f->isConverting());
    const QString folder = makeFolder({"late1.avi", "late2.avi", "late.txt"});
    QVERIFY(drop(*f, {folder}));
    QCOMPARE(status(*f), QStringLiteral("Added 2 files to the running list, skipped 1"));
    QCOMPARE(f->runner()->count(), running + 2);
    QCOMPARE(f->fileList().rowCount(), running + 2);
    // Rows count from 0, so with two files running and two dropped the last one is entry 3. It is
    // still waiting because files are converted one at a time.
    QCOMPARE(FileListModel::stateText(f->fileList().entry(running + 1)), QStringLiteral("waiting"));
    QVERIFY(Form1Fixture::find<QListView>(*f, "FileList")->isVisible());
    // Nothing leaves a running list; more may join it.
    QVERIFY(!Form1Fixture::find<QPushButton>(*f, "RemoveFiles")->isEnabled());
    QVERIFY(!Form1Fixture::find<QPushButton>(*f, "ClearFiles")->isEnabled());
    QVERIFY(Form1Fixture::find<QPushButton>(*f, "AddFiles")->isEnabled());
    // The same files again join nothing.
    QVERIFY(drop(*f, {folder + "/late1.avi"}));
    // The drop itself is accepted, but the path is already in the list, so the number of files
    // stays the same.
    QCOMPARE(f->runner()->count(), running + 2);
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 30000);
    QCOMPARE(status(*f), QStringLiteral("%1 done, 0 failed").arg(running + 2));
    QStringList written = QDir(fx_.folder_ + "/Media").entryList(QDir::Files);
    written.sort();
    // One output for each input: the dropped files were converted by the same run and not just
    // listed.
    QCOMPARE(written.size(), running + 2);
    QVERIFY(written.contains("late1.avi") && written.contains("late2.avi"));
    for (int row = 0; row < f->fileList().rowCount(); ++row)
        QCOMPARE(f->fileList().entry(row).state, FileListModel::State::Done);
}

// Between Cancel() and the end of the encoder the window still counts as converting. Files dropped
// in that gap must be refused with a message, since the run they would join is ending.
void TestForm1Inputs::droppedWhileCancellingRefused()
{
    auto f = fx_.makeForm();
    QVERIFY(fx_.startHanging(*f));
    f->Cancel();
    QVERIFY(f->isConverting());
    // drop() returns true because the window accepts the drag. The refusal shows in the status and
    // in the unchanged count.
    QVERIFY(drop(*f, {fx_.input("late.avi")}));
    QCOMPARE(status(*f), QStringLiteral("Not added: the list is being cancelled"));
    QCOMPARE(f->runner()->count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 20000);
}

void TestForm1Inputs::typedInputConverts()
{
    auto f = fx_.makeForm();
    auto *text1 = Form1Fixture::find<QLineEdit>(*f, "Text1");
    // The name has a space in it, so the path must come through typing, conversion and the output
    // name in one piece.
    const QString path = fx_.input("typed clip.avi");
    QTest::keyClicks(text1, path);
    QCOMPARE(f->inputFiles(), QStringList{path});
    // The space key presses the focused button, which starts the run from the keyboard.
    QTest::keyClick(Form1Fixture::find<QPushButton>(*f, "Command5"), Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(status(*f), QStringLiteral("Done"), 20000);
    QCOMPARE(f->lastOutputFile(), fx_.folder_ + "/Media/typed clip.avi");
    // Pasted over it: the pasted path is the input.
    const QString other = fx_.input("pasted.avi");
    QGuiApplication::clipboard()->setText(other);
    // Selecting everything first makes the paste replace the old path instead of adding to it.
    text1->selectAll();
    QTest::keySequence(text1, QKeySequence::Paste);
    QCOMPARE(f->inputFiles(), QStringList{other});
}

// Uses three forms in turn. Each is closed or dropped before the next is built, so a folder can
// reach the next one only through the settings.
void TestForm1Inputs::outputFolderChosenAndKept()
{
    const QString chosen = fx_.programDir_->filePath("chosen");
    QDir().mkpath(chosen);
    {
        auto f = fx_.makeForm();
        auto *text2 = Form1Fixture::find<QLineEdit>(*f, "Text2");
        // A cancel changes nothing; the dialog starts at the folder shown.
        FolderChooser::setNextAnswer(std::nullopt);
        QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "OutputBrowse"), Qt::LeftButton);
        QCOMPARE(text2->text(), fx_.folder_ + "/Media/");
        // The box shows the folder with a slash at the end, while the chooser is given it without
        // one.
        QCOMPARE(FolderChooser::lastStart(), fx_.folder_ + "/Media");
        FolderChooser::setNextAnswer(chosen);
        QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "OutputBrowse"), Qt::LeftButton);
        QCOMPARE(text2->text(), chosen + "/");
        f->close();
    }
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Reelwise", "Reelwise");
    QCOMPARE(s.value("Options/OutputFolder").toString(), chosen + "/");
    {
        auto f = fx_.makeForm();
        QCOMPARE(Form1Fixture::find<QLineEdit>(*f, "Text2")->text(), chosen + "/");
        // The default again: kept as none, so that it follows the program.
        Form1Fixture::find<QLineEdit>(*f, "Text2")->setText(fx_.folder_ + "/Media");
        // The default was entered without its final slash and must still be recognised as the
        // default when the options are saved.
        f->close();
    }
    // sync() takes in what has been written since this object last read the settings.
    s.sync();
    QCOMPARE(s.value("Options/OutputFolder").toString(), QString());
    auto f = fx_.makeForm();
    QCOMPARE(Form1Fixture::find<QLineEdit>(*f, "Text2")->text(), fx_.folder_ + "/Media/");
}

// The explore button follows the last run that wrote something and not the text in the output box,
// so the folder it opens can differ from the one shown.
void TestForm1Inputs::missingOutputFolderMadeAndOpened()
{
    auto f = fx_.makeForm();
    auto *explore = Form1Fixture::find<QPushButton>(*f, "Command4");
    // Nothing converted yet: the default folder.
    QCOMPARE(f->exploreFolder(), fx_.folder_ + "/Media");
    QVERIFY2(explore->toolTip().contains(fx_.folder_ + "/Media"), qPrintable(explore->toolTip()));
    // Three levels are missing, so the run has to create the whole path and not just its last
    // folder.
    const QString missing = fx_.programDir_->filePath("not/there/yet");
    Form1Fixture::find<QLineEdit>(*f, "Text2")->setText(missing);
    f->addInputs({fx_.input("clip.avi")});
    f->Convert();
    QTRY_COMPARE_WITH_TIMEOUT(status(*f), QStringLiteral("Done"), 20000);
    QVERIFY(QFileInfo(missing + "/clip.avi").isFile());
    // The "..." beside Convert opens where the run wrote, and says so.
    QCOMPARE(f->exploreFolder(), missing);
    QVERIFY2(explore->toolTip().contains(missing), qPrintable(explore->toolTip()));
    QTest::mouseClick(explore, Qt::LeftButton);
    QCOMPARE(opened_, QStringList{missing});
    // A run that wrote nothing leaves it where it was.
    Form1Fixture::find<QLineEdit>(*f, "Text2")->setText(fx_.folder_ + "/Media/");
    f->addInputs({fx_.programDir_->filePath("absent.avi")});
    f->Convert();
    // Waits for the end of the run and not for "Done", because the input does not exist and cannot
    // be converted.
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 20000);
    QCOMPARE(f->exploreFolder(), missing);
}

void TestForm1Inputs::saidWhenNothingOpens()
{
    auto f = fx_.makeForm();
    f->addInputs({fx_.input("clip.avi")});
    f->Convert();
    QTRY_COMPARE_WITH_TIMEOUT(status(*f), QStringLiteral("Done"), 20000);
    // No opener at all: Qt's is off (offscreen) and no xdg-open is on the PATH.
    QDesktopServices::unsetUrlHandler("file");
    QTemporaryDir emptyBin;
    // With PATH pointing at an empty folder, no program can be found by name. The old value is
    // kept to be put back.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", emptyBin.path().toUtf8());
    QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "Command7"), Qt::LeftButton);
    const QString view = status(*f);
    QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "Command4"), Qt::LeftButton);
    const QString explore = status(*f);
    // Path and handler are restored before the comparisons. A failed QCOMPARE returns from the
    // function at once and would leave both changed for the tests that follow.
    qputenv("PATH", path);
    QDesktopServices::setUrlHandler("file", this, "openUrl");
    QCOMPARE(view, QStringLiteral("No program opens clip.avi"));
    QCOMPARE(explore, QStringLiteral("No program opens the folder %1/Media").arg(fx_.folder_));
}

void TestForm1Inputs::savedAsGoesWithTheProfile()
{
    auto f = fx_.makeForm();
    f->addInputs({fx_.input("clip.avi")});
    f->Convert();
    QTRY_COMPARE_WITH_TIMEOUT(status(*f), QStringLiteral("Done"), 20000);
    auto *outcome = Form1Fixture::find<QLabel>(*f, "Outcome");
    QVERIFY(outcome->isVisible());
    QCOMPARE(outcome->text(), QStringLiteral("Saved as clip.avi"));
    auto *profiles = Form1Fixture::find<QComboBox>(*f, "Combo1");
    // The remainder wraps from the last profile to the first, so the selection changes wherever it
    // starts, given at least two profiles.
    profiles->setCurrentIndex((profiles->currentIndex() + 1) % profiles->count());
    QVERIFY(!outcome->isVisible());
    // View still opens what was saved.
    QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "Command7"), Qt::LeftButton);
    // Hiding the line must not forget the file: the button still opens the output of the last run.
    QCOMPARE(opened_, QStringList{fx_.folder_ + "/Media/clip.avi"});
}

void TestForm1Inputs::fileDialogColumnsWhole()
{
    const QString folder = makeFolder({"a rather long name for a clip of the holidays.avi"});
    QFile big(folder + "/big.wav");
    // resize() gives the file a length of 14803520 bytes without writing data, so that the size
    // column has a longer text to show.
    QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(14 * 1024 * 1024 + 123456));
    big.close();
    QFileDialog dialog(nullptr, "Select File To Convert", folder);
    // The columns can be measured only in Qt's own dialog; a native one has no tree view to look
    // up.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    FileDialogColumns::fit(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *tree = dialog.findChild<QTreeView *>("treeView");
    QVERIFY(tree);
    // The folder is read asynchronously. The two rows are the clip with the long name and big.wav.
    QTRY_VERIFY(tree->model()->rowCount(tree->rootIndex()) == 2);
    QTest::qWait(200);
    // Every cell of the size, type and date columns whole.
    QStyleOptionViewItem option;
    // The delegate works out a cell's width from this option, so it must carry the tree's own
    // style and font, or the widths needed would be wrong.
    option.initFrom(tree);
    option.font = tree->font();
    option.fontMetrics = tree->fontMetrics();
    const QModelIndex root = tree->rootIndex();
    for (int row = 0; row < tree->model()->rowCount(root); ++row)
        for (int column = 1; column < tree->header()->count(); ++column) {
            if (tree->header()->isSectionHidden(column))
                continue;
            // Column 0, the name, is not measured here: it may be cut short and is held to a
            // minimum width after the loop.
            const QModelIndex cell = tree->model()->index(row, column, root);
            const int need = tree->itemDelegate()->sizeHint(option, cell).width();
            QVERIFY2(tree->columnWidth(column) >= need, qPrintable(QStringLiteral("%1: %2 < %3")
                                                                       .arg(cell.data().toString())
                                                                       .arg(tree->columnWidth(column))
                                                                       .arg(need)));
        }
    // The name keeps what room is left, and the dialog leaves it some.
    QVERIFY(tree->columnWidth(0) >= 200);
}

QTEST_MAIN(TestForm1Inputs)
#include "tst_form1inputs.moc"
