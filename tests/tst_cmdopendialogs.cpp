// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog control's font, colour, page setup and printer dialogs, answered
// through its seam, and each real Qt dialog opened and closed once.

#include "controls/dialogs/cmdopen.h"

#include <QColorDialog>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QtTest>

namespace {

// Stands in for a printer and records which settings reach it. Every setter drops its value and
// passes a fixed name to step, so a test sees the names and their order, and can make one of them
// fail.
struct FakeTarget : PrinterTarget {
    QStringList applied;
    // Name of the step that is to throw, spelled as in the setters below.
    QString refuse;
    void step(const char *name)
    {
        // Throws before the name is recorded, so a refused step does not show up in applied.
        if (refuse == QLatin1String(name))
            throw std::runtime_error("refused");
        applied << QLatin1String(name);
    }
    // These names are compared literally: refuse must match one, and applied is checked against
    // them.
    void setCopies(int) override { step("copies"); }
    void setDuplex(QPrinter::DuplexMode) override { step("duplex"); }
    void setOrientation(QPageLayout::Orientation) override { step("orientation"); }
    void setPaperSize(QPageSize::PageSizeId) override { step("paper size"); }
    void setPrintQuality(int) override { step("print quality"); }
    void setColorMode(QPrinter::ColorMode) override { step("colour mode"); }
    void setPaperSource(QPrinter::PaperSource) override { step("paper source"); }
};

// Builds a font answer with a fixed family. The weight is on Qt's scale, where 400 is normal and
// 700 is bold; colour and strikeout are left as FontChoice sets them.
FontChoice font(double size, int weight, bool italic = false, bool underline = false)
{
    FontChoice c;
    c.family = QStringLiteral("Liberation Serif");
    c.pointSize = size;
    c.weight = weight;
    c.italic = italic;
    c.underline = underline;
    return c;
}

// Closes the next modal dialog as a person would.
void closeNextDialog(QObject *context, bool accept)
{
    // Call this before the Show method, which blocks. The timer fires in the event loop; if no
    // modal dialog is active yet, the function sets itself up again until one is. The timer is
    // tied to context and does not fire once that object is gone.
    QTimer::singleShot(0, context, [context, accept] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            accept ? d->accept() : d->reject();
        else
            closeNextDialog(context, accept);
    });
}

// Works the next modal dialog as a person would, then presses OK.
template <typename Work> void workNextDialog(QObject *context, Work work)
{
    // Retries like closeNextDialog. The work is copied into the timer, but locals it captures by
    // reference must live until the dialog has closed, which holds here because the tests block in
    // the Show call.
    QTimer::singleShot(0, context, [context, work] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            // Runs while the dialog is still open, so its child widgets can be found and changed
            // before OK takes their values.
            work(d);
            d->accept();
        } else {
            workNextDialog(context, work);
        }
    });
}

} // namespace

// Checks the font, colour, page setup and printer dialogs in two ways. Most tests queue an answer,
// where std::nullopt or false means cancel, and then look at the control's properties, the
// returned colour or the printer host. The others queue nothing, so the real dialog opens; for
// these a helper must be started before the blocking Show call to press its buttons. A cancel
// changes nothing and is silent unless CancelError is set, in which case it throws.
class TestCmdopenDialogs : public QObject
{
    Q_OBJECT
private slots:
    void fontChoices_data();
    void fontChoices();
    void fontCancelKeepsProperties();
    void startingFontIgnoresProperties();
    void colourByteOrder();
    void customColoursAlwaysWhite();
    void colourCancel();
    void pageSetup();
    void printerSettingsOneByOne();
    void printerChoiceBecomesCurrent();
    void printerCancelChangesNothing();
    void realDialogs();
    void fontDialogOffersTenToSeventyTwo();
    void fontDialogOpensOnTheFamilyThatDraws();
    void fontDialogColour();
    void pageSetupLeavesThePrinterAlone();
};

