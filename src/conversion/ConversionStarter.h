#pragma once

#include "job/Failure.h"
#include "profiles/CustomSettings.h"

#include <QObject>
#include <QString>

class AVC;

struct ConversionRequest {
    QString profileName;
    QString inputPath;
    QString outputFolder;
    CustomSettings custom; // read only for "Custom Format"
};

struct StartOutcome {
    enum Kind {
        Started,      // the encoder runs; its events tell the rest
        NotSupported, // the name is not a profile: show notSupported
        NotStarted,   // refused here (refusal says why) or by the job (its ErrorEvent)
    };
    Kind kind = NotStarted;
    QString outputPath; // the named output, also when the start then failed
    Failure failure;    // why this start was refused before the job was asked
};

// Applies a profile to the job, names the output and starts the job: the one
// path that the window and the command line share.
class ConversionStarter : public QObject
{
    Q_OBJECT
public:
    explicit ConversionStarter(AVC &job, QObject *parent = nullptr);

    StartOutcome StartConversion(const ConversionRequest &request);

    static QString notSupportedTitle();
    static QString notSupportedText(const QString &profileName);

private:
    // Why this request must not start, or no failure.
    static Failure refusal(const ConversionRequest &request, const QString &extension);

    // Tells the job's listeners why (its ErrorEvent) and returns the outcome.
    StartOutcome refused(StartOutcome outcome, const Failure &failure);

    AVC &job_;
};
