// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/EditableCombo.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QStyleOptionComboBox>

EditableCombo::EditableCombo(QWidget *parent) : QComboBox(parent)
{
    setLineEdit(new QLineEdit(this));
}

void EditableCombo::showPopup()
{
    if (!popupReady_) {
        popupReady_ = true;
        // What setEditable gives a pop-up list: a scroll bar when it is long.
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        if (style()->styleHint(QStyle::SH_ComboBox_Popup, &opt, this))
            view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    QComboBox::showPopup();
}
