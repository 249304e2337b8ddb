// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/LinkLabel.h"

#include <QFocusEvent>
#include <QKeyEvent>

LinkLabel::LinkLabel(QWidget *parent) : QLabel(parent)
{
    // Its rich text (a whole text document) is made when first shown.
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setFocusPolicy(Qt::TabFocus);
}

void LinkLabel::setLink(const QString &href, const QString &text)
{
    href_ = href;
    setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(href.toHtmlEscaped(), text.toHtmlEscaped()));
}

void LinkLabel::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    // The one link takes the focus with the label, whichever way it came.
    if (!href_.isEmpty() && (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason))
        QLabel::focusNextPrevChild(event->reason() == Qt::TabFocusReason);
}

bool LinkLabel::focusNextPrevChild(bool next)
{
    // One link: Tab leaves at once instead of walking the label's links,
    // which is all QLabel's own override adds.
    return QWidget::focusNextPrevChild(next); // NOLINT(bugprone-parent-virtual-call)
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!href_.isEmpty()) {
            event->accept();
            emit linkActivated(href_);
            return;
        }
        break;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}
