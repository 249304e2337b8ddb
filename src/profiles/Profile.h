// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One output profile: its name, the output extension and the job settings it
// assigns. A null value means the profile leaves that setting alone.
struct Profile {
    const char *name;
    const char *extension;
    const char *ForceFormat = nullptr;
    const char *VideoSize = nullptr;
    const char *VideoFrameRate = nullptr;
    const char *VideoBitrate = nullptr;
    const char *VideoCodec = nullptr;
    const char *VideoAspectRatio = nullptr;
    bool SameQuality = false;
    bool DeInterlace = false;
    const char *VideoBitrateTolerance = nullptr;
    const char *GroupOfPictureSize = nullptr;
    const char *VideoQuantiserScale = nullptr;
    const char *MaxVideoBitrate = nullptr;
    const char *RateControlBuffer = nullptr;
    const char *AudioCodec = nullptr;
    const char *AudioBitrate = nullptr;
    const char *AudioSamples = nullptr;
    const char *AudioChannels = nullptr;
};
