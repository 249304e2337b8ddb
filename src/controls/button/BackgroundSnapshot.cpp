#include "BackgroundSnapshot.h"

#include <QWidget>

QImage snapshotBehind(const QWidget &widget, int scale)
{
    QWidget *container = widget.parentWidget();
    if (!container || widget.width() <= 0 || widget.height() <= 0)
        return {};
    const QRect area = widget.geometry();
    QImage snapshot(area.size() * scale, QImage::Format_RGB32);
    snapshot.setDevicePixelRatio(scale);
    snapshot.fill(container->palette().color(QPalette::Window));
    container->render(&snapshot, QPoint(), QRegion(area), QWidget::DrawWindowBackground);
    // A container's children are kept in stacking order, lowest first.
    for (QObject *child : container->children()) {
        if (child == &widget)
            break;
        auto *sibling = qobject_cast<QWidget *>(child);
        if (!sibling || sibling->isWindow() || sibling->isHidden() || !sibling->geometry().intersects(area))
            continue;
        const QRect overlap = sibling->geometry().intersected(area);
        sibling->render(&snapshot, overlap.topLeft() - area.topLeft(), QRegion(overlap.translated(-sibling->pos())),
                        QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    return snapshot;
}
