// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/FolderChooser.h"

#include "controls/dialogs/FileDialogColumns.h"

#include <QDir>
#include <QFileDialog>

namespace {

// Answers from a queue when it holds something and otherwise runs a modal folder dialog. The queue
// and the last title and start are function-local statics, made on first use and shared by all
// callers, so answers left in the queue reach the next choose(), whoever calls it.
QString &lastTitleText()
{
    static QString text;
    return text;
}

QString &lastStartText()
{
    static QString text;
    return text;
}

} // namespace

std::deque<std::optional<QString>> &FolderChooser::answers()
{
    static std::deque<std::optional<QString>> queue;
    return queue;
}

std::optional<QString> FolderChooser::choose(QWidget *parent, const QString &title, const QString &start)
{
    // Recorded before the queue is looked at, so lastTitle() and lastStart() also hold for a
    // queued answer.
    lastTitleText() = title;
    lastStartText() = start;
    if (!answers().empty()) {
        // Copied out first, since pop_front() destroys the element.
        std::optional<QString> answer = answers().front();
        answers().pop_front();
        return answer;
    }
    QFileDialog dialog(parent, title, start);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    FileDialogColumns::fit(dialog);
    // Accepting with nothing selected counts as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().first());
}

void FolderChooser::setNextAnswer(std::optional<QString> folder)
{
    answers().push_back(std::move(folder));
}

void FolderChooser::clearAnswers()
{
    answers().clear();
}

QString FolderChooser::lastTitle()
{
    return lastTitleText();
}

QString FolderChooser::lastStart()
{
    return lastStartText();
}
