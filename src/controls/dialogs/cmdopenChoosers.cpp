// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog control's font and colour dialogs.

#include "controls/dialogs/cmdopen.h"

#include "controls/dialogs/DialogAnswers.h"
#include "controls/dialogs/FontChooserDialog.h"

#include <QColorDialog>
#include <cmath>

// Runs the font and colour dialogs and turns their answers into the control's own values. Each
// method first tries its queue of prepared answers and opens a Qt dialog only when takeAnswer()
// finds none. Both then treat a missing choice as a cancel through cancelPath(), which may throw.
// A font ends up in the Font fields, a colour is only returned.
std::deque<std::optional<FontChoice>> cmdopen::fontAnswers_;
std::deque<std::optional<QColor>> cmdopen::colorAnswers_;
QList<QColor> cmdopen::lastCustomColors_;

namespace {

quint32 colorValue(const QColor &c)
{
    // Red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023; the alpha value is dropped.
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

QFont cmdopen::startingFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    f.setWeight(QFont::Normal);
    return f;
}

void cmdopen::ShowFont()
{
    std::optional<FontChoice> choice;
    if (!takeAnswer(fontAnswers_, choice)) {
        FontChooserDialog dialog(startingFont(), kMinFontSize, kMaxFontSize, window());
        if (dialog.exec() == QDialog::Accepted)
            choice = dialog.choice();
    }
    // After a cancel the Font fields keep their earlier values.
    if (!choice) {
        cancelPath();
        return;
    }
    FontName = choice->family;
    // 10.5 becomes 10 and 11.5 becomes 12.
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
    // Qt keeps custom colours for the whole program, so this overwrites those set in earlier
    // dialogs. It runs before the queue is tried, so prepared answers fill the list as well.
    for (int i = 0; i < 16; ++i) {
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
