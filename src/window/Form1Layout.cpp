// SPDX-License-Identifier: GPL-3.0-or-later
// How the window uses its room: the status line takes the lines it needs and
// moves what stands below it down, the window grows to hold it, and room the
// user adds goes to the file list. The room added is kept from one run to
// the next.

#include "window/Form1.h"

#include "app/StoredOptions.h"
#include "controls/button/Button.h"
#include "conversion/ListRunner.h"
#include "window/Announce.h"
#include "window/DoneNotice.h"
#include "window/ElidedLabel.h"
#include "window/FileListModel.h"
#include "window/Form1Geometry.h"
#include "window/GroupFrame.h"
#include "window/ShellLaunch.h"
#include "window/SourcePreview.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>

using namespace Form1Geometry;

namespace {

const char *const kDesignedTop = "designedTop";
const char *const kDesignedLeft = "designedLeft";
const QString kRoomKey = QStringLiteral("Window/RoomAdded");

// The place a control was built at, remembered the first time it is moved.
int designed(QWidget *w, const char *property, int now)
{
    const QVariant v = w->property(property);
    if (v.isValid())
        return v.toInt();
    w->setProperty(property, now);
    return now;
}

// The owner-drawn Cancel: in the Convert group's title row, clear of the
// title, the status and the frame's lines.
constexpr int kCancelWidth = 89, kCancelHeight = 20, kCancelMargin = 4, kCancelTop = 2;

} // namespace

void Form1::layoutWindow()
{
    const QRect statusDesign = twipsRect(480, 360, 3255, 255);
    const int extra = qMax(0, Label9->heightForWidth(statusDesign.width()) - statusDesign.height());
    Label9->setGeometry(statusDesign.adjusted(0, 0, 0, extra));
    for (QWidget *w : Frame5->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const int top = designed(w, kDesignedTop, w->y());
        if (w != Label9 && top > statusDesign.top())
            w->move(w->x(), top + extra);
    }
    const QRect frameDesign = twipsRect(120, 2640, 4215, 1695);
    Frame5->setGeometry(frameDesign.adjusted(0, 0, 0, extra));
    // The Audio group's foot stays level with the Convert group's.
    Frame2->setGeometry(twipsRect(4440, 2520, 3135, 1815).adjusted(0, 0, 0, extra));
    Command3->setGeometry(Frame5->width() - kCancelMargin - kCancelWidth, kCancelTop, kCancelWidth, kCancelHeight);

    listTop_ = placePreview(px(kClientHeightTwips) + extra);
    const bool list = listPanel_ && !listPanel_->isHidden();
    const QSize least(px(kClientWidthTwips), listTop_ + (list ? kListPanelHeight : 0));
    if (least != minimumSize()) {
        // The room the user added stays added.
        const QSize room = (size() - minimumSize()).expandedTo(QSize(0, 0));
        setMinimumSize(least);
        resize(least + room);
    }
    layoutListPanel();
}

void Form1::layoutListPanel()
{
    if (!listPanel_ || listPanel_->isHidden())
        return;
    const int grown = width() - px(kClientWidthTwips);
    listPanel_->setGeometry(0, listTop_, width(), qMax(kListPanelHeight, height() - listTop_));
    listView_->resize(designed(listView_, kDesignedLeft, listView_->width()) + grown, listPanel_->height() - 26);
    for (QPushButton *b : listPanel_->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        b->move(designed(b, kDesignedLeft, b->x()) + grown, b->y());
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (preview_)
        preview_->resize(width(), preview_->height());
    layoutListPanel();
}

void Form1::placeAtStart()
{
    // The designed size at the least, over anything the load steps did, and
    // the room the user added last time; centred.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    layoutWindow();
    restoreRoom();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void Form1::restoreRoom()
{
    std::unique_ptr<QSettings> settings(StoredOptions::openSettings());
    QSize room = settings->value(kRoomKey).toSize().expandedTo(QSize(0, 0));
    // Never more than the screen holds.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        room = room.boundedTo(screen->availableGeometry().size() - minimumSize()).expandedTo(QSize(0, 0));
    resize(minimumSize() + room);
}

void Form1::saveRoom()
{
    std::unique_ptr<QSettings> settings(StoredOptions::openSettings());
    settings->setValue(kRoomKey, (size() - minimumSize()).expandedTo(QSize(0, 0)));
    settings->sync();
}

// --- telling what happens ---------------------------------------------------

void Form1::connectAnnouncements()
{
    connect(fileList_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &from, const QModelIndex &to, const QList<int> &roles) {
                // A row's picture coming in is no news to a listener.
                if (listView_ && roles != QList<int>{Qt::DecorationRole})
                    for (int row = from.row(); row <= to.row(); ++row)
                        Announce::rowChanged(listView_, row);
            });
    connect(Label9, &ElidedLabel::textSet, this, &Form1::layoutWindow);
}

void Form1::tellRunEnded()
{
    Announce::textChanged(Label9);
    Announce::alert(Label9);
    // A person at the window sees it; one who looked away is told.
    if (isActiveWindow())
        return;
    if (!notice_) {
        notice_ = new DoneNotice(this);
        connect(notice_, &DoneNotice::openFolder, this, [](const QString &folder) { ShellLaunch::Explore(folder); });
    }
    const bool one = runner_->count() == 1;
    const QString body = one ? tr("%1: %2").arg(QFileInfo(runner_->items().first().input).fileName(), Label9->toolTip())
                             : Label9->text();
    notice_->send(one ? tr("Conversion finished") : tr("List finished"), body, runOutputFolder_);
}
