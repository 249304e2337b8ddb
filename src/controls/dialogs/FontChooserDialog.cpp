// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/dialogs/FontChooserDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>
#include <climits>
#include <cmath>

namespace {

// The sixteen basic colours a font dialog offers, in their usual order.
struct BasicColour {
    // Untranslated text; showStart passes it through tr(), whose context has to match the one
    // named in the markers below.
    const char *name;
    QRgb rgb;
};
// The order here is the order of the combo box. Black comes first and is therefore the colour
// selected when the dialog opens.
constexpr BasicColour kColours[] = {
    {QT_TRANSLATE_NOOP("FontChooserDialog", "Black"), qRgb(0, 0, 0)},
    {QT_TRANSLATE_NOOP("FontChooserDialog", "Maroon"), qRgb(128, 0, 0)},
    {QT_TRANSLATE_NOOP("FontChooserDialog", "Green"), qRgb(0, 128, 0)},
    {QT_TRANSLATE_NOOP("FontChooserDialog", "Olive"), qRgb(128, 128, 0)},
    {QT_TRANSLATE_NOOP("FontChooserDialog", "Navy"), qRgb(0, 0, 128)},
    {QT_TRANSLATE_NOOP("FontChooserDialog", "Purple"), qRgb(128, 0, 128)},
    {QT_TRANSLATE_NOOP("FontChooserDialog", "Teal"), qRgb(0, 128, 128)},
    {QT_TRANSLATE_NOOP("FontChooserDialog", "Grey"), qRgb(128, 128, 128)},
    {QT_TRANSLATE_NOOP("FontChooserDialog", "Silver"), qRgb(192, 192, 192)},
    {QT_TRANSLATE_NOOP("FontChooserDialog", "Red"), qRgb(255, 0, 0)},
    {QT_TRANSLATE_NOOP("FontChooserDialog", "Lime"), qRgb(0, 255, 0)},
    {QT_TRANSLATE_NOOP("FontChooserDialog", "Yellow"), qRgb(255, 255, 0)},
    {QT_TRANSLATE_NOOP("FontChooserDialog", "Blue"), qRgb(0, 0, 255)},
    {QT_TRANSLATE_NOOP("FontChooserDialog", "Fuchsia"), qRgb(255, 0, 255)},
    {QT_TRANSLATE_NOOP("FontChooserDialog", "Aqua"), qRgb(0, 255, 255)},
    {QT_TRANSLATE_NOOP("FontChooserDialog", "White"), qRgb(255, 255, 255)},
};

} // namespace

// Fills the controls in order of dependence: family and size first, then the styles of that
// family, then the sizes of that style. Signals are connected after that, so no handler runs while
// the lists are half built. The widgets themselves hold the state, and choice() reads it back from
// them. minSize must not exceed maxSize.
FontChooserDialog::FontChooserDialog(const QFont &start, int minSize, int maxSize, QWidget *parent)
    : QDialog(parent), minSize_(minSize), maxSize_(maxSize), family_(new QFontComboBox(this)),
      style_(new QListWidget(this)), sizes_(new QListWidget(this)), size_(new QSpinBox(this)),
      underline_(new QCheckBox(tr("&Underline"), this)), strikeOut_(new QCheckBox(tr("Stri&keout"), this)),
      colour_(new QComboBox(this)), sample_(new QLabel(tr("AaBbYyZz"), this))
{
    setWindowTitle(tr("Font"));
    family_->setObjectName(QStringLiteral("family"));
    style_->setObjectName(QStringLiteral("style"));
    sizes_->setObjectName(QStringLiteral("sizes"));
    size_->setObjectName(QStringLiteral("size"));
    underline_->setObjectName(QStringLiteral("underline"));
    strikeOut_->setObjectName(QStringLiteral("strikeOut"));
    colour_->setObjectName(QStringLiteral("colour"));
    sample_->setObjectName(QStringLiteral("sample"));
    showStart(start);
    layOut();
    // Weight and slant come from the requested font, while the family is the resolved one that
    // showStart selected.
    fillStyles(start.weight(), start.italic());
    fillSizes();
    connectControls();
    showSample();
}

void FontChooserDialog::showStart(const QFont &start)
{
    // The family that Qt's matching really draws the starting font with.
    const QFontInfo resolved(start);
    family_->setCurrentFont(QFont(resolved.family()));
    // The range goes in before the value, since a spin box clamps to its current range and its
    // default maximum of 99 would cut a larger size.
    size_->setRange(minSize_, maxSize_);
    // QFontInfo gives a point size even for a font set in pixels, where QFont itself reports -1.
    // Fractions go to the nearest whole size, 10.5 to 11, and then into the allowed range.
    size_->setValue(qBound(minSize_, int(std::lround(resolved.pointSizeF())), maxSize_));
    for (const BasicColour &c : kColours) {
        QPixmap swatch(12, 12);
        swatch.fill(QColor(c.rgb));
        // The colour is stored as the item's data, which is where choice() reads it, so the
        // translated name plays no part in the result.
        colour_->addItem(QIcon(swatch), tr(c.name), QColor(c.rgb));
    }
    sample_->setMinimumSize(220, 60);
    sample_->setAlignment(Qt::AlignCenter);
}

