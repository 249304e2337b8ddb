// SPDX-License-Identifier: GPL-3.0-or-later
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

#include <sys/stat.h>
#include <unistd.h>

// Builds small folder trees in a scratch directory and checks which path HelperFolder,
// DefaultOutputFolder and OnTopMarker derive from the program's folder. Each _data slot fills a
// table, and Qt Test runs the slot of the same name once per row, so the names and types fetched
// there must match the columns added here. Rows give paths relative to the scratch root, except
// for system folders, which are absolute. The rows share no state, because each run makes its own
// QTemporaryDir, which is removed when the slot returns.
class TestInstallLayout : public QObject
{
    Q_OBJECT
private slots:
    void helpersFound_data();
    void helpersFound();
    void helpersOnlyFromATrustedPlace_data();
    void helpersOnlyFromATrustedPlace();
    void defaultOutputFolder_data();
    void defaultOutputFolder();
    void unwritableProgramFolder();
    void onTopMarker_data();
    void onTopMarker();
};

namespace {

// Makes an empty file together with its parent folders. A path such as
// "lib/reelwise/avformat.dll/x" therefore turns avformat.dll into a folder, which one row relies
// on. A failed open marks the running test as failed, but the return leaves only this helper.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

// The adapter, avformat.dll, decides the outcome: as a regular file in lib/reelwise it wins over
// one in bin, and in the other rows the answer is the program's own folder.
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
    // The probe alone does not make the private folder count, so the answer stays bin although bin
    // is empty.
    QTest::newRow("only a probe in the private folder") << QStringList{"lib/reelwise/reelwise-probe"} << "bin";
    QTest::newRow("the adapter's name as a folder") << QStringList{"lib/reelwise/avformat.dll/x"} << "bin";
    // Finding nothing is not an error here: the program's own folder is still returned.
    QTest::newRow("none anywhere") << QStringList{} << "bin";
}

void TestInstallLayout::helpersFound()
{
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    QTemporaryDir prefix;
    // Some rows put no file in bin, so the program's folder has to be made separately.
    QDir(prefix.path()).mkdir("bin");
    for (const QString &f : files)
        touch(prefix.filePath(f));
    QCOMPARE(HelperFolder::relativeToProgramFolder(), QStringLiteral("../lib/reelwise"));
    // Compared as text, so the answer must come back with its ".." resolved: prefix/lib/reelwise,
    // not prefix/bin/../lib/reelwise.
    QCOMPARE(HelperFolder::forProgramFolder(prefix.filePath("bin")), prefix.filePath(expected));
    // A program counts as installed exactly in the rows where the private folder is chosen; an
    // adapter beside it is not enough.
    QCOMPARE(HelperFolder::isInstalled(prefix.filePath("bin")), expected != "bin");
}

