// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/button/BackgroundSnapshot.h"

#include <QWidget>

namespace {

// A window, or a widget that fills its own background: nothing beneath it shows.
bool paintsAllOfItself(const QWidget *w)
{
    return w->isWindow() || w->testAttribute(Qt::WA_OpaquePaintEvent) ||
           (w->autoFillBackground() && w->palette().brush(w->backgroundRole()).isOpaque());
}

} // namespace

QImage snapshotBehind(const QWidget &widget, qreal scale)
{
    QWidget *container = widget.parentWidget();
    if (!container || widget.width() <= 0 || widget.height() <= 0)
        return {};
    // The containers from the lowest one that shows through to the widget's own.
    QList<QWidget *> chain{container};
    while (!paintsAllOfItself(chain.first()) && chain.first()->parentWidget())
        chain.prepend(chain.first()->parentWidget());

    QImage snapshot(qRound(widget.width() * scale), qRound(widget.height() * scale), QImage::Format_RGB32);
    snapshot.setDevicePixelRatio(scale);
    snapshot.fill(chain.first()->palette().color(chain.first()->backgroundRole()));
    for (qsizetype level = 0; level < chain.size(); ++level) {
        QWidget *holder = chain[level];
        const QObject *next = level + 1 < chain.size() ? static_cast<QObject *>(chain[level + 1]) : &widget;
        const QRect area(widget.mapTo(holder, QPoint(0, 0)), widget.size()); // in holder's coordinates
        // The holder's own painting, its background only where it fills it
        // (the lowest one always: it is what the rest lies on).
        holder->render(&snapshot, QPoint(), QRegion(area),
                       level == 0 ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
        // Its children below the next one on the way, lowest first.
        for (QObject *child : holder->children()) {
            if (child == next)
                break;
            auto *sibling = qobject_cast<QWidget *>(child);
            if (!sibling || sibling->isWindow() || sibling->isHidden())
                continue;
            const QRect overlap = sibling->geometry().intersected(area);
            if (!overlap.isEmpty())
                sibling->render(&snapshot, overlap.topLeft() - area.topLeft(),
                                QRegion(overlap.translated(-sibling->pos())), QWidget::DrawChildren);
        }
    }
    return snapshot;
}
