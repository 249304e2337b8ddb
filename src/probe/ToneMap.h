// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// High dynamic range pictures shown on an ordinary screen, the way the
// encoder adapter converts them: linear light with 100 cd/m2 as white,
// BT.709's primaries, Hable's curve on the brightest component, and back
// to a screen's BT.709. Works on one pixel of non-linear BT.2020 R'G'B' at 16 bits.
namespace ToneMap {

enum class Transfer { Pq, Hlg };

struct Rgb8 {
    std::uint8_t r = 0, g = 0, b = 0;
};

Rgb8 toStandardRange(Transfer transfer, std::uint16_t r, std::uint16_t g, std::uint16_t b);

} // namespace ToneMap
