#pragma once

#include <QStringList>

// The entries of the window's lists, in the order they are offered. The
// profile list is the catalogue's own.
namespace OptionLists {

QStringList videoCodecs();   // Combo2
QStringList videoBitrates(); // Combo3
QStringList audioCodecs();   // Combo4
QStringList audioBitrates(); // Combo5
QStringList sampleRates();   // Combo6
QStringList frameRates();    // Combo7
QStringList frameSizes();    // Combo8
QStringList extensions();    // Combo9, duplicates included

} // namespace OptionLists
