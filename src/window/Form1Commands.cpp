// SPDX-License-Identifier: GPL-3.0-or-later
// The window's commands and how it shows a running conversion and its outcome.

#include "window/Form1.h"

#include "controls/button/Button.h"
#include "controls/dialogs/cmdopen.h"
#include "conversion/ConversionStarter.h"
#include "conversion/ListRunner.h"
#include "job/AVC.h"
#include "window/Announce.h"
#include "window/DetailsDialog.h"
#include "window/ElidedLabel.h"
#include "window/FileListModel.h"
#include "window/LinkLabel.h"
#include "window/ListTexts.h"
#include "window/LookQueue.h"
#include "window/RunEstimate.h"
#include "window/ShellLaunch.h"
#include "window/ShortStatus.h"

#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The status texts of the converting animation, by phase.
constexpr const char *kAnimation[] = {
    "Please Wait Converting...",
    "Please Wait Converting>..",
    "Please Wait Converting.>.",
    "Please Wait Converting..>",
};

Form1::MessageBoxHandler &messageBoxHandler()
{
    static Form1::MessageBoxHandler handler;
    return handler;
}

// The local files and folders of a drop; none unless every item is one.
QStringList droppedFiles(const QMimeData *mime)
{
    QStringList paths;
    for (const QUrl &url : mime->urls()) {
        const QFileInfo info(url.isLocalFile() ? url.toLocalFile() : QString());
        if (!url.isLocalFile() || !(info.isFile() || info.isDir()))
            return {};
        paths << QDir::toNativeSeparators(url.toLocalFile());
    }
    return paths;
}

} // namespace

void Form1::setMessageBoxHandler(MessageBoxHandler handler)
{
    messageBoxHandler() = std::move(handler);
}

// --- commands ---------------------------------------------------------------

void Form1::Browse()
{
    CD1_->DialogTitle = tr("Select File To Convert");
    CD1_->Filter = filterText();
    CD1_->FilterIndex = 1;
    CD1_->MultiSelect = true;
    // A cancel adds nothing: the last pick is in the list already.
    CD1_->CancelError = true;
    try {
        CD1_->ShowOpen();
        if (!CD1_->hasResults() || CD1_->cFileTitle(1).isEmpty())
            return;
        QStringList paths;
        for (int i = 1; i <= CD1_->resultCount(); ++i)
            paths << CD1_->cFileName(i);
        addInputs(paths);
    } catch (const std::exception &) {
        // A dialog that fails leaves everything as it was.
    }
}

AVC *Form1::AVC1() const
{
    return singleFile() ? runner_->job(0) : nullptr;
}

bool Form1::singleFile() const
{
    return runner_ && runner_->count() == 1;
}

void Form1::Convert()
{
    if (!runner_)
        return;
    // One conversion at a time: a second Convert leaves the running one alone.
    if (running_ || runner_->isActive())
        return;
    if (Text1->text().isEmpty() || Text2->text().isEmpty()) {
        Browse();
        return;
    }
    // A list the folder has no room for goes ahead only when the user says so.
    if (!roomForRun())
        return;
    // Every run starts clean: nothing of the last one is offered any more.
    runClock_.start();
    estimate_.reset();
    detailsText_.clear();
    if (details_)
        details_->hide();
    LastOutputFile_.clear();
    updateViewButton();
    runOutputFolder_ = Text2->text();
    setOutcomeLine(QString(), QString(), false);
    setRunning(true);
    progress_->setRange(0, 0);
    progress_->setFormat(QString());
    progress_->setAccessibleDescription(QString());
    progress_->show();

    if (startKeptList())
        return;
    // One file is a list of one: the box's file, as shown.
    const QStringList inputs = inputs_.size() > 1 ? inputs_ : QStringList{Text1->text()};
    // The rows are the runner's items, one for one: files may join them during the run.
    if (fileList_->files() != inputs) {
        inputs_ = inputs;
        fileList_->setFiles(inputs);
    }
    fileList_->resetStates();
    runner_->setMaxAtOnce(atOnce_->value());
    // A refused start (a profile not supported) has said why in its box.
    if (!runner_->start(inputs, {Combo1->currentText(), QString(), Text2->text(), customSettings(), sizeLimit()}))
        returnToIdle();
}

