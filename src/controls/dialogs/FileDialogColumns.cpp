// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/dialogs/FileDialogColumns.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

namespace FileDialogColumns {

void fit(QFileDialog &dialog)
{
    // Wide enough that the name keeps room beside the three other columns.
    constexpr int kMinWidth = 720, kMinHeight = 440;
    dialog.resize(qMax(dialog.width(), kMinWidth), qMax(dialog.height(), kMinHeight));
    auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!tree)
        return;
    QHeaderView *header = tree->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

} // namespace FileDialogColumns