// When something on the way to the private folder is refused, the choice falls back to the
// program's folder and the refusal names the offending path. When the program's folder itself is
// refused, no folder is chosen at all.
void TestInstallLayout::helpersOnlyFromATrustedPlace_data()
{
    // Under a prefix holding the program's folder, the private folder and an
    // adapter in each: one place weakened, as a folder others can write makes it.
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("weakened"); // a path under the prefix ("." for the prefix itself)
    QTest::addColumn<QString>("how");      // "mode NNNN", "another user's", "a link"
    QTest::addColumn<QString>("expected"); // where the helpers are taken from; "-" for nowhere
    QTest::addColumn<QString>("refused");  // the path the refusal names ("." the prefix); "" for none
    // The base case: bin already has mode 0755, so this row changes nothing and the private folder
    // is taken without a refusal.
    QTest::newRow("all sound") << "bin"
                               << "bin"
                               << "mode 0755"
                               << "lib/reelwise"
                               << "";
    // The sticky bit does not excuse a folder that everybody can write. The prefix rules out
    // lib/reelwise, but bin, which lies under the same prefix, is still accepted.
    QTest::newRow("prefix writable by all, sticky") << "bin"
                                                    << "."
                                                    << "mode 1777"
                                                    << "bin"
                                                    << ".";
    // Mode 0770 shuts all others out, yet the group's write bit alone is enough for a refusal.
    QTest::newRow("prefix writable by its group") << "bin"
                                                  << "."
                                                  << "mode 0770"
                                                  << "bin"
                                                  << ".";
    QTest::newRow("lib writable by others") << "bin"
                                            << "lib"
                                            << "mode 0757"
                                            << "bin"
                                            << "lib";
    QTest::newRow("private folder writable by its group") << "bin"
                                                          << "lib/reelwise"
                                                          << "mode 0775"
                                                          << "bin"
                                                          << "lib/reelwise";
    // The adapter file is checked as well as the folders above it; here only the file's own mode
    // differs.
    QTest::newRow("adapter writable by others") << "bin"
                                                << "lib/reelwise/avformat.dll"
                                                << "mode 0757"
                                                << "bin"
                                                << "lib/reelwise/avformat.dll";
    QTest::newRow("private folder another user's") << "bin"
                                                   << "lib/reelwise"
                                                   << "another user's"
                                                   << "bin"
                                                   << "lib/reelwise";
    QTest::newRow("adapter a link") << "bin"
                                    << "lib/reelwise/avformat.dll"
                                    << "a link"
                                    << "bin"
                                    << "lib/reelwise/avformat.dll";
    // The program's folder is on both ways: nothing is taken.
    QTest::newRow("program folder writable by all") << "bin"
                                                    << "bin"
                                                    << "mode 1777"
                                                    << "-"
                                                    << "bin";
    // The private folder is sound and comes first, so the state of the adapter in bin neither
    // changes the choice nor causes a refusal.
    QTest::newRow("adapter beside another user's") << "bin"
                                                   << "bin/avformat.dll"
                                                   << "another user's"
                                                   << "lib/reelwise"
                                                   << "";
    // Not the layout's program folder: only beside it, whatever ../lib holds.
    QTest::newRow("portable folder") << "rw"
                                     << ""
                                     << "mode 1777"
                                     << "rw"
                                     << "";
    // There is no private folder to fall back on for a program folder outside the layout, so its
    // group write bit leaves nothing to choose.
    QTest::newRow("portable folder writable by its group") << "rw"
                                                           << "rw"
                                                           << "mode 0775"
                                                           << "-"
                                                           << "rw";
}

