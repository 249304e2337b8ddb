// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/Form1.h"

#include <QStringList>
#include <memory>

// The window as the program opens it, shown, with the files named on the
// command line loaded (none: as it was left).
namespace WindowStart {

std::unique_ptr<Form1> open(const QStringList &files, const QString &programFolder = {});

} // namespace WindowStart
