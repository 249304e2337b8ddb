// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The filter of the input file dialog: every common media file first (the
// default), then the nine classic pairs in their order, then every file.
namespace BrowseFilter {

// Descriptions and patterns joined by NUL, as the dialog control takes them.
// A description leaves its pattern out: the control shows it once after it.
QString text();

// The patterns of the first, default entry.
QStringList mediaPatterns();

} // namespace BrowseFilter
