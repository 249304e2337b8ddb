#include "conversion/ConversionStarter.h"

#include "conversion/OutputFolder.h"
#include "conversion/OutputNaming.h"
#include "job/AVC.h"
#include "job/InputCheck.h"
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
    return Failure::withDetail(Failure::Kind::NotSupported, profileName).message();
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
        outcome.failure = Failure::withDetail(Failure::Kind::NotSupported, request.profileName);
        return outcome;
    }
    if (job_.isRunning())
        return refused(outcome, Failure::of(Failure::Kind::AlreadyRunning));
    if (Failure problem = refusal(request, extension); problem.failed())
        return refused(outcome, problem);
    // An input that never ends or blocks its reader (a FIFO, a device) does
    // not reach the job, which would open it; a missing one is the
    // encoder's to report.
    if (Failure problem = InputCheck::check(request.inputPath); problem.kind == Failure::Kind::NotPlainFile)
        return refused(outcome, problem);
    // A missing output folder is made, with its parents.
    if (Failure problem = OutputFolder::make(request.outputFolder); problem.failed())
        return refused(outcome, problem);

    job_.SourceFile(request.inputPath);
    const auto reservation =
        OutputNaming::reserve(request.outputFolder, QFileInfo(request.inputPath).fileName(), extension);
    if (reservation.path.isEmpty())
        return refused(outcome, reservation.failure);
    outcome.outputPath = reservation.path;
    job_.DestFile(reservation.path);
    // The job owns the reservation from here: it replaces it with the checked
    // output, or removes it (while it is still the empty file made here).
    job_.ConvertMedia(true);
    if (job_.isRunning())
        outcome.kind = StartOutcome::Started;
    else
        outcome.failure = job_.failure();
    return outcome;
}

StartOutcome ConversionStarter::refused(StartOutcome outcome, const Failure &failure)
{
    // A refusal is the caller's to report: the job's events are the job's own.
    outcome.failure = failure;
    return outcome;
}

Failure ConversionStarter::refusal(const ConversionRequest &request, const QString &extension)
{
    // A name that was not valid UTF-8 reaches us with replacement characters:
    // it would name another file, or none.
    for (const QString &path : {request.inputPath, request.outputFolder})
        if (path.contains(QChar::ReplacementCharacter))
            return Failure::withPath(Failure::Kind::NameNotUtf8, path);
    if (!OutputNaming::isValidExtension(extension))
        return Failure::withDetail(Failure::Kind::BadExtension, extension);
    return {};
}
