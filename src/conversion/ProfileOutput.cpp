// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/ProfileOutput.h"

#include "profiles/ProfileCatalogue.h"

// Reads codec and extension from the request's own settings for the custom format and from the
// catalogue for any other name, then brings both to one form. A profile with a null codec gives an
// empty one.
std::optional<ProfileOutput> ProfileOutput::of(const ConversionRequest &request)
{
    ProfileOutput out;
    if (request.profileName == QLatin1String(ProfileCatalogue::kCustomFormat)) {
        out.videoCodec = request.custom.videoCodec;
        out.extension = request.custom.extension;
    } else if (const Profile *profile = ProfileCatalogue::find(request.profileName)) {
        out.videoCodec = QLatin1String(profile->VideoCodec ? profile->VideoCodec : "");
        out.extension = QLatin1String(profile->extension);
    } else {
        return std::nullopt;
    }
    out.videoCodec = out.videoCodec.trimmed().toLower();
    out.extension = out.extension.trimmed().toLower();
    // Trimming came first, so that " .MP4" shows its dot here and ends as "mp4".
    if (out.extension.startsWith(u'.'))
        out.extension.remove(0, 1);
    return out;
}
