// SPDX-License-Identifier: GPL-3.0-or-later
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
    // Our own, beyond the old set: the most bytes the output may take (0: no
    // limit), the input's length the rate was worked out from, and whether
    // the encoder runs twice (its log files under PassLog, the job's own).
    qint64 SizeLimit = 0;
    double Length = 0;
    bool TwoPass = false;
    QString PassLog;

    bool operator==(const JobSettings &) const = default;
};
