// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/ProfileCatalogue.h"

#include "formats/Containers.h"
#include "job/AVC.h"
#include "profiles/CustomSettings.h"

#include <QCoreApplication>

#include <array>

namespace ProfileCatalogue {

namespace {

// The order here is the matching order: find() walks it from the top and profiles() hands it out
// as it stands. The count is part of the type, so it must change with the entries: one too many
// does not compile, while one too few leaves a last entry whose name and extension are null.
// Designated initialisers must follow the field order of Profile. Each extension carries its
// leading dot, because the functions below cut off the first character without looking at it. A
// field left out stays null or false, which apply() takes as "do not touch".
constexpr std::array<Profile, 37> kProfiles{{
    {.name = "Animated GIF (64x48) GIF", .extension = ".gif", .ForceFormat = "gif", .VideoSize = "64x48"},
    {.name = "Animated GIF (160x120) GIF", .extension = ".gif", .ForceFormat = "gif", .VideoSize = "160x120"},
    {.name = "Animated GIF (320x240) GIF", .extension = ".gif", .ForceFormat = "gif", .VideoSize = "320x240"},
    {.name = "Animated GIF (Same as Input) GIF", .extension = ".gif", .ForceFormat = "gif"},
    {.name = "WAVE Sound (WAV)",
     .extension = ".wav",
     .ForceFormat = "wav",
     .AudioCodec = "pcm_s16le",
     .AudioBitrate = "128",
     .AudioSamples = "41000",
     .AudioChannels = "2"},
    {.name = "MP3 Sound (MP3)",
     .extension = ".mp3",
     .ForceFormat = "mp3",
     .AudioCodec = "mp3",
     .AudioBitrate = "128",
     .AudioSamples = "44100",
     .AudioChannels = "2"},
    {.name = "3G2 (for Mobile)",
     .extension = ".3g2",
     .VideoSize = "176x144",
     .VideoFrameRate = "11",
     .VideoBitrate = "120",
     .VideoCodec = "mpeg4",
     .VideoBitrateTolerance = "60",
     .AudioCodec = "amr_nb",
     .AudioBitrate = "48",
     .AudioSamples = "8000",
     .AudioChannels = "1"},
    {.name = "3GP (for Mobile)",
     .extension = ".3gp",
     .VideoSize = "176x144",
     .VideoFrameRate = "11",
     .VideoBitrate = "120",
     .VideoCodec = "h263",
     .VideoBitrateTolerance = "60",
     .AudioCodec = "amr_nb",
     .AudioBitrate = "48",
     .AudioSamples = "8000",
     .AudioChannels = "1"},
    {.name = "Zune WMV",
     .extension = ".wmv",
     .VideoSize = "320x240",
     .VideoFrameRate = "29.97",
     .VideoBitrate = "1500",
     .VideoCodec = "wmv2",
     .AudioCodec = "mp3",
     .AudioBitrate = "128",
     .AudioSamples = "48000",
     .AudioChannels = "2"},
    {.name = "Zune MPEG-4 AVC",
     .extension = ".avi",
     .VideoSize = "320x240",
     .VideoFrameRate = "29.97",
     .VideoBitrate = "1500",
     .VideoCodec = "h264",
     .GroupOfPictureSize = "250",
     .VideoQuantiserScale = "25",
     .MaxVideoBitrate = "1500",
     .RateControlBuffer = "128",
     .AudioCodec = "aac",
     .AudioBitrate = "64",
     .AudioSamples = "48000",
     .AudioChannels = "2"},
    {.name = "Zune MPEG-4 Video",
     .extension = ".avi",
     .VideoSize = "320x240",
     .VideoFrameRate = "29.97",
     .VideoBitrate = "1500",
     .VideoCodec = "mpeg4",
     .AudioCodec = "aac",
     .AudioBitrate = "128",
     .AudioSamples = "48000",
     .AudioChannels = "2"},
    {.name = "Sony PSP (PSP AVC)",
     .extension = ".avi",
     .VideoSize = "368x208",
     .VideoFrameRate = "29.97",
     .VideoBitrate = "400",
     .VideoCodec = "h264",
     .GroupOfPictureSize = "250",
     .VideoQuantiserScale = "25",
     .MaxVideoBitrate = "1500",
     .RateControlBuffer = "128",
     .AudioCodec = "aac",
     .AudioBitrate = "128",
     .AudioSamples = "48000",
     .AudioChannels = "2"},
    {.name = "Sony PSP (Minimal Size)",
     .extension = ".avi",
     .VideoSize = "160x112",
     .VideoFrameRate = "29.97",
     .VideoBitrate = "216",
     .VideoCodec = "xvid",
     .AudioCodec = "aac",
     .AudioBitrate = "64",
     .AudioSamples = "24000",
     .AudioChannels = "2"},
    {.name = "Sony PSP (Excellent Quality)",
     .extension = ".avi",
     .VideoSize = "368x208",
     .VideoFrameRate = "29.97",
     .VideoBitrate = "768",
     .VideoCodec = "xvid",
     .AudioCodec = "aac",
     .AudioBitrate = "64",
     .AudioSamples = "24000",
     .AudioChannels = "2"},
    {.name = "Sony PSP (Normal)",
     .extension = ".avi",
     .VideoSize = "368x208",
     .VideoFrameRate = "29.97",
     .VideoBitrate = "512",
     .VideoCodec = "xvid",
     .AudioCodec = "aac",
     .AudioBitrate = "64",
     .AudioSamples = "24000",
     .AudioChannels = "2"},
    {.name = "QuickTime MOV",
     .extension = ".mov",
     .VideoSize = "320x240",
     .VideoFrameRate = "29.97",
     .VideoBitrate = "360",
     .SameQuality = true,
     .DeInterlace = true,
     .AudioCodec = "aac",
     .AudioBitrate = "48",
     .AudioSamples = "44100",
     .AudioChannels = "2"},
    {.name = "RM (RealONE/RealPlayer)",
     .extension = ".rm",
     .VideoCodec = "rv20",
     .SameQuality = true,
     .DeInterlace = true,
     .AudioSamples = "44100",
     .AudioChannels = "2"},
    {.name = "WMV(WindowsMedia-Best Quality)",
     .extension = ".wmv",
     .VideoCodec = "wmv2",
     .SameQuality = true,
     .DeInterlace = true,
     .AudioChannels = "2"},
    {.name = "WMV(WindowsMedia-Compatible)",
     .extension = ".wmv",
     .VideoCodec = "wmv2",
     .SameQuality = true,
     .DeInterlace = true,
     .AudioSamples = "44100",
     .AudioChannels = "2"},
    {.name = "MPEG (Best Quality)",
     .extension = ".mpg",
     .VideoFrameRate = "29.97",
     .VideoCodec = "mpeg1video",
     .SameQuality = true,
     .DeInterlace = true,
     .AudioChannels = "2"},
    {.name = "MPEG (Max Compatible)",
     .extension = ".mpg",
     .VideoFrameRate = "29.97",
     .VideoCodec = "mpeg1video",
     .SameQuality = true,
     .DeInterlace = true,
     .AudioSamples = "44100",
     .AudioChannels = "2"},
    {.name = "iPOD Nano (MP3)", .extension = ".mp3", .AudioCodec = "mp3"},
    {.name = "iPOD Mini (MP3)", .extension = ".mp3", .AudioCodec = "mp3"},
    {.name = "iPOD Shuffle (MP3)", .extension = ".mp3", .AudioCodec = "mp3"},
    {.name = "iPhone Video",
     .extension = ".m4v",
     .VideoSize = "320x240",
     .VideoBitrate = "1200",
     .VideoCodec = "mpeg4",
     .VideoAspectRatio = "4:3",
     .AudioCodec = "aac",
     .AudioBitrate = "80",
     .AudioSamples = "44100",
     .AudioChannels = "2"},
    {.name = "iPOD Video2 (640x480) MPEG4",
     .extension = ".m4v",
     .VideoSize = "640x480",
     .VideoBitrate = "1200",
     .VideoCodec = "mpeg4",
     .VideoAspectRatio = "4:3",
     .AudioCodec = "aac",
     .AudioBitrate = "80",
     .AudioSamples = "44100",
     .AudioChannels = "2"},
    {.name = "iPOD Video (320x240) MPEG4",
     .extension = ".m4v",
     .VideoSize = "320x240",
     .VideoBitrate = "512",
     .VideoCodec = "mpeg4",
     .VideoAspectRatio = "4:3",
     .AudioCodec = "aac",
     .AudioBitrate = "64",
     .AudioSamples = "44100",
     .AudioChannels = "2"},
    {.name = "AVI (MPEG4-XviD-Best Quality)",
     .extension = ".avi",
     .VideoSize = "320x240",
     .VideoFrameRate = "29.97",
     .VideoBitrate = "360",
     .VideoCodec = "xvid",
     .SameQuality = true,
     .DeInterlace = true,
     .AudioChannels = "2"},
    {.name = "AVI (MPEG4-XviD-Compatible)",
     .extension = ".avi",
     .VideoSize = "320x240",
     .VideoFrameRate = "29.97",
     .VideoBitrate = "360",
     .VideoCodec = "xvid",
     .SameQuality = true,
     .DeInterlace = true,
     .AudioBitrate = "48",
     .AudioSamples = "22050",
     .AudioChannels = "2"},
    {.name = "AVI (MPEG4-DivX-Best Quality)",
     .extension = ".avi",
     .VideoSize = "320x240",
     .VideoFrameRate = "29.97",
     .VideoBitrate = "360",
     .VideoCodec = "mpeg4",
     .SameQuality = true,
     .DeInterlace = true,
     .AudioChannels = "2"},
    {.name = "AVI (MPEG4-DivX-Compatible)",
     .extension = ".avi",
     .VideoSize = "320x240",
     .VideoFrameRate = "29.97",
     .VideoBitrate = "360",
     .VideoCodec = "mpeg4",
     .SameQuality = true,
     .DeInterlace = true,
     .AudioBitrate = "48",
     .AudioSamples = "22050",
     .AudioChannels = "2"},
    {.name = "FLV (Flash Live Video)",
     .extension = ".flv",
     .VideoSize = "352x288",
     .VideoFrameRate = "25",
     .VideoBitrate = "360",
     .VideoCodec = "h263",
     .AudioCodec = "mp3",
     .AudioBitrate = "64",
     .AudioSamples = "22050",
     .AudioChannels = "1"},
    // Today's formats, after the old ones so stored choices keep their meaning:
    // the input's own size and rate, constant quality rather than a bit rate.
    {.name = "MP4 Video (H.264/AAC)",
     .extension = ".mp4",
     .VideoCodec = "h264",
     .SameQuality = true,
     .DeInterlace = true,
     .AudioCodec = "aac",
     .AudioBitrate = "160"},
    {.name = "WebM Video (VP9/Opus)",
     .extension = ".webm",
     .VideoCodec = "vp9",
     .SameQuality = true,
     .DeInterlace = true,
     .AudioCodec = "opus",
     .AudioBitrate = "128"},
    {.name = "M4A Sound (AAC)", .extension = ".m4a", .AudioCodec = "aac", .AudioBitrate = "192"},
    {.name = "Opus Sound (OPUS)", .extension = ".opus", .AudioCodec = "opus", .AudioBitrate = "128"},
    {.name = "FLAC Sound (Lossless)", .extension = ".flac", .AudioCodec = "flac"},
}};

// The list's own order, which differs from the matching order.
constexpr const char *kListOrder[] = {
    "Custom Format",
    "AVI (MPEG4-DivX-Compatible)",
    "AVI (MPEG4-DivX-Best Quality)",
    "AVI (MPEG4-XviD-Compatible)",
    "AVI (MPEG4-XviD-Best Quality)",
    "Animated GIF (64x48) GIF",
    "Animated GIF (160x120) GIF",
    "Animated GIF (320x240) GIF",
    "Animated GIF (Same as Input) GIF",
    "iPOD Video (320x240) MPEG4",
    "iPOD Video2 (640x480) MPEG4",
    "iPhone Video",
    "iPOD Nano (MP3)",
    "iPOD Mini (MP3)",
    "iPOD Shuffle (MP3)",
    "MPEG (Max Compatible)",
    "MPEG (Best Quality)",
    "WMV(WindowsMedia-Compatible)",
    "WMV(WindowsMedia-Best Quality)",
    "RM (RealONE/RealPlayer)",
    "QuickTime MOV",
    "FLV (Flash Live Video)",
    "Sony PSP (Normal)",
    "Sony PSP (Excellent Quality)",
    "Sony PSP (Minimal Size)",
    "Sony PSP (PSP AVC)",
    "Zune MPEG-4 Video",
    "Zune MPEG-4 AVC",
    "Zune WMV",
    "3GP (for Mobile)",
    "3G2 (for Mobile)",
    "WAVE Sound (WAV)",
    "MP3 Sound (MP3)",
    "MP4 Video (H.264/AAC)",
    "WebM Video (VP9/Opus)",
    "M4A Sound (AAC)",
    "Opus Sound (OPUS)",
    "FLAC Sound (Lossless)",
};

// Ties one text field of Profile to the job setter that receives it, so that apply() can be a
// plain loop. A new text field in Profile needs a row in the table below as well; without one its
// value compiles but never reaches the job. The two bool fields, SameQuality and DeInterlace, do
// not fit this type and are handled by hand in apply().
struct TextAssignment {
    // A pointer to a member, not to a text: it yields a value only when combined with a particular
    // profile.
    const char *Profile::*value;
    // The exact signature matters: should AVC overload one of these names, this type is what
    // selects the overload taking a text.
    void (AVC::*setter)(const QString &);
};

// In the order the assignments are made.
constexpr TextAssignment kTextAssignments[] = {
    {&Profile::ForceFormat, &AVC::ForceFormat},
    {&Profile::VideoSize, &AVC::VideoSize},
    {&Profile::VideoFrameRate, &AVC::VideoFrameRate},
    {&Profile::VideoBitrate, &AVC::VideoBitrate},
    {&Profile::VideoCodec, &AVC::VideoCodec},
    {&Profile::VideoAspectRatio, &AVC::VideoAspectRatio},
    {&Profile::VideoBitrateTolerance, &AVC::VideoBitrateTolerance},
    {&Profile::GroupOfPictureSize, &AVC::GroupOfPictureSize},
    {&Profile::VideoQuantiserScale, &AVC::VideoQuantiserScale},
    {&Profile::MaxVideoBitrate, &AVC::MaxVideoBitrate},
    {&Profile::RateControlBuffer, &AVC::RateControlBuffer},
    {&Profile::AudioCodec, &AVC::AudioCodec},
    {&Profile::AudioBitrate, &AVC::AudioBitrate},
    {&Profile::AudioSamples, &AVC::AudioSamples},
    {&Profile::AudioChannels, &AVC::AudioChannels},
};

// Outputs that carry sound alone or the picture alone (a GIF), from the
// table the adapter reads.
bool soundOnly(const char *extension)
{
    // The table is asked without the dot, so ".mp3" becomes "mp3". The extension must be neither
    // null nor empty: substr(1) on an empty view throws std::out_of_range.
    return formats::carriesSoundOnly(std::string_view(extension).substr(1));
}

// The counterpart for outputs without sound; describe() uses it to leave out the audio settings.
// The same precondition holds for the extension.
bool pictureOnly(const char *extension)
{
    return formats::carriesPictureOnly(std::string_view(extension).substr(1));
}

// These are free functions without a QObject class to supply a translation context, so the context
// is named here. The lookup happens at each call, so a text built after a change of translator
// comes out in the new language. Without a translation the source text itself is returned.
QString tr(const char *text)
{
    return QCoreApplication::translate("ProfileCatalogue", text);
}

// Only the fallback is translated. A value from the table, such as "mpeg4" or "320x240", is a
// technical name and appears unchanged in any language.
QString orDefault(const char *value, const char *fallback)
{
    return value ? QString::fromLatin1(value) : tr(fallback);
}

// Puts the table's channel count into words: null gives "input channels", "1" gives "mono", "2"
// gives "stereo", and another value such as "6" would give "6 channels".
QString channelsText(const char *channels)
{
    // Null has to be dealt with first: it means the profile sets no channel count, and the
    // comparisons below need a real text.
    if (!channels)
        return tr("input channels");
    if (QLatin1String(channels) == QLatin1String("1"))
        return tr("mono");
    if (QLatin1String(channels) == QLatin1String("2"))
        return tr("stereo");
    return tr("%1 channels").arg(QLatin1String(channels));
}

} // namespace

// A view of the static table, not a copy: it stays valid for the whole run, and so do pointers to
// its entries. The order is that of the table, which is not the order to show; listOrder() gives
// that one.
std::span<const Profile> profiles()
{
    return kProfiles;
}

// The match is exact, including case and spaces, since the name is the only key a profile has. The
// result points into the static table, so the caller neither owns nor frees it. An unknown name
// gives null, and so does "Custom Format": it stands in the list but has no entry in the table,
// its settings coming through applyCustom() instead. Callers have to tell that name apart before
// they treat null as an error.
const Profile *find(const QString &name)
{
    for (const Profile &p : kProfiles)
        if (name == QLatin1String(p.name))
            return &p;
    return nullptr;
}

// The names are kept in a table of their own, so a new profile has to be added to both: one
// missing here can still be found by name but is not listed, and one spelled differently here is
// listed but not found by find(). "Custom Format" comes first and is the one name without a
// profile behind it.
QStringList listOrder()
{
    QStringList names;
    for (const char *name : kListOrder)
        names << QString::fromLatin1(name);
    return names;
}

// Builds a one-line summary from the same fields that apply() assigns, with words in place of
// those left null. "3GP (for Mobile)" gives "3GP, video h263 176x144 11 fps, audio amr_nb 8000 Hz
// mono". "Animated GIF (Same as Input) GIF" gives "GIF, video default codec input size, no audio".
QString describe(const Profile &p)
{
    // mid(1) drops the dot: ".webm" becomes "WEBM".
    const QString container = QString::fromLatin1(p.extension).mid(1).toUpper();
    QString video = tr("no video");
    // The extension decides, not the profile's video fields: these are null in an MP3 profile, and
    // without this test it would be described as having video with the default codec.
    if (!soundOnly(p.extension)) {
        // The form of arg() with several texts replaces all the markers in one pass, so a percent
        // sign inside a value is not taken for another marker.
        video = tr("video %1 %2").arg(orDefault(p.VideoCodec, "default codec"), orDefault(p.VideoSize, "input size"));
        // An unset frame rate is left out altogether, where an unset codec or size is named by its
        // fallback.
        if (p.VideoFrameRate)
            video += tr(" %1 fps").arg(QLatin1String(p.VideoFrameRate));
    }
    QString audio = tr("no audio");
    // The same test for sound: a GIF profile has no audio fields, and their fallbacks would
    // promise a sound track.
    if (!pictureOnly(p.extension)) {
        // orDefault() does not serve here, since a value that is present also needs its unit.
        const QString rate = p.AudioSamples ? tr("%1 Hz").arg(QLatin1String(p.AudioSamples)) : tr("input rate");
        audio = tr("audio %1 %2 %3").arg(orDefault(p.AudioCodec, "default codec"), rate, channelsText(p.AudioChannels));
    }
    return tr("%1, %2, %3").arg(container, video, audio);
}

// Assigns to the job just what the profile names. Whatever it leaves null or false keeps the value
// the job had before, including one from an earlier profile, so the caller has to begin with a job
// in a known state. The extension is not passed on: the job has no part in it here, and the caller
// reads it from the profile.
void apply(const Profile &profile, AVC &job)
{
    // In profile.*a.value the plain dot binds first, so a.value is fetched and then applied to the
    // profile. The brackets around job.*a.setter are required, because a call binds tighter than
    // the member pointer operator.
    for (const auto &a : kTextAssignments)
        if (const char *value = profile.*a.value)
            (job.*a.setter)(QString::fromLatin1(value));
    // A profile only ever switches these on.
    if (profile.SameQuality)
        job.SameQuality(true);
    if (profile.DeInterlace)
        job.DeInterlace(true);
}

// The counterpart of apply() for values typed or chosen in the window. The sizes, rates and codecs
// are passed on whatever they hold, even an empty text, whereas apply() skips what is not set. The
// channel count and the two switches are passed on only when chosen. The extension goes back to
// the caller, just as apply() leaves a profile's extension to its caller.
QString applyCustom(const CustomSettings &c, AVC &job)
{
    job.VideoSize(c.frameSize);
    job.VideoFrameRate(c.frameRate);
    job.VideoBitrate(c.videoBitrate);
    job.VideoCodec(c.videoCodec);
    // With neither option chosen the channel count is not touched and the job keeps the one it
    // had. Were both set, the stereo call would come last.
    if (c.mono)
        job.AudioChannels(QStringLiteral("1"));
    if (c.stereo)
        job.AudioChannels(QStringLiteral("2"));
    job.AudioBitrate(c.audioBitrate);
    job.AudioSamples(c.sampleRate);
    job.AudioCodec(c.audioCodec);
    // Only a ticked box counts; the greyed state is not a tick.
    if (c.sameQuality == 1)
        job.SameQuality(true);
    // Tested against 1 rather than for being non-zero: a greyed box holds 2 and would otherwise
    // switch this on.
    if (c.deInterlace == 1)
        job.DeInterlace(true);
    // Returned just as typed, with no dot added and no check of its form, so a caller that needs a
    // well-formed extension has to test it before building a file name.
    return c.extension;
}

} // namespace ProfileCatalogue
