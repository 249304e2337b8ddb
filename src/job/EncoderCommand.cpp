// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/EncoderCommand.h"

namespace EncoderCommand {

namespace {

// The options in the order the encoder expects them.
struct TextOption {
    const char *option;
    // A pointer to member, so one table serves whichever JobSettings object is passed in.
    QString JobSettings::*setting;
};

constexpr TextOption kVideoOptions[] = {
    {"-b", &JobSettings::VideoBitrate},
    {"-r", &JobSettings::VideoFrameRate},
    {"-s", &JobSettings::VideoSize},
    {"-vtag", &JobSettings::VideoFourCCTag},
    {"-aspect", &JobSettings::VideoAspectRatio},
    {"-bt", &JobSettings::VideoBitrateTolerance},
    {"-f", &JobSettings::ForceFormat},
    {"-target", &JobSettings::TargetFormat},
    {"-bufsize", &JobSettings::RateControlBuffer},
    {"-g", &JobSettings::GroupOfPictureSize},
    {"-qscale", &JobSettings::VideoQuantiserScale},
    {"-maxrate", &JobSettings::MaxVideoBitrate},
};

constexpr TextOption kAudioOptions[] = {
    {"-atag", &JobSettings::AudioFourCCTag},
    {"-ab", &JobSettings::AudioBitrate},
    {"-ar", &JobSettings::AudioSamples},
    {"-ac", &JobSettings::AudioChannels},
};

// An empty setting drops the option along with its value; an option left without its value would
// take the next argument as one.
void append(QStringList &args, const JobSettings &s, const TextOption &o)
{
    const QString &value = s.*o.setting;
    if (!value.isEmpty())
        args << QLatin1String(o.option) << value;
}

} // namespace

bool isGifOutput(const QString &destFile)
{
    // No dot is asked for, and case does not matter: "clip.GIF" and "mygif" both count.
    return destFile.right(3).toLower() == QLatin1String("gif");
}

QStringList arguments(const JobSettings &s, bool overWrite)
{
    QStringList args{QStringLiteral("-i"), s.SourceFile};
    if (overWrite)
        args << QStringLiteral("-y");
    // The table's order is the order on the command line, so moving a row moves its argument pair.
    for (const auto &o : kVideoOptions)
        append(args, s, o);
    if (s.DeInterlace)
        args << QStringLiteral("-deinterlace");
    if (s.SameQuality)
        args << QStringLiteral("-sameq");
    // The codec stands outside the table because the two switches above go between the video
    // options and it.
    append(args, s, {"-vcodec", &JobSettings::VideoCodec});
    for (const auto &o : kAudioOptions)
        append(args, s, o);
    append(args, s, {"-acodec", &JobSettings::AudioCodec});
    // This -r comes after the one VideoFrameRate may have added, so a GIF job with a frame rate
    // set carries the option twice.
    if (isGifOutput(s.DestFile))
        args << QStringLiteral("-pix_fmt") << QStringLiteral("rgb24") << QStringLiteral("-loop_output")
             << QStringLiteral("0") << QStringLiteral("-r") << QStringLiteral("2");
    // The adapter's own option: both passes, their logs under this prefix.
    if (!s.PassLog.isEmpty())
        args << QStringLiteral("-twopass") << s.PassLog;
    // The output name closes the vector, because FFmpeg-style options apply to the file named
    // after them.
    args << s.DestFile;
    return args;
}

} // namespace EncoderCommand
