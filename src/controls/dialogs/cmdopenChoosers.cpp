// The dialog control's font, colour, page setup and printer dialogs.

#include "cmdopen.h"

#include "FontChooserDialog.h"

#include <QColorDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <cmath>

// The queues are static, so an answer goes to whichever control next shows that kind of dialog.
std::deque<std::optional<FontChoice>> cmdopen::fontAnswers_;
std::deque<std::optional<QColor>> cmdopen::colorAnswers_;
std::deque<bool> cmdopen::pageSetupAnswers_;
std::deque<std::optional<PrinterChoice>> cmdopen::printerAnswers_;
QList<QColor> cmdopen::lastCustomColors_;

namespace {

// True means an answer was queued, even if that answer is a cancel (an empty optional). False
// leaves `out` as it was and tells the caller to show the real dialog.
template <typename T>
bool takeAnswer(std::deque<T> &answers, T &out)
{
    if (answers.empty())
        return false;
    out = answers.front();
    answers.pop_front();
    return true;
}

quint32 colorValue(const QColor &c)
{
    // Alpha is dropped. Red 255, green 128 and blue 0 give 255 + 128 * 256 = 33023.
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

} // namespace

void cmdopen::setNextFontAnswer(std::optional<FontChoice> choice)
{
    fontAnswers_.push_back(std::move(choice));
}

void cmdopen::setNextColorAnswer(std::optional<QColor> colour)
{
    colorAnswers_.push_back(colour);
}

void cmdopen::setNextPageSetupAnswer(bool accepted)
{
    pageSetupAnswers_.push_back(accepted);
}

void cmdopen::setNextPrinterAnswer(std::optional<PrinterChoice> choice)
{
    printerAnswers_.push_back(std::move(choice));
}

QFont cmdopen::startingFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    f.setWeight(QFont::Normal);
    return f;
}

// Starts from startingFont() each time, not from the font chosen before. The Font fields are
// written only past the cancel check, so a cancel keeps the earlier choice.
void cmdopen::ShowFont()
{
    std::optional<FontChoice> choice;
    if (!takeAnswer(fontAnswers_, choice)) {
        FontChooserDialog dialog(startingFont(), kMinFontSize, kMaxFontSize, window());
        if (dialog.exec() == QDialog::Accepted)
            choice = dialog.choice();
    }
    if (!choice) {
        cancelPath();
        return;
    }
    FontName = choice->family;
    // The dialog gives whole sizes, but a queued answer may carry a fraction: 10.5 becomes 10 and
    // 11.5 becomes 12.
    FontSize = qint16(std::nearbyint(choice->pointSize)); // halves to even
    FontColor = colorValue(choice->color);
    // Only a weight of exactly 700 counts as bold; 600 or 900 does not.
    FontBold = choice->weight == 700;
    FontItalic = choice->italic;
    FontUnderline = choice->underline;
    FontStrikeThru = choice->strikeOut;
}

std::optional<quint32> cmdopen::ShowColor()
{
    // Sixteen white custom colours, made afresh on every call.
    lastCustomColors_.clear();
    for (int i = 0; i < 16; ++i) {
        // QColorDialog shares its custom colours across the program, so they are reset before the
        // dialog is built, then read back to record what it offers.
        QColorDialog::setCustomColor(i, Qt::white);
        lastCustomColors_ << QColorDialog::customColor(i);
    }
    std::optional<QColor> chosen;
    if (!takeAnswer(colorAnswers_, chosen)) {
        QColorDialog dialog(Qt::black, window());
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.selectedColor();
    }
    if (!chosen) {
        cancelPath();
        return std::nullopt;
    }
    return colorValue(*chosen);
}

void cmdopen::ShowPageSetup()
{
    bool accepted = false;
    if (!takeAnswer(pageSetupAnswers_, accepted)) {
        // The dialog writes its choices into the printer it is given: give
        // it a copy, so that they are not kept.
        const std::unique_ptr<QPrinter> scratch = copyOfPrinter(printerHost().current());
        // The copy is declared before the dialog, so it outlives the dialog that points to it.
        QPageSetupDialog dialog(scratch.get(), window());
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted)
        cancelPath();
}

void cmdopen::ShowPrinter()
{
    PrinterHost &host = printerHost();
    std::optional<PrinterChoice> choice;
    if (!takeAnswer(printerAnswers_, choice)) {
        // This dialog works on the host's own printer. Its settings are then read into a
        // PrinterChoice, so that real and queued answers take the same path below.
        QPrintDialog dialog(&host.current(), window());
        if (dialog.exec() == QDialog::Accepted) {
            const QPrinter &p = host.current();
            PrinterChoice c;
            c.deviceName = p.printerName();
            c.settings.copies = p.copyCount();
            c.settings.duplex = p.duplex();
            c.settings.orientation = p.pageLayout().orientation();
            c.settings.paperSize = p.pageLayout().pageSize().id();
            c.settings.printQuality = p.resolution();
            c.settings.colorMode = p.colorMode();
            c.settings.paperSource = p.paperSource();
            choice = c;
        }
    }
    if (!choice) {
        cancelPath();
        return;
    }
    // makeCurrent() compares upper-cased names, so it is given one. If no installed printer
    // matches, the current one stays and still receives the settings.
    const QString chosen = choice->deviceName.toUpper();
    if (host.deviceName() != chosen)
        host.makeCurrent(chosen);
    // Must follow makeCurrent(), as the setters act on the printer that is current. The returned
    // names of refused settings are not used here.
    applyPrinterSettings(host, choice->settings);
}
