// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Tool tips and accessible names of the window's controls, by object name,
// so that every control says what it does to the pointer and to a screen
// reader.
namespace ControlTexts {

// Applies the texts to every named child of window that has an entry.
void apply(QWidget *window);

} // namespace ControlTexts
