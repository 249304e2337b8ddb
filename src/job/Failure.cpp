// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/Failure.h"

#include "ipc/HelperNames.h"

#include <QCoreApplication>
#include <QDir>

#include <cmath>
#include <cstring>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Failure", text);
}

// Takes the place of a null shown in reason(), so the functions below can call shown without
// testing it.
QString asIs(const QString &text)
{
    return text;
}

QString probeName()
{
    return QLatin1String(Helpers::kProbeFileName);
}

// Puts the shared opening before an inner sentence that is already translated, so the kinds for a
// check that could not run differ just in what follows the colon.
QString cannotCheck(const QString &why)
{
    return tr("the output could not be checked: %1").arg(why);
}

// The sentences of the output check and of the output file.
QString checkReason(const Failure &f, QString (*shown)(const QString &))
{
    using K = Failure::Kind;
    // These texts are made before the kind is known; for a kind that does not use them they come
    // from the fields' defaults and are dropped.
    const QString stream = Failure::streamText(f.stream);
    const QString s = Failure::secondsText(f.seconds), total = Failure::secondsText(f.totalSeconds);
    switch (f.kind) {
    case K::InputDamaged:
        return tr("the input is damaged: only %1 s of its %2 s can be read").arg(s, total);
    case K::InputBrokenOff:
        return tr("the input is damaged: it breaks off after %1 s").arg(s);
    case K::OutputUnreadable:
        return tr("the output cannot be read back (%1)").arg(shown(f.detail));
    case K::NoStream:
        return tr("the output carries no picture and no sound");
    case K::LengthDiffers:
        return tr("the output's %1 is %2 s long, the input's %3 s").arg(stream, s, total);
    case K::Backwards:
        return tr("the output's %1 timestamps stop increasing at %2 s").arg(stream, s);
    // Here seconds is the length of the gap and totalSeconds its position: 2.5 and 40 read "stops
    // for 2.5 s at 40.0 s".
    case K::Hole:
        return tr("the input is damaged: its %1 stops for %2 s at %3 s").arg(stream, s, total);
    case K::Unmatched:
        return tr("the output carries a %1 the input does not have").arg(stream);
    case K::InputUndecodableStart:
        return tr("the input's %1 is damaged in its first %2 s").arg(stream, s);
    case K::OutputNotWritten:
        return tr("the output file was not written");
    case K::OutputEmpty:
        return tr("the output file is empty");
    case K::CheckInputUnreadable:
        return cannotCheck(tr("the input cannot be read (%1)").arg(shown(f.detail)));
    case K::ProbeMissing:
        return cannotCheck(tr("%1 is missing").arg(probeName()));
    case K::ProbeNotStarted:
        return cannotCheck(tr("%1 was not started").arg(probeName()));
    case K::ProbeCannotStart:
        return cannotCheck(tr("%1 could not be started").arg(probeName()));
    case K::ProbeCrashed:
        return cannotCheck(tr("%1 stopped unexpectedly").arg(probeName()));
    case K::ProbeEndedEarly:
        // The name is filled in first and takes %1, which leaves %2 for the exit code.
        return cannotCheck(tr("%1 ended before the output was ready (exit code %2)").arg(probeName()).arg(f.number));
    case K::ProbeNoAnswer:
        return cannotCheck(tr("%1 ended without an answer (exit code %2)").arg(probeName()).arg(f.number));
    case K::ProbeTimedOut:
        return cannotCheck(tr("%1 gave no answer within %2 s").arg(probeName()).arg(f.number));
    case K::ProbeNonsense:
        return cannotCheck(tr("%1 gave an answer that makes no sense").arg(probeName()));
    // An empty text means the kind belongs to another group, and reason() goes on to the next
    // function.
    default:
        return {};
    }
}

QString outputReason(const Failure &f, QString (*shown)(const QString &))
{
    using K = Failure::Kind;
    switch (f.kind) {
    case K::OutputFolderUnopened:
        return tr("cannot open the output folder: %1").arg(f.detail);
    case K::OutputExists:
        return tr("the output file already exists");
    case K::OutputFolderUnwritable:
        return tr("cannot write in the output folder: %1").arg(f.detail);
    case K::OutputReplaced:
        return tr("the output file was replaced while it was written");
    case K::CannotSave:
        // Both values go into one arg() call, which replaces the markers in a single pass, so a
        // "%2" inside a file name stays as it is.
        return tr("cannot save %1: %2").arg(shown(f.path), f.detail);
    case K::CannotCreateOutput:
        return tr("Cannot create the output file %1: %2").arg(shown(QDir::toNativeSeparators(f.path)), f.detail);
    case K::CannotMakeFolder:
        return tr("Cannot create the output folder %1: %2").arg(shown(QDir::toNativeSeparators(f.path)), f.detail);
    case K::NoFreeName:
        return tr("No free output name: %1 and every numbered name up to %2 already exist in %3")
            .arg(shown(f.path))
            .arg(f.number)
            .arg(shown(QDir::toNativeSeparators(f.detail)));
    default:
        return {};
    }
}

