// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/OutputEstimate.h"

#include "conversion/SizeBudget.h"
#include "job/AVC.h"
#include "job/Failure.h"
#include "profiles/ProfileCatalogue.h"
#include "window/LengthQueue.h"

// Turns the chosen plan and the lengths read by a LengthQueue into expected output sizes. The plan
// is reduced once to encoder settings and an extension, while figures are worked out anew at each
// call. A new plan, a new file list or a finished read emits changed(), upon which text() or
// total() can be asked again.
OutputEstimate::OutputEstimate(QString helperFolder, QObject *parent)
    : QObject(parent), lengths_(new LengthQueue(std::move(helperFolder), this))
{
    connect(lengths_, &LengthQueue::read, this, &OutputEstimate::changed);
}

OutputEstimate::~OutputEstimate() = default;

void OutputEstimate::setPlan(const Plan &plan)
{
    plan_ = plan;
    // The settings a start would give the job, read off a job that never runs.
    AVC job(HelperFolder::Choice{}, nullptr);
    // Cleared first: a profile name that is not found leaves it empty, and bytes() then gives 0
    // for each file.
    extension_.clear();
    if (plan.profileName == QLatin1String(ProfileCatalogue::kCustomFormat)) {
        extension_ = ProfileCatalogue::applyCustom(plan.custom, job);
    } else if (const Profile *profile = ProfileCatalogue::find(plan.profileName)) {
        ProfileCatalogue::apply(*profile, job);
        extension_ = QString::fromLatin1(profile->extension);
    }
    settings_ = job.currentSettings();
    settings_.DestFile = extension_;
    emit changed();
}

void OutputEstimate::setFiles(const QStringList &files)
{
    files_ = files;
    lengths_->want(files);
    emit changed();
}

void OutputEstimate::setPaused(bool paused)
{
    lengths_->setPaused(paused);
}

qint64 OutputEstimate::bytes(const QString &file) const
{
    const std::optional<InputFacts> input = lengths_->facts(file);
    if (!input || extension_.isEmpty())
        return 0;
    // As a start works it out: a size to fit is what the output takes at most.
    if (plan_.sizeLimit > 0)
        return SizeBudget::controlsPictureRate(settings_, extension_) && input->seconds > 0 ? plan_.sizeLimit : 0;
    return SizeBudget::estimate(settings_, *input, extension_);
}

OutputEstimate::Total OutputEstimate::total() const
{
    Total t;
    t.files = int(files_.size());
    for (const QString &file : files_)
        if (const qint64 b = bytes(file); b > 0) {
            // With a limit this adds it once per counted file: three files at 25 MB make at most
            // 75 MB.
            t.bytes += b;
            ++t.counted;
        }
    return t;
}

QString OutputEstimate::text() const
{
    const Total t = total();
    if (t.counted == 0)
        return {};
    const QString size = Failure::sizeText(t.bytes);
    const QString figure = plan_.sizeLimit > 0 ? tr("at most %1").arg(size) : tr("about %1").arg(size);
    if (t.files == 1)
        return figure;
    // With lengths known for 2 of 3 files, the sum covers just those two, and the text says so.
    if (t.counted < t.files)
        return tr("%1 for %2 of %3 files").arg(figure).arg(t.counted).arg(t.files);
    return tr("%1 for %2 files").arg(figure).arg(t.files);
}
