// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "job/Failure.h"

// The output folder the user names is made when it is missing, with its
// parents, as `mkdir -p` would.
namespace OutputFolder {

// No failure when the folder is there or was made; otherwise
// CannotMakeFolder naming the folder that could not be made and the system's
// reason. An empty name is the working folder, which is there.
Failure make(const QString &folder);

} // namespace OutputFolder
