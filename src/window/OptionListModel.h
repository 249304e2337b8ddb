// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QStringList>

// The entries of a fixed list, as a combo box shows them: plain texts, and
// where a list knows why an entry cannot work, that entry greyed with the
// reason as its tooltip (it stays choosable: a stored choice still loads,
// and Convert then says why it cannot work). Worked out as the list is
// drawn, not kept per entry: the window's lists hold hundreds of entries
// that most sessions never open.
class OptionListModel : public QAbstractListModel
{
public:
    using WhyUnusable = QString (*)(const QString &entry);

    OptionListModel(QStringList entries, WhyUnusable whyUnusable, QColor grey, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QStringList entries_;
    WhyUnusable whyUnusable_;
    QColor grey_;
};
