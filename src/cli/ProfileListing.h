// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The text of `reelwise --list-profiles`: the names in the window's list
// order, one a line, each with what it makes when summaries are asked for.
namespace ProfileListing {

QString text(bool withSummaries);

} // namespace ProfileListing
