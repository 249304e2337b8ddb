// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// A settings file that is not a plain file (a FIFO would block the start, a
// device or folder cannot be read) or that is larger than any settings file
// could be is set aside before the settings store reads it: renamed with a
// suffix, never deleted, so the window starts on defaults.
namespace SettingsFileGuard {

inline constexpr qint64 kMaxBytes = 1024 * 1024;

// Whether the entry at path (a link is followed: dotfile managers link
// settings files) is something other than a plain file of at most kMaxBytes.
// Absent is usable: the store starts a new one.
bool isUnusable(const QString &path);

// Sets aside each unusable file among these paths. Returns a one-line notice
// for each, or nothing when all were usable or absent.
QStringList setAsideUnusable(const QStringList &paths);

// For files that are not ours to rename (the system-wide fallback): the
// unusable ones among the paths, and a notice for each.
QStringList unusable(const QStringList &paths, QStringList &notices);

} // namespace SettingsFileGuard