void FontChooserDialog::layOut()
{
    // A label that moves the focus to its control with its access key.
    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    // Created without a parent; the dialog's own layout takes ownership when the grid is added to
    // it below.
    auto *grid = new QGridLayout;
    grid->addWidget(label(tr("&Font:"), family_), 0, 0);
    grid->addWidget(label(tr("Font st&yle:"), style_), 0, 1);
    grid->addWidget(label(tr("&Size:"), size_), 0, 2);
    grid->addWidget(family_, 1, 0);
    // Spans two rows, so the style list stands beside both the size box and the size list under
    // it.
    grid->addWidget(style_, 1, 1, 2, 1);
    grid->addWidget(size_, 1, 2);
    grid->addWidget(sizes_, 2, 2);
    auto *effects = new QGroupBox(tr("Effects"), this);
    // As this layout belongs to the group box, the controls added to it become children of the box
    // instead of the dialog.
    auto *effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(strikeOut_);
    effectsLayout->addWidget(underline_);
    effectsLayout->addWidget(label(tr("&Colour:"), colour_));
    effectsLayout->addWidget(colour_);
    grid->addWidget(effects, 3, 0);
    grid->addWidget(sample_, 3, 1, 1, 2);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void FontChooserDialog::connectControls()
{
    connect(family_, &QFontComboBox::currentFontChanged, this, [this] {
        // Read before fillStyles clears the list. The family is already the new one here, so the
        // old style's name is looked up in the new family to get the weight and slant to look for.
        const FontChoice kept = choice();
        fillStyles(kept.weight, kept.italic);
        fillSizes();
    });
    // No separate call to showSample is needed, because fillSizes ends with one.
    connect(style_, &QListWidget::currentTextChanged, this, [this] { fillSizes(); });
    connect(sizes_, &QListWidget::currentTextChanged, this, [this](const QString &text) {
        // The text is empty when the list loses its current item, as happens when a size not in
        // the list is typed. Without this check the text would read as 0 and overwrite the typed
        // size with the minimum.
        if (!text.isEmpty())
            size_->setValue(text.toInt());
    });
    // Keeps the list in step with the box: typing 12 selects the row "12" if there is one,
    // otherwise no row is current. The two handlers don't call each other endlessly, since setting
    // a value or row that is already current emits nothing.
    connect(size_, &QSpinBox::valueChanged, this, [this](int value) {
        const auto found = sizes_->findItems(QString::number(value), Qt::MatchExactly);
        sizes_->setCurrentItem(found.isEmpty() ? nullptr : found.first());
        showSample();
    });
    for (QCheckBox *box : {underline_, strikeOut_})
        connect(box, &QCheckBox::toggled, this, &FontChooserDialog::showSample);
    connect(colour_, &QComboBox::currentIndexChanged, this, &FontChooserDialog::showSample);
}

void FontChooserDialog::fillStyles(int weight, bool italic)
{
    // Clearing and selecting would otherwise trigger fillSizes on an unfinished list. As the
    // signal is held back, callers have to call fillSizes themselves afterwards.
    const QSignalBlocker block(style_);
    style_->clear();
    const QString family = family_->currentFont().family();
    const QStringList styles = QFontDatabase::styles(family);
    style_->addItems(styles);
    // The style nearest in weight among those of the same slant.
    int best = 0, bestDistance = INT_MAX;
    for (int row = 0; row < styles.size(); ++row) {
        const int w = QFontDatabase::weight(family, styles[row]);
        // The penalty of 10000 exceeds any difference between Qt weights, which end at 1000, so
        // slant decides before weight. Looking for upright 700, Regular at 400 scores 300, Bold
        // scores 0 and Bold Italic scores 10000. On a tie the earlier row stays.
        const int distance = qAbs(w - weight) + (QFontDatabase::italic(family, styles[row]) != italic ? 10000 : 0);
        if (distance < bestDistance) {
            best = row;
            bestDistance = distance;
        }
    }
    style_->setCurrentRow(best);
}

void FontChooserDialog::fillSizes()
{
    // Keeps the rebuilding of the list from writing a size back into the spin box, whose value
    // must survive a change of family or style.
    const QSignalBlocker block(sizes_);
    sizes_->clear();
    const QString family = family_->currentFont().family();
    const QString style = style_->currentItem() ? style_->currentItem()->text() : QString();
    QList<int> sizes = QFontDatabase::pointSizes(family, style);
    // A family and style for which the database reports no sizes gets Qt's standard list.
    if (sizes.isEmpty())
        sizes = QFontDatabase::standardSizes();
    // Only sizes inside the range are offered.
    for (int size : sizes)
        if (size >= minSize_ && size <= maxSize_)
            sizes_->addItem(QString::number(size));
    // If the present size is not on offer, no row is selected and the spin box keeps its value.
    const auto found = sizes_->findItems(QString::number(size_->value()), Qt::MatchExactly);
    sizes_->setCurrentItem(found.isEmpty() ? nullptr : found.first());
    showSample();
}

void FontChooserDialog::showSample()
{
    const FontChoice c = choice();
    QFont f(c.family);
    f.setPointSizeF(c.pointSize);
    f.setWeight(QFont::Weight(c.weight));
    f.setItalic(c.italic);
    f.setUnderline(c.underline);
    f.setStrikeOut(c.strikeOut);
    sample_->setFont(f);
    QPalette p = sample_->palette();
    // QLabel draws its text in the WindowText role by default, so this colours the sample's
    // letters and not its background.
    p.setColor(QPalette::WindowText, c.color);
    sample_->setPalette(p);
}

FontChoice FontChooserDialog::choice() const
{
    FontChoice c;
    c.family = family_->currentFont().family();
    const QString style = style_->currentItem() ? style_->currentItem()->text() : QString();
    // Turns the style's name into a weight and a slant, the form in which the result carries it.
    // With no current style the name is empty and the database picks the font.
    const QFont styled = QFontDatabase::font(c.family, style, size_->value());
    c.pointSize = size_->value();
    c.weight = styled.weight();
    c.italic = styled.italic();
    c.underline = underline_->isChecked();
    c.strikeOut = strikeOut_->isChecked();
    c.color = colour_->currentData().value<QColor>();
    return c;
}
