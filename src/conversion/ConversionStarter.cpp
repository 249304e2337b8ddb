// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/ConversionStarter.h"

#include "conversion/OutputFolder.h"
#include "conversion/OutputNaming.h"
#include "conversion/SizeBudget.h"
#include "job/AVC.h"
#include "job/InputCheck.h"
#include "job/InputFacts.h"
#include "profiles/ProfileCatalogue.h"

#include <QFileInfo>
#include <QStorageInfo>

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

    request_ = request;
    extension_ = extension;
    settingsAtStart_ = job_.currentSettings();
    // Before anything is written: a size that cannot be met, or an output
    // with no room in the folder, fails now rather than near its end.
    if (Failure problem = planSize(request, extension, outcome.estimate); problem.failed())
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

Failure ConversionStarter::planSize(const ConversionRequest &request, const QString &extension, qint64 &estimate)
{
    JobSettings settings = settingsAtStart_;
    settings.DestFile = extension;
    if (request.sizeLimit > 0 && !SizeBudget::controlsPictureRate(settings, extension))
        return Failure::withDetail(Failure::Kind::SizeNeedsPicture, request.profileName);
    // A missing input is the encoder's to report, in its own words.
    if (!QFileInfo::exists(request.inputPath) || (request.factsLater && !request.factsRead && request.sizeLimit <= 0))
        return {};
    const std::optional<InputFacts> input =
        request.factsRead ? request.facts
                          : InputFactsReader::read(job_.helperFolder(), request.inputPath, job_.probeServer().get());
    if (request.sizeLimit > 0) {
        if (!input || input->seconds <= 0)
            return Failure::withPath(Failure::Kind::LengthUnknown, request.inputPath);
        if (Failure problem = fitInto(request, extension, *input); problem.failed())
            return problem;
        estimate = request.sizeLimit;
    } else {
        estimate = input ? SizeBudget::estimate(settings, *input, extension) : 0;
    }
    const qint64 free = QStorageInfo(request.outputFolder).bytesAvailable() - request.reservedBytes;
    if (estimate > 0 && estimate > free) {
        Failure f = Failure::of(Failure::Kind::NoRoom);
        f.bytes = estimate;
        f.limitBytes = qMax<qint64>(0, free);
        return f;
    }
    return {};
}

Failure ConversionStarter::lateFacts(const std::optional<InputFacts> &facts, qint64 reservedBytes, qint64 &estimate)
{
    ConversionRequest request = request_;
    request.factsRead = true;
    request.facts = facts;
    request.reservedBytes = reservedBytes;
    return planSize(request, extension_, estimate);
}

Failure ConversionStarter::fitInto(const ConversionRequest &request, const QString &extension, const InputFacts &input)
{
    const JobSettings &settings = job_.currentSettings();
    const SizeBudget::Fit fit = SizeBudget::fit(request.sizeLimit, settings, input, extension);
    if (fit.tooSmall) {
        Failure f = Failure::withNumber(Failure::Kind::SizeTooSmall, qMax(0, fit.totalKbps));
        f.limitBytes = request.sizeLimit;
        f.seconds = input.seconds;
        return f;
    }
    // A device's ceiling stays; a fixed quality would ignore the rate.
    int kbps = fit.pictureKbps;
    if (const int ceiling = settings.MaxVideoBitrate.toInt(); ceiling > 0)
        kbps = qMin(kbps, ceiling);
    job_.VideoBitrate(QString::number(kbps));
    // The sound's rate the budget counted on, where the profile leaves it
    // to the encoder's default (an MPEG stream's MP2 would take 384 kbit/s).
    if (!SizeBudget::soundKbps(settings, input, extension))
        job_.AudioBitrate(QString::number(int(SizeBudget::kDefaultSoundKbps)));
    job_.SameQuality(false);
    job_.VideoQuantiserScale(QString());
    job_.fitInto(request.sizeLimit, input.seconds);
    return {};
}
