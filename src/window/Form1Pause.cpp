// SPDX-License-Identifier: GPL-3.0-or-later
// Pause and resume: the running file's (or the list's) encoders and checks
// stop where they are and go on; the time left stands still meanwhile, and
// Cancel and close work as ever.

#include "window/Form1.h"

#include "conversion/ListRunner.h"
#include "window/ElidedLabel.h"
#include "window/GroupFrame.h"

#include <QPushButton>

void Form1::buildPauseButton()
{
    // Above the status line, beside where the owner-drawn Cancel shows. No
    // underlined letter: each of "Pause" and "Resume" is another control's.
    pauseButton_ = new QPushButton(tr("Pause"), Frame5);
    pauseButton_->setObjectName(QStringLiteral("PauseButton"));
    pauseButton_->setGeometry(104, 6, 80, 18);
    pauseButton_->setAutoDefault(true);
    pauseButton_->setToolTip(tr("Stop the encoders where they are; Resume lets them go on"));
    pauseButton_->hide();
    connect(pauseButton_, &QPushButton::clicked, this, &Form1::PauseOrResume);
    connect(runner_, &ListRunner::pausedChanged, this, &Form1::showPaused);
}

bool Form1::isPaused() const
{
    return runner_ && runner_->isPaused();
}

void Form1::PauseOrResume()
{
    if (!running_ || !runner_)
        return;
    if (runner_->isPaused())
        runner_->resume();
    else
        runner_->pause();
}

void Form1::showPaused(bool paused)
{
    if (!pauseButton_)
        return;
    pauseButton_->setText(paused ? tr("Resume") : tr("Pause"));
    pauseButton_->setToolTip(paused ? tr("Let the encoders go on") : tr("Stop the encoders where they are"));
    // What the status said before the pause comes back with the work.
    if (paused && !showingPaused_) {
        statusBeforePause_ = Label9->text();
        Label9->setText(tr("Paused"));
    } else if (!paused && showingPaused_ && running_) {
        Label9->setText(statusBeforePause_);
    }
    showingPaused_ = paused;
}

void Form1::showPauseButton(bool running)
{
    if (!pauseButton_)
        return;
    pauseButton_->setVisible(running);
    pauseButton_->setEnabled(running);
    showPaused(false);
    showingPaused_ = false;
}

double Form1::runSeconds() const
{
    return runner_ ? runner_->runningSeconds() : 0;
}
