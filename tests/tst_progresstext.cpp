#include "ProgressText.h"

#include <QtTest>

class TestProgressText : public QObject
{
    Q_OBJECT
private slots:
    void format_data();
    void format();
};

void TestProgressText::format_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << 0.0 << 0.0 << "0%";
    QTest::newRow("too early to judge") << 0.01 << 5.0 << "1%";
    QTest::newRow("a quarter in 10 s") << 0.25 << 10.0 << QString::fromUtf8("25% \u00b7 0:30 left");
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

QTEST_GUILESS_MAIN(TestProgressText)
#include "tst_progresstext.moc"
