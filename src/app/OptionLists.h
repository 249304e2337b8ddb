// SPDX-License-Identifier: GPL-3.0-or-later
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
QStringList extensions();    // Combo9

// Why an entry of the codec or extension lists cannot work with this FFmpeg
// (no encoder, no single-file format), or an empty text. The entry stays in
// the list, shown greyed, so a stored choice still loads and says why at Convert.
QString whyVideoCodecUnusable(const QString &codec);
QString whyAudioCodecUnusable(const QString &codec);
QString whyExtensionUnusable(const QString &extension);

} // namespace OptionLists
