// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of FFmpeg's filters and tags that the translation puts together:
// plain functions of their values, apart from the rules that choose them.

#include "ipc/StreamReport.h"

#include <string>
#include <string_view>
#include <vector>

namespace adapter {

// Scales the picture, by its display shape, to fit in WxH and pads the rest
// with black: the frame size a device expects, people neither thin nor fat.
std::string fitAndPad(int w, int h);

// Keeps the picture's size but makes its pixels square, so players that
// ignore the pixel shape still show it right; sides rounded down to a
// multiple the encoder takes.
std::string squarePixels(int multiple);

// Maps a picture of high dynamic range (a PQ or HLG transfer, as phones
// record) to BT.709's standard range, read as the input says where it says
// (BT.2020, limited range where it does not), so a screen of standard range
// shows it with its contrast and colours instead of flat and grey. Empty
// for any other picture, which is left as it is.
std::string toneMapToSdr(const formats::PictureColours &colours);

// The fps filter's rate for "the input's own": FFmpeg's guess of it, at most
// `ceiling` when there is one, and the ceiling (else 25) when FFmpeg has no
// guess. A rate within a hundredth of a whole number is that number: a
// camera's 500000/33333 is 15, which the codecs and containers can declare,
// where the odd rate itself is declared rounded and a full decode then finds
// two frames at one time. Rounded to whole frames a second outright when
// asked (`whole`), or unless it is an NTSC rate (whole times 1000/1001) for a
// millisecond clock (`millisecondClock`). Quoted: the commas belong to the
// expression, not to the chain.
std::string inputRateCappedAt(std::string_view ceiling, bool whole, bool millisecondClock);

// A rate ("25", "29.97", "30000/1001") as the nearest whole number of
// frames a second; a rate under half a frame stays as it is, for FFmpeg to
// refuse as before.
std::string wholeRate(const std::string &rate);

// The channel layout of the usual order for a number of channels.
std::string plainLayout(int channels);

// A cover as the comment Ogg players read it from: a FLAC picture block in
// base64. Empty when it would not fit in one argument of a command line.
std::string pictureTag(const formats::CoverImage &cover);

// The parts with `sep` between them.
std::string join(const std::vector<std::string> &parts, const char *sep);

} // namespace adapter
