#pragma once

#include <QString>

// The settings of one conversion. A text counts as set when it is not empty;
// values are kept exactly as given, spaces included.
struct JobSettings {
    QString SourceFile;
    QString DestFile;
    QString VideoSize;
    QString VideoBitrate;
    QString VideoFrameRate;
    QString VideoCodec;
    QString VideoFourCCTag;
    QString VideoAspectRatio;
    QString VideoBitrateTolerance;
    QString ForceFormat;
    QString TargetFormat;
    QString RateControlBuffer;
    QString GroupOfPictureSize;
    QString VideoQuantiserScale;
    QString MaxVideoBitrate;
    QString AudioCodec;
    QString AudioFourCCTag;
    QString AudioBitrate;
    QString AudioSamples;
    QString AudioChannels;
    bool DeInterlace = false;
    bool SameQuality = false;

    bool operator==(const JobSettings &) const = default;
};
