#include "app/ListKeeper.h"

#include "conversion/ListRunner.h"

ListKeeper::ListKeeper(ListRunner &runner, ListStore store)
    : QObject(&runner), runner_(runner), store_(std::move(store))
{
    connect(&runner, &ListRunner::itemStarted, this, &ListKeeper::save);
    connect(&runner, &ListRunner::itemEnded, this, &ListKeeper::save);
    connect(&runner, &ListRunner::finished, this, &ListKeeper::onFinished);
}

void ListKeeper::save()
{
    store_.save(ListStore::fromRunner(runner_));
}

void ListKeeper::onFinished()
{
    const ListStore::List list = ListStore::fromRunner(runner_);
    if (ListStore::isUnfinished(list))
        store_.save(list);
    else
        store_.clear();
}
