// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>
#include <QtGlobal>

// The key codes the button's KeyDown and KeyUp events carry: the classic
// virtual-key codes, for every key Qt reports that has one (0 for others).
namespace KeyCodes {

constexpr qint16 kSpace = 32, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

qint16 of(int qtKey, Qt::KeyboardModifiers modifiers);
// Shift 1, Ctrl 2, Alt 4.
qint16 shiftOf(Qt::KeyboardModifiers modifiers);

} // namespace KeyCodes
