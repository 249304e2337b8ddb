// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QFileDialog;

// A file dialog whose detail columns are as wide as what they show: sizes,
// types and dates whole, the name taking the rest, in a dialog wide enough
// for both.
namespace FileDialogColumns {

void fit(QFileDialog &dialog);

} // namespace FileDialogColumns