void TestCmdopenDialogs::fontChoices_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("expectedSize");
    QTest::addColumn<bool>("bold");
    // Halves go to the even neighbour: 10.5 gives 10 here, while 11.5 gives 12 in the next row.
    // Plain rounding up would give 11 for this one.
    QTest::newRow("10.5 gives 10") << 10.5 << 400 << false << 10 << false;
    QTest::newRow("11.5 gives 12") << 11.5 << 400 << false << 12 << false;
    QTest::newRow("italic without bold") << 12.0 << 400 << true << 12 << false;
    QTest::newRow("bold") << 14.0 << 700 << false << 14 << true;
    // Bold is not simply anything heavier than normal: 600 does not count, 700 does.
    QTest::newRow("semi-bold is not bold") << 14.0 << 600 << false << 14 << false;
}

void TestCmdopenDialogs::fontChoices()
{
    QFETCH(double, size);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QFETCH(int, expectedSize);
    QFETCH(bool, bold);
    cmdopen cd;
    cmdopen::setNextFontAnswer(font(size, weight, italic));
    cd.ShowFont();
    QCOMPARE(cd.FontName, QStringLiteral("Liberation Serif"));
    QCOMPARE(cd.FontSize, qint16(expectedSize));
    QCOMPARE(cd.FontBold, bold);
    QCOMPARE(cd.FontItalic, italic);
    QCOMPARE(cd.FontColor, 0u);
}

void TestCmdopenDialogs::fontCancelKeepsProperties()
{
    cmdopen cd;
    // The last argument turns underline on, so that the next choice has something to clear.
    cmdopen::setNextFontAnswer(font(12, 400, false, true));
    cd.ShowFont();
    QVERIFY(cd.FontUnderline);
    // A bold choice without underline clears the earlier underline.
    cmdopen::setNextFontAnswer(font(12, 700));
    cd.ShowFont();
    QVERIFY(!cd.FontUnderline);
    QVERIFY(cd.FontBold);
    // With CancelError off the cancel is silent, and the bold 12-point choice stays.
    cmdopen::setNextFontAnswer(std::nullopt);
    cd.ShowFont();
    QVERIFY(cd.FontBold);
    QCOMPARE(cd.FontSize, qint16(12));
    cd.CancelError = true;
    cmdopen::setNextFontAnswer(std::nullopt);
    QVERIFY_THROWS_EXCEPTION(CancelError, cd.ShowFont());
}

void TestCmdopenDialogs::startingFontIgnoresProperties()
{
    const QFont f = cmdopen::startingFont();
    QCOMPARE(f.family(), QStringLiteral("Arial"));
    // The size is set in pixels, not points, so pixelSize is the value to compare.
    QCOMPARE(f.pixelSize(), 13);
    QCOMPARE(f.weight(), QFont::Normal);
    QCOMPARE(cmdopen::kMinFontSize, 10);
    QCOMPARE(cmdopen::kMaxFontSize, 72);
}

void TestCmdopenDialogs::colourByteOrder()
{
    cmdopen cd;
    cmdopen::setNextColorAnswer(QColor(0x11, 0x22, 0x33));
    // Red goes into the lowest byte and blue into the third: 0x11 + (0x22 << 8) + (0x33 << 16) =
    // 0x332211.
    QCOMPARE(cd.ShowColor(), std::optional<quint32>(0x332211u));
}

void TestCmdopenDialogs::customColoursAlwaysWhite()
{
    cmdopen cd;
    // Qt keeps custom colours for the whole process, so a red one is planted to show that it does
    // not reach the control's dialog.
    QColorDialog::setCustomColor(3, Qt::red);
    cmdopen::setNextColorAnswer(QColor(Qt::blue));
    cd.ShowColor();
    const QList<QColor> colours = cmdopen::lastCustomColors();
    // Also keeps the loop below from passing on an empty list.
    QCOMPARE(colours.size(), 16);
    for (const QColor &c : colours)
        QCOMPARE(c, QColor(Qt::white));
}

void TestCmdopenDialogs::colourCancel()
{
    cmdopen cd;
    cmdopen::setNextColorAnswer(std::nullopt);
    // A cancel gives an empty optional and not 0, because 0 is a valid choice: black.
    QCOMPARE(cd.ShowColor(), std::optional<quint32>());
    cd.CancelError = true;
    cmdopen::setNextColorAnswer(std::nullopt);
    try {
        cd.ShowColor();
        QFAIL("no cancel error");
    } catch (const CancelError &e) {
        QCOMPARE(e.number(), 32755);
        QCOMPARE(e.description(), QStringLiteral("Cancel was selected."));
    }
}

