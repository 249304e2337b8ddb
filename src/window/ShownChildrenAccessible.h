// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a screen reader finds inside the window and its groups: only the
// controls that are shown. The window keeps controls that are never shown
// (the owner-drawn twins, the always-on-top box) and others shown only for a
// while (the owner-drawn Cancel, the progress, the result); left in the tree
// they read as a second Convert and Cancel, or an empty "Result:".
namespace ShownChildrenAccessible {

// Once per program; later calls do nothing.
void install();

} // namespace ShownChildrenAccessible
