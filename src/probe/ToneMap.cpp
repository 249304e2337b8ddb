// SPDX-License-Identifier: GPL-3.0-or-later
#include "probe/ToneMap.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ToneMap {

namespace {

// SMPTE ST 2084 to cd/m2, then relative to a white of 100 cd/m2.
double pqToLinear(double e)
{
    constexpr double m1 = 2610.0 / 16384, m2 = 2523.0 / 4096 * 128;
    constexpr double c1 = 3424.0 / 4096, c2 = 2413.0 / 4096 * 32, c3 = 2392.0 / 4096 * 32;
    const double p = std::pow(e, 1 / m2);
    return 100 * std::pow(std::max(p - c1, 0.0) / (c2 - c3 * p), 1 / m1);
}

// ARIB STD-B67 back to scene light.
double hlgToScene(double e)
{
    constexpr double a = 0.17883277, b = 0.28466892, c = 0.55991073;
    return e <= 0.5 ? e * e / 3 : (std::exp((e - c) / a) + b) / 12;
}

double hable(double x)
{
    constexpr double A = 0.15, B = 0.50, C = 0.10, D = 0.20, E = 0.02, F = 0.30;
    return (x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F) - E / F;
}

// For a screen's light, as zscale writes BT.709 from display light: the
// inverse of the screen's own gamma of 2.4 (BT.1886).
double screenTransfer(double v)
{
    return std::pow(std::clamp(v, 0.0, 1.0), 1 / 2.4);
}

// Linear BT.2020 to linear BT.709.
constexpr std::array<std::array<double, 3>, 3> kToBt709{
    {{1.6605, -0.5876, -0.0728}, {-0.1246, 1.1329, -0.0083}, {-0.0182, -0.1006, 1.1187}}};

std::uint8_t eightBits(double v)
{
    return std::uint8_t(std::lround(screenTransfer(v) * 255));
}

} // namespace

Rgb8 toStandardRange(Transfer transfer, std::uint16_t r, std::uint16_t g, std::uint16_t b)
{
    std::array<double, 3> in{r / 65535.0, g / 65535.0, b / 65535.0};
    if (transfer == Transfer::Pq) {
        for (double &v : in)
            v = pqToLinear(v);
    } else {
        for (double &v : in)
            v = hlgToScene(v);
        // The display's light for a 1000 cd/m2 screen (system gamma 1.2).
        const double luma = 0.2627 * in[0] + 0.6780 * in[1] + 0.0593 * in[2];
        const double gain = 10 * std::pow(std::max(luma, 1e-6), 0.2);
        for (double &v : in)
            v *= gain;
    }
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i)
        out[i] = std::max(0.0, kToBt709[i][0] * in[0] + kToBt709[i][1] * in[1] + kToBt709[i][2] * in[2]);
    // The peak the adapter's tone map works to: FFmpeg's for linear light
    // that names none, ten times white.
    constexpr double peak = 10;
    const double signal = std::max({out[0], out[1], out[2], 1e-6});
    const double scale = hable(signal) / hable(peak) / signal;
    return {eightBits(out[0] * scale), eightBits(out[1] * scale), eightBits(out[2] * scale)};
}

} // namespace ToneMap
