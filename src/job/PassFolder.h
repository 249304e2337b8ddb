// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// The folder of a two-pass run's rate logs, in the temporary folder: the
// run's own, removed with it. A run that is killed cannot remove it, so the
// folder carries a note of its owner (the program's process), and the next
// two-pass run removes those whose owner is gone.
namespace PassFolder {

inline constexpr char kNamePrefix[] = "reelwise-passes-";
// The owner's note inside the folder; the logs are named otherwise.
inline constexpr char kOwnerNote[] = "owner";

// A new folder in parent with this process's note; not valid when it
// could not be made.
std::unique_ptr<QTemporaryDir> make(const QString &parent = QDir::tempPath());

// Removes the pass folders in parent that this user's runs left when they
// were killed: a folder (never a link) of this user whose note names a
// process that is gone, and that holds only plain files. How many went.
int removeStale(const QString &parent = QDir::tempPath());
// removeStale() on the temporary folder, the first time a process asks.
void removeStaleOnce();

} // namespace PassFolder
