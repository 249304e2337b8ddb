// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/OptionListModel.h"

// Serves a fixed list of texts to a view, asking the callback about an entry each time its tooltip
// or colour is wanted. A null callback leaves all entries plain.
OptionListModel::OptionListModel(QStringList entries, WhyUnusable whyUnusable, QColor grey, QObject *parent)
    : QAbstractListModel(parent), entries_(std::move(entries)), whyUnusable_(whyUnusable), grey_(grey)
{
}

int OptionListModel::rowCount(const QModelIndex &parent) const
{
    // Entries have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant OptionListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= entries_.size())
        return {};
    const QString &entry = entries_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return entry;
    case Qt::ToolTipRole:
    case Qt::ForegroundRole: {
        const QString why = whyUnusable_ ? whyUnusable_(entry) : QString();
        // An empty reason means usable: no value is returned, and the view keeps its own colour.
        if (why.isEmpty())
            return {};
        return role == Qt::ToolTipRole ? QVariant(why) : QVariant(grey_);
    }
    default:
        return {};
    }
}
