#include "conversion/AtOnce.h"

#include "formats/EncoderCores.h"
#include "profiles/ProfileCatalogue.h"

#include <QThread>

namespace AtOnce {

int automatic(const ConversionRequest &request, int cores)
{
    QString codec, extension;
    if (request.profileName == QLatin1String(ProfileCatalogue::kCustomFormat)) {
        codec = request.custom.videoCodec;
        extension = request.custom.extension;
    } else if (const Profile *profile = ProfileCatalogue::find(request.profileName)) {
        codec = QLatin1String(profile->VideoCodec ? profile->VideoCodec : "");
        extension = QLatin1String(profile->extension);
    } else {
        return 1;
    }
    extension = extension.trimmed().toLower();
    if (extension.startsWith(u'.'))
        extension.remove(0, 1);
    const auto use = formats::coreUse(codec.trimmed().toLower().toStdString(), extension.toStdString());
    return use == formats::CoreUse::One ? qMax(1, cores) : 1;
}

int machineCores()
{
    return qMax(1, QThread::idealThreadCount());
}

} // namespace AtOnce
