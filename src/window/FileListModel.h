// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPixmap>
#include <QStringList>

#include <functional>

// The files of a list and what became of each, one row per file. The view
// draws only the rows it shows, so a list of hundreds stays light.
class FileListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum class State { Waiting, Converting, Done, Failed, Cancelled, NotConverted, Gone };
    struct Entry {
        QString path;
        State state = State::Waiting;
        int percent = -1;    // while converting; -1 until the encoder says
        QString output;      // the name a done file was saved as
        QString reason;      // a failure's short reason
        QString details;     // a failure's whole message and the encoder's last lines
        qint64 estimate = 0; // the output's expected bytes; 0: no figure
    };

    explicit FileListModel(QObject *parent = nullptr);

    void setFiles(const QStringList &paths);
    // More files at the end, waiting.
    void append(const QStringList &paths);
    QStringList files() const;
    const Entry &entry(int row) const { return entries_[row]; }

    // Every file waiting again, for a new run over the same list.
    void resetStates();
    void setConverting(int row);
    void setPercent(int row, int percent);
    void setDone(int row, const QString &output);
    void setFailed(int row, const QString &reason, const QString &details);
    void setCancelled(int row);
    // What the file's output is expected to weigh, shown while it waits.
    void setEstimate(int row, qint64 bytes);
    // A kept list's file that is no longer there.
    void setGone(int row);
    // The files from row on that a stopped list never started.
    void setNotConverted(int fromRow);

    // Where a row's small picture comes from; none by default.
    using PictureSource = std::function<QPixmap(const QString &path)>;
    void setPictureSource(PictureSource source) { pictureSource_ = std::move(source); }
    // The file's picture has come: its rows are drawn again.
    void pictureReady(const QString &path);

    // The row's state as the list shows it: "converting 42%", "done: clip.avi".
    static QString stateText(const Entry &e);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

private:
    void changed(int row);

    QList<Entry> entries_;
    PictureSource pictureSource_;
};
