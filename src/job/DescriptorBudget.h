// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Open files are a limited resource: every running file of a list holds a
// dozen or so (its input, its output and folder, the pipes of the adapter
// and the probe, the leftover watch). A list starts a file only while the
// descriptors left would carry it with a margin to spare, and waits for one
// to end otherwise; no file fails for want of them.
namespace DescriptorBudget {

// What one running file may hold at most, and what stays free for the rest
// of the program (the window, its settings, a file dialog).
inline constexpr int kPerFile = 16;
inline constexpr int kMargin = 48;

// Raises this process's soft limit of open files to its hard limit, once at
// start (Debian's soft 1024 is far below what the system allows).
void raiseLimit();
// How many descriptors could still be opened under the soft limit.
int available();
// Whether one more file can start with the descriptors available now.
bool roomForAnotherFile();
// Whether errno-like `error` is a shortage of resources that passes (too many
// open files, in this process or the system, or no process to spare).
bool isShortage(int error);

} // namespace DescriptorBudget
