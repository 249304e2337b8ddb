// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Names close to a mistyped one, for a hint. The catalogue itself matches
// exactly; this is only ever advice.
namespace ProfileSuggestions {

// Case-insensitive edit distance (insertions, deletions, substitutions).
int distance(const QString &a, const QString &b);

// Up to `limit` candidates, closest first: those within a small edit distance
// for the typed name's length, and those that contain the typed text.
QStringList closest(const QString &typed, const QStringList &candidates, int limit = 3);

} // namespace ProfileSuggestions
