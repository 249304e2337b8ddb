// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/OnTop.h"

#include <QWidget>

namespace OnTop {

void SetTopMost(QWidget *window, bool topMost)
{
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    // Changing the flag hides a shown window.
    if (visible)
        window->show();
}

} // namespace OnTop
