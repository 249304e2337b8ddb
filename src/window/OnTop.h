// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace OnTop {

// Keeps the window above ordinary windows, or makes it ordinary again; its
// place and size stay.
void SetTopMost(QWidget *window, bool topMost);

} // namespace OnTop
