// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

// A list whose text can also be typed. Unlike QComboBox::setEditable, it
// makes its pop-up only when first opened: eight of them would otherwise make
// eight hidden list views at start.
class EditableCombo : public QComboBox
{
public:
    explicit EditableCombo(QWidget *parent = nullptr);

    void showPopup() override;

private:
    bool popupReady_ = false;
};