void TestCmdopenDialogs::pageSetup()
{
    cmdopen cd;
    // The answer is only a bool, since page setup hands back no values. The first two calls pass
    // by not throwing; the same cancel throws once CancelError is on.
    cmdopen::setNextPageSetupAnswer(true);
    cd.ShowPageSetup();
    cmdopen::setNextPageSetupAnswer(false);
    cd.ShowPageSetup();
    cd.CancelError = true;
    cmdopen::setNextPageSetupAnswer(false);
    QVERIFY_THROWS_EXCEPTION(CancelError, cd.ShowPageSetup());
}

void TestCmdopenDialogs::printerSettingsOneByOne()
{
    FakeTarget target;
    target.refuse = "orientation";
    // The settings are applied one at a time: the exception from orientation is caught inside, its
    // name is returned, and the other six still reach the target.
    const QStringList refused = applyPrinterSettings(target, PrinterSettings());
    QCOMPARE(refused, QStringList{"orientation"});
    QCOMPARE(target.applied,
             (QStringList{"copies", "duplex", "paper size", "print quality", "colour mode", "paper source"}));
}

void TestCmdopenDialogs::printerChoiceBecomesCurrent()
{
    PrinterHost host;
    // The first and last names differ only in case, so the choice of "Office Laser" below matches
    // both.
    host.setInstalledPrinters({"Office Laser", "Photo", "office laser"});
    cmdopen cd;
    // The control gets a pointer, so the host is declared first and outlives it.
    cd.setPrinterHost(&host);
    PrinterChoice choice;
    choice.deviceName = "Office Laser";
    // Three copies and landscape differ from a new printer's one copy and portrait, so the checks
    // below can tell that the settings were applied.
    choice.settings.copies = 3;
    choice.settings.orientation = QPageLayout::Landscape;
    choice.settings.colorMode = QPrinter::GrayScale;
    cmdopen::setNextPrinterAnswer(choice);
    cd.ShowPrinter();
    // Every name matching without regard to case becomes current: the last stays.
    QCOMPARE(host.deviceName(), QStringLiteral("office laser"));
    QCOMPARE(host.current().copyCount(), 3);
    QCOMPARE(host.current().pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(host.current().colorMode(), QPrinter::GrayScale);
}

void TestCmdopenDialogs::printerCancelChangesNothing()
{
    PrinterHost host;
    host.setInstalledPrinters({"Photo"});
    cmdopen cd;
    cd.setPrinterHost(&host);
    // Both values are copied before the dialog runs, so they can be compared with the host
    // afterwards.
    const QString before = host.deviceName();
    const int copies = host.current().copyCount();
    cmdopen::setNextPrinterAnswer(std::nullopt);
    cd.ShowPrinter();
    QCOMPARE(host.deviceName(), before);
    QCOMPARE(host.current().copyCount(), copies);
    cd.CancelError = true;
    cmdopen::setNextPrinterAnswer(std::nullopt);
    QVERIFY_THROWS_EXCEPTION(CancelError, cd.ShowPrinter());
}

void TestCmdopenDialogs::realDialogs()
{
    PrinterHost host;
    for (bool accept : {true, false}) {
        cmdopen cd;
        cd.setPrinterHost(&host);
        // A marker that no dialog returns: it must be replaced after OK and still be there after a
        // cancel.
        cd.FontName = "Untouched";
        // Each Show call needs its own helper started just before it, as one helper closes one
        // dialog.
        closeNextDialog(this, accept);
        cd.ShowFont();
        QCOMPARE(cd.FontName != QStringLiteral("Untouched"), accept);
        if (accept) {
            QVERIFY(cd.FontSize >= cmdopen::kMinFontSize && cd.FontSize <= cmdopen::kMaxFontSize);
            QVERIFY(!cd.FontBold);
        }
        closeNextDialog(this, accept);
        QCOMPARE(cd.ShowColor().has_value(), accept);
        // Page setup and printer have no result to compare here; returning without an exception is
        // the check, also for the cancel, as CancelError is off.
        closeNextDialog(this, accept);
        cd.ShowPageSetup();
        closeNextDialog(this, accept);
        cd.ShowPrinter();
    }
}

void TestCmdopenDialogs::fontDialogOffersTenToSeventyTwo()
{
    cmdopen cd;
    QStringList offered;
    workNextDialog(this, [&](QDialog *d) {
        // The list is found by its object name, so renaming it in the dialog breaks this test.
        auto *sizes = d->findChild<QListWidget *>(QStringLiteral("sizes"));
        QVERIFY(sizes);
        for (int i = 0; i < sizes->count(); ++i)
            offered << sizes->item(i)->text();
        // Picking a listed size shows that size, highlighted.
        sizes->setCurrentRow(2);
    });
    cd.ShowFont();
    // Has to come first, because first, last and at need entries to read.
    QVERIFY(!offered.isEmpty());
    QCOMPARE(offered.first(), QStringLiteral("10"));
    QCOMPARE(offered.last(), QStringLiteral("72"));
    // Row 2 counts from 0, so the third size offered must be the one returned.
    QCOMPARE(QString::number(cd.FontSize), offered.at(2));
}

void TestCmdopenDialogs::fontDialogOpensOnTheFamilyThatDraws()
{
    cmdopen cd;
    // No work to do: OK is pressed on the dialog just as it opened, which makes the results below
    // its starting values.
    workNextDialog(this, [](QDialog *) {});
    cd.ShowFont();
    // Arial is drawn by whatever family the font matching puts in its place
    // (Liberation Sans on Debian); OK at once returns that family.
    QCOMPARE(cd.FontName, QFontInfo(cmdopen::startingFont()).family());
    QVERIFY(cd.FontName != QStringLiteral("Sans Serif"));
    // At 96 dots per inch the 13-pixel starting font measures 13 * 72 / 96 = 9.75 points; the
    // result is 10, the smallest size offered.
    QCOMPARE(cd.FontSize, qint16(10));
    QVERIFY(!cd.FontBold && !cd.FontItalic && !cd.FontUnderline && !cd.FontStrikeThru);
    QCOMPARE(cd.FontColor, 0u);
}

void TestCmdopenDialogs::fontDialogColour()
{
    cmdopen cd;
    workNextDialog(this, [](QDialog *d) {
        auto *colour = d->findChild<QComboBox *>(QStringLiteral("colour"));
        QVERIFY(colour);
        QCOMPARE(colour->count(), 16);
        // Looks the entry up by the colour stored with it, not by its label, so the wording of the
        // list can change freely.
        colour->setCurrentIndex(colour->findData(QColor(255, 0, 0)));
    });
    cd.ShowFont();
    QCOMPARE(cd.FontColor, 0x0000FFu); // red in the lowest byte
}

void TestCmdopenDialogs::pageSetupLeavesThePrinterAlone()
{
    PrinterHost host;
    // A reference to the host's own printer, so any change made through the dialog would show up
    // in the checks below.
    QPrinter &printer = host.current();
    // Orientation and margins are set to known values before the layout is copied, so the result
    // does not depend on the system's default printer.
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    const QPageLayout before = printer.pageLayout();
    cmdopen cd;
    cd.setPrinterHost(&host);
    // Records that the button was found and clicked; otherwise an unchanged printer would prove
    // nothing.
    bool turned = false;
    workNextDialog(this, [&](QDialog *d) {
        if (auto *landscape = d->findChild<QRadioButton *>(QStringLiteral("landscape"))) {
            // click acts like a mouse press and sends the button's signals, so the dialog reacts
            // as it would to a person.
            landscape->click();
            turned = true;
        }
    });
    cd.ShowPageSetup();
    QVERIFY(turned);
    // The dialog was accepted with landscape chosen, yet the printer stays portrait with its 10 mm
    // margins.
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    QCOMPARE(printer.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));
    // Compares the whole layout, so page size and units are covered too.
    QVERIFY(printer.pageLayout().isEquivalentTo(before));
}

QTEST_MAIN(TestCmdopenDialogs)
#include "tst_cmdopendialogs.moc"