// The target size's and the free space's sentences.
QString sizeReason(const Failure &f, QString (*shown)(const QString &))
{
    using K = Failure::Kind;
    switch (f.kind) {
    case K::SizeNeedsPicture:
        return tr("a target size needs a profile that writes a picture at a bit rate; \"%1\" does not")
            .arg(shown(f.detail));
    case K::LengthUnknown:
        return tr("the length of %1 cannot be read, so no bit rate can be worked out for the target size")
            .arg(shown(QDir::toNativeSeparators(f.path)));
    // The first arg() fills size and length together, the second the rate. A limit of 5000000
    // bytes, 600 seconds and number 66 give "5 MB for 10 minutes is 66 kbit/s in all".
    case K::SizeTooSmall:
        return tr("%1 for %2 is %3 kbit/s in all: too small for a picture")
            .arg(Failure::sizeText(f.limitBytes), Failure::lengthText(f.seconds))
            .arg(f.number);
    // Output and target are worded as a pair so that they look different, while the excess is
    // worded alone. With 10600000 bytes against 10500000 it reads "10.6 MB, 100 kB over the target
    // size of 10.5 MB"; whole megabytes would show 11 MB for both.
    case K::OverSize:
        return tr("the output is %1, %2 over the target size of %3, also after a second try at a lower rate")
            .arg(Failure::sizeTexts(f.bytes, f.limitBytes).first, Failure::sizeText(f.bytes - f.limitBytes),
                 Failure::sizeTexts(f.bytes, f.limitBytes).second);
    // limitBytes is the free space here, not a target, and is paired with the estimate so that a
    // narrow shortfall still shows.
    case K::NoRoom:
        return tr("not enough room in the output folder: needs about %1, %2 free")
            .arg(Failure::sizeTexts(f.bytes, f.limitBytes).first, Failure::sizeTexts(f.bytes, f.limitBytes).second);
    default:
        return {};
    }
}

// The job's and the start's own sentences.
QString jobReason(const Failure &f, QString (*shown)(const QString &))
{
    using K = Failure::Kind;
    const QString encoder = QLatin1String(Helpers::kEncoderFileName);
    switch (f.kind) {
    case K::Cancelled:
        return tr("Cancelled");
    case K::NoSource:
        return tr("No source filename defined");
    case K::NoDestination:
        return tr("No destination filename defined");
    // The parentheses appear just when there is a detail to put in them.
    case K::EncoderMissing: // detail: why a place holding the helpers was not used
        return tr("Unable to locate ") + encoder +
               (f.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(f.detail));
    case K::EncoderCannotStart: // detail: the shortage that stopped it
        return f.detail.isEmpty() ? tr("Unable to start %1").arg(encoder)
                                  : tr("Unable to start %1: %2").arg(encoder, f.detail);
    case K::EncoderDidNotStart:
        return tr("the encoder did not start");
    case K::EncoderCrashed:
        return tr("the encoder stopped unexpectedly");
    case K::EncoderExitCode:
        return tr("the encoder ended with exit code %1").arg(f.number);
    // The encoder's line is the whole sentence, untranslated. It has to be non-empty, since
    // reason() takes an empty text for a kind not handled here.
    case K::EncoderSaid:
        return shown(f.detail);
    case K::InputFormatUnread:
        return tr("the input's format is not one FFmpeg reads");
    case K::InputCannotOpen:
        return tr("cannot open the input: %1").arg(f.detail);
    case K::InputCannotRead:
        return tr("cannot read the input: %1").arg(f.detail);
    case K::AlreadyRunning:
        return tr("A conversion is already running");
    case K::NameNotUtf8:
        return tr("cannot use %1: its name is not valid UTF-8; rename it").arg(shown(f.path));
    case K::BadExtension:
        return tr("cannot use the extension \"%1\": an extension is a dot and 1 to 10 letters or digits")
            .arg(shown(f.detail));
    case K::NotSupported:
        return tr("Error: ") + shown(f.detail) + tr(" is not defined.");
    case K::InputNotFound:
        return tr("Input file not found: %1").arg(shown(f.path));
    case K::NotPlainFile:
        return tr("not a plain file (%1)").arg(Failure::fileTypeText(f.fileType));
    default:
        return {};
    }
}

} // namespace

// Lists the kinds that get no "Conversion failed: " prefix. A kind added to the enum falls to the
// default and gets the prefix unless it is named here too.
bool Failure::isConversionFailure() const
{
    switch (kind) {
    case Kind::None:
    case Kind::Cancelled:
    case Kind::NoSource:
    case Kind::NoDestination:
    case Kind::EncoderMissing:
    case Kind::EncoderCannotStart:
    case Kind::AlreadyRunning:
    case Kind::NotSupported:
    case Kind::InputNotFound:
    case Kind::NotPlainFile:
    case Kind::CannotCreateOutput:
    case Kind::CannotMakeFolder:
    case Kind::NoFreeName:
    case Kind::SizeNeedsPicture:
    case Kind::LengthUnknown:
    case Kind::SizeTooSmall:
    case Kind::NoRoom:
        return false;
    default:
        return true;
    }
}

