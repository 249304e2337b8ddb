// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/PropertyBag.h"

// Keeps named values in a list searched from the front without regard to case. Lookups by key go
// through indexOf(), and write() replaces a match instead of adding one, so no two keys differ
// only in case.
qsizetype PropertyBag::indexOf(const QString &key) const
{
    for (qsizetype i = 0; i < entries_.size(); ++i)
        if (entries_[i].first.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void PropertyBag::write(const QString &key, const QVariant &value)
{
    const qsizetype i = indexOf(key);
    // Only the value is replaced: after writing "Caption" and then "CAPTION", keys() still gives
    // "Caption" at its first place.
    if (i >= 0)
        entries_[i].second = value;
    else
        entries_.append({key, value});
}

QVariant PropertyBag::read(const QString &key, const QVariant &defaultValue) const
{
    const qsizetype i = indexOf(key);
    return i >= 0 ? entries_[i].second : defaultValue;
}

bool PropertyBag::contains(const QString &key) const
{
    return indexOf(key) >= 0;
}

void PropertyBag::remove(const QString &key)
{
    const qsizetype i = indexOf(key);
    // An absent key is ignored. A key removed and written again moves to the end.
    if (i >= 0)
        entries_.removeAt(i);
}

QStringList PropertyBag::keys() const
{
    QStringList k;
    for (const auto &e : entries_)
        k << e.first;
    return k;
}
