// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ipc/HelperNames.h"
#include <QStringList>

// The window lives in a module of its own, loaded only when the window opens:
// the command line then never loads Qt's widgets, pictures and fonts, which
// took most of its start-up time.
namespace WindowModule {

inline constexpr auto kFileName = Helpers::kWindowModuleFileName;
inline constexpr auto kEntry = "reelwise_window_main";

// Runs the window until it closes, with the files named loaded; argv must
// outlive it. Returns the program's exit status.
using Entry = int (*)(char **argv, const QStringList *files);

} // namespace WindowModule