bool Failure::isCheckImpossible() const
{
    // Relies on the order of the enum: the kinds from CheckInputUnreadable to ProbeNonsense must
    // stay together, and a kind inserted between them counts as a check that could not run.
    return kind >= Kind::CheckInputUnreadable && kind <= Kind::ProbeNonsense;
}

// Asks the four groups in turn and takes the first text that is not empty. No kind is worded in
// two groups, so their order does not affect the result; Kind::None is worded in none and gives an
// empty string.
QString Failure::reason(QString (*shown)(const QString &)) const
{
    if (!shown)
        shown = asIs;
    if (QString text = jobReason(*this, shown); !text.isEmpty())
        return text;
    if (QString text = checkReason(*this, shown); !text.isEmpty())
        return text;
    if (QString text = sizeReason(*this, shown); !text.isEmpty())
        return text;
    return outputReason(*this, shown);
}

// EncoderExitCode with number 1 gives "Conversion failed: the encoder ended with exit code 1",
// while AlreadyRunning gives its sentence bare.
QString Failure::message(QString (*shown)(const QString &)) const
{
    if (!failed())
        return {};
    return isConversionFailure() ? tr("Conversion failed: ") + reason(shown) : reason(shown);
}

QString Failure::systemError(int error)
{
    // strerror() answers in the locale's encoding and may reuse its buffer, so the text is decoded
    // into a QString at once.
    return QString::fromLocal8Bit(std::strerror(error));
}

QString Failure::secondsText(double value)
{
    // The digits are chosen before rounding: 0.5 gives "0.50", 12.34 gives "12.3", and 0.999 gives
    // "1.00".
    return QString::number(value, 'f', value < 1 ? 2 : 1);
}

QString Failure::fileTypeText(FileType type)
{
    switch (type) {
    case FileType::Fifo:
        return tr("a FIFO");
    case FileType::Device:
        return tr("a device");
    case FileType::Folder:
        return tr("a folder");
    case FileType::Socket:
        return tr("a socket");
    // Leaves the switch for the return below, which also serves a value outside the enum.
    case FileType::Other:
        break;
    }
    return tr("an unknown kind of file");
}

QString Failure::sizeText(qint64 bytes, int moreDigits)
{
    // Largest unit first, because the loop stops at the first one the size reaches.
    static constexpr struct {
        double unit;
        const char *name;
    } kUnits[] = {{1e9, "GB"}, {1e6, "MB"}, {1e3, "kB"}};
    for (const auto &u : kUnits)
        if (double(bytes) >= u.unit) {
            // The unit is settled before rounding, so 999999 bytes stay in kB and read "1000 kB".
            const double value = double(bytes) / u.unit;
            // One decimal below 10 of the unit, none from there on: 1500000000 gives "1.5 GB" and
            // 48300000 gives "48 MB".
            const int digits = (value < 10 ? 1 : 0) + moreDigits;
            const double scale = std::pow(10.0, digits);
            // Rounding comes first; the 'g' format then drops trailing zeros, so 2000000 reads "2
            // MB" and not "2.0 MB".
            return QStringLiteral("%1 %2").arg(QString::number(std::round(value * scale) / scale, 'g', 12),
                                               QLatin1String(u.name));
        }
    // Reached below 1000 bytes, and for negative values as well, which no unit matches.
    return tr("%1 bytes").arg(bytes);
}

std::pair<QString, QString> Failure::sizeTexts(qint64 a, qint64 b)
{
    // Two sizes that differ are never shown alike: as many more digits as
    // tell them apart, three at most.
    for (int more = 0;; ++more) {
        std::pair<QString, QString> texts{sizeText(a, more), sizeText(b, more)};
        // Equal sizes stop at the first round. The cap of 3 ends the loop for sizes too close to
        // separate: 1000000000 and 1000000001 both still read "1 GB".
        if (a == b || texts.first != texts.second || more == 3)
            return texts;
    }
}

QString Failure::lengthText(double seconds)
{
    // Minutes begin at 120 seconds and lose their decimal at 600: 150 gives "2.5 minutes", 600
    // gives "10 minutes", while 90 stays "90.0 s".
    if (seconds >= 120)
        return tr("%1 minutes").arg(QString::number(seconds / 60, 'f', seconds < 600 ? 1 : 0));
    return tr("%1 s").arg(secondsText(seconds));
}

QString Failure::streamText(Stream s)
{
    // The words are put into sentences such as "the output's %1", so they carry no article.
    return s == Stream::Picture ? tr("picture") : tr("sound");
}
