// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ProgressText.h"

#include <QtTest>

// Checks how ProgressText::format turns a share done and the seconds elapsed into a percentage and
// a time left. Each _data slot fills a table, and Qt Test runs the slot of the same name once per
// row. The three-argument form takes the percentage from the file's share but the time left from
// the list's.
class TestProgressText : public QObject
{
    Q_OBJECT
private slots:
    void format_data();
    void format();
    void listFormat_data();
    void listFormat();
};

void TestProgressText::format_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << 0.0 << 0.0 << "0%";
    QTest::newRow("too early to judge") << 0.01 << 5.0 << "1%";
    QTest::newRow("a quarter in 10 s") << 0.25 << 10.0 << QString::fromUtf8("25% \u00b7 0:30 left");
    // A tenth done in 600 s leaves 600 x 0.9 / 0.1 = 5400 s, told with hours as 1:30:00.
    QTest::newRow("hours") << 0.1 << 600.0 << QString::fromUtf8("10% \u00b7 1:30:00 left");
    QTest::newRow("done") << 1.0 << 60.0 << "100%";
    QTest::newRow("past the end") << 1.5 << 60.0 << "100%";
}

void TestProgressText::format()
{
    QFETCH(double, fraction);
    QFETCH(double, elapsed);
    QFETCH(QString, text);
    QCOMPARE(ProgressText::format(fraction, elapsed), text);
}

void TestProgressText::listFormat_data()
{
    QTest::addColumn<double>("file");
    QTest::addColumn<double>("list");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<QString>("text");
    // Second of four files, half through it: 3/8 of the list in 30 s leaves 50 s.
    QTest::newRow("the list's time, the file's share")
        << 0.5 << 0.375 << 30.0 << QString::fromUtf8("50% \u00b7 0:50 left");
    // The file's share of 0 gives no rate to judge by; the list's does: 20 x 0.75 / 0.25 = 60 s.
    QTest::newRow("a new file starts") << 0.0 << 0.25 << 20.0 << QString::fromUtf8("0% \u00b7 1:00 left");
    QTest::newRow("last file done") << 1.0 << 1.0 << 90.0 << "100%";
}

void TestProgressText::listFormat()
{
    QFETCH(double, file);
    QFETCH(double, list);
    QFETCH(double, elapsed);
    QFETCH(QString, text);
    QCOMPARE(ProgressText::format(file, list, elapsed), text);
}

QTEST_GUILESS_MAIN(TestProgressText)
#include "tst_progresstext.moc"
