// SPDX-License-Identifier: GPL-3.0-or-later
// How the window stops: closing it while a conversion runs, Escape, and the
// stop signals a desktop session or a terminal sends.

#include "window/Form1.h"

#include "app/InterruptWatcher.h"
#include "controls/button/Button.h"
#include "conversion/ListRunner.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>

namespace {

Form1::QuestionHandler &questionHandler()
{
    static Form1::QuestionHandler handler;
    return handler;
}

} // namespace

void Form1::setQuestionHandler(QuestionHandler handler)
{
    questionHandler() = std::move(handler);
}

int Form1::ask(const QString &title, const QString &text, const QStringList &choices)
{
    if (questionHandler())
        return questionHandler()(title, text, choices);
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, this);
    QList<QAbstractButton *> buttons;
    for (const QString &choice : choices)
        buttons << box.addButton(choice, buttons.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
    // The harmless answer is the one Enter and Escape give.
    if (auto *keep = qobject_cast<QPushButton *>(buttons.value(1))) {
        box.setDefaultButton(keep);
        box.setEscapeButton(keep);
    }
    question_ = &box;
    box.exec();
    question_ = nullptr;
    return int(buttons.indexOf(box.clickedButton()));
}

void Form1::askToCancel()
{
    if (!running_)
        return;
    // Every file that runs is named: a stop ends them all.
    QStringList names = singleFile() ? QStringList() : runningNames();
    if (names.isEmpty())
        names << QFileInfo(Text1->text()).fileName();
    const int answer = ask(tr("Cancel the conversion"), tr("Stop converting %1?").arg(names.join(QStringLiteral(", "))),
                           {tr("Cancel the conversion"), tr("Keep converting")});
    if (answer == 0 && running_)
        Cancel();
}

// What the close question says runs: the runner knows which files run and wait.
QString Form1::closeQuestion() const
{
    const int count = runner_->count();
    if (count <= 1)
        return tr("%1 is being converted.").arg(QFileInfo(Text1->text()).fileName()) + u' ' +
               tr("Stopping removes what it wrote so far.");
    const ListRunner::Summary s = runner_->summary();
    int first = -1, firstWaiting = -1;
    for (int i = 0; i < count; ++i) {
        const ListRunner::Outcome o = runner_->items()[i].outcome;
        if (o == ListRunner::Outcome::Running && first < 0)
            first = i;
        else if (o == ListRunner::Outcome::Waiting && firstWaiting < 0)
            firstWaiting = i;
    }
    QString text;
    if (s.running > 1) {
        text = tr("%1 of %2 files are being converted: %3.")
                   .arg(s.running)
                   .arg(count)
                   .arg(runningNames().join(QStringLiteral(", ")));
        if (s.waiting > 0)
            text += u' ' + tr("Stopping leaves the %n file(s) after them not converted.", nullptr, s.waiting);
    } else {
        // Between two files none runs for a moment: the next one is about to.
        if (first < 0)
            first = firstWaiting;
        text = tr("File %1 of %2 (%3) is being converted.")
                   .arg(first + 1)
                   .arg(count)
                   .arg(QFileInfo(runner_->items().value(first).input).fileName());
        const int after = s.waiting - (s.running == 0 ? 1 : 0);
        if (after > 0)
            text += u' ' + tr("Stopping leaves the %n file(s) after it not converted.", nullptr, after);
    }
    return text + u' ' + tr("Stopping removes what it wrote so far.");
}

void Form1::closeEvent(QCloseEvent *event)
{
    if (optionsSaved_) {
        event->accept();
        return;
    }
    if (running_ && !stopRequested_) {
        const QString text = closeQuestion();
        const int answer =
            ask(tr("Close Reelwise"), text, {tr("Stop the conversion and close"), tr("Keep converting")});
        // A stop signal may have closed the window while the box was open.
        if (optionsSaved_) {
            event->accept();
            return;
        }
        if (answer != 0) {
            event->ignore();
            return;
        }
    }
    // A stopped run removes its temporary file and reservation as it winds
    // up; the program waits for that before it ends.
    if (running_)
        Cancel();
    runner_->release();
    delete runner_;
    runner_ = nullptr;
    saveOptions();
    optionsSaved_ = true;
    event->accept();
}

void Form1::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        askToCancel();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // What the focused control did not take: Convert is the default.
        if (!running_)
            Convert();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == listView_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        RemoveSelected();
        return true;
    }
    // Enter on the owner-drawn Cancel presses it, as on every other button.
    if (watched == Command3 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Command3->Enabled()) {
            Cancel();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool Form1::event(QEvent *event)
{
    // The output may have been moved or deleted while the window was away.
    if (event->type() == QEvent::WindowActivate)
        updateViewButton();
    // The lengths are read once the window is seen, never before.
    if (event->type() == QEvent::Show)
        scheduleEstimate();
    return QWidget::event(event);
}

void Form1::stopOnSignals()
{
    if (stopWatcher_)
        return;
    stopWatcher_ = new InterruptWatcher(this);
    connect(stopWatcher_, &InterruptWatcher::interrupted, this, &Form1::stopForSignal);
}

void Form1::stopForSignal(int signalNumber)
{
    if (!stopSignal_)
        stopSignal_ = signalNumber;
    stopRequested_ = true;
    if (question_)
        question_->reject();
    close();
}
