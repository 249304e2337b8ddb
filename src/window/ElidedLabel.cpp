#include "window/ElidedLabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void ElidedLabel::setText(const QString &text)
{
    QLabel::setText(text);
    setToolTip(text);
    setAccessibleDescription(QString());
    setAccessibleName(accessiblePrefix_ + text);
}

void ElidedLabel::setText(const QString &text, const QString &whole)
{
    setText(text);
    setToolTip(whole);
    setAccessibleDescription(whole == text ? QString() : whole);
}

void ElidedLabel::setAccessiblePrefix(const QString &prefix)
{
    accessiblePrefix_ = prefix;
    setAccessibleName(accessiblePrefix_ + text());
}

QString ElidedLabel::shownText() const
{
    const int room = contentsRect().width() - 2 * margin();
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, qMax(0, room));
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&p, r, int(alignment()), palette(), isEnabled(), shownText(), foregroundRole());
}

void ElidedLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}
