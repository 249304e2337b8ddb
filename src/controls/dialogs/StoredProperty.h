// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A property the host stores with its control. Assigning it stores the value
// and tells the owner which key changed; it reads as its value. Loading
// stored values goes through load(), which is not a change.
template <typename Owner, typename T> class StoredProperty
{
public:
    StoredProperty(Owner *owner, const char *key, T defaultValue = T())
        : value_(defaultValue), default_(defaultValue), owner_(owner), key_(key)
    {
    }
    StoredProperty(const StoredProperty &) = delete;

    StoredProperty &operator=(const T &value)
    {
        value_ = value;
        owner_->storedPropertyChanged(QLatin1String(key_));
        return *this;
    }
    StoredProperty &operator=(const StoredProperty &other) { return *this = other.value_; }

    operator const T &() const { return value_; }
    const T &value() const { return value_; }
    const T &defaultValue() const { return default_; }
    const char *key() const { return key_; }

    void load(const T &value) { value_ = value; }

private:
    T value_;
    T default_;
    Owner *owner_;
    const char *key_;
};
