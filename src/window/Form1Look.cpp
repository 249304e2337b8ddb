// SPDX-License-Identifier: GPL-3.0-or-later
// A look at what the window converts: the chosen file's (or the selected
// row's) picture and facts below the designed window, and a small picture
// per row of the list. The probe reads them in the background, only once
// the window is on the screen, and nothing of it is made before a file is.

#include "window/Form1.h"

#include "ipc/HelperNames.h"
#include "job/HelperFolder.h"
#include "window/FileListModel.h"
#include "window/FileRowDelegate.h"
#include "window/LookQueue.h"
#include "window/SourcePreview.h"

#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTimer>

namespace {

// The window's first paint comes before any reading.
constexpr int kLookDelayMs = 250;

} // namespace

void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (looksMayStart_)
        return;
    looksMayStart_ = true;
    QTimer::singleShot(kLookDelayMs, this, [this] {
        if (looks_)
            looks_->start();
    });
}

LookQueue &Form1::lookQueue()
{
    if (!looks_) {
        const QString folder = HelperFolder::forProgramFolder(programFolder_);
        const QString probe = folder.isEmpty() ? QString() : folder + u'/' + QLatin1String(Helpers::kProbeFileName);
        looks_ = new LookQueue(probe, {SourcePreview::kPictureWidth, SourcePreview::kPictureHeight},
                               {FileRowDelegate::kPictureWidth, FileRowDelegate::kPictureHeight}, this);
        looks_->setHeld(running_);
        connect(looks_, &LookQueue::ready, this, &Form1::onLookReady);
        // The list may be asked for a row while the window is being taken down.
        fileList_->setPictureSource([queue = QPointer<LookQueue>(looks_)](const QString &path) {
            return queue ? queue->rowPicture(path) : QPixmap();
        });
        if (looksMayStart_ && isVisible())
            QTimer::singleShot(kLookDelayMs, looks_, &LookQueue::start);
    }
    return *looks_;
}

QString Form1::lookedAtFile() const
{
    if (inputs_.size() > 1 && listView_ && listView_->currentIndex().isValid())
        return fileList_->entry(listView_->currentIndex().row()).path;
    return inputs_.size() > 1 ? inputs_.first() : Text1->text().trimmed();
}

void Form1::updateLook()
{
    const QString file = lookedAtFile();
    if (file.isEmpty()) {
        if (preview_ && !preview_->isHidden()) {
            preview_->hide();
            layoutWindow();
        }
        return;
    }
    if (!preview_)
        preview_ = new SourcePreview(this);
    lookQueue().want(file);
    showLookOf(file);
    if (preview_->isHidden()) {
        preview_->show();
        layoutWindow();
    }
}

void Form1::showLookOf(const QString &file)
{
    const QString name = QFileInfo(file).fileName();
    const LookQueue::Look *look = looks_->find(file);
    if (look ? !look->readable : !QFileInfo(file).isFile())
        preview_->showUnreadable(name);
    else if (!look)
        preview_->showReading(name);
    else
        preview_->showFacts(name, look->facts, looks_->picture(file));
}

void Form1::onLookReady(const QString &path)
{
    fileList_->pictureReady(path);
    if (preview_ && !preview_->isHidden() && lookedAtFile() == path)
        showLookOf(path);
}

int Form1::placePreview(int top)
{
    if (!preview_ || preview_->isHidden())
        return top;
    preview_->setGeometry(0, top, width(), SourcePreview::kHeight);
    return top + SourcePreview::kHeight;
}
