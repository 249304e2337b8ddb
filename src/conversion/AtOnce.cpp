// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/AtOnce.h"

#include "formats/EncoderCores.h"
#include "profiles/ProfileCatalogue.h"

#include <QThread>
#include <optional>

namespace AtOnce {

namespace {

std::optional<formats::CoreUse> coreUseOf(const ConversionRequest &request)
{
    QString codec, extension;
    if (request.profileName == QLatin1String(ProfileCatalogue::kCustomFormat)) {
        codec = request.custom.videoCodec;
        extension = request.custom.extension;
    } else if (const Profile *profile = ProfileCatalogue::find(request.profileName)) {
        codec = QLatin1String(profile->VideoCodec ? profile->VideoCodec : "");
        extension = QLatin1String(profile->extension);
    } else {
        return std::nullopt;
    }
    extension = extension.trimmed().toLower();
    if (extension.startsWith(u'.'))
        extension.remove(0, 1);
    return formats::coreUse(codec.trimmed().toLower().toStdString(), extension.toStdString());
}

} // namespace

int automatic(const ConversionRequest &request, int cores)
{
    return coreUseOf(request) == formats::CoreUse::One ? qMax(1, cores) : 1;
}

int most(const ConversionRequest &request, int cores)
{
    // An unknown profile starts nothing; any encoder may grow to a core each.
    return coreUseOf(request) ? qMax(1, cores) : 1;
}

bool roomForAnother(double busyCores, int cores)
{
    return busyCores <= double(cores) - kIdleCores;
}

int machineCores()
{
    return qMax(1, QThread::idealThreadCount());
}

} // namespace AtOnce
