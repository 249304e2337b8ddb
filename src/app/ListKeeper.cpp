// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ListKeeper.h"

#include "conversion/ListRunner.h"

ListKeeper::ListKeeper(ListRunner &runner, ListStore store)
    : QObject(&runner), runner_(runner), store_(std::move(store))
{
    // The list as it starts; after that, only an end changes what a new
    // start would do (a running file converts again either way).
    connect(&runner, &ListRunner::itemStarted, this, [this] {
        if (!saved_)
            save();
    });
    connect(&runner, &ListRunner::itemEnded, this, [this](int index) {
        // A cancel's unstarted files, one by one, would each rewrite the
        // whole list: they read back as waiting, and the end saves them.
        if (!saved_ || runner_.items()[index].outcome != ListRunner::Outcome::NotStarted)
            save();
    });
    connect(&runner, &ListRunner::finished, this, &ListKeeper::onFinished);
}

void ListKeeper::save()
{
    saved_ = true;
    store_.save(ListStore::fromRunner(runner_));
}

void ListKeeper::onFinished()
{
    saved_ = false;
    const ListStore::List list = ListStore::fromRunner(runner_);
    if (ListStore::isUnfinished(list))
        store_.save(list);
    else
        store_.clear();
}
