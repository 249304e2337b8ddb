// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/OutputNaming.h"

#include <QtTest>

// Tests how an output name is derived from a title and an extension, and how it is claimed on
// disk. Methods ending in _data fill the rows that the test of the same name fetches one by one.
// Tests that call reserve() work in a temporary folder of their own, because the call creates the
// file it names and so changes what the next call in that folder returns. join() and
// isValidExtension() are tested on text alone.
class TestOutputNaming : public QObject
{
    Q_OBJECT
private slots:
    void firstName_data();
    void firstName();
    void numbersFillGaps_data();
    void numbersFillGaps();
    void reservationCreatesTheFile();
    void folderJoinedWithOneSeparator_data();
    void folderJoinedWithOneSeparator();
    void danglingLinkIsTaken();
    void missingFolderIsAClearError();
    void everyNumberTaken();
    void extensionLimits_data();
    void extensionLimits();
    void nameLengthLimit();
};

// The rule behind the rows: cut the title at its last dot, drop a space left at the end, then
// append the extension exactly as given.
void TestOutputNaming::firstName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("expected");
    QTest::newRow("same extension") << "holiday.avi"
                                    << ".avi"
                                    << "holiday.avi";
    QTest::newRow("other extension") << "holiday.wmv"
                                     << ".avi"
                                     << "holiday.avi";
    QTest::newRow("upper case") << "CLIP.AVI"
                                << ".avi"
                                << "CLIP.avi";
    QTest::newRow("four letters") << "clip.mpeg"
                                  << ".avi"
                                  << "clip.avi";
    QTest::newRow("two letters") << "clip.qt"
                                 << ".avi"
                                 << "clip.avi";
    QTest::newRow("no extension") << "movie"
                                  << ".mp3"
                                  << "movie.mp3";
    // Only the last dot counts, so "my.avi.clip.mpg" loses ".mpg" and keeps the ".avi" in its
    // middle.
    QTest::newRow("extension inside the name") << "my.avi.clip.mpg"
                                               << ".avi"
                                               << "my.avi.clip.avi";
    QTest::newRow("space before the dot") << "my clip .avi"
                                          << ".avi"
                                          << "my clip.avi";
    // A dot at the very start does not begin an extension; cutting there would leave no name at
    // all.
    QTest::newRow("hidden") << ".hidden"
                            << ".avi"
                            << ".hidden.avi";
    QTest::newRow("empty extension") << "holiday.avi"
                                     << ""
                                     << "holiday";
    // No dot is added for the caller: "holiday" and "avi" give "holidayavi". reserve() takes such
    // text even though isValidExtension() refuses it.
    QTest::newRow("extension without dot") << "holiday.avi"
                                           << "avi"
                                           << "holidayavi";
    QTest::newRow("short name") << "a.b"
                                << ".avi"
                                << "a.avi";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Ürlaub ñ.mov") << ".avi" << QString::fromUtf8("Ürlaub ñ.avi");
}

void TestOutputNaming::firstName()
{
    QFETCH(QString, title);
    QFETCH(QString, extension);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const auto r = OutputNaming::reserve(dir.path(), title, extension);
    // Compared before the path, so that a failed reservation shows its message and not just an
    // empty path.
    QCOMPARE(r.failure.message(), QString());
    QCOMPARE(r.path, dir.filePath(expected));
}

// The plain name comes first, then the lowest free number counted from 0. A slash at the end of an
// existing name marks a folder to be made instead of a file.
void TestOutputNaming::numbersFillGaps_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");
    QTest::newRow("worked example") << QStringList{"holiday.avi", "holiday0.avi"} << "holiday1.avi";
    QTest::newRow("three taken") << QStringList{"holiday.avi", "holiday0.avi", "holiday1.avi"} << "holiday2.avi";
    // With holiday.avi and holiday1.avi taken the answer is holiday0.avi: the search starts from
    // 0, not from the highest number in use.
    QTest::newRow("gap") << QStringList{"holiday.avi", "holiday1.avi"} << "holiday0.avi";
    QTest::newRow("a folder counts") << QStringList{"holiday.avi/"} << "holiday0.avi";
}

void TestOutputNaming::numbersFillGaps()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    for (const QString &name : existing) {
        if (name.endsWith(u'/')) {
            QVERIFY(QDir(dir.path()).mkdir(name.chopped(1)));
            continue;
        }
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Known content, read back at the end, shows that trying a taken name neither empties nor
        // overwrites the file.
        f.write("keep me");
    }
    const auto r = OutputNaming::reserve(dir.path(), QStringLiteral("holiday.avi"), QStringLiteral(".avi"));
    QCOMPARE(r.path, dir.filePath(expected));
    for (const QString &name : existing) {
        if (name.endsWith(u'/'))
            continue;
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep me"));
    }
}

void TestOutputNaming::reservationCreatesTheFile()
{
    QTemporaryDir dir;
    // Nothing is written between the two calls, so only the file made by the first can push the
    // second on to a0.avi.
    const auto first = OutputNaming::reserve(dir.path(), QStringLiteral("a.avi"), QStringLiteral(".avi"));
    const auto second = OutputNaming::reserve(dir.path(), QStringLiteral("a.avi"), QStringLiteral(".avi"));
    QVERIFY(QFileInfo(first.path).isFile());
    QCOMPARE(QFileInfo(first.path).size(), 0);
    QCOMPARE(second.path, dir.filePath(QStringLiteral("a0.avi")));
}

void TestOutputNaming::folderJoinedWithOneSeparator_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no separator") << "/tmp/out"
                                  << "/tmp/out/x.avi";
    QTest::newRow("separator") << "/tmp/out/"
                               << "/tmp/out/x.avi";
    // An empty folder must add no separator, or "x.avi" would become "/x.avi" in the root folder.
    QTest::newRow("empty") << ""
                           << "x.avi";
}

