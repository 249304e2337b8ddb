// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/ListRunner.h"
#include "profiles/CustomSettings.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The window's list as it is kept on disk while it runs, so that a crash, a
// kill, a power cut or a new version loses none of it: the files, the
// profile and the custom settings they convert with, each file's state and
// output name. Written whole and atomically at each change; read back only
// when it is whole and of a version this program knows, else set aside with
// a notice. No widgets: the window shows what this holds.
class ListStore
{
public:
    enum class State { Waiting, Running, Done, Failed, Cancelled, NotStarted, Gone };
    struct File {
        QString input;
        State state = State::Waiting;
        QString output; // the done file's name, or the name a running one was to get
        QString reason; // a failure's text
    };
    struct List {
        QString profileName;
        QString outputFolder;
        CustomSettings custom;
        int atOnce = 0;
        QList<File> files;
    };
    enum class Problem { None, Missing, Damaged, Newer };
    struct Loaded {
        List list;
        Problem problem = Problem::None;
        QString setAside; // where a refused file was moved
    };

    // The format's version; a file of a higher one is refused, never guessed at.
    static constexpr int kVersion = 1;
    // Far above any real list; a bigger file is not read.
    static constexpr qint64 kMaxBytes = 64 * 1024 * 1024;

    // "list.json" in the user's data folder (QStandardPaths::AppDataLocation).
    static QString defaultPath();
    explicit ListStore(QString path = defaultPath());
    const QString &path() const { return path_; }

    // Replaces the kept list in one step (a crash leaves the old one or the new one).
    bool save(const List &list) const;
    // The kept list; a damaged one or one of a newer version is moved aside
    // (its name with ".damaged" or ".newer") and reported, never used.
    Loaded load() const;
    // Forgets the kept list.
    void clear() const;

    static QByteArray toJson(const List &list);
    // Nothing and the problem when the bytes are not a whole list of a known version.
    static List fromJson(const QByteArray &bytes, Problem *problem);

    // What a kept list means at a new start: a file that was running (or
    // stopped, or never started) converts again from the start, as nothing
    // of it got a name; a done file stays done; a file not done whose input
    // has gone since is marked gone.
    static List recovered(List list);
    // Whether the list still has files to convert.
    static bool isUnfinished(const List &list);
    // "2 done, 1 failed, 3 waiting, 1 gone"
    static QString summary(const List &list);
    // The notice for a kept list that was refused; empty when none was.
    static QString notice(const Loaded &loaded);

    // Between the runner's terms and the kept ones.
    static List fromRunner(const ListRunner &runner);
    static QList<ListRunner::Item> itemsOf(const List &list);
    static ConversionRequest requestOf(const List &list);

private:
    QString path_;
};
