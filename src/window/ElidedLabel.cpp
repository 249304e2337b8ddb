// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ElidedLabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>

namespace {

// Paints a label's text either cut to one line or wrapped, as wrapping_ says. heightForWidth() and
// paintEvent() share wrapOption(), so the lines counted break by the same rules as the lines
// drawn. Both setText() overloads keep the tool tip and the accessible texts in step with the
// text.
QTextOption wrapOption(Qt::Alignment alignment)
{
    QTextOption option(alignment);
    // A long file name with no blank in it still breaks, never overflows.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

} // namespace

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    // Text that looks like markup, as a file name may, is shown as it stands.
    setTextFormat(Qt::PlainText);
}

void ElidedLabel::setText(const QString &text)
{
    QLabel::setText(text);
    setToolTip(text);
    setAccessibleDescription(QString());
    setAccessibleName(accessiblePrefix_ + text);
    emit textSet();
}

void ElidedLabel::setText(const QString &text, const QString &whole)
{
    // Goes first: it sets the tool tip to the short text and clears the description, which would
    // undo the two lines below.
    setText(text);
    setToolTip(whole);
    setAccessibleDescription(whole == text ? QString() : whole);
}

void ElidedLabel::setWrapping(bool on)
{
    wrapping_ = on;
    update();
}

int ElidedLabel::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    // At least 1, so that margins wider than the label still leave the layout a positive width.
    const int room = qMax(1, width - m.left() - m.right() - 2 * margin());
    QTextLayout layout(text(), font());
    layout.setTextOption(wrapOption(alignment()));
    layout.beginLayout();
    int lines = 0;
    // Each line needs its width before the next is created, because the width decides where the
    // next one starts. An invalid line means the text is used up.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room);
        ++lines;
    }
    layout.endLayout();
    // An empty text still gets one line's height. Three lines at a spacing of 15 with no margins
    // give 45.
    return qMax(1, lines) * fontMetrics().lineSpacing() + m.top() + m.bottom() + 2 * margin();
}

void ElidedLabel::setAccessiblePrefix(const QString &prefix)
{
    accessiblePrefix_ = prefix;
    setAccessibleName(accessiblePrefix_ + text());
}

QString ElidedLabel::shownText() const
{
    if (wrapping_)
        return text();
    // The same width that paintEvent() draws in.
    const int room = contentsRect().width() - 2 * margin();
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, qMax(0, room));
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (wrapping_) {
        // drawText() takes no palette or role, unlike drawItemText() below, so the greyed colour
        // is chosen here.
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
        p.drawText(QRectF(r), text(), wrapOption(alignment()));
        return;
    }
    style()->drawItemText(&p, r, int(alignment()), palette(), isEnabled(), shownText(), foregroundRole());
}

void ElidedLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A press let go outside the label is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}
