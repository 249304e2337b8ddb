// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/button/ButtonProperties.h"

#include <QVariant>

class PropertyBag;

// The button's stored properties: one row per stored key, in the order they
// are loaded and saved, each with how to read, write and default its value.
namespace ButtonPropertyTable {

struct Row {
    const char *key;
    QVariant (*get)(const ButtonProperties &);
    void (*set)(ButtonProperties &, const QVariant &);
    // The value for a missing key; may depend on what was loaded before it.
    QVariant (*fallback)(const ButtonProperties &loaded, const QFont &surfaceFont);
    bool isPicture;
};

const Row *begin();
const Row *end();

// Reads every key (missing ones take their fallback), then lets HandPointer
// decide the pointer and its icon. Raises nothing: loading is not a change.
void load(ButtonProperties &props, const PropertyBag &bag, const QFont &surfaceFont);
// Writes every key, each every time; the bag keeps no entry for no picture.
void save(const ButtonProperties &props, PropertyBag &bag);

// The pointer and icon that HandPointer stands for.
void applyHandPointer(ButtonProperties &props);

} // namespace ButtonPropertyTable
