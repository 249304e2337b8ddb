// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/FitBox.h"

#include <QCheckBox>
#include <QSpinBox>

// Joins a check box and a megabyte box into one byte limit. Both widgets belong to the parent
// widget, not to this object. updateEnabled() greys them from usable_, locked_ and the check, and
// has to run after each change of these.
FitBox::FitBox(QWidget *parent, QRect checkRect, QRect sizeRect)
    : QObject(parent), check_(new QCheckBox(tr("Fit int&o"), parent)), size_(new QSpinBox(parent))
{
    check_->setObjectName(QStringLiteral("FitInto"));
    check_->setGeometry(checkRect);
    size_->setObjectName(QStringLiteral("FitIntoSize"));
    size_->setGeometry(sizeRect);
    // The range comes before the value, which a spin box clamps to the range it has.
    size_->setRange(1, StoredOptions::kMaxFitMegabytes);
    size_->setValue(StoredOptions::kDefaultFitMegabytes);
    size_->setSuffix(tr(" MB"));
    connect(check_, &QCheckBox::toggled, this, [this] {
        updateEnabled();
        emit changed();
    });
    connect(size_, &QSpinBox::valueChanged, this, &FitBox::changed);
    updateEnabled();
}

void FitBox::restore(const StoredOptions::FitInto &fit)
{
    size_->setValue(fit.megabytes);
    check_->setChecked(fit.on);
    updateEnabled();
}

StoredOptions::FitInto FitBox::value() const
{
    return {check_->isChecked(), size_->value()};
}

void FitBox::setUsable(bool usable)
{
    if (usable == usable_)
        return;
    usable_ = usable;
    updateEnabled();
    emit changed();
}

void FitBox::setLocked(bool locked)
{
    // No changed() here: a lock greys the controls but leaves limitBytes() as it was.
    locked_ = locked;
    updateEnabled();
}

// 25 gives 25,000,000. Widening to qint64 before the product keeps sizes above 2147 from
// overflowing an int.
qint64 FitBox::limitBytes() const
{
    // Megabytes of 1000 kB, as the command line's sizes are.
    return usable_ && check_->isChecked() ? qint64(size_->value()) * 1'000'000 : 0;
}

void FitBox::updateEnabled()
{
    check_->setEnabled(usable_ && !locked_);
    size_->setEnabled(usable_ && !locked_ && check_->isChecked());
}
