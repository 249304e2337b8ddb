// SPDX-License-Identifier: GPL-3.0-or-later
// The input as a list when several files are loaded: each file with what
// became of it, Remove and Clear before Convert, a double-click for the
// result. The single-file window stays as designed; the list opens below it.

#include "window/Form1.h"

#include "controls/button/Button.h"
#include "conversion/ListRunner.h"
#include "job/AVC.h"
#include "window/DetailsDialog.h"
#include "window/ElidedLabel.h"
#include "window/FileListModel.h"
#include "window/FileRowDelegate.h"
#include "window/FitBox.h"
#include "window/Form1Geometry.h"
#include "window/LinkLabel.h"
#include "window/ShellLaunch.h"
#include "window/ShortStatus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace Form1Geometry;

// The panel is made when a list is first loaded: most runs are of one file
// and never show it.
void Form1::buildListPanel()
{
    listPanel_ = new QWidget(this);
    listPanel_->setObjectName(QStringLiteral("ListPanel"));
    listPanel_->setGeometry(0, px(kClientHeightTwips), px(kClientWidthTwips), kListPanelHeight);
    listPanel_->hide();

    auto *title = new QLabel(tr("F&iles"), listPanel_);
    title->setObjectName(QStringLiteral("ListTitle"));
    title->setGeometry(16, 0, 200, 16);
    title->setFont(arial(true));
    QPalette titleColours = title->palette();
    titleColours.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xC0));
    title->setPalette(titleColours);

    listView_ = new QListView(listPanel_);
    listView_->setObjectName(QStringLiteral("FileList"));
    listView_->setGeometry(16, 18, 400, kListPanelHeight - 26);
    listView_->setModel(fileList_);
    // Rows of one height: the view then lays out only what it shows.
    listView_->setUniformItemSizes(true);
    // Each row's state stays whole; a long name gives way.
    listView_->setItemDelegate(new FileRowDelegate(listView_));
    listView_->setResizeMode(QListView::Adjust);
    listView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listView_->setAccessibleName(tr("Files"));
    listView_->setToolTip(tr("Double-click a converted file to open it, a failed one for its details"));
    title->setBuddy(listView_);
    // A double-click is an activation too: one connection opens a file once.
    connect(listView_, &QListView::activated, this, &Form1::onListActivated);
    // Delete takes the selected files out, as Remove does.
    listView_->installEventFilter(this);
    // The selected file's look is shown.
    connect(listView_->selectionModel(), &QItemSelectionModel::currentChanged, this, &Form1::updateLook);

    auto button = [this](const char *name, const QString &text, const QString &tip, int top) {
        auto *b = new QPushButton(text, listPanel_);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(424, top, 73, 25);
        b->setAutoDefault(true);
        b->setToolTip(tip);
        return b;
    };
    addButton_ = button("AddFiles", tr("Add..."), tr("Add files to the list"), 18);
    removeButton_ = button("RemoveFiles", tr("Re&move"), tr("Take the selected files out of the list"), 48);
    clearButton_ = button("ClearFiles", tr("Clea&r"), tr("Empty the list"), 78);
    connect(addButton_, &QPushButton::clicked, this, &Form1::Browse);
    connect(removeButton_, &QPushButton::clicked, this, &Form1::RemoveSelected);
    connect(clearButton_, &QPushButton::clicked, this, &Form1::ClearList);
    // The list comes last in the tab order.
    QWidget::setTabOrder(Option2, listView_);
    QWidget::setTabOrder(listView_, addButton_);
    QWidget::setTabOrder(addButton_, removeButton_);
    QWidget::setTabOrder(removeButton_, clearButton_);
}

void Form1::showListPanel(bool shown)
{
    if (!listPanel_) {
        if (!shown)
            return;
        buildListPanel();
    }
    if (listPanel_->isVisible() == shown && !isHidden())
        return;
    listPanel_->setVisible(shown);
    layoutWindow();
}