void Form1::showNotSupported(const QString &profile)
{
    const QString title = ConversionStarter::notSupportedTitle();
    const QString text = ConversionStarter::notSupportedText(profile);
    if (messageBoxHandler())
        messageBoxHandler()(title, text);
    else
        QMessageBox::warning(this, title, text);
}

void Form1::Cancel()
{
    if (runner_)
        runner_->cancel();
    Command3->setEnabled(false);
    if (running_)
        Command6->setEnabled(false);
}

void Form1::View()
{
    // Only a file this window saw finished, and only while it is there.
    updateViewButton();
    if (!LastOutputFile_.trimmed().isEmpty() && QFileInfo(LastOutputFile_).isFile() &&
        ShellLaunch::OpenDocument(LastOutputFile_, QString()) <= 32)
        sayCannotOpen(LastOutputFile_, false);
}

void Form1::updateViewButton()
{
    const bool there = !LastOutputFile_.isEmpty() && QFileInfo(LastOutputFile_).isFile();
    Command7->setEnabled(there);
    Button2->setEnabled(there);
}

void Form1::Explore()
{
    const QString folder = exploreFolder();
    if (!ShellLaunch::Explore(folder))
        sayCannotOpen(folder, true);
}

DetailsDialog &Form1::detailsDialog()
{
    if (!details_)
        details_ = new DetailsDialog(this);
    return *details_;
}

void Form1::ShowDetails()
{
    if (detailsText_.isEmpty())
        return;
    detailsDialog().setText(detailsText_);
    // Not modal to the program: the window goes on while it is open.
    details_->show();
    details_->raise();
    details_->activateWindow();
}

// --- the runner's events ------------------------------------------------------

void Form1::onConverting(int)
{
    // A paused run says so until it goes on.
    if (isPaused())
        return;
    // A list shows which file runs instead of the animation.
    if (!singleFile())
        return;
    if (ConvertPhase_ < 0 || ConvertPhase_ > 3)
        return;
    const int shown = ConvertPhase_;
    ConvertPhase_ = (ConvertPhase_ + 1) % 4;
    Label9->setText(QLatin1String(kAnimation[shown]));
}

void Form1::onFileStarted(int index)
{
    // One file keeps its own look: the animation says it runs.
    if (singleFile())
        return;
    Text1->setText(runner_->items()[index].input);
    showRunningFiles();
}

QStringList Form1::runningNames() const
{
    QStringList names;
    if (runner_)
        for (const ListRunner::Item &item : runner_->items())
            if (item.outcome == ListRunner::Outcome::Running)
                names << QFileInfo(item.input).fileName();
    return names;
}

void Form1::showRunningFiles()
{
    // Every file whose encoder runs is named; one alone with its place in
    // the list. A file whose output is being checked beside them is not.
    QStringList names;
    int only = -1;
    for (int i = 0; i < runner_->count(); ++i) {
        if (runner_->items()[i].outcome == ListRunner::Outcome::Running && runner_->isEncoding(i)) {
            names << QFileInfo(runner_->items()[i].input).fileName();
            only = i;
        }
    }
    if (names.isEmpty())
        return;
    const QString before = Label9->text();
    if (names.size() > 1)
        Label9->setText(tr("%1 running: %2").arg(names.size()).arg(names.join(QStringLiteral(", "))));
    else
        Label9->setText(tr("%1 of %2: %3").arg(only + 1).arg(runner_->count()).arg(names.first()));
    // Read out once: the same files named again (a check ending beside the
    // next encode) is no news.
    if (Label9->text() != before)
        Announce::textChanged(Label9);
}

void Form1::onFinished()
{
    rememberOutputFolder();
    // A profile that is not supported started nothing: its box said so.
    if (singleFile())
        showSingleOutcome();
    else if (runner_->count() > 1)
        showListOutcome();
    returnToIdle();
    if (runner_->count() > 0)
        tellRunEnded();
}

