// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "job/Failure.h"

#include <QString>

// The status line is about 250 pixels wide: a run's outcome is shown there
// in a short form that starts with the cause ("Failed: the input is damaged
// (6.0 of 10.0 s readable)"); the whole message goes to its tool tip and to
// the details.
namespace ShortStatus {

// outputFolder names the folder a write failure is about.
QString of(const Failure &failure, const QString &outputFolder);
// A failure's short reason alone ("the input is damaged (...)"); the job's
// text for one that is no failure of the conversion ("Cancelled").
QString reason(const Failure &failure, const QString &outputFolder);

} // namespace ShortStatus
