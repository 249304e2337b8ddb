// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <utility>

#include <QMetaType>
#include <QObject>
#include <QString>

// Why a conversion did not end well, as a kind and its values, never as a
// sentence to be read back. The job, its output check and the start path make
// one; the window and the command line each word it their own way, and
// message() gives the job's own event text.
struct Failure {
    Q_GADGET
public:
    enum class Kind {
        None,
        Cancelled,
        // the job
        NoSource,
        NoDestination,
        EncoderMissing,     // the encoder program is not there
        EncoderCannotStart, // it is there but does not start
        EncoderDidNotStart, // the start ended without a word from the job
        EncoderCrashed,
        EncoderExitCode, // number: its exit code; it wrote nothing useful
        EncoderSaid,     // detail: the encoder's line that names the fault
        InputFormatUnread,
        InputCannotOpen, // detail: the system error (open files or memory ran short)
        InputCannotRead, // detail: the system error
        // the output check, from the probe's verdict
        InputDamaged,     // seconds readable of totalSeconds declared
        InputBrokenOff,   // seconds readable
        OutputUnreadable, // detail: the probe's message
        NoStream,
        LengthDiffers,         // stream, seconds: the output's, totalSeconds: the input's
        Backwards,             // stream, seconds: where
        Hole,                  // stream, seconds: how long, totalSeconds: where
        Unmatched,             // stream
        InputUndecodableStart, // stream, seconds: until where it does not decode
        OutputNotWritten,
        OutputEmpty,
        // the output check could not run
        CheckInputUnreadable, // detail: the probe's message
        ProbeMissing,
        ProbeNotStarted,
        ProbeCannotStart,
        ProbeCrashed,
        ProbeEndedEarly, // number: its exit code
        ProbeNoAnswer,   // number: its exit code
        ProbeTimedOut,   // number: the limit in seconds
        ProbeNonsense,
        // the output file
        OutputFolderUnopened, // detail: the system error
        OutputExists,
        OutputFolderUnwritable, // detail: the system error
        OutputReplaced,
        CannotSave,         // path: the final name, detail: the system error
        CannotCreateOutput, // path: the output file, detail: the system error
        CannotMakeFolder,   // path: the folder that could not be made, detail: the system error
        NoFreeName,         // path: the first name tried, detail: the folder, number: the last number
        // the start
        AlreadyRunning,
        NameNotUtf8,   // path
        BadExtension,  // detail: the extension
        NotSupported,  // detail: the profile's name
        InputNotFound, // path
        NotPlainFile,  // path, fileType
        // a target size and the room for the output
        SizeNeedsPicture, // detail: the profile's name; it writes no picture or sets no rate
        LengthUnknown,    // path: the input, whose length the probe could not read
        SizeTooSmall,     // limitBytes: the size, seconds: the length, number: kbit/s for the whole output
        OverSize,         // bytes: the output's size, limitBytes: the target, after one more try
        NoRoom,           // bytes: the estimate, limitBytes: the free space
    };
    Q_ENUM(Kind)
    enum class Stream { Picture, Sound };
    Q_ENUM(Stream)
    enum class FileType { Fifo, Device, Folder, Socket, Other };
    Q_ENUM(FileType)

    Kind kind = Kind::None;
    QString path;
    QString detail;
    double seconds = 0;
    double totalSeconds = 0;
    int number = 0;
    Stream stream = Stream::Picture;
    FileType fileType = FileType::Other;
    qint64 bytes = 0;
    qint64 limitBytes = 0;

    bool failed() const { return kind != Kind::None; }
    friend bool operator==(const Failure &, const Failure &) = default;

    // Whether the job's text starts "Conversion failed: ".
    bool isConversionFailure() const;
    // Whether the output check could not run at all.
    bool isCheckImpossible() const;
    // The sentence that says why, without that prefix; names and lines go
    // through shown (the command line escapes them), when given.
    QString reason(QString (*shown)(const QString &) = nullptr) const;
    // The job's event text: the reason, after "Conversion failed: " where it
    // is one; empty for no failure.
    QString message(QString (*shown)(const QString &) = nullptr) const;

    // The system's own words for an errno value.
    static QString systemError(int error);
    // Seconds as every text shows them: two decimals under one, else one.
    static QString secondsText(double value);
    // "a FIFO", "a device", ...
    static QString fileTypeText(FileType type);
    static QString streamText(Stream stream);
    // A size as every text shows it: "48 MB", "1.5 GB", "700 kB" (powers of 1000).
    // "48 MB", "1.5 GB", "999 bytes"; moreDigits past the one decimal below
    // 10 of a unit and none above.
    static QString sizeText(qint64 bytes, int moreDigits = 0);
    // Two sizes side by side, with the digits that show they differ
    // ("1.06 GB" against "1.05 GB", not "1.1 GB" twice).
    static std::pair<QString, QString> sizeTexts(qint64 a, qint64 b);
    // A length as the target size's texts show it: "10 minutes", "45 s".
    static QString lengthText(double seconds);

    static Failure of(Kind kind)
    {
        Failure f;
        f.kind = kind;
        return f;
    }
    static Failure withPath(Kind kind, const QString &path, const QString &detail = {})
    {
        Failure f = of(kind);
        f.path = path;
        f.detail = detail;
        return f;
    }
    static Failure withDetail(Kind kind, const QString &detail)
    {
        Failure f = of(kind);
        f.detail = detail;
        return f;
    }
    static Failure withNumber(Kind kind, int number)
    {
        Failure f = of(kind);
        f.number = number;
        return f;
    }
};

Q_DECLARE_METATYPE(Failure)
