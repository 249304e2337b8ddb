// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/FileListModel.h"

#include "job/Failure.h"

#include <QDir>
#include <QFileInfo>

// Keeps one Entry per file and words it for the view. The setters that take a row ignore one out
// of range, change the entry and call changed(), which makes the view ask data() again; adding,
// removing and replacing files go through Qt's begin and end calls. Rows are plain positions, so a
// removal shifts the numbers of the files after it.
FileListModel::FileListModel(QObject *parent) : QAbstractListModel(parent)
{
}

void FileListModel::setFiles(const QStringList &paths)
{
    // A reset makes views drop the indexes they hold, so a selection does not outlive it.
    beginResetModel();
    entries_.clear();
    entries_.reserve(paths.size());
    for (const QString &p : paths) {
        Entry e;
        e.path = p;
        entries_.append(e);
    }
    endResetModel();
}

void FileListModel::append(const QStringList &paths)
{
    // With no paths the last row given to beginInsertRows() would lie before the first.
    if (paths.isEmpty())
        return;
    const int first = int(entries_.size());
    // Both ends are inclusive: 2 files added to 3 become rows 3 to 4.
    beginInsertRows({}, first, first + int(paths.size()) - 1);
    for (const QString &p : paths) {
        Entry e;
        e.path = p;
        entries_.append(e);
    }
    endInsertRows();
}

QStringList FileListModel::files() const
{
    QStringList paths;
    paths.reserve(entries_.size());
    for (const Entry &e : entries_)
        paths << e.path;
    return paths;
}

void FileListModel::resetStates()
{
    for (Entry &e : entries_) {
        // A default Entry clears the state, percent, output, reason and details in one go; only
        // the path and the estimate are carried over.
        Entry fresh;
        fresh.path = e.path;
        fresh.estimate = e.estimate;
        e = fresh;
    }
    if (!entries_.isEmpty())
        emit dataChanged(index(0), index(int(entries_.size()) - 1));
}

void FileListModel::setConverting(int row)
{
    if (row < 0 || row >= entries_.size())
        return;
    entries_[row].state = State::Converting;
    // Shown as "converting" with no figure until setPercent() brings one.
    entries_[row].percent = -1;
    changed(row);
}

void FileListModel::setPercent(int row, int percent)
{
    // A figure that comes after the row has ended is dropped, and a repeated one causes no redraw.
    if (row < 0 || row >= entries_.size() || entries_[row].state != State::Converting ||
        entries_[row].percent == percent)
        return;
    entries_[row].percent = percent;
    changed(row);
}

void FileListModel::setDone(int row, const QString &output)
{
    if (row < 0 || row >= entries_.size())
        return;
    entries_[row].state = State::Done;
    entries_[row].output = output;
    changed(row);
}

void FileListModel::setFailed(int row, const QString &reason, const QString &details)
{
    if (row < 0 || row >= entries_.size())
        return;
    entries_[row].state = State::Failed;
    // The reason goes into the row's text, the first line of the details into its tool tip.
    entries_[row].reason = reason;
    entries_[row].details = details;
    changed(row);
}

void FileListModel::setCancelled(int row)
{
    if (row < 0 || row >= entries_.size())
        return;
    entries_[row].state = State::Cancelled;
    changed(row);
}

void FileListModel::setEstimate(int row, qint64 bytes)
{
    if (row < 0 || row >= entries_.size() || entries_[row].estimate == bytes)
        return;
    // Kept in any state, though stateText() shows it only for a waiting row.
    entries_[row].estimate = bytes;
    changed(row);
}

void FileListModel::setGone(int row)
{
    if (row < 0 || row >= entries_.size())
        return;
    entries_[row].state = State::Gone;
    changed(row);
}

void FileListModel::setNotConverted(int fromRow)
{
    // Rows past fromRow that already ended keep their state, since only waiting ones change. A
    // negative fromRow counts as 0.
    for (int row = qMax(0, fromRow); row < entries_.size(); ++row)
        if (entries_[row].state == State::Waiting) {
            entries_[row].state = State::NotConverted;
            changed(row);
        }
}

QString FileListModel::stateText(const Entry &e)
{
    switch (e.state) {
    case State::Waiting:
        return e.estimate > 0 ? tr("waiting, about %1").arg(Failure::sizeText(e.estimate)) : tr("waiting");
    case State::Converting:
        return e.percent < 0 ? tr("converting") : tr("converting %1%").arg(e.percent);
    case State::Done:
        // The name alone; the tool tip has the whole path.
        return tr("done: %1").arg(QFileInfo(e.output).fileName());
    case State::Failed:
        return tr("failed: %1").arg(e.reason);
    case State::Cancelled:
        return tr("cancelled");
    case State::NotConverted:
        return tr("not converted");
    case State::Gone:
        return tr("gone");
    }
    return {};
}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= entries_.size())
        return {};
    const Entry &e = entries_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // FileRowDelegate joins the same name, separator and state to fit the width, so a change
        // of wording here has to be made there too.
        return QFileInfo(e.path).fileName() + QStringLiteral(" \u2014 ") + stateText(e);
    case Qt::ToolTipRole: {
        QString tip = QDir::toNativeSeparators(e.path);
        if (e.state == State::Done)
            tip += u'\n' + tr("Saved as %1").arg(QDir::toNativeSeparators(e.output));
        else if (e.state == State::Failed)
            tip += u'\n' + e.details.section(u'\n', 0, 0);
        return tip;
    }
    case Qt::DecorationRole:
        // Runs whenever a view asks for the decoration, so a slow source would hold up drawing. A
        // picture that comes later is announced through pictureReady().
        return pictureSource_ ? QVariant(pictureSource_(e.path)) : QVariant();
    default:
        return {};
    }
}

bool FileListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // A range that runs past the end is refused whole, not shortened: of 5 rows, row 3 with count
    // 2 goes, with count 3 nothing does.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > entries_.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    entries_.remove(row, count);
    endRemoveRows();
    return true;
}

void FileListModel::pictureReady(const QString &path)
{
    // Goes through the whole list, because the same path may stand in more than one row.
    for (int row = 0; row < entries_.size(); ++row)
        if (entries_[row].path == path)
            emit dataChanged(index(row), index(row), {Qt::DecorationRole});
}

void FileListModel::changed(int row)
{
    // Naming no roles means that any may have changed, so text and tool tip are both read again.
    emit dataChanged(index(row), index(row));
}
