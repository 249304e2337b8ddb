// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoder/FilterText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace adapter {

using formats::CoverImage;

// Scales the picture, by its display shape, to fit in WxH and pads the rest
// with black: the frame size a device expects, people neither thin nor fat.
std::string fitAndPad(int w, int h)
{
    const std::string W = std::to_string(w), H = std::to_string(h);
    return "scale=w='max(2,min(" + W + ",trunc(" + H + "*dar/2)*2))':h='max(2,min(" + H + ",trunc(" + W +
           "/dar/2)*2))',pad=" + W + ":" + H + ":(ow-iw)/2:(oh-ih)/2,setsar=1";
}

// Keeps the picture's size but makes its pixels square, so players that
// ignore the pixel shape still show it right; sides rounded down to a
// multiple the encoder takes.
std::string squarePixels(int multiple)
{
    const std::string m = std::to_string(multiple);
    return "scale=w='max(" + m + ",trunc(iw*sar/" + m + ")*" + m + ")':h='max(" + m + ",trunc(ih/" + m + ")*" + m +
           ")',setsar=1";
}

namespace {

// The transfers of high dynamic range; zscale reads FFmpeg's names of them.
constexpr std::array<std::string_view, 2> kHdrTransfers{"smpte2084", "arib-std-b67"};
// The primaries and matrices zscale converts from, by FFmpeg's names; any
// other (unknown, reserved) is read as what HDR pictures use.
constexpr std::array<std::string_view, 7> kKnownPrimaries{"bt2020",    "bt709",     "smpte432", "smpte431",
                                                          "smpte170m", "smpte240m", "bt470bg"};
constexpr std::array<std::string_view, 5> kKnownMatrices{"bt2020nc", "bt2020c", "bt709", "smpte170m", "bt470bg"};

template <size_t N>
std::string knownOr(const std::array<std::string_view, N> &known, const std::string &name, std::string_view otherwise)
{
    return std::string(std::find(known.begin(), known.end(), name) != known.end() ? std::string_view(name) : otherwise);
}

} // namespace

std::string toneMapToSdr(const formats::PictureColours &colours)
{
    if (std::find(kHdrTransfers.begin(), kHdrTransfers.end(), colours.transfer) == kHdrTransfers.end())
        return {};
    const std::string primaries = knownOr(kKnownPrimaries, colours.primaries, "bt2020");
    const std::string matrix = knownOr(kKnownMatrices, colours.matrix, "bt2020nc");
    const std::string range = colours.range == "pc" ? "pc" : "tv";
    // Linear light at 100 cd/m2 as white, BT.709's primaries, Hable's curve
    // for the highlights (desaturating none), then BT.709's transfer and
    // matrix in limited range: what every old screen and player expects.
    return "zscale=tin=" + colours.transfer + ":pin=" + primaries + ":min=" + matrix + ":rin=" + range +
           ":t=linear:p=bt709:npl=100,format=gbrpf32le,tonemap=hable:desat=0,zscale=t=bt709:m=bt709:r=tv";
}

// The fps filter's rate for "the input's own": FFmpeg's guess of it, at most
// `ceiling` when there is one, and the ceiling (else 25) when FFmpeg has no
// guess. A rate within a hundredth of a whole number is that number: a
// camera's 500000/33333 is 15, which the codecs and containers can declare,
// where the odd rate itself is declared rounded and a full decode then finds
// two frames at one time. Rounded to whole frames a second outright when
// asked (`whole`), or unless it is an NTSC rate (whole times 1000/1001) for a
// millisecond clock (`millisecondClock`). Quoted: the commas belong to the
// expression, not to the chain.
std::string inputRateCappedAt(std::string_view ceiling, bool whole, bool millisecondClock)
{
    const std::string top = ceiling.empty() ? std::string("25") : std::string(ceiling);
    const std::string known = ceiling.empty() ? "source_fps" : "min(source_fps," + top + ")";
    const std::string wholeRate = "max(1,round(" + known + "))";
    const std::string ntsc = known + "*1.001";
    const std::string rate =
        whole              ? wholeRate
        : millisecondClock ? "if(lt(abs(" + ntsc + "-round(" + ntsc + ")),0.01)," + known + "," + wholeRate + ")"
                           : "if(lt(abs(" + known + "-round(" + known + ")),0.01),round(" + known + ")," + known + ")";
    return "'if(gt(source_fps,0)," + rate + "," + top + ")'";
}

// A rate ("25", "29.97", "30000/1001") as the nearest whole number of
// frames a second; a rate under half a frame stays as it is, for FFmpeg to
// refuse as before.
std::string wholeRate(const std::string &rate)
{
    const auto slash = rate.find('/');
    double value = std::strtod(rate.substr(0, slash).c_str(), nullptr);
    if (slash != std::string::npos) {
        const double den = std::strtod(rate.substr(slash + 1).c_str(), nullptr);
        value = den > 0 ? value / den : 0;
    }
    const long long whole = std::llround(value);
    return whole >= 1 ? std::to_string(whole) : rate;
}

// The channel layout of the usual order for a number of channels.
std::string plainLayout(int channels)
{
    static constexpr std::string_view kLayouts[] = {"", "mono", "stereo", "3.0", "quad", "5.0", "5.1", "6.1", "7.1"};
    return channels > 0 && channels < int(std::size(kLayouts)) ? std::string(kLayouts[channels]) : std::string();
}

// A cover as the comment Ogg players read it from: a FLAC picture block in
// base64. Empty when it would not fit in one argument of a command line.
std::string pictureTag(const CoverImage &cover)
{
    constexpr size_t kLargest = 96 * 1024; // of the block, before base64
    std::string block;
    auto be32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            block.push_back(char((v >> shift) & 0xff));
    };
    be32(3); // front cover
    be32(uint32_t(cover.mime.size()));
    block += cover.mime;
    be32(0); // no description
    be32(uint32_t(cover.width));
    be32(uint32_t(cover.height));
    be32(24);
    be32(0);
    be32(uint32_t(cover.data.size()));
    block += cover.data;
    if (block.size() > kLargest)
        return {};
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((block.size() + 2) / 3 * 4);
    for (size_t i = 0; i < block.size(); i += 3) {
        const size_t n = std::min<size_t>(3, block.size() - i);
        uint32_t v = uint32_t(uint8_t(block[i])) << 16;
        if (n > 1)
            v |= uint32_t(uint8_t(block[i + 1])) << 8;
        if (n > 2)
            v |= uint32_t(uint8_t(block[i + 2]));
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += n > 1 ? kDigits[(v >> 6) & 63] : '=';
        out += n > 2 ? kDigits[v & 63] : '=';
    }
    return out;
}

std::string join(const std::vector<std::string> &parts, const char *sep)
{
    std::string s;
    for (const auto &part : parts)
        s += (s.empty() ? "" : sep) + part;
    return s;
}

} // namespace adapter
