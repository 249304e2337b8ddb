// SPDX-License-Identifier: GPL-3.0-or-later
// What the window converts and where: files and folders added to the list,
// during a run too; a path typed into the input box; the output folder,
// chosen, kept and opened; a stored profile that is no longer offered.

#include "window/Form1.h"

#include "app/MediaFiles.h"
#include "app/StoredOptions.h"
#include "conversion/ListRunner.h"
#include "window/ElidedLabel.h"
#include "window/FileListModel.h"
#include "window/FolderChooser.h"
#include "window/ShellLaunch.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSettings>

namespace {

QString filesText(qsizetype n)
{
    return n == 1 ? Form1::tr("1 file") : Form1::tr("%1 files").arg(n);
}

// The same folder, however it was written.
QString plainFolder(const QString &folder)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(folder));
}

} // namespace

void Form1::addInputs(const QStringList &paths)
{
    const MediaFiles::Gathered gathered = MediaFiles::gather(paths);
    // Finished work makes way: what the last run converted or failed on
    // leaves the list; what it did not get to (cancelled, not converted) stays.
    QStringList kept;
    for (int row = 0; row < fileList_->rowCount(); ++row) {
        const FileListModel::State state = fileList_->entry(row).state;
        if (running_ || (state != FileListModel::State::Done && state != FileListModel::State::Failed))
            kept << fileList_->entry(row).path;
    }
    QSet<QString> listed(kept.begin(), kept.end());
    QStringList fresh;
    for (const QString &file : gathered.files)
        if (!listed.contains(file)) {
            listed.insert(file);
            fresh << file;
        }
    if (running_)
        return appendWhileRunning(fresh, gathered.skipped);

    const bool wasEmpty = kept.isEmpty();
    loadInputs(kept + fresh);
    const QString skipped = gathered.skipped ? tr(", skipped %1").arg(gathered.skipped) : QString();
    if (fresh.isEmpty())
        Label9->setText(gathered.files.isEmpty() ? tr("No media files found") + skipped : tr("Already in the list"));
    else if (!wasEmpty)
        Label9->setText(tr("Added %1").arg(filesText(fresh.size())) + skipped);
    else if (!skipped.isEmpty())
        Label9->setText(tr("Loaded %1").arg(filesText(fresh.size())) + skipped);
}

void Form1::appendWhileRunning(const QStringList &files, int skipped)
{
    if (files.isEmpty())
        return;
    if (!runner_->append(files)) {
        Label9->setText(tr("Not added: the list is being cancelled"));
        return;
    }
    inputs_ << files;
    fileList_->append(files);
    Text1->setToolTip(tr("%1 files: see the list below").arg(inputs_.size()));
    lockInputs(true);
    showListPanel(true);
    // A panel made now takes the run's locks: nothing leaves a running list.
    removeButton_->setEnabled(false);
    clearButton_->setEnabled(false);
    Label9->setText(tr("Added %1 to the running list").arg(filesText(files.size())) +
                    (skipped ? tr(", skipped %1").arg(skipped) : QString()));
}

void Form1::AddFolder()
{
    const QString start = QFileInfo(inputs_.value(0)).absolutePath();
    if (const auto folder = FolderChooser::choose(this, tr("Add the media files of a folder"),
                                                  inputs_.isEmpty() ? QDir::homePath() : start))
        addInputs({*folder});
}

// A path typed or pasted into the box is the one file to convert.
void Form1::onInputTyped(const QString &text)
{
    if (running_ || inputs_.size() > 1)
        return;
    inputs_ = text.isEmpty() ? QStringList() : QStringList{text};
    fileList_->setFiles(inputs_);
    updateLook();
}

// The box takes a typed path while it holds the one file; a list and a run
// keep it as it is.
void Form1::lockInputs(bool running)
{
    const bool locked = running || inputs_.size() > 1;
    Text1->setReadOnly(locked);
    QPalette colours = Text2->palette();
    if (locked)
        colours.setColor(QPalette::Base, colours.color(QPalette::Window));
    Text1->setPalette(colours);
    if (outputBrowse_)
        outputBrowse_->setEnabled(!running);
}

// --- the output folder -------------------------------------------------------------

void Form1::ChooseOutputFolder()
{
    if (running_)
        return;
    const QString typed = plainFolder(Text2->text());
    const QString start = QFileInfo(typed).isDir() ? typed : defaultOutputFolder_;
    if (const auto folder = FolderChooser::choose(this, tr("Choose the output folder"), start))
        Text2->setText(QDir::toNativeSeparators(plainFolder(*folder) + u'/'));
}

void Form1::restoreOutputFolder(QSettings &settings)
{
    const QString stored = StoredOptions::readOutputFolder(settings);
    if (!stored.trimmed().isEmpty())
        Text2->setText(stored);
}

void Form1::saveOutputFolder(QSettings &settings) const
{
    // The default follows the program wherever it goes: kept as no folder.
    const QString text = Text2->text();
    StoredOptions::writeOutputFolder(settings,
                                     plainFolder(text) == plainFolder(defaultOutputFolder_) ? QString() : text);
}

QString Form1::exploreFolder() const
{
    return lastRunFolder_.isEmpty() ? defaultOutputFolder_ : lastRunFolder_;
}

void Form1::rememberOutputFolder()
{
    for (const ListRunner::Item &item : runner_->items())
        if (item.outcome == ListRunner::Outcome::Done && !item.output.isEmpty())
            lastRunFolder_ = QFileInfo(item.output).absolutePath();
    updateExploreTip();
}

void Form1::updateExploreTip()
{
    const QString folder = QDir::toNativeSeparators(exploreFolder());
    Command4->setToolTip(lastRunFolder_.isEmpty() ? tr("Open the default output folder, %1").arg(folder)
                                                  : tr("Open the folder the last conversion wrote to, %1").arg(folder));
}

void Form1::sayCannotOpen(const QString &path, bool folder)
{
    const QString shown = folder ? QDir::toNativeSeparators(path) : QFileInfo(path).fileName();
    Label9->setText(folder ? tr("No program opens the folder %1").arg(shown) : tr("No program opens %1").arg(shown),
                    QDir::toNativeSeparators(path));
}

// --- the profile ------------------------------------------------------------------

void Form1::restoreProfile(const QString &stored)
{
    // The profile list takes only one of its own entries; a stored one that
    // is not offered any more gives way to the one a first run gets (the
    // first of the list, should that ever be missing), and the user is told.
    const auto find = [this](const QString &name) {
        return Combo1->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    };
    const int index = find(stored);
    Combo1->setCurrentIndex(index >= 0 ? index : qMax(0, find(QLatin1String(StoredOptions::options()[0].defaultText))));
    if (index < 0 && !stored.isEmpty())
        profileNotice_ = tr("The profile \"%1\" is not offered; \"%2\" is chosen.").arg(stored, Combo1->currentText());
}
