// SPDX-License-Identifier: GPL-3.0-or-later
// "Fit into ... MB", the outputs' expected size beside it and in the list's
// rows, and the question before a list that the output folder has no room for.

#include "window/Form1.h"

#include "app/StoredOptions.h"
#include "conversion/SizeBudget.h"
#include "job/Failure.h"
#include "job/HelperFolder.h"
#include "profiles/ProfileCatalogue.h"
#include "window/FileListModel.h"
#include "window/FitBox.h"
#include "window/Form1Geometry.h"
#include "window/GroupFrame.h"
#include "window/OutputEstimate.h"
#include "window/ProfilePreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStorageInfo>
#include <QTimer>

using namespace Form1Geometry;

namespace {

// The free space where the folder is, or would be made: its nearest
// existing parent's file system.
qint64 freeSpace(const QString &folder)
{
    QString path = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    while (!QFileInfo(path).isDir() && QFileInfo(path).path() != path)
        path = QFileInfo(path).path();
    return QStorageInfo(path).bytesAvailable();
}

} // namespace

// In the Output group: the size to fit below the folder, and what the
// outputs will weigh in the group's title row, at the right, where the
// longest figure ("about 1.2 GB for 10 of 12 files") has room.
void Form1::buildFitBox()
{
    fitBox_ = new FitBox(Frame4, twipsRect(240, 915, 1005, 240), twipsRect(1215, 885, 1035, 285));
    sizeLine_ = new QLabel(Frame4);
    sizeLine_->setObjectName(QStringLiteral("SizeEstimate"));
    sizeLine_->setGeometry(twipsRect(1080, 105, 3015, 255));
    sizeLine_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(fitBox_, &FitBox::changed, this, &Form1::scheduleEstimate);
    // The custom settings change the estimate as the profile does.
    for (QComboBox *c : {Combo2, Combo3, Combo4, Combo5, Combo6, Combo7, Combo8, Combo9})
        connect(c, &QComboBox::editTextChanged, this, &Form1::scheduleEstimate);
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(Check1), static_cast<QAbstractButton *>(Option1),
                               static_cast<QAbstractButton *>(Option2)})
        connect(b, &QAbstractButton::toggled, this, &Form1::scheduleEstimate);
    connect(Combo1, &QComboBox::currentTextChanged, this, &Form1::scheduleEstimate);
    connect(Text1, &QLineEdit::textChanged, this, &Form1::scheduleEstimate);
    connect(fileList_, &QAbstractItemModel::modelReset, this, &Form1::scheduleEstimate);
    connect(fileList_, &QAbstractItemModel::rowsInserted, this, &Form1::scheduleEstimate);
    connect(fileList_, &QAbstractItemModel::rowsRemoved, this, &Form1::scheduleEstimate);
}

void Form1::restoreFitBox(QSettings &settings)
{
    fitBox_->restore(StoredOptions::readFitInto(settings));
}

void Form1::saveFitBox(QSettings &settings) const
{
    StoredOptions::writeFitInto(settings, fitBox_->value());
}

qint64 Form1::sizeLimit() const
{
    return fitBox_->limitBytes();
}

// The files the next Convert works through.
QStringList Form1::estimatedFiles() const
{
    if (inputs_.size() > 1)
        return inputs_;
    return Text1->text().isEmpty() ? QStringList{} : QStringList{Text1->text()};
}

void Form1::scheduleEstimate()
{
    // Many changes at once (a profile's values) are one estimate.
    if (estimatePending_)
        return;
    estimatePending_ = true;
    QTimer::singleShot(0, this, &Form1::updateEstimate);
}

void Form1::updateEstimate()
{
    estimatePending_ = false;
    // Whether a size can set the picture's rate: not for sound, nor a GIF.
    JobSettings picture;
    picture.DestFile = Combo9->currentText();
    if (const Profile *profile = ProfileCatalogue::find(Combo1->currentText()))
        picture.DestFile = QString::fromLatin1(profile->extension);
    fitBox_->setUsable(SizeBudget::controlsPictureRate(picture, picture.DestFile));
    // Nothing is read before the window is seen, nor for an empty box.
    const QStringList files = estimatedFiles();
    if (!isVisible() || (files.isEmpty() && !sizes_))
        return;
    if (!sizes_) {
        sizes_ = new OutputEstimate(HelperFolder::forProgramFolder(programFolder_), this);
        sizes_->setPaused(running_);
        connect(sizes_, &OutputEstimate::changed, this, &Form1::showEstimate);
    }
    sizes_->setPlan({Combo1->currentText(), customSettings(), sizeLimit()});
    sizes_->setFiles(files);
}

void Form1::showEstimate()
{
    sizeLine_->setText(sizes_->text());
    for (int row = 0; row < fileList_->rowCount(); ++row)
        fileList_->setEstimate(row, sizes_->bytes(fileList_->entry(row).path));
}

void Form1::pauseEstimate(bool running)
{
    fitBox_->setLocked(running);
    if (sizes_)
        sizes_->setPaused(running);
}

bool Form1::roomForRun()
{
    // A change just made (a profile picked) counts.
    if (estimatePending_)
        updateEstimate();
    if (!sizes_)
        return true;
    const OutputEstimate::Total total = sizes_->total();
    const qint64 free = freeSpace(Text2->text());
    if (total.bytes <= 0 || free < 0 || total.bytes <= free)
        return true;
    const auto [size, freeText] = Failure::sizeTexts(total.bytes, free);
    const QString needs = total.files > 1 ? tr("The %1 files need about %2").arg(total.files).arg(size)
                                          : tr("The file needs about %1").arg(size);
    const QString text = tr("%1, and the output folder has %2 free. Convert anyway?").arg(needs, freeText);
    return ask(tr("Not enough room"), text, {tr("Yes"), tr("No")}) == 0;
}