void TestOutputNaming::folderJoinedWithOneSeparator()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(OutputNaming::join(folder, QStringLiteral("x.avi")), expected);
}

void TestOutputNaming::danglingLinkIsTaken()
{
    QTemporaryDir dir;
    // The link's target does not exist, and QFile::exists() follows links and would report the
    // name as free. The name is still in use, so v0.avi is expected.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere/target")), dir.filePath(QStringLiteral("v.avi"))));
    const auto r = OutputNaming::reserve(dir.path(), QStringLiteral("v.mov"), QStringLiteral(".avi"));
    QCOMPARE(r.path, dir.filePath(QStringLiteral("v0.avi")));
}

void TestOutputNaming::missingFolderIsAClearError()
{
    QTemporaryDir dir;
    const auto r =
        OutputNaming::reserve(dir.filePath(QStringLiteral("missing")), QStringLiteral("v.mov"), QStringLiteral(".avi"));
    // A failure is told by an empty path together with a message; both are checked.
    QVERIFY(r.path.isEmpty());
    QVERIFY2(r.failure.message().startsWith(QStringLiteral("Cannot create the output file")),
             qPrintable(r.failure.message()));
}

void TestOutputNaming::everyNumberTaken()
{
    // Every name but the last number's: that one is used, then none is left.
    QTemporaryDir dir;
    QStringList names{QStringLiteral("x.avi")};
    // Makes x0.avi to x32766.avi, which with x.avi is 32768 names and leaves x32767.avi as the one
    // free name.
    for (int n = 0; n < 32767; ++n)
        names << QStringLiteral("x%1.avi").arg(n);
    // Each file is closed at the end of its turn, so the loop does not hold thousands of files
    // open.
    for (const QString &name : names) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const auto last = OutputNaming::reserve(dir.path(), QStringLiteral("x.mov"), QStringLiteral(".avi"));
    QCOMPARE(last.path, dir.filePath(QStringLiteral("x32767.avi")));
    const auto r = OutputNaming::reserve(dir.path(), QStringLiteral("x.mov"), QStringLiteral(".avi"));
    QVERIFY(r.path.isEmpty());
    QVERIFY2(r.failure.message().contains(QStringLiteral("No free output name")), qPrintable(r.failure.message()));
    QVERIFY2(r.failure.message().contains(QStringLiteral("up to 32767")), qPrintable(r.failure.message()));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x32768.avi"))));
    // The 32768 prepared files and the one reserved make 32769; a stray file from the refused call
    // would raise the count. NoSort spares sorting them.
    QCOMPARE(QDir(dir.path(), {}, QDir::NoSort, QDir::Files).count(), qsizetype(names.size() + 1));
}

// Valid is a dot followed by one to ten ASCII letters or digits, in either case, and nothing else.
void TestOutputNaming::extensionLimits_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("valid");
    QTest::newRow("one letter") << ".a" << true;
    QTest::newRow("ten letters and digits") << ".abcde12345" << true;
    QTest::newRow("eleven") << ".abcde123456" << false;
    QTest::newRow("dot alone") << "." << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no dot") << "avi" << false;
    // Ten characters would fit the length limit, so this row fails only for its missing dot.
    QTest::newRow("no dot, ten letters") << "abcdefghij" << false;
    QTest::newRow("upper case and digits") << ".MP4" << true;
    QTest::newRow("two dots") << ".tar.gz" << false;
    QTest::newRow("space") << ".av i" << false;
    QTest::newRow("slash") << "./avi" << false;
    QTest::newRow("percent") << ".%d" << false;
    QTest::newRow("underscore") << ".a_b" << false;
    QTest::newRow("dash") << ".a-b" << false;
    QTest::newRow("non-ASCII letter") << QString::fromUtf8(".ävi") << false;
    // An Arabic-Indic digit counts as a digit for QChar::isDigit(), so a check by Unicode class
    // would wrongly let it through.
    QTest::newRow("non-ASCII digit") << QString::fromUtf8(".mp٣") << false;
}

void TestOutputNaming::extensionLimits()
{
    QFETCH(QString, extension);
    QFETCH(bool, valid);
    QCOMPARE(OutputNaming::isValidExtension(extension), valid);
}

void TestOutputNaming::nameLengthLimit()
{
    // A name of 255 bytes is made; one byte more the file system refuses,
    // which is a clear error, not another name.
    QTemporaryDir dir;
    // 251 letters and the four characters of ".avi" make 255. The limit is in bytes, hence the
    // UTF-8 size below.
    const QString fits = QString(251, u'x') + QStringLiteral(".avi");
    QCOMPARE(fits.toUtf8().size(), 255);
    const auto made =
        OutputNaming::reserve(dir.path(), QString(251, u'x') + QStringLiteral(".mov"), QStringLiteral(".avi"));
    QCOMPARE(made.path, dir.filePath(fits));
    // The same call again: the plain name is now taken, so the next candidate carries a "0" and
    // has 251 + 1 + 4 = 256 bytes.
    const auto tooLong =
        OutputNaming::reserve(dir.path(), QString(251, u'x') + QStringLiteral(".mov"), QStringLiteral(".avi"));
    QVERIFY(tooLong.path.isEmpty());
    QVERIFY2(tooLong.failure.message().startsWith(QStringLiteral("Cannot create the output file")),
             qPrintable(tooLong.failure.message()));
    // Only the first file is there; the refused attempt left nothing behind.
    QCOMPARE(QDir(dir.path(), {}, QDir::NoSort, QDir::Files).count(), 1);
}

QTEST_GUILESS_MAIN(TestOutputNaming)
#include "tst_outputnaming.moc"