void Form1::loadInputs(const QStringList &paths)
{
    if (running_)
        return;
    // Other files: the kept list is no longer on offer (it stays kept until a list runs).
    dropKeptList(false);
    inputs_ = paths;
    fileList_->setFiles(paths);
    Text1->setText(paths.value(0));
    Text1->setToolTip(paths.size() > 1 ? tr("%1 files: see the list below").arg(paths.size()) : paths.value(0));
    if (paths.isEmpty())
        Label9->setText(QString());
    else
        Label9->setText(paths.size() == 1 ? tr("Loaded ") + QFileInfo(paths.first()).fileName()
                                          : tr("Loaded %1 files").arg(paths.size()));
    // The details of the last run are about other files now.
    detailsText_.clear();
    if (details_)
        details_->hide();
    setOutcomeLine(QString(), QString(), false);
    lockInputs(running_);
    if (designedHeight_)
        showListPanel(paths.size() > 1);
    updateLook();
}

void Form1::RemoveSelected()
{
    if (running_ || !listView_)
        return;
    QList<int> rows;
    for (const QModelIndex &index : listView_->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end(), std::greater<>());
    if (kept_) {
        removeKeptRows(rows);
        return;
    }
    QStringList paths = inputs_;
    for (int row : rows)
        paths.removeAt(row);
    loadInputs(paths);
}

void Form1::ClearList()
{
    if (running_)
        return;
    dropKeptList(true);
    loadInputs({});
}

void Form1::onListActivated(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const FileListModel::Entry &e = fileList_->entry(index.row());
    if (e.state == FileListModel::State::Done && QFileInfo(e.output).isFile()) {
        if (ShellLaunch::OpenDocument(e.output, QString()) <= 32)
            sayCannotOpen(e.output, false);
    } else if (e.state == FileListModel::State::Failed && !e.details.isEmpty()) {
        detailsDialog().setText(e.details);
        details_->show();
        details_->raise();
        details_->activateWindow();
    }
}

void Form1::connectList()
{
    connect(runner_, &ListRunner::itemStarted, this, [this](int index) { fileList_->setConverting(index); });
    connect(runner_, &ListRunner::itemProgress, this, [this](int index, double fraction, bool known) {
        if (known)
            fileList_->setPercent(index, int(qBound(0.0, fraction, 1.0) * 100));
    });
    connect(runner_, &ListRunner::itemEnded, this, [this](int index) {
        const ListRunner::Item &item = runner_->items()[index];
        switch (item.outcome) {
        case ListRunner::Outcome::Done:
            fileList_->setDone(index, item.output);
            break;
        case ListRunner::Outcome::Cancelled:
            fileList_->setCancelled(index);
            break;
        case ListRunner::Outcome::Failed: {
            QString details = item.reason;
            if (!item.lastLines.isEmpty())
                details +=
                    QStringLiteral("\n\n") + tr("The encoder's last lines:") + u'\n' + item.lastLines.join(u'\n');
            fileList_->setFailed(index, ShortStatus::reason(item.failure, runOutputFolder_), details);
            break;
        }
        case ListRunner::Outcome::NotStarted:
        case ListRunner::Outcome::Waiting:
        case ListRunner::Outcome::Running:
            break; // not started: marked when the list is through
        }
    });
}

void Form1::setTabOrder()
{
    // Top left to bottom right: the input, the output, the Convert group,
    // the video and audio settings, then the list (when it is made).
    QWidget *fit = fitBox_->check(), *fitSize = fitBox_->size();
    const QList<QWidget *> chain{
        Text1,    Command8, addFolderButton_, Text2,    outputBrowse_, static_cast<QWidget *>(atOnce_),
        fit,      fitSize,  Combo1,           Command4, Command5,      Command6,
        Command3, Command7, detailsLink_,     Combo2,   Combo3,        Combo7,
        Combo8,   Combo9,   Check1,           Check2,   Combo4,        Combo5,
        Combo6,   Option1,  Option2};
    for (int i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}
