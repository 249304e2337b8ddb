// SPDX-License-Identifier: GPL-3.0-or-later
#include "probe/Verdict.h"

#include "ipc/VerdictWords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::string seconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

const char *kindName(StreamKind kind)
{
    return kind == StreamKind::Picture ? VerdictWords::kPicture : VerdictWords::kSound;
}

std::string word(const char *first)
{
    return std::string(first) + ' ';
}

// A header's claim the packets fall well short of: more than a second and
// more than a tenth, so that rounding in a header is never taken for damage.
bool wellShort(double readable, double declared)
{
    return declared - readable > std::max(1.0, declared * 0.1);
}

} // namespace

double lengthTolerance(double inputSeconds, double outputFrameSeconds)
{
    return std::max({0.5, inputSeconds * 0.02, outputFrameSeconds});
}

double shortTolerance(const StreamSurvey &source, const StreamSurvey &output)
{
    return std::max({kJitterSeconds, source.frameSeconds(), output.frameSeconds()});
}

std::string judgeInput(const MediaSurvey &input)
{
    if (!input.error.empty())
        return word(VerdictWords::kUnreadable) + word(VerdictWords::kInput) + input.error;
    // FFmpeg drops what does not decode: the output's sound would start
    // late, or be cut or stretched to fit, so no output is the input's. The
    // most precise cause first: such packets also shorten what reads.
    if (const StreamSurvey *sound = input.sound();
        sound && sound->decodesFrom && *sound->decodesFrom - sound->start > shortTolerance(*sound, *sound))
        return word(VerdictWords::kUndecodable) + word(VerdictWords::kSound) +
               seconds(*sound->decodesFrom - input.startSeconds());
    const double readable = input.readableSeconds();
    if (input.declaredSeconds && wellShort(readable, *input.declaredSeconds))
        return word(VerdictWords::kDamaged) + seconds(readable) + ' ' + seconds(*input.declaredSeconds);
    if (input.brokenOff)
        return word(VerdictWords::kBrokenOff) + seconds(readable);
    return {};
}

std::string judgeOutput(const MediaSurvey &input, const MediaSurvey &output)
{
    if (!output.error.empty())
        return word(VerdictWords::kUnreadable) + word(VerdictWords::kOutput) + output.error;
    if (output.missingTrackReference)
        return word(VerdictWords::kUnreadable) + word(VerdictWords::kOutput) +
               "a track refers to a track that is not there";
    bool anyStream = false;
    for (const StreamSurvey &out : output.streams) {
        if (out.kind == StreamKind::Other || out.packets == 0)
            continue;
        // A song's cover goes along as a picture without time: nothing to compare.
        if (out.attachedPicture && input.sound())
            continue;
        anyStream = true;
        if (!out.increasing)
            return word(VerdictWords::kBackwards) + kindName(out.kind) + ' ' + seconds(out.firstBackwardsAt);
        const StreamSurvey *source = out.kind == StreamKind::Picture ? input.picture() : input.sound();
        if (!source || source->packets == 0)
            return word(VerdictWords::kUnmatched) + kindName(out.kind);
        // A still picture, or a picture written to a single-picture format,
        // has no length to compare.
        if (source->still() || (output.timelessFormat && out.packets == 1))
            continue;
        const double tolerance = lengthTolerance(source->length(), out.frameSeconds());
        const double missing = source->length() - out.length();
        // Shorter by more than a frame or a packet is a stretch lost, however
        // small against the whole.
        const bool cut = missing > shortTolerance(*source, out);
        // The input's own gap explains it: its damage, not the output's.
        if ((cut || missing > tolerance) && source->holeSeconds > 0 &&
            std::abs(missing - source->holeSeconds) <= tolerance)
            return word(VerdictWords::kHole) + kindName(out.kind) + ' ' + seconds(source->holeSeconds) + ' ' +
                   seconds(source->firstHoleAt - source->start);
        if (cut || std::abs(out.length() - source->length()) > tolerance)
            return word(VerdictWords::kLength) + kindName(out.kind) + ' ' + seconds(out.length()) + ' ' +
                   seconds(source->length());
    }
    return anyStream ? VerdictWords::kOk : VerdictWords::kNoStream;
}