void TestInstallLayout::helpersOnlyFromATrustedPlace()
{
    QFETCH(QString, programFolder);
    QFETCH(QString, weakened);
    QFETCH(QString, how);
    QFETCH(QString, expected);
    QFETCH(QString, refused);
    QTemporaryDir prefix;
    const QString root = prefix.path();
    for (const QString &f : {programFolder + "/avformat.dll", QStringLiteral("lib/reelwise/avformat.dll")})
        touch(prefix.filePath(f));
    // Sets rwxr-xr-x whatever the umask is, so that the one change made below is what tells a row
    // from the base case. Qt's hex digits stand for owner, user, group and others.
    for (const QString &folder : {programFolder, QStringLiteral("lib"), QStringLiteral("lib/reelwise")})
        QVERIFY(QFile::setPermissions(prefix.filePath(folder), QFileDevice::Permissions(0x7755)));
    // Both "." and an empty entry come out as the prefix itself once the path is cleaned.
    const QByteArray path = QFile::encodeName(QDir::cleanPath(prefix.filePath(weakened)));
    // The digits after "mode " are read as octal, so "mode 1777" becomes 01777. chmod is called
    // directly because Qt's permission flags have no sticky bit.
    if (how.startsWith("mode "))
        QCOMPARE(::chmod(path.constData(), mode_t(how.mid(5).toUInt(nullptr, 8))), 0);
    if (how == "another user's") {
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        QCOMPARE(::chown(path.constData(), 65534, 65534), 0);
    }
    // The file is moved away first because a link cannot be made over an existing name. The link
    // still leads to a real adapter, so the refusal comes from its being a link, not from a
    // missing file.
    if (how == "a link") {
        QVERIFY(QFile::rename(QFile::decodeName(path), prefix.filePath("real")));
        QVERIFY(QFile::link(prefix.filePath("real"), QFile::decodeName(path)));
    }
    const HelperFolder::Choice choice = HelperFolder::choose(prefix.filePath(programFolder), ::geteuid());
    QCOMPARE(choice.folder, expected == "-" ? QString() : prefix.filePath(expected));
    // The space added after the path keeps a longer path from matching: for "lib" the text must
    // hold "prefix/lib ", which "prefix/lib/reelwise " does not contain.
    if (refused.isEmpty())
        QCOMPARE(choice.refusal, QString());
    else
        QVERIFY2(choice.refusal.contains(QDir::cleanPath(prefix.filePath(refused)) + ' '), qPrintable(choice.refusal));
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
    // The program's folder can be written here; the adapter in ../lib/reelwise is what sends the
    // output to the videos folder.
    QTest::newRow("installed under a writable prefix")
        << "opt/bin" << QStringList{"opt/lib/reelwise/avformat.dll"} << "videos"
        << "videos/Reelwise";
    // Has the adapter beside the program just like the portable folder, but the place under the
    // user's home decides.
    QTest::newRow("user's .local/bin") << "home/.local/bin" << QStringList{"home/.local/bin/avformat.dll"} << "videos"
                                       << "videos/Reelwise";
    QTest::newRow("user's bin") << "home/bin" << QStringList{} << "videos"
                                << "videos/Reelwise";
    // The name bin alone does not count: only home/bin and home/.local/bin are treated as the
    // user's program folders, and this one lies deeper.
    QTest::newRow("a bin folder elsewhere") << "home/src/bin" << QStringList{} << "videos"
                                            << "home/src/bin/Media";
    QTest::newRow("no videos folder known")
        << "home/.local/bin" << QStringList{} << QString() << "home/Videos/Reelwise";
    // Must also hold when the tests run as root, who could write to /usr/bin, so the answer cannot
    // rest on a write check alone.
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
    // Rows without files would otherwise name a program folder that does not exist.
    QDir().mkpath(program);
    r.mkpath("home");
    // An empty name has to stay an empty string, meaning no folder is known; filePath("") would
    // give the scratch root instead.
    const QString videosFolder = videos.isEmpty() ? QString() : r.filePath(videos);
    QCOMPARE(DefaultOutputFolder::forProgramFolder(program, r.filePath("home"), videosFolder), r.filePath(expected));
}

// Same layout as the "portable folder" row, which yields Media beside the program; taking away the
// write permission alone moves the output to the videos folder.
void TestInstallLayout::unwritableProgramFolder()
{
    if (::geteuid() == 0)
        QSKIP("every folder is writable for root");
    QTemporaryDir root;
    const QDir r(root.path());
    r.mkpath("portable");
    touch(r.filePath("portable/avformat.dll"));
    // Read and search rights stay, so the adapter can still be found and only writing is barred.
    QFile::setPermissions(r.filePath("portable"), QFile::ReadOwner | QFile::ExeOwner);
    QCOMPARE(DefaultOutputFolder::forProgramFolder(r.filePath("portable"), r.filePath("home"), r.filePath("videos")),
             r.filePath("videos/Reelwise"));
    // Gives the write permission back, without which QTemporaryDir could not delete the adapter
    // inside.
    QFile::setPermissions(r.filePath("portable"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The marker lies beside the program in a build or portable folder, and in the settings folder for
// a program in an installed, user or system place.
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
    // The config folder is never created: only the path is worked out and compared, and no marker
    // is written.
    QCOMPARE(OnTopMarker::path(program, r.filePath("home"), r.filePath("config")), r.filePath(expected));
}

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestInstallLayout)
#include "tst_installlayout.moc"
