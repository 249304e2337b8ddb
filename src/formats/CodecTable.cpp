// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/CodecTable.h"

#include <algorithm>
#include <array>

namespace formats {

namespace {

// clang-format off
constexpr auto V = MediaKind::Video;
// V and A keep the kind column narrow, and that column matters as much as the name: a row is found
// only when both its kind and its old name match. A row entered under the wrong kind is therefore
// as good as absent. Asking for "mp3" as video, for example, finds nothing, since its row is
// marked A.
constexpr auto A = MediaKind::Audio;

// Names not listed here are FFmpeg encoder names as they stand (mpeg4, wmv2,
// flv, mp2, ac3, flac, ...). A row with an empty encoder is a format FFmpeg
// can read but not write.
constexpr std::array kCodecRules{
    //          old name        kind encoder              fallback   tag     strict sample  ch   bitrate  sizes                                           multiple
    CodecRule{"h264",           V, "libx264",            "",        "",     "",    "",     "",  "",      "",                                             2},
    CodecRule{"xvid",           V, "libxvid",            "mpeg4",   "XVID", "",    "",     "",  "",      "",                                             0},
    CodecRule{"theora",         V, "libtheora",          "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"h263",           V, "h263",               "",        "",     "",    "",     "",  "",      "128x96 176x144 352x288 704x576 1408x1152",    0},
    CodecRule{"h261",           V, "h261",               "",        "",     "",    "",     "",  "",      "176x144 352x288",                              0},
    CodecRule{"dvvideo",        V, "dvvideo",            "",        "",     "",    "",     "",  "",      "720x480 720x576 960x720 1280x1080 1440x1080 1920x1080", 0},
    CodecRule{"rv10",           V, "rv10",               "",        "",     "",    "",     "",  "",      "",                                             16},
    CodecRule{"rv20",           V, "rv20",               "",        "",     "",    "",     "",  "",      "",                                             4},
    CodecRule{"ljpeg",          V, "ljpeg",              "",        "",     "-1",  "",     "",  "",      "",                                             0},
    CodecRule{"snow",           V, "snow",               "",        "",     "-2",  "",     "",  "",      "",                                             0},
    CodecRule{"mpeg4",          V, "mpeg4",              "",        "",     "",    "",     "",  "",      "",                                             2},
    CodecRule{"4xm",            V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"8bps",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"camtasia",       V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"cyuv",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"flic",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"h263i",          V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"idcinvideo",     V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"indeo3",         V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"interplayvideo", V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"loco",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"mdec",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"mjpegb",         V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"mpegvideo",      V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"msmpeg4v1",      V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"msrle",          V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"mszh",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"qdraw",          V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"qpeg",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"sp5x",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"svq3",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"truemotion1",    V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"ultimotion",     V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"vc9",            V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"vcr1",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"vmdvideo",       V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"vp3",            V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"vqavideo",       V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"wmv3",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"wnv1",           V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"xan_wc3",        V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"xl",             V, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"vp9",            V, "libvpx-vp9",         "",        "",     "",    "",     "",  "",      "",                                             2},
    CodecRule{"opus",           A, "libopus",            "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"mp3",            A, "libmp3lame",         "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"amr_nb",         A, "libopencore_amrnb",  "aac",     "",     "",    "8000", "1", "12.2k", "",                                             0},
    CodecRule{"real_144",       A, "real_144",           "",        "",     "",    "8000", "1", "",      "",                                             0},
    CodecRule{"g726",           A, "g726",               "",        "",     "",    "8000", "1", "",      "",                                             0},
    CodecRule{"roq_dpcm",       A, "roq_dpcm",           "",        "",     "",    "22050","",  "",      "",                                             0},
    CodecRule{"sonic",          A, "sonic",              "",        "",     "-2",  "",     "",  "",      "",                                             0},
    CodecRule{"sonicls",        A, "sonicls",            "",        "",     "-2",  "",     "",  "",      "",                                             0},
    CodecRule{"adpcm_4xm",      A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"adpcm_ct",       A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"adpcm_ea",       A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"adpcm_ima_dk3",  A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"adpcm_ima_dk4",  A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"adpcm_ima_smjpeg", A, "",                 "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"adpcm_xa",       A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"interplay_dpcm", A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"mace3",          A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"mace6",          A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"mp3adu",         A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"mp3on4",         A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"real_288",       A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"shorten",        A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"sol_dpcm",       A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"vmdaudio",       A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"ws_snd1",        A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
    CodecRule{"xan_dpcm",       A, "",                   "",        "",     "",    "",     "",  "",      "",                                             0},
};
// clang-format on

} // namespace

// Gives the whole table as a read-only view, in the order the rows are written, which puts the
// video rows before the audio ones. Rows with an empty encoder are included, so a caller that
// walks the view to offer output formats has to check that field itself. Names that FFmpeg shares
// with the old encoder, such as flac, have no row, so the view is not a full list of usable
// codecs.
std::span<const CodecRule> codecRules()
{
    // The array converts to a span without copying a row. It has static storage, so the view stays
    // valid for as long as the program runs and nobody has to free it. The array's length is
    // deduced from its rows, and the span takes its length from there, so a new row needs no count
    // changed here.
    return kCodecRules;
}

// Looks up the rule for an old codec name; the result has three cases that callers must keep
// apart. "xvid" as video gives a row with encoder libxvid and fallback mpeg4. "vp3" as video gives
// a row whose encoder is empty, meaning it can be read but not written. "flac" as audio gives
// null, which is no failure: the name has no special rule and is used as FFmpeg's encoder name as
// it stands.
const CodecRule *findCodecRule(MediaKind kind, std::string_view oldName)
{
    // A plain scan from the top in which the first match wins, so a second row with the same kind
    // and name would never be reached. The name must match exactly, letter case included: "h264"
    // is found but "H264" is not, and would then count as an unlisted name. The table is not
    // sorted by name, so a binary search could not replace this scan without reordering the rows.
    // Capturing by reference is enough because the lambda is not kept after find_if returns.
    auto it = std::find_if(kCodecRules.begin(), kCodecRules.end(),
                           [&](const CodecRule &r) { return r.kind == kind && r.oldName == oldName; });
    // The end iterator refers to no row, so it is compared before anything is dereferenced and
    // becomes null. Otherwise &*it turns the iterator into a plain pointer to the row inside the
    // table, not to a copy: it stays valid for the whole run, and the caller must not delete it.
    return it == kCodecRules.end() ? nullptr : &*it;
}

// Gives the reason a format cannot be written, or an empty view when the table knows of none. The
// empty view covers two cases, a row that names an encoder and a name with no row at all. It is
// thus no promise that the FFmpeg in use was built with that encoder: "xvid" gives an empty view
// even where libxvid is missing. The table is fixed at compile time and cannot tell; that question
// is for a probe of FFmpeg itself.
std::string_view whyNoEncoder(MediaKind kind, std::string_view oldName)
{
    // The kind is passed on unchanged, so the answer holds for that kind only: "vp3" gets a reason
    // as video, but as audio it has no row and gets none.
    const CodecRule *rule = findCodecRule(kind, oldName);
    // The null test has to come first, since unlisted names are ordinary input here and have no
    // row to read. Only the encoder column decides; a fallback named in a row with an empty
    // encoder would not be considered.
    if (rule && rule->encoder.empty())
        return "FFmpeg can read it but has no encoder for it";
    // A default string_view has length zero and a null data pointer, so callers should test it
    // with empty() and not hand data() to a function that expects C text. The reason above is a
    // string literal, so neither result depends on the lifetime of the name passed in.
    return {};
}

} // namespace formats
