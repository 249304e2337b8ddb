// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/GreyedEntries.h"

#include <QComboBox>
#include <QPalette>

// Asks the callback about each entry's text and marks the unusable ones through item data alone,
// leaving their flags untouched.
void greyUnusableEntries(QComboBox *combo, QString (*whyUnusable)(const QString &entry))
{
    const QColor grey = combo->palette().color(QPalette::Disabled, QPalette::Text);
    for (int i = 0; i < combo->count(); ++i) {
        const QString why = whyUnusable(combo->itemText(i));
        // An empty reason means usable: the entry's colour and tooltip stay as they were.
        if (why.isEmpty())
            continue;
        combo->setItemData(i, grey, Qt::ForegroundRole);
        combo->setItemData(i, why, Qt::ToolTipRole);
    }
}
