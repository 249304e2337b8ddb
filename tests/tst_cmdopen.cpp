// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog control's open and save dialogs: inputs, results, cancel.

#include "controls/PropertyBag.h"
#include "controls/dialogs/cmdopen.h"

#include <QFileDialog>
#include <QtTest>

// Drives the dialog control through its file dialogs mostly without opening a window. A test
// queues an answer with setNextAnswer, calls ShowOpen or ShowSave, then reads the numbered results
// and lastRequest, which tells what the dialog was asked to show. std::nullopt stands for a
// cancel. The queued answers are static, shared by all controls, so they are cleared before each
// test. The last test queues nothing and works a real QFileDialog instead.
class TestCmdopen : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function and data row, so an answer left over from a
    // failed test cannot reach the next one.
    void init() { cmdopen::clearAnswers(); }
    void filterPairs_data();
    void filterPairs();
    void resultsUnsetUntilFirstSuccess();
    void singleAndMultipleFiles();
    void cancelError();
    void requestsFollowProperties();
    void defaultNameTooLong();
    void fixedSize();
    void storedProperties();
    void setsTellTheHostLoadingDoesNot();
    void convertedFilterKept();
    void realDialogWiring();
};

void TestCmdopen::filterPairs_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("pairs");
    // Bars separate labels from patterns, and semicolons inside a pattern become spaces:
    // "*.avi;*.mpg" turns into "(*.avi *.mpg)".
    QTest::newRow("bars") << "Video|*.avi;*.mpg|All|*.*" << QStringList{"Video (*.avi *.mpg)", "All (*.*)"};
    // The NUL is added as a QChar because a conversion from a plain C string would stop at it.
    QTest::newRow("NULs") << QStringLiteral("Video") + QChar(0) + "*.avi" << QStringList{"Video (*.avi)"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestCmdopen::filterPairs()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, pairs);
    QCOMPARE(cmdopen::filterPairs(filter), pairs);
}

void TestCmdopen::resultsUnsetUntilFirstSuccess()
{
    cmdopen cd;
    // A cancel before any success leaves no results, so even index 1, the first valid one, throws.
    cmdopen::setNextAnswer(std::nullopt);
    cd.ShowOpen();
    QVERIFY(!cd.hasResults());
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, cd.cFileTitle(1));
    cmdopen::setNextAnswer(QStringList{"/media/clip.avi"});
    cd.ShowOpen();
    // A cancel after a success must leave the earlier file in place.
    cmdopen::setNextAnswer(std::nullopt);
    cd.ShowOpen();
    QCOMPARE(cd.cFileName(1), QStringLiteral("/media/clip.avi"));
    QCOMPARE(cd.cFileTitle(1), QStringLiteral("clip.avi"));
}

void TestCmdopen::singleAndMultipleFiles()
{
    cmdopen cd;
    cd.MultiSelect = true;
    cmdopen::setNextAnswer(QStringList{"/a.avi", "/b.avi"});
    cd.ShowOpen();
    QCOMPARE(cd.resultCount(), 2);
    QCOMPARE(cd.cFileName(1), QStringLiteral("/a.avi"));
    QCOMPARE(cd.cFileName(2), QStringLiteral("/b.avi"));
    QCOMPARE(cd.cFileTitle(2), QStringLiteral("b.avi"));
    QVERIFY(cd.lastRequest().multiSelect);
    // MultiSelect is still on, yet one chosen file gives a count of 1: a new success replaces the
    // two earlier results and does not add to them.
    cmdopen::setNextAnswer(QStringList{"/media/one.avi"});
    cd.ShowOpen();
    QCOMPARE(cd.resultCount(), 1);
}

