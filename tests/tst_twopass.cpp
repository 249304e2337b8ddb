// SPDX-License-Identifier: GPL-3.0-or-later
// The adapter's two passes: which encoders get them, and the two commands.

#include "encoder/TwoPass.h"

#include <QtTest>

namespace {

// Cuts at spaces and skips empty parts, so an empty string gives an empty vector. There is no
// quoting: an argument in these tests can't itself contain a space.
std::vector<std::string> words(const QString &text)
{
    std::vector<std::string> out;
    for (const QString &w : text.split(u' ', Qt::SkipEmptyParts))
        out.push_back(w.toStdString());
    return out;
}

// The reverse of words(), so argument lists are compared as one string and a failure prints both
// command lines whole.
QString joined(const std::vector<std::string> &args)
{
    QStringList out;
    for (const std::string &a : args)
        out << QString::fromStdString(a);
    return out.join(u' ');
}

} // namespace

// QtTest calls each _data slot first and then runs the slot of the same name once per row. The
// pairing is by name alone, so both must be renamed together.
class TestTwoPass : public QObject
{
    Q_OBJECT
private slots:
    void takesTheOption_data();
    void takesTheOption();
    void encodersWithPasses_data();
    void encodersWithPasses();
    void theTwoCommands();
};

void TestTwoPass::takesTheOption_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("error");
    QTest::newRow("absent") << "-i in -b 300 out.mp4"
                            << "-i in -b 300 out.mp4"
                            << "" << false;
    // When the option is taken, it and its value both leave the list, and the other arguments keep
    // their order.
    QTest::newRow("before the output") << "-i in -b 300 -twopass /tmp/d/pass out.mp4"
                                       << "-i in -b 300 out.mp4"
                                       << "/tmp/d/pass" << false;
    // A refusal leaves the arguments as they were, gives no prefix and sets the reason.
    QTest::newRow("relative prefix") << "-i in -twopass pass out.mp4"
                                     << "-i in -twopass pass out.mp4"
                                     << "" << true;
    QTest::newRow("no prefix") << "-i in out.mp4 -twopass"
                               << "-i in out.mp4 -twopass"
                               << "" << true;
}

void TestTwoPass::takesTheOption()
{
    QFETCH(QString, old);
    QFETCH(QString, left);
    QFETCH(QString, prefix);
    QFETCH(bool, error);
    std::vector<std::string> args = words(old);
    std::string why;
    const std::optional<std::string> got = adapter::takeTwoPass(args, why);
    // No value and an empty prefix look alike here; the error column is what tells an absent
    // option from a refused one.
    QCOMPARE(QString::fromStdString(got.value_or("")), prefix);
    QCOMPARE(!why.empty(), error);
    // takeTwoPass edits the list in place, so the list is compared after the call.
    QCOMPARE(joined(args), left);
}

void TestTwoPass::encodersWithPasses_data()
{
    QTest::addColumn<QString>("args");
    QTest::addColumn<bool>("passes");
    QTest::newRow("libx264") << "-i x -c:v libx264 -b:v 300k -f mp4 out" << true;
    QTest::newRow("h264 by name") << "-i x -c:v h264 -f avi out" << true;
    QTest::newRow("libvpx-vp9") << "-i x -c:v libvpx-vp9 -f webm out" << true;
    QTest::newRow("libxvid") << "-i x -c:v libxvid -f avi out" << true;
    // FFmpeg's own MPEG-family encoders abort in a starved second pass.
    QTest::newRow("mpeg4") << "-i x -c:v mpeg4 -f avi out" << false;
    QTest::newRow("flv") << "-i x -c:v flv -f flv out" << false;
    QTest::newRow("no codec named") << "-i x -f mp4 out" << false;
    // With -c:v given twice the later one decides: mpeg4 alone would give false.
    QTest::newRow("the last one counts") << "-i x -c:v mpeg4 -c:v libx264 out" << true;
}

void TestTwoPass::encodersWithPasses()
{
    QFETCH(QString, args);
    QFETCH(bool, passes);
    QCOMPARE(adapter::hasPasses(words(args)), passes);
}

void TestTwoPass::theTwoCommands()
{
    const std::vector<std::string> args = words("-y -i file:in -c:v libx264 -b:v 300k -c:a aac -f mp4 file:out");
    // The output, as last argument, is replaced by the null device and the new options go in front
    // of it, since FFmpeg applies options to the output that follows them. The audio options stay,
    // though -an drops the sound.
    QCOMPARE(joined(adapter::firstPass(args, "/p/pass")),
             QStringLiteral("-y -i file:in -c:v libx264 -b:v 300k -c:a aac -f mp4 -an -sn -dn -pass 1 "
                            "-passlogfile /p/pass file:/dev/null"));
    // No format named: the null muxer is added.
    QCOMPARE(joined(adapter::firstPass(words("-i file:in -c:v libx264 file:out"), "/p/pass")),
             QStringLiteral("-i file:in -c:v libx264 -f null -an -sn -dn -pass 1 -passlogfile /p/pass -"));
    // A copy, because addSecondPass changes its argument. The second pass keeps the real output
    // last and gets no -an, -sn or -dn, so its sound is encoded.
    std::vector<std::string> second = args;
    adapter::addSecondPass(second, "/p/pass");
    QCOMPARE(joined(second), QStringLiteral("-y -i file:in -c:v libx264 -b:v 300k -c:a aac -f mp4 -pass 2 -passlogfile "
                                            "/p/pass file:out"));
}

QTEST_GUILESS_MAIN(TestTwoPass)
#include "tst_twopass.moc"
