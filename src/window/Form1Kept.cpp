// SPDX-License-Identifier: GPL-3.0-or-later
// The list kept on disk while it runs (ListStore): offered again when the
// window starts after a session that ended before the list was through, with
// each file's state, to be continued or cleared.

#include "window/Form1.h"

#include "app/ListKeeper.h"
#include "conversion/ListRunner.h"
#include "window/ElidedLabel.h"
#include "window/FileListModel.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

void Form1::keepList()
{
    // A child of the runner: it goes with it.
    new ListKeeper(*runner_, ListStore());
}

void Form1::offerKeptList()
{
    if (running_)
        return;
    const ListStore::Loaded loaded = ListStore().load();
    if (const QString notice = ListStore::notice(loaded); !notice.isEmpty()) {
        Label9->setText(notice, notice);
        return;
    }
    if (loaded.problem != ListStore::Problem::None || !ListStore::isUnfinished(loaded.list))
        return;
    const ListStore::List kept = ListStore::recovered(loaded.list);
    QStringList paths;
    for (const ListStore::File &f : kept.files)
        paths << f.input;
    loadInputs(paths);
    showListPanel(true);
    showKeptStates(kept);
    // What it ran with, as it ran.
    Combo1->setCurrentIndex(Combo1->findText(kept.profileName, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (kept.profileName == Combo1->currentText() && showingCustom_)
        writeCustomControls(kept.custom);
    else
        customValues_ = kept.custom;
    Text2->setText(kept.outputFolder);
    atOnce_->setValue(kept.atOnce);
    kept_ = kept;
    if (!continueButton_) {
        // No underlined letter: each of its letters is another control's.
        continueButton_ = new QPushButton(tr("Continue"), listPanel_);
        continueButton_->setObjectName(QStringLiteral("ContinueList"));
        continueButton_->setGeometry(424, 78, 73, 25);
        continueButton_->setAutoDefault(true);
        continueButton_->setToolTip(tr("Convert the files of the kept list that are not done"));
        connect(continueButton_, &QPushButton::clicked, this, &Form1::Convert);
        QWidget::setTabOrder(clearButton_, continueButton_);
    }
    continueButton_->show();
    const QString text =
        tr("Unfinished list from the last session: %1. Continue, or Clear it.").arg(ListStore::summary(kept));
    Label9->setText(text, text);
}

void Form1::showKeptStates(const ListStore::List &kept)
{
    for (int row = 0; row < kept.files.size(); ++row) {
        const ListStore::File &f = kept.files[row];
        switch (f.state) {
        case ListStore::State::Done:
            fileList_->setDone(row, f.output);
            break;
        case ListStore::State::Failed:
            fileList_->setFailed(row, f.reason, f.reason);
            break;
        case ListStore::State::Gone:
            fileList_->setGone(row);
            break;
        case ListStore::State::Waiting:
        case ListStore::State::Running:
        case ListStore::State::Cancelled:
        case ListStore::State::NotStarted:
            break;
        }
    }
}

bool Form1::startKeptList()
{
    if (!kept_)
        return false;
    ListStore::List kept = *kept_;
    dropKeptList(false);
    // The settings as they are now: the user may have changed them before Continue.
    kept.profileName = Combo1->currentText();
    kept.outputFolder = Text2->text();
    kept.custom = customSettings();
    fileList_->resetStates();
    for (int row = 0; row < kept.files.size(); ++row)
        if (kept.files[row].state == ListStore::State::Done)
            fileList_->setDone(row, kept.files[row].output);
    runner_->setMaxAtOnce(atOnce_->value());
    if (!runner_->startFrom(ListStore::itemsOf(kept), ListStore::requestOf(kept)))
        returnToIdle();
    return true;
}

void Form1::dropKeptList(bool forget)
{
    if (forget && kept_)
        ListStore().clear();
    kept_.reset();
    if (continueButton_)
        continueButton_->hide();
}

void Form1::removeKeptRows(const QList<int> &descendingRows)
{
    // Still the kept list, less these files: its done ones stay done.
    ListStore::List kept = *kept_;
    for (const int row : descendingRows)
        if (row >= 0 && row < kept.files.size())
            kept.files.removeAt(row);
    dropKeptList(false);
    QStringList paths;
    for (const ListStore::File &f : kept.files)
        paths << f.input;
    loadInputs(paths);
    if (kept.files.isEmpty() || !ListStore::isUnfinished(kept))
        return;
    showListPanel(true);
    showKeptStates(kept);
    kept_ = kept;
    continueButton_->show();
}