void TestCmdopen::cancelError()
{
    cmdopen cd;
    cd.CancelError = true;
    // The result comes from ShowSave and the cancel from ShowOpen, so this also shows that both
    // dialogs share one set of results.
    cmdopen::setNextAnswer(QStringList{"/x/keep.avi"});
    cd.ShowSave();
    cmdopen::setNextAnswer(std::nullopt);
    // Caught by hand because the number, description and help file are checked as well as the
    // type.
    try {
        cd.ShowOpen();
        QFAIL("no cancel error");
    } catch (const CancelError &e) {
        QCOMPARE(e.number(), 32755);
        QCOMPARE(e.description(), QStringLiteral("Cancel was selected."));
        QCOMPARE(e.helpFile(), QStringLiteral("cmdlg98.chm"));
    }
    QCOMPARE(cd.cFileName(1), QStringLiteral("/x/keep.avi"));
}

void TestCmdopen::requestsFollowProperties()
{
    cmdopen cd;
    cd.DialogTitle = "Pick";
    cd.InitialDir = "/tmp";
    cd.DefaultFilename = "start.avi";
    cd.Filter = "A|*.a|B|*.b|C|*.c";
    // FilterIndex counts from 1 and the request from 0, so 2 becomes selectedFilter 1 while the
    // property itself stays 2.
    cd.FilterIndex = 2;
    cd.MultiSelect = true;
    cmdopen::setNextAnswer(std::nullopt);
    cd.ShowSave();
    // Every check through r comes before the next Show call. Afterwards lastRequest is asked
    // again, so nothing depends on what r refers to by then.
    const auto &r = cd.lastRequest();
    QCOMPARE(r.kind, cmdopen::Request::Save);
    QCOMPARE(r.title, QStringLiteral("Pick"));
    QCOMPARE(r.initialDir, QStringLiteral("/tmp"));
    QCOMPARE(r.defaultName, QStringLiteral("start.avi"));
    QCOMPARE(r.selectedFilter, 1);
    QVERIFY(!r.multiSelect); // a save dialog picks one file
    QVERIFY(r.confirmOverwrite);
    QVERIFY(!r.fileMustExist);
    QCOMPARE(cd.FilterIndex.value(), qint16(2));
    cmdopen::setNextAnswer(std::nullopt);
    // The same properties with the other dialog swap the two flags: opening needs an existing
    // file, saving asks before overwriting.
    cd.ShowOpen();
    QVERIFY(cd.lastRequest().fileMustExist);
    QVERIFY(!cd.lastRequest().confirmOverwrite);
}

void TestCmdopen::defaultNameTooLong()
{
    cmdopen cd;
    // No answer is queued for the first call, so the length check has to throw before a dialog is
    // opened.
    cd.DefaultFilename = QString(261, u'x');
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, cd.ShowOpen());
    cd.MultiSelect = true;
    cmdopen::setNextAnswer(std::nullopt);
    cd.ShowOpen(); // 261 characters fit a multiple selection
}

void TestCmdopen::fixedSize()
{
    cmdopen cd;
    // The control keeps its own size of 25 by 24 whatever size is asked for.
    cd.resize(200, 100);
    QCOMPARE(cd.size(), QSize(25, 24));
}

void TestCmdopen::storedProperties()
{
    cmdopen cd;
    PropertyBag bag;
    cd.saveProperties(bag);
    QVERIFY(bag.isEmpty()); // defaults are not written
    cd.DialogTitle = "T";
    cd.FilterIndex = 3;
    cd.CancelError = true;
    cd.saveProperties(bag);
    // The keys are expected in alphabetical order, not in the order they were set, and MultiSelect
    // is absent because it still has its default.
    QCOMPARE(bag.keys(), (QStringList{"CancelError", "DialogTitle", "FilterIndex"}));
    cmdopen copy;
    copy.loadProperties(bag);
    QCOMPARE(copy.DialogTitle.value(), QStringLiteral("T"));
    QCOMPARE(copy.FilterIndex.value(), qint16(3));
    QVERIFY(copy.CancelError);
    // A key missing from the bag leaves the property at its default.
    QVERIFY(!copy.MultiSelect);
}

