// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "job/Failure.h"
#include "job/InputFacts.h"
#include "job/JobSettings.h"
#include "profiles/CustomSettings.h"

#include <QObject>
#include <QString>

#include <optional>

class AVC;

struct ConversionRequest {
    QString profileName;
    QString inputPath;
    QString outputFolder;
    CustomSettings custom; // read only for "Custom Format"
    qint64 sizeLimit = 0;  // the most bytes the output may take; 0: the profile's own rates
    // What other files still being written to the same folder are expected
    // to take of its free space.
    qint64 reservedBytes = 0;
    // The input's facts, when the caller has read them already (a list reads
    // them ahead, beside the running encoders); else the start reads them.
    bool factsRead = false;
    std::optional<InputFacts> facts = std::nullopt; // nothing when they could not be read
    // Without facts and a size limit: the encoder starts at once and the
    // caller hands the facts over as they come (lateFacts), which then
    // check the room.
    bool factsLater = false;
};

struct StartOutcome {
    enum Kind {
        Started,      // the encoder runs; its events tell the rest
        NotSupported, // the name is not a profile: show notSupported
        NotStarted,   // refused here (refusal says why) or by the job (its ErrorEvent)
    };
    Kind kind = NotStarted;
    QString outputPath;  // the named output, also when the start then failed
    Failure failure;     // why this start was refused before the job was asked
    qint64 estimate = 0; // the output's expected bytes; 0 when the profile gives no estimate
};

// Applies a profile to the job, names the output and starts the job: the one
// path that the window and the command line share.
class ConversionStarter : public QObject
{
    Q_OBJECT
public:
    explicit ConversionStarter(AVC &job, QObject *parent = nullptr);

    StartOutcome StartConversion(const ConversionRequest &request);
    // The facts of a file started without them: its expected size, or why it
    // must stop (no room for it).
    Failure lateFacts(const std::optional<InputFacts> &facts, qint64 reservedBytes, qint64 &estimate);

    static QString notSupportedTitle();
    static QString notSupportedText(const QString &profileName);

private:
    // Why this request must not start, or no failure.
    static Failure refusal(const ConversionRequest &request, const QString &extension);

    // Works out the output's size (and, for a size limit, the picture's
    // rate the job then runs with) and checks the room for it.
    Failure planSize(const ConversionRequest &request, const QString &extension, qint64 &estimate);
    // The picture's rate and the two passes for a size limit.
    Failure fitInto(const ConversionRequest &request, const QString &extension, const InputFacts &input);

    // Tells the job's listeners why (its ErrorEvent) and returns the outcome.
    StartOutcome refused(StartOutcome outcome, const Failure &failure);

    AVC &job_;
    ConversionRequest request_; // as started, for facts that come later
    QString extension_;
    JobSettings settingsAtStart_; // the profile's, before the job runs (and after it ends)
};
