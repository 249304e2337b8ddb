// Where an installed program finds its helpers and puts its output: the
// helpers in its private folder (relative to its own, so any prefix works) or
// beside it; the default output folder never among installed programs.

#include "app/DefaultOutputFolder.h"
#include "app/OnTopMarker.h"
#include "job/HelperFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class TestInstallLayout : public QObject
{
    Q_OBJECT
private slots:
    void helpersFound_data();
    void helpersFound();
    void defaultOutputFolder_data();
    void defaultOutputFolder();
    void unwritableProgramFolder();
    void onTopMarker_data();
    void onTopMarker();
};

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

void TestInstallLayout::helpersFound_data()
{
    // Files under a prefix; the program's folder is prefix/bin.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expected");
    QTest::newRow("build folder: beside") << QStringList{"bin/avformat.dll", "bin/reelwise-probe"} << "bin";
    QTest::newRow("installed: private folder")
        << QStringList{"lib/reelwise/avformat.dll", "lib/reelwise/reelwise-probe"} << "lib/reelwise";
    QTest::newRow("a stale adapter beside an installed one")
        << QStringList{"bin/avformat.dll", "lib/reelwise/avformat.dll"} << "lib/reelwise";
    QTest::newRow("only a probe in the private folder") << QStringList{"lib/reelwise/reelwise-probe"} << "bin";
    QTest::newRow("the adapter's name as a folder") << QStringList{"lib/reelwise/avformat.dll/x"} << "bin";
    QTest::newRow("none anywhere") << QStringList{} << "bin";
}

void TestInstallLayout::helpersFound()
{
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    QTemporaryDir prefix;
    QDir(prefix.path()).mkdir("bin");
    for (const QString &f : files)
        touch(prefix.filePath(f));
    QCOMPARE(HelperFolder::relativeToProgramFolder(), QStringLiteral("../lib/reelwise"));
    QCOMPARE(HelperFolder::forProgramFolder(prefix.filePath("bin")), prefix.filePath(expected));
    QCOMPARE(HelperFolder::isInstalled(prefix.filePath("bin")), expected != "bin");
}

void TestInstallLayout::defaultOutputFolder_data()
{
    // Folders under a scratch root: "home" is the user's, "videos" the desktop's videos folder.
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("videos");
    QTest::addColumn<QString>("expected");
    QTest::newRow("build folder") << "build/bin" << QStringList{"build/bin/avformat.dll"} << "videos"
                                  << "build/bin/Media";
    QTest::newRow("portable folder") << "Reelwise" << QStringList{"Reelwise/avformat.dll"} << "videos"
                                     << "Reelwise/Media";
    QTest::newRow("installed under a writable prefix")
        << "opt/bin" << QStringList{"opt/lib/reelwise/avformat.dll"} << "videos"
        << "videos/Reelwise";
    QTest::newRow("user's .local/bin") << "home/.local/bin" << QStringList{"home/.local/bin/avformat.dll"} << "videos"
                                       << "videos/Reelwise";
    QTest::newRow("user's bin") << "home/bin" << QStringList{} << "videos"
                                << "videos/Reelwise";
    QTest::newRow("a bin folder elsewhere") << "home/src/bin" << QStringList{} << "videos"
                                            << "home/src/bin/Media";
    QTest::newRow("no videos folder known")
        << "home/.local/bin" << QStringList{} << QString() << "home/Videos/Reelwise";
    QTest::newRow("system folder") << "/usr/bin" << QStringList{} << "videos"
                                   << "videos/Reelwise";
    QTest::newRow("local system folder") << "/usr/local/bin" << QStringList{} << "videos"
                                         << "videos/Reelwise";
}

void TestInstallLayout::defaultOutputFolder()
{
    QFETCH(QString, programFolder);
    QFETCH(QStringList, files);
    QFETCH(QString, videos);
    QFETCH(QString, expected);
    QTemporaryDir root;
    const QDir r(root.path());
    for (const QString &f : files)
        touch(r.filePath(f));
    const QString program = programFolder.startsWith('/') ? programFolder : r.filePath(programFolder);
    QDir().mkpath(program);
    r.mkpath("home");
    const QString videosFolder = videos.isEmpty() ? QString() : r.filePath(videos);
    QCOMPARE(DefaultOutputFolder::forProgramFolder(program, r.filePath("home"), videosFolder), r.filePath(expected));
}

void TestInstallLayout::unwritableProgramFolder()
{
    if (::geteuid() == 0)
        QSKIP("every folder is writable for root");
    QTemporaryDir root;
    const QDir r(root.path());
    r.mkpath("portable");
    touch(r.filePath("portable/avformat.dll"));
    QFile::setPermissions(r.filePath("portable"), QFile::ReadOwner | QFile::ExeOwner);
    QCOMPARE(DefaultOutputFolder::forProgramFolder(r.filePath("portable"), r.filePath("home"), r.filePath("videos")),
             r.filePath("videos/Reelwise"));
    QFile::setPermissions(r.filePath("portable"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestInstallLayout::onTopMarker_data()
{
    // Folders under a scratch root: "home" is the user's, "config" the folder of Reelwise.ini.
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expected");
    QTest::newRow("build folder") << "build/bin" << QStringList{"build/bin/avformat.dll"} << "build/bin/OnTop";
    QTest::newRow("portable folder") << "Reelwise" << QStringList{"Reelwise/avformat.dll"} << "Reelwise/OnTop";
    QTest::newRow("installed under a prefix")
        << "opt/bin" << QStringList{"opt/lib/reelwise/avformat.dll"} << "config/OnTop";
    QTest::newRow("user's .local/bin") << "home/.local/bin" << QStringList{} << "config/OnTop";
    QTest::newRow("system folder") << "/usr/bin" << QStringList{} << "config/OnTop";
}

void TestInstallLayout::onTopMarker()
{
    QFETCH(QString, programFolder);
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    QTemporaryDir root;
    const QDir r(root.path());
    for (const QString &f : files)
        touch(r.filePath(f));
    const QString program = programFolder.startsWith('/') ? programFolder : r.filePath(programFolder);
    QDir().mkpath(program);
    r.mkpath("home");
    QCOMPARE(OnTopMarker::path(program, r.filePath("home"), r.filePath("config")), r.filePath(expected));
}

QTEST_GUILESS_MAIN(TestInstallLayout)
#include "tst_installlayout.moc"
