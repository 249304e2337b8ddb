// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/FileRowDelegate.h"

#include "window/FileListModel.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QFontMetrics>

namespace {

// The separator between a file's name and its state, as the model words a row.
const QString kSeparator = QStringLiteral(" \u2014 ");
// Room kept for the name, at the least, when the state is long.
constexpr int kLeastNameWidth = 40;

int viewWidth(const QWidget *widget)
{
    const auto *view = qobject_cast<const QAbstractItemView *>(widget);
    return view ? view->viewport()->width() : 0;
}

} // namespace

QString FileRowDelegate::shownText(const QFontMetrics &metrics, const QString &name, const QString &state, int width)
{
    const QString tail = kSeparator + state;
    const int tailWidth = metrics.horizontalAdvance(tail);
    if (metrics.horizontalAdvance(name) + tailWidth <= width)
        return name + tail;
    // The state first. A state too long for the row (a long output name)
    // leaves the name a share of the row and gives up its own middle.
    const int nameRoom =
        width - tailWidth >= kLeastNameWidth ? width - tailWidth : qMax(kLeastNameWidth, width * 2 / 5);
    const QString shownName = metrics.elidedText(name, Qt::ElideMiddle, nameRoom);
    return shownName + metrics.elidedText(tail, Qt::ElideMiddle, qMax(0, width - metrics.horizontalAdvance(shownName)));
}

void FileRowDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const auto *model = qobject_cast<const FileListModel *>(index.model());
    if (!model || index.row() >= model->rowCount())
        return;
    const FileListModel::Entry &e = model->entry(index.row());
    // The text's room: the row less the item's own margins (a few pixels)
    // and its picture.
    int room = (option->rect.width() > 0 ? option->rect.width() : viewWidth(option->widget)) - 8;
    if (option->features & QStyleOptionViewItem::HasDecoration) {
        option->decorationSize = QSize(kPictureWidth, kPictureHeight);
        room -= kPictureWidth + 4;
    }
    option->text = shownText(option->fontMetrics, QFileInfo(e.path).fileName(), FileListModel::stateText(e), room);
    option->textElideMode = Qt::ElideNone;
}

QSize FileRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (const int width = viewWidth(option.widget); width > 0)
        size.setWidth(width);
    return size;
}
