#include "conversion/ConversionStarter.h"

#include "conversion/OutputNaming.h"
#include "job/AVC.h"
#include "profiles/ProfileCatalogue.h"

#include <QFileInfo>

ConversionStarter::ConversionStarter(AVC &job, QObject *parent) : QObject(parent), job_(job)
{
}

QString ConversionStarter::notSupportedTitle()
{
    return tr("Not Supported");
}

QString ConversionStarter::notSupportedText(const QString &profileName)
{
    return tr("Error: ") + profileName + tr(" is not defined.");
}

StartOutcome ConversionStarter::StartConversion(const ConversionRequest &request)
{
    StartOutcome outcome;
    QString extension;
    if (request.profileName == QLatin1String(ProfileCatalogue::kCustomFormat)) {
        extension = ProfileCatalogue::applyCustom(request.custom, job_);
    } else if (const Profile *profile = ProfileCatalogue::find(request.profileName)) {
        ProfileCatalogue::apply(*profile, job_);
        extension = QString::fromLatin1(profile->extension);
    } else {
        outcome.kind = StartOutcome::NotSupported;
        return outcome;
    }
    // A refusal is the caller's to report: the job's events are the job's own.
    if (job_.isRunning()) {
        outcome.refusal = tr("A conversion is already running");
        return outcome;
    }
    if (const QString problem = refusal(request, extension); !problem.isEmpty()) {
        outcome.refusal = problem;
        return outcome;
    }

    job_.SourceFile(request.inputPath);
    const auto reservation =
        OutputNaming::reserve(request.outputFolder, QFileInfo(request.inputPath).fileName(), extension);
    if (reservation.path.isEmpty()) {
        outcome.refusal = reservation.error;
        return outcome;
    }
    outcome.outputPath = reservation.path;
    job_.DestFile(reservation.path);
    // The job owns the reservation from here: it replaces it with the checked
    // output, or removes it (while it is still the empty file made here).
    job_.ConvertMedia(true);
    if (job_.isRunning())
        outcome.kind = StartOutcome::Started;
    return outcome;
}

QString ConversionStarter::refusal(const ConversionRequest &request, const QString &extension)
{
    // A name that was not valid UTF-8 reaches us with replacement characters:
    // it would name another file, or none.
    for (const QString &path : {request.inputPath, request.outputFolder})
        if (path.contains(QChar::ReplacementCharacter))
            return tr("Conversion failed: cannot use %1: its name is not valid UTF-8; rename it").arg(path);
    if (!OutputNaming::isValidExtension(extension))
        return tr("Conversion failed: cannot use the extension \"%1\": an extension is a dot and 1 to 10 "
                  "letters or digits")
            .arg(extension);
    return {};
}
