// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

// Draws a row of the file list with its state whole at the end and the
// file's name cut from the middle to what is left, so that a long name never
// hides what became of the file.
class FileRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A row's picture, where the list has them: every row keeps this room.
    static constexpr int kPictureWidth = 32, kPictureHeight = 18;

    // The row's text as drawn in this width.
    static QString shownText(const QFontMetrics &metrics, const QString &name, const QString &state, int width);

    // As wide as the list shows: a long name makes no row wider than that.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
