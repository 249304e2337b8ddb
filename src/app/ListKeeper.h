// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ListStore.h"

#include <QObject>

class ListRunner;

// Keeps a runner's list on disk as it changes (ListStore): when it starts
// and when a file ends, so that a done file is on record the moment it has
// its name. A list that ran through is forgotten; one that stopped
// short (cancelled, closed, interrupted) stays to be continued. A child of
// the runner it follows.
class ListKeeper : public QObject
{
    Q_OBJECT
public:
    ListKeeper(ListRunner &runner, ListStore store);

    const ListStore &store() const { return store_; }

private:
    void save();
    void onFinished();

    ListRunner &runner_;
    ListStore store_;
    bool saved_ = false; // this run's list is on disk
};
