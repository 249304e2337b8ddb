// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/button/KeyCodes.h"

#include <iterator>

namespace KeyCodes {

namespace {

// Translates Qt key numbers and modifier flags into virtual-key codes and a small shift mask. Two
// tables pair a Qt key with its code, and a linear search over them gives 0 when nothing matches.
// The keypad table is consulted first, because Qt uses the same key number for a keypad digit and
// for the one on the main row, with just the modifier telling them apart. Letters, digits and
// function keys are computed from ranges, and what remains goes to the general table.
struct Code {
    int qtKey;
    // Must not be 0 in a table row, because lookUp returns 0 to say that the key was not found.
    qint16 code;
};

// The keys of the numeric keypad, which Qt reports with the keypad modifier.
constexpr Code kKeypad[] = {
    {Qt::Key_0, 0x60},     {Qt::Key_1, 0x61},     {Qt::Key_2, 0x62},        {Qt::Key_3, 0x63},
    {Qt::Key_4, 0x64},     {Qt::Key_5, 0x65},     {Qt::Key_6, 0x66},        {Qt::Key_7, 0x67},
    {Qt::Key_8, 0x68},     {Qt::Key_9, 0x69},     {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B},
    {Qt::Key_Comma, 0x6C}, {Qt::Key_Minus, 0x6D}, {Qt::Key_Period, 0x6E},   {Qt::Key_Slash, 0x6F},
    {Qt::Key_Enter, 0x0D}, {Qt::Key_Clear, 0x0C},
};

// Everything else. Punctuation takes the code of its key on the US layout,
// the shifted characters included.
constexpr Code kKeys[] = {
    // Editing and control keys.
    {Qt::Key_Cancel, 0x03},
    {Qt::Key_Backspace, 0x08},
    {Qt::Key_Tab, 0x09},
    {Qt::Key_Backtab, 0x09},
    {Qt::Key_Clear, 0x0C},
    {Qt::Key_Return, 0x0D},
    {Qt::Key_Enter, 0x0D},
    {Qt::Key_Shift, 0x10},
    {Qt::Key_Control, 0x11},
    {Qt::Key_Alt, 0x12},
    {Qt::Key_AltGr, 0x12},
    {Qt::Key_Pause, 0x13},
    {Qt::Key_CapsLock, 0x14},
    {Qt::Key_Escape, 0x1B},
    {Qt::Key_Space, 0x20},
    // Navigation.
    {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},
    {Qt::Key_Left, 0x25},
    {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},
    {Qt::Key_Down, 0x28},
    {Qt::Key_Select, 0x29},
    {Qt::Key_Printer, 0x2A},
    {Qt::Key_Execute, 0x2B},
    {Qt::Key_Print, 0x2C},
    {Qt::Key_SysReq, 0x2C},
    {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E},
    {Qt::Key_Help, 0x2F},
    // System keys.
    {Qt::Key_Meta, 0x5B},
    {Qt::Key_Super_L, 0x5B},
    {Qt::Key_Super_R, 0x5C},
    {Qt::Key_Menu, 0x5D},
    {Qt::Key_Sleep, 0x5F},
    {Qt::Key_NumLock, 0x90},
    {Qt::Key_ScrollLock, 0x91},
    // Input-method keys.
    {Qt::Key_Hangul, 0x15},
    {Qt::Key_Kana_Lock, 0x15},
    {Qt::Key_Kanji, 0x19},
    {Qt::Key_Hangul_Hanja, 0x19},
    {Qt::Key_Henkan, 0x1C},
    {Qt::Key_Muhenkan, 0x1D},
    {Qt::Key_Mode_switch, 0x1F},
    // Browser, media and launch keys.
    {Qt::Key_Back, 0xA6},
    {Qt::Key_Forward, 0xA7},
    {Qt::Key_Refresh, 0xA8},
    {Qt::Key_Stop, 0xA9},
    {Qt::Key_Search, 0xAA},
    {Qt::Key_Favorites, 0xAB},
    {Qt::Key_HomePage, 0xAC},
    {Qt::Key_VolumeMute, 0xAD},
    {Qt::Key_VolumeDown, 0xAE},
    {Qt::Key_VolumeUp, 0xAF},
    {Qt::Key_MediaNext, 0xB0},
    {Qt::Key_MediaPrevious, 0xB1},
    {Qt::Key_MediaStop, 0xB2},
    {Qt::Key_MediaPlay, 0xB3},
    {Qt::Key_MediaTogglePlayPause, 0xB3},
    {Qt::Key_LaunchMail, 0xB4},
    {Qt::Key_LaunchMedia, 0xB5},
    {Qt::Key_Launch0, 0xB6},
    {Qt::Key_Launch1, 0xB7},
    {Qt::Key_Play, 0xFA},
    {Qt::Key_Zoom, 0xFB},
    // Punctuation.
    {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_Colon, 0xBA},
    {Qt::Key_Equal, 0xBB},
    {Qt::Key_Plus, 0xBB},
    {Qt::Key_Comma, 0xBC},
    {Qt::Key_Less, 0xBC},
    {Qt::Key_Minus, 0xBD},
    {Qt::Key_Underscore, 0xBD},
    {Qt::Key_Period, 0xBE},
    {Qt::Key_Greater, 0xBE},
    {Qt::Key_Slash, 0xBF},
    {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0},
    {Qt::Key_AsciiTilde, 0xC0},
    {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_BraceLeft, 0xDB},
    {Qt::Key_Backslash, 0xDC},
    {Qt::Key_Bar, 0xDC},
    {Qt::Key_BracketRight, 0xDD},
    {Qt::Key_BraceRight, 0xDD},
    {Qt::Key_Apostrophe, 0xDE},
    {Qt::Key_QuoteDbl, 0xDE},
    // Shifted digits.
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// Searches from begin up to, but not including, end. The first match wins, so a second row for the
// same key in one table would have no effect.
qint16 lookUp(const Code *begin, const Code *end, int qtKey)
{
    for (const Code *c = begin; c != end; ++c)
        if (c->qtKey == qtKey)
            return c->code;
    return 0;
}

} // namespace

qint16 of(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // This has to come before the digit range below: Key_5 with the keypad modifier gives 0x65,
    // without it 0x35. A keypad key missing from the table, such as an arrow, falls through and
    // gets its ordinary code.
    if (modifiers & Qt::KeypadModifier) {
        if (const qint16 code = lookUp(std::begin(kKeypad), std::end(kKeypad), qtKey))
            return code;
    }
    // Qt numbers these keys by their ASCII values, which are also their virtual-key codes, so
    // Key_A passes through as 0x41.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qint16(qtKey);
    // Both numberings run without gaps from F1 to F24, so the offset carries over: F1 gives 0x70,
    // F5 gives 0x74 and F24 gives 0x87.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return qint16(0x70 + qtKey - Qt::Key_F1);
    return lookUp(std::begin(kKeys), std::end(kKeys), qtKey);
}

qint16 shiftOf(Qt::KeyboardModifiers m)
{
    // Each modifier sets its own bit, so they combine freely: Shift with Alt gives 1 | 4 = 5.
    // Other modifiers, Meta and the keypad flag among them, leave the result unchanged.
    return qint16((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0));
}

} // namespace KeyCodes
