// SPDX-License-Identifier: GPL-3.0-or-later
// The program opened with files, as a file manager's "Open with" does it:
// file names alone open the window with them loaded; any option is the
// command line's.

#include "Form1Fixture.h"
#include "cli/LaunchArguments.h"
#include "program/WindowStart.h"

#include <QApplication>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Checks which command lines open the window, then opens it with files and runs a real conversion.
// The table-driven test feeds argument lists to LaunchArguments as plain strings. The others pass
// paths to WindowStart::open, two of them taking these from filesToOpen first, then read the
// form's labels and press Command5. They share one fixture, whose init and cleanup run around each
// test and whose folders hold the inputs and outputs.
class TestForm1Open : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { fx_.initTestCase(); }
    void init() { fx_.init(); }
    void cleanup() { fx_.cleanup(); }
    void argumentsChooseTheWindow_data();
    void argumentsChooseTheWindow();
    void twoFilesOpenAsTheList();
    void oneFileOpensAsPicked();
    void folderOpensWithItsFiles();

private:
    Form1Fixture fx_;
};

// Each row gives the arguments without the program name, the absolute paths expected from
// filesToOpen, and whether the window opens. The two answers are separate columns because an empty
// file list goes with both: no arguments opens the window, "--version" does not.
void TestForm1Open::argumentsChooseTheWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("window");
    const QStringList none;
    QTest::newRow("no arguments") << QStringList{} << none << true;
    QTest::newRow("one file") << QStringList{"a.avi"} << QStringList{"/in/a.avi"} << true;
    QTest::newRow("two files") << QStringList{"a.avi", "/x/b c.mov"} << QStringList{"/in/a.avi", "/x/b c.mov"} << true;
    // Relative names are resolved against the folder passed in, here "/in", and then cleaned:
    // "/in/../up/./a.avi" becomes "/up/a.avi".
    QTest::newRow("names made plain") << QStringList{"../up/./a.avi"} << QStringList{"/up/a.avi"} << true;
    QTest::newRow("a profile converts") << QStringList{"--profile", "WAVE Sound (WAV)", "a.avi"} << none << false;
    // An option counts wherever it stands, so a file named before it does not open the window.
    QTest::newRow("profile after the file") << QStringList{"a.avi", "--profile", "X"} << none << false;
    QTest::newRow("output folder alone") << QStringList{"--output-dir", "d", "a.avi"} << none << false;
    QTest::newRow("version") << QStringList{"--version"} << none << false;
    QTest::newRow("help") << QStringList{"-h"} << none << false;
    QTest::newRow("a dash") << QStringList{"-"} << none << false;
    // One empty name rejects the whole list: a.avi is not returned either.
    QTest::newRow("an empty name") << QStringList{"a.avi", ""} << none << false;
    // After "--" a leading dash no longer marks an option, so even "--profile" becomes a file name
    // under "/in".
    QTest::newRow("names after --") << QStringList{"--", "-odd.avi", "--profile"}
                                    << QStringList{"/in/-odd.avi", "/in/--profile"} << true;
    QTest::newRow("only --") << QStringList{"--"} << none << false;
}

void TestForm1Open::argumentsChooseTheWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, files);
    QFETCH(bool, window);
    // Element 0 stands for the program's name, as in argv, and must not come back as a file.
    const QStringList all = QStringList{"reelwise"} + arguments;
    QCOMPARE(LaunchArguments::filesToOpen(all, "/in"), files);
    QCOMPARE(LaunchArguments::opensWindow(all), window);
}

void TestForm1Open::twoFilesOpenAsTheList()
{
    // Started as "reelwise a.mp3 b.ogg" in the inputs' folder, no --profile.
    const QStringList inputs{fx_.input("a.mp3"), fx_.input("b.ogg")};
    const QStringList files = LaunchArguments::filesToOpen({"reelwise", "a.mp3", "b.ogg"}, fx_.programDir_->path());
    const std::unique_ptr<Form1> f = WindowStart::open(files, fx_.folder_);
    QVERIFY(f->isVisible());
    QCOMPARE(f->inputFiles(), inputs);
    // Text1 shows the first of the loaded files, while inputFiles() holds both.
    QCOMPARE(Form1Fixture::find<QLineEdit>(*f, "Text1")->text(), inputs[0]);
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("Loaded 2 files"));
    // Loaded for real: Convert works through both.
    QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "Command5"), Qt::LeftButton);
    // The conversion runs while the event loop turns, so the label is polled for up to 20 seconds
    // instead of being read once.
    QTRY_COMPARE_WITH_TIMEOUT(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("2 done, 0 failed"),
                              20000);
    // Hidden files are listed too, so a leftover partial output under a dot name would fail the
    // comparison.
    QStringList outputs = QDir(fx_.folder_ + "/Media").entryList(QDir::Files | QDir::Hidden);
    outputs.sort();
    QCOMPARE(outputs, (QStringList{"a.avi", "b.avi"}));
}

void TestForm1Open::oneFileOpensAsPicked()
{
    const QString input = fx_.input("clip.wav");
    const std::unique_ptr<Form1> f = WindowStart::open({input}, fx_.folder_);
    // The program's own dialogs speak in the window's font.
    QCOMPARE(QApplication::font().family(), f->font().family());
    QCOMPARE(QApplication::font().pointSizeF(), f->font().pointSizeF());
    QCOMPARE(f->inputFiles(), QStringList{input});
    QCOMPARE(Form1Fixture::find<QLineEdit>(*f, "Text1")->text(), input);
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("Loaded clip.wav"));
    QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "Command5"), Qt::LeftButton);
    // A single file ends with "Done", not with the counts that a list gets.
    QTRY_COMPARE_WITH_TIMEOUT(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("Done"), 20000);
    QCOMPARE(f->lastOutputFile(), fx_.folder_ + "/Media/clip.avi");
}

void TestForm1Open::folderOpensWithItsFiles()
{
    // "reelwise clips": the folder's media files, below it too, in order.
    const QString folder = fx_.programDir_->filePath("clips");
    QDir().mkpath(folder + "/more");
    // The expected order puts b.wav before more/a.mp3; sorting by bare file name would turn them
    // round.
    const QStringList inputs{fx_.input("clips/b.wav"), fx_.input("clips/more/a.mp3")};
    // The temporary QFile creates an empty file and closes it at the end of the statement. This is
    // the one file counted as skipped below.
    QFile(folder + "/notes.txt").open(QIODevice::WriteOnly);
    const QStringList files = LaunchArguments::filesToOpen({"reelwise", "clips"}, fx_.programDir_->path());
    // The folder stays a single path at this stage; its files are found when the window loads it.
    QCOMPARE(files, QStringList{folder});
    QVERIFY(LaunchArguments::opensWindow({"reelwise", folder}));
    const std::unique_ptr<Form1> f = WindowStart::open(files, fx_.folder_);
    QCOMPARE(f->inputFiles(), inputs);
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("Loaded 2 files, skipped 1"));
    QTest::mouseClick(Form1Fixture::find<QPushButton>(*f, "Command5"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("2 done, 0 failed"),
                              20000);
}

QTEST_MAIN(TestForm1Open)
#include "tst_form1open.moc"
