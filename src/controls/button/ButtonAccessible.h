// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a screen reader learns of the owner-drawn button: a push button named
// by its caption (or by the name the program gave it), with its enabled
// state, and a press action that acts as the Space key does.
namespace ButtonAccessible {

// Registers the button's accessibility interface with Qt; once is enough.
void install();

} // namespace ButtonAccessible
