// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ipc/HelperNames.h"
#include "job/JobSettings.h"

#include <QStringList>

// The encoder's command line as an argument vector: each path, option and
// value is exactly one argument, whatever characters it holds.
namespace EncoderCommand {

inline constexpr auto kEncoderFileName = Helpers::kEncoderFileName;

// The animated-GIF form is chosen by the output name's last three letters.
bool isGifOutput(const QString &destFile);

QStringList arguments(const JobSettings &settings, bool overWrite);

} // namespace EncoderCommand
