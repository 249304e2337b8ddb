// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/StoredOptions.h"

#include <QObject>
#include <QRect>

class QCheckBox;
class QSpinBox;
class QWidget;

// "Fit into [25 MB]": a size every output of the run is made to fit, with
// the picture's rate worked out from each input's length. Greyed where the
// profile writes no picture whose rate a size could set.
class FitBox : public QObject
{
    Q_OBJECT
public:
    FitBox(QWidget *parent, QRect checkRect, QRect sizeRect);

    void restore(const StoredOptions::FitInto &fit);
    StoredOptions::FitInto value() const;
    // Whether the profile lets a size set the picture's rate.
    void setUsable(bool usable);
    // A run keeps the size it started with.
    void setLocked(bool locked);
    // The most bytes an output may take; 0 when the box is off or greyed.
    qint64 limitBytes() const;

    QCheckBox *check() const { return check_; }
    QSpinBox *size() const { return size_; }

signals:
    void changed();

private:
    void updateEnabled();

    QCheckBox *check_;
    QSpinBox *size_;
    bool usable_ = true;
    bool locked_ = false;
};