void Form1::showSingleOutcome()
{
    const ListRunner::Item &item = runner_->items().first();
    const bool ok = item.outcome == ListRunner::Outcome::Done;
    const QString status = ok ? tr("Done") : item.reason;
    // The failure as data: the window words it in its own short form.
    Label9->setText(!ok && item.failure.failed() ? ShortStatus::of(item.failure, runOutputFolder_) : status, status);
    // The output may have taken the next free name at the end.
    if (ok)
        LastOutputFile_ = item.output;
    detailsText_.clear();
    setOutcomeLine(QString(), QString(), false);
    if (ok && !LastOutputFile_.isEmpty()) {
        setOutcomeLine(tr("Saved as %1").arg(QFileInfo(LastOutputFile_).fileName()),
                       QDir::toNativeSeparators(LastOutputFile_), false);
    } else if (!ok) {
        QString text = status;
        if (!item.lastLines.isEmpty())
            text += QStringLiteral("\n\n") + tr("The encoder's last lines:") + QStringLiteral("\n") +
                    item.lastLines.join(u'\n');
        detailsText_ = text;
        setOutcomeLine(QString(), QString(), true);
    }
}

void Form1::showListOutcome()
{
    for (const ListRunner::Item &item : runner_->items())
        if (item.outcome == ListRunner::Outcome::Done)
            LastOutputFile_ = item.output;
    Label9->setText(ListTexts::summary(*runner_));
    detailsText_ = ListTexts::details(*runner_);
    fileList_->setNotConverted(0);
    Text1->setText(inputs_.first());
    setOutcomeLine(QString(), QString(), true);
}

void Form1::returnToIdle()
{
    setRunning(false);
    ConvertPhase_ = 0;
    progress_->hide();
    setWindowTitle(QStringLiteral("Reelwise"));
    updateViewButton();
}

void Form1::setRunning(bool on)
{
    running_ = on;
    // Reading looks gives way to a run.
    if (looks_)
        looks_->setHeld(on);
    // What a run uses stays as it started; Convert and Cancel take turns.
    for (QWidget *w :
         {static_cast<QWidget *>(Command8), static_cast<QWidget *>(Combo1), static_cast<QWidget *>(Command5),
          static_cast<QWidget *>(removeButton_), static_cast<QWidget *>(clearButton_), static_cast<QWidget *>(atOnce_)})
        if (w) // the list's buttons exist once a list was loaded
            w->setEnabled(!on);
    // The owner-drawn buttons paint their own greyed look.
    Command1->setEnabled(!on);
    Command2->setEnabled(!on);
    Command3->setEnabled(on);
    Command3->setVisible(on);
    Text2->setReadOnly(on);
    lockInputs(on);
    Command6->setEnabled(on);
    showPauseButton(on);
    pauseEstimate(on);
    UpdateCustomControls();
}

void Form1::setOutcomeLine(const QString &text, const QString &toolTip, bool withDetails)
{
    outcome_->setText(text);
    outcome_->setToolTip(toolTip.isEmpty() ? text : toolTip);
    outcome_->setVisible(!text.isEmpty());
    if (withDetails && detailsLink_->text().isEmpty())
        detailsLink_->setLink(QStringLiteral("details"), tr("Details"));
    detailsLink_->setVisible(withDetails);
}

void Form1::onProgress(double fraction, bool known)
{
    if (!known) {
        progress_->setRange(0, 0);
        return;
    }
    // Paused time is no part of the estimate.
    const double elapsed = runSeconds();
    estimate_.update(fraction, elapsed);
    progress_->setRange(0, 1000);
    progress_->setValue(int(estimate_.fraction() * 1000));
    progress_->setFormat(estimate_.text());
    // Its value is a number to a screen reader: the words go with it.
    progress_->setAccessibleDescription(estimate_.text());
    // Seen from the task bar too.
    setWindowTitle(tr("%1 \u00b7 Reelwise").arg(estimate_.percentText()));
}

// --- dropping files -------------------------------------------------------------

void Form1::dragEnterEvent(QDragEnterEvent *event)
{
    // During a run too: dropped files join the list as waiting.
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent *event)
{
    const QStringList paths = droppedFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    addInputs(paths);
    event->acceptProposedAction();
}
