// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/dialogs/cmdopen.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QListWidget;
class QSpinBox;

// The font dialog of the dialog control: family, style, a size from a fixed
// range, underline and strikeout, and one of the sixteen basic colours.
// It opens on the family that really draws the starting font (Qt's font
// matching may put another family in place of the one named).
class FontChooserDialog : public QDialog
{
    Q_OBJECT
public:
    FontChooserDialog(const QFont &start, int minSize, int maxSize, QWidget *parent = nullptr);

    FontChoice choice() const;

private:
    // The family's styles, the one nearest to weight and slant chosen.
    void showStart(const QFont &start);
    void layOut();
    void connectControls();
    void fillStyles(int weight, bool italic);
    void fillSizes();
    void showSample();

    int minSize_, maxSize_;
    QFontComboBox *family_;
    QListWidget *style_;
    QListWidget *sizes_;
    QSpinBox *size_;
    QCheckBox *underline_;
    QCheckBox *strikeOut_;
    QComboBox *colour_;
    QLabel *sample_;
};
