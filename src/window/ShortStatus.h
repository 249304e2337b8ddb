#pragma once

#include <QString>

// The status line is about 250 pixels wide: a run's outcome is shown there
// in a short form that starts with the cause ("Failed: the input is damaged
// (6.0 of 10.0 s readable)"); the whole message goes to its tool tip and to
// the details.
namespace ShortStatus {

// outputFolder names the folder a write failure is about.
QString of(const QString &message, const QString &outputFolder);
// A failure's short reason alone ("the input is damaged (...)"); any other
// message as it is.
QString reason(const QString &message, const QString &outputFolder);

} // namespace ShortStatus
