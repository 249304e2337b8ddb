// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ProfilePreview.h"

#include "profiles/Profile.h"

namespace ProfilePreview {

namespace {

QString text(const char *value)
{
    // Profile fields may be null, which becomes an empty string.
    return value ? QString::fromLatin1(value) : QString();
}

} // namespace

CustomSettings settingsOf(const Profile &p)
{
    CustomSettings c;
    c.videoCodec = text(p.VideoCodec);
    c.videoBitrate = text(p.VideoBitrate);
    c.frameRate = text(p.VideoFrameRate);
    c.frameSize = text(p.VideoSize);
    c.extension = text(p.extension);
    c.audioCodec = text(p.AudioCodec);
    c.audioBitrate = text(p.AudioBitrate);
    c.sampleRate = text(p.AudioSamples);
    // Compared as text: "1" ticks mono and "2" stereo. Any other value, or none, leaves both off,
    // so the two are never on together.
    c.mono = text(p.AudioChannels) == QLatin1String("1");
    c.stereo = text(p.AudioChannels) == QLatin1String("2");
    // These are numbers in CustomSettings, so the flag becomes 1 or 0.
    c.sameQuality = p.SameQuality ? 1 : 0;
    c.deInterlace = p.DeInterlace ? 1 : 0;
    return c;
}

} // namespace ProfilePreview
