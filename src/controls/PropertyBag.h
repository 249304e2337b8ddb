// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// A control's stored properties: named values, keys compared without regard
// to case, kept in the order they were first written.
class PropertyBag
{
public:
    void write(const QString &key, const QVariant &value);
    QVariant read(const QString &key, const QVariant &defaultValue = {}) const;
    bool contains(const QString &key) const;
    void remove(const QString &key);
    QStringList keys() const;
    bool isEmpty() const { return entries_.isEmpty(); }

private:
    qsizetype indexOf(const QString &key) const;
    QList<QPair<QString, QVariant>> entries_;
};