void TestCmdopen::setsTellTheHostLoadingDoesNot()
{
    cmdopen cd;
    QStringList changed;
    // Collects the keys as they are emitted, so the comparison below checks their order and that
    // each set is told exactly once.
    connect(&cd, &cmdopen::PropertyChanged, this, [&](const QString &key) { changed << key; });
    cd.CancelError = true;
    cd.MultiSelect = true;
    cd.DefaultFilename = "a.avi";
    cd.DialogTitle = "T";
    cd.InitialDir = "/tmp";
    cd.Filter = "A|*.a";
    cd.FilterIndex = 2;
    QCOMPARE(changed, (QStringList{"CancelError", "MultiSelect", "DefaultFilename", "DialogTitle", "InitialDir",
                                   "Filter", "FilterIndex"}));
    // The font results are not stored and tell nothing.
    cd.FontName = "Other";
    PropertyBag bag;
    cd.saveProperties(bag);
    changed.clear();
    cmdopen copy;
    // Connected before loading, since a later connection would miss any signal sent by
    // loadProperties.
    connect(&copy, &cmdopen::PropertyChanged, this, [&](const QString &key) { changed << key; });
    copy.loadProperties(bag);
    QCOMPARE(changed, QStringList());
    // Shows that the values did arrive; without this an empty list of changes would also fit a
    // load that did nothing.
    QCOMPARE(copy.DefaultFilename.value(), QStringLiteral("a.avi"));
}

void TestCmdopen::convertedFilterKept()
{
    cmdopen cd;
    cd.Filter = "Video|*.avi|All|*.*";
    QCOMPARE(cmdopen::ConvertFilter(cd.Filter),
             QStringLiteral("Video") + QChar(0) + "*.avi" + QChar(0) + "All" + QChar(0) + "*.*");
    // The dialog is cancelled, so the conversion of the property does not depend on a file being
    // chosen.
    cmdopen::setNextAnswer(std::nullopt);
    cd.ShowOpen();
    // The converted text is what the property holds afterwards.
    QCOMPARE(cd.Filter.value(), cmdopen::ConvertFilter("Video|*.avi|All|*.*"));
    // 5 + 1 + 5 + 1 + 3 + 1 + 3 = 19: four parts with three NULs between them and none at the end.
    QCOMPARE(cd.Filter.value().size(), 19);
    QCOMPARE(cd.lastRequest().nameFilters, (QStringList{"Video (*.avi)", "All (*.*)"}));
}

void TestCmdopen::realDialogWiring()
{
    QTemporaryDir dir;
    // The open dialog accepts only an existing file. The temporary QFile closes at the end of the
    // statement and leaves an empty file behind.
    QFile(dir.filePath("real.avi")).open(QIODevice::WriteOnly);
    for (bool accept : {true, false}) {
        // A new control for each pass, so hasResults starts out false and the cancelled pass
        // cannot see the accepted file.
        cmdopen cd;
        cd.DialogTitle = "Real";
        cd.InitialDir = dir.path();
        cd.Filter = "AVI (*.avi)|*.avi";
        cd.DefaultFilename = "real.avi";
        // Must be set up before ShowOpen, which blocks until the dialog closes; the timer then
        // fires inside the dialog's own event loop.
        QTimer::singleShot(0, this, [accept] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible()) {
                    QCOMPARE(d->windowTitle(), QStringLiteral("Real"));
                    QDialog *dialog = d; // accept() is public on QDialog
                    accept ? dialog->accept() : dialog->reject();
                }
        });
        cd.ShowOpen();
        QCOMPARE(cd.hasResults(), accept);
        if (accept)
            QCOMPARE(cd.cFileTitle(1), QStringLiteral("real.avi"));
    }
}

QTEST_MAIN(TestCmdopen)
#include "tst_cmdopen.moc"
