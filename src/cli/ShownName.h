// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A file name (or a message that holds one) as the terminal may show it:
// control characters, line and paragraph separators and invisible format
// characters (such as a right-to-left override) are written as escapes, the
// way ls shows such names, so that no name can move the cursor, change the
// terminal or forge a line. A backslash is doubled so that an escape is never
// ambiguous. Only what is shown changes; names on the disk stay as they are.
namespace ShownName {

QString escaped(const QString &text);

} // namespace ShownName
