// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OptionLists.h"

#include "formats/CodecTable.h"
#include "formats/Containers.h"

#include <QCoreApplication>

namespace OptionLists {

namespace {

// Hands out the fixed choices for codecs, bitrates, rates, sizes and extensions, and explains why
// a codec or extension cannot be used for output. The choices are constant arrays, which the
// accessors copy through this template into a new QStringList, so a caller may change its copy
// freely. The explanations come from the tables in formats and not from these arrays, so being
// listed here says nothing about being usable. Nothing is kept between calls, and they may come in
// any order.
template <size_t N> QStringList list(const char *const (&entries)[N])
{
    QStringList out;
    // N is deduced from the array, so a new entry needs no count changed: kVideoBitrates gives 7,
    // and room for 7 is reserved before the loop.
    out.reserve(N);
    for (const char *e : entries)
        out << QString::fromLatin1(e);
    return out;
}

// StoredOptions keeps a choice as its text and not as its position, so entries can be reordered
// without changing what a user saved, while respelling one orphans the saved text. Its default for
// this list, "mpeg4", is spelled as here, and the defaults for the other lists below match an
// entry in the same way; change both together.
constexpr const char *kVideoCodecs[] = {"4xm",        "8bps",
                                        "asv1",       "asv2",
                                        "camtasia",   "cinepak",
                                        "cljr",       "cyuv",
                                        "dvvideo",    "ffv1",
                                        "ffvhuff",    "flic",
                                        "flv",        "h261",
                                        "h263",       "h263i",
                                        "h263p",      "h264",
                                        "huffyuv",    "idcinvideo",
                                        "indeo3",     "interplayvideo",
                                        "ljpeg",      "loco",
                                        "mdec",       "mjpeg",
                                        "mjpegb",     "pgm",
                                        "pgmyuv",     "png",
                                        "ppm",        "qdraw",
                                        "qpeg",       "qtrle",
                                        "rawvideo",   "roqvideo",
                                        "rpza",       "rv10",
                                        "rv20",       "smc",
                                        "snow",       "sp5x",
                                        "svq1",       "svq3",
                                        "theora",     "truemotion1",
                                        "ultimotion", "vc9",
                                        "vcr1",       "vmdvideo",
                                        "vp3",        "vqavideo",
                                        "wmv1",       "wmv2",
                                        "wmv3",       "wnv1",
                                        "xan_wc3",    "xl",
                                        "xvid",       "zlib",
                                        "mpeg1video", "mpeg2video",
                                        "mpeg4",      "mpegvideo",
                                        "msmpeg4",    "msmpeg4v1",
                                        "msmpeg4v2",  "msrle",
                                        "msvideo1",   "mszh",
                                        "pam",        "pbm"};
constexpr const char *kVideoBitrates[] = {"216", "360", "512", "768", "1000", "1200", "1500"};
// The order is the one offered and is not alphabetical: related names stand together, and some,
// such as "flac", come at the end.
constexpr const char *kAudioCodecs[] = {"ac3",
                                        "aac",
                                        "alac",
                                        "amr_nb",
                                        "mp2",
                                        "mp3",
                                        "mp3adu",
                                        "mp3on4",
                                        "mace3",
                                        "mace6",
                                        "interplay_dpcm",
                                        "pcm_alaw",
                                        "pcm_mulaw",
                                        "pcm_s16be",
                                        "pcm_s16le",
                                        "pcm_s8",
                                        "pcm_u16be",
                                        "pcm_u16le",
                                        "pcm_u8",
                                        "adpcm_4xm",
                                        "adpcm_adx",
                                        "adpcm_ct",
                                        "adpcm_ea",
                                        "adpcm_ima_dk3",
                                        "adpcm_ima_dk4",
                                        "adpcm_ima_qt",
                                        "adpcm_ima_smjpeg",
                                        "adpcm_ima_wav",
                                        "adpcm_ima_ws",
                                        "adpcm_ms",
                                        "adpcm_swf",
                                        "adpcm_xa",
                                        "real_144",
                                        "real_288",
                                        "roq_dpcm",
                                        "shorten",
                                        "sol_dpcm",
                                        "sonic",
                                        "wmav1",
                                        "wmav2",
                                        "ws_snd1",
                                        "xan_dpcm",
                                        "sonicls",
                                        "vmdaudio",
                                        "g726",
                                        "flac"};
constexpr const char *kAudioBitrates[] = {"48", "64", "80", "128", "192", "256", "384", "512"};
constexpr const char *kSampleRates[] = {"8000", "22050", "44100", "48000"};
// Kept as text because "29.97" is not a whole number: toInt() would fail on it, so code that needs
// the value has to parse a fraction.
constexpr const char *kFrameRates[] = {"30", "29.97", "25", "24", "11"};
// Width comes first, then a lower-case x with no spaces.
constexpr const char *kFrameSizes[] = {"128x96",  "176x144", "320x240", "352x288",  "368x208",
                                       "640x480", "704x576", "800x600", "1024x768", "1408x1152"};
// These entries carry their leading dot, as does the stored default ".avi"; whyExtensionUnusable
// takes the dot off before it asks the formats table.
constexpr const char *kExtensions[] = {".3g2", ".3gp",  ".aif",    ".aifc", ".aiff", ".au",   ".avi", ".snd",
                                       ".asf", ".cda",  ".dvr-ms", ".dv",   ".flv",  ".ivf",  ".mpg", ".mpeg",
                                       ".m1v", ".mp2",  ".mp3",    ".mp4",  ".mpe",  ".mpv2", ".m3u", ".mpa",
                                       ".mid", ".midi", ".mov",    ".ogg",  ".qt",   ".ra",   ".rm",  ".ram",
                                       ".rmi", ".swf",  ".wma",    ".wmv",  ".wm",   ".wav",  ".wmz", ".wms"};

} // namespace

// This accessor and those below pass the array itself, since list() takes a reference to an array
// of known length; a plain pointer would not compile.
QStringList videoCodecs()
{
    return list(kVideoCodecs);
}
QStringList videoBitrates()
{
    return list(kVideoBitrates);
}
QStringList audioCodecs()
{
    return list(kAudioCodecs);
}
QStringList audioBitrates()
{
    return list(kAudioBitrates);
}
QStringList sampleRates()
{
    return list(kSampleRates);
}
QStringList frameRates()
{
    return list(kFrameRates);
}
QStringList frameSizes()
{
    return list(kFrameSizes);
}
QStringList extensions()
{
    return list(kExtensions);
}

namespace {

// Serves both codec checks, which differ only in the kind they pass. No objection from the table
// comes back as an empty QString, so callers can test for emptiness without knowing the wording.
QString codecReason(formats::MediaKind kind, const QString &codec)
{
    // The temporary std::string made from codec is gone after this statement, so the view is
    // usable below only if it points to text that outlives the call, never into the name passed
    // in.
    const std::string_view why = formats::whyNoEncoder(kind, codec.toStdString());
    // A string_view need not end in a null, so its length is passed along. Only the sentence
    // around %1 goes through translation; the reason itself is inserted as it came.
    return why.empty() ? QString()
                       : QCoreApplication::translate("OptionLists", "Cannot be converted to: %1")
                             .arg(QString::fromLatin1(why.data(), qsizetype(why.size())));
}

} // namespace

QString whyVideoCodecUnusable(const QString &codec)
{
    return codecReason(formats::MediaKind::Video, codec);
}
QString whyAudioCodecUnusable(const QString &codec)
{
    return codecReason(formats::MediaKind::Audio, codec);
}

// Takes the extension with or without its dot and in any letter case: ".AVI", ".avi" and "avi" all
// ask about "avi". Just one leading dot is removed, so ".dvr-ms" becomes "dvr-ms".
QString whyExtensionUnusable(const QString &extension)
{
    const QString bare = extension.startsWith(u'.') ? extension.mid(1).toLower() : extension.toLower();
    // Held as a std::string of its own, so unlike the view in codecReason it does not depend on
    // storage elsewhere; it is read as UTF-8 below.
    const std::string why = formats::whyNotWritable(bare.toStdString());
    return why.empty()
               ? QString()
               : QCoreApplication::translate("OptionLists", "Cannot be written: %1").arg(QString::fromStdString(why));
}

} // namespace OptionLists
