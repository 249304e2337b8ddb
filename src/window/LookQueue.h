// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/SourceFacts.h"

#include <QCache>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QStringList>

class QProcess;

// Reads what the window shows of its files in the background, one file at a
// time, with the output probe at the lowest priority: the file on show first,
// then the list's rows, the last asked for first. Nothing is read before
// start(); while a conversion runs (held) only the file on show is read.
// Each look is kept for the file as it is (its path, size and time of
// change), so a file is read once however often it is shown.
class LookQueue : public QObject
{
    Q_OBJECT
public:
    struct Look {
        bool readable = false; // false: FFmpeg cannot read it
        bool framed = false;   // a frame of it decoded
        SourceFacts facts;     // its picture kept apart, for the few files shown
        QPixmap rowPicture;    // null for sound alone and for what cannot be read
    };

    // probeProgram is the output probe; pictures fit in `box`, a row's in `rowBox`.
    LookQueue(QString probeProgram, QSize box, QSize rowBox, QObject *parent = nullptr);
    ~LookQueue() override;

    // The look of the file as it is now; null until it has been read. A
    // look whose picture has made room for others comes without it.
    const Look *find(const QString &path) const;
    // The picture of a file read before; null when none is kept.
    QImage picture(const QString &path) const;
    // A row's picture: blank of the row picture's size until it is read
    // (asking for it) and for a file without one.
    QPixmap rowPicture(const QString &path);
    // Asks for the file on show, ahead of everything else.
    void want(const QString &path);
    // Asks for a list row's file, after the file on show.
    void wantRow(const QString &path);
    void start();
    void setHeld(bool held);
    bool isReading() const { return reading_ != nullptr; }

signals:
    // A look has been read (or found unreadable).
    void ready(const QString &path);

private:
    void next();
    void onFinished();
    QString takeNext();

    QString probe_;
    QSize box_, rowBox_;
    bool started_ = false, held_ = false;
    QString wanted_;   // the file on show, while it waits
    QStringList rows_; // rows waiting, the last asked for at the end
    QProcess *reading_ = nullptr;
    QString readingPath_, readingKey_;
    QHash<QString, Look> looks_;       // by file key
    QCache<QString, QImage> pictures_; // the pictures of the last files read
    QPixmap blank_;
};
