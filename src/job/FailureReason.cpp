// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/FailureReason.h"

#include "formats/Containers.h"

#include <QFileInfo>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace FailureReason {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("FailureReason", text);
}

// Lines that follow a fault without naming it, and lines that are no fault.
const QRegularExpression kNoise(QStringLiteral(
    "^(Conversion failed!"
    "|Error initializing output stream"
    "|Could not write header for output file"
    "|av_interleaved_write_frame\\(\\)"
    "|Error muxing a packet"
    "|Error writing trailer"
    "|Error closing file"
    "|Error submitting"
    "|Last message repeated"
    "|Exiting normally"
    "|frame=|size=|video:\\d+kB"
    ")"
    // encoders' closing statistics
    "|\\] (frame [IPB]|mb [IPB]|ref [PB] |final ratefactor|Weighted P-Frames|consecutive B-frames|coded y,"
    "|i16 v,h|i8 v,h|i4 v,h|i8c dc|8x8 transform|direct mvs|kb/s:|Qavg|SSIM|PSNR|\\d+ frames left in the queue)"
    // a second line of advice after the real message
    "|to use it anyway"
    // an encoder's warning: it went on, so it is not why the run stopped
    "|^\\[[^ \\]]+ @ [^\\]]*\\] warning, "
    // the listing of the files, their streams and their tags
    "|^\\s+\\S|^(Input|Output) #\\d+, .*:$|^Stream mapping:$"
    // a packet that did not decode: FFmpeg goes on without it
    "|^Error while decoding stream #"));

// System errors win wherever they stand: the lines after them only echo them.
const QRegularExpression
    kSystemError(QStringLiteral("(No space left on device|Disk quota exceeded|Read-only file system|Input/output error"
                                "|File too large)"));

struct Rewrite {
    QRegularExpression pattern;
    QString (*text)(const QRegularExpressionMatch &, OutputKind);
};

QString nothingToWrite(const QRegularExpressionMatch &, OutputKind kind)
{
    switch (kind) {
    case OutputKind::Sound:
        return tr("The input has no sound");
    case OutputKind::Picture:
        return tr("The input has no picture");
    case OutputKind::Both:
        break;
    }
    return tr("The input has neither picture nor sound");
}

const Rewrite kRewrites[] = {
    {QRegularExpression(QStringLiteral("^\\[(hls|concat|dash|imf|image2|webm_dash_manifest) @ [^\\]]*\\] "
                                       "Format not on whitelist")),
     [](const QRegularExpressionMatch &, OutputKind) {
         return tr("the input is a playlist or a list of other files, not a media file");
     }},
    {QRegularExpression(QStringLiteral("^\\[([^ \\]]+) @ [^\\]]*\\] Format not on whitelist")),
     [](const QRegularExpressionMatch &m, OutputKind) {
         return tr("the input's format (%1) is not one this program reads").arg(m.captured(1));
     }},
    {QRegularExpression(QStringLiteral("^Output file #\\d+ does not contain any stream")), nothingToWrite},
    {QRegularExpression(QStringLiteral("^Stream map '0:[vV][^']*' matches no streams")),
     [](const QRegularExpressionMatch &, OutputKind) { return tr("The input has no picture"); }},
    {QRegularExpression(QStringLiteral("^Stream map '0:a[^']*' matches no streams")),
     [](const QRegularExpressionMatch &, OutputKind) { return tr("The input has no sound"); }},
};

// "[wmv2 @ 0x55d1] width must be multiple of 2" -> "[wmv2] width must be
// multiple of 2"; the adapter's own prefix and "file:" go too.
QString tidy(QString line)
{
    static const QRegularExpression address(QStringLiteral("^\\[([^ \\]]+) @ 0x[0-9a-fA-F]+\\] "));
    static const QRegularExpression fileUrl(QStringLiteral("(^|[ '])file:(/)"));
    line.replace(address, QStringLiteral("[\\1] "));
    line.replace(fileUrl, QStringLiteral("\\1\\2"));
    if (line.startsWith(QLatin1String("avformat.dll: ")))
        line.remove(0, 14);
    while (line.endsWith(u',') || line.endsWith(u' '))
        line.chop(1);
    return line;
}

// FFmpeg could not open the input: "file:/x/clip.mp4: Invalid data found
// when processing input". The demuxer's own lines before it say what it found.
const QRegularExpression kInputUnopened(
    QStringLiteral("^(file:)?/[^\\[]*: (Invalid data found when processing input|End of file|Input/output error|"
                   "Not yet implemented in FFmpeg, patches welcome)$"));
const QRegularExpression kDemuxerSays(QStringLiteral("^\\[([^ \\]]+) @ 0x[0-9a-fA-F]+\\] (.+)$"));
// Demuxer lines that name no fault of their own.
const QRegularExpression
    kDemuxerNoise(QStringLiteral("(misdetection possible|^error reading header$|^Format .* probed with size)"));

Failure encoderSaid(const QString &text)
{
    return Failure::withDetail(Failure::Kind::EncoderSaid, text);
}

// Why the input could not be opened, or an empty text when the lines do not
// show that it could not.
Failure inputUnopened(const QStringList &lines)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const auto failed = kInputUnopened.match(lines[i]);
        if (!failed.hasMatch())
            continue;
        // A variant FFmpeg knows of but cannot read is not damage.
        const bool unreadVariant = failed.captured(2).startsWith(QLatin1String("Not yet implemented"));
        for (qsizetype j = i - 1; j >= 0; --j) {
            const auto said = kDemuxerSays.match(lines[j]);
            if (!said.hasMatch())
                continue;
            if (kDemuxerNoise.match(said.captured(2)).hasMatch())
                continue;
            // The demuxer's first sentence says which variant (the rest
            // asks for a newer FFmpeg).
            if (unreadVariant)
                return encoderSaid(tr("FFmpeg cannot read this variant of the input's format: %1")
                                       .arg(said.captured(2).section(QLatin1String(". "), 0, 0).trimmed()));
            return encoderSaid(tr("the input is damaged: %1").arg(said.captured(2).trimmed()));
        }
        if (failed.captured(2) == QLatin1String("Invalid data found when processing input"))
            return Failure::of(Failure::Kind::InputFormatUnread);
        if (unreadVariant)
            return encoderSaid(tr("FFmpeg cannot read this variant of the input's format"));
        if (failed.captured(2) == QLatin1String("End of file"))
            return encoderSaid(tr("the input is damaged: it ends before its first picture or sound"));
        return {};
    }
    return {};
}

// "Decoder (codec none) not found for input stream #0:0": the stream's
// codec is one FFmpeg does not know.
QString undecodable(const QStringList &lines)
{
    static const QRegularExpression decoder(
        QStringLiteral("^Decoder \\(codec [^)]*\\) not found for input stream #\\d+:(\\d+)"));
    static const QRegularExpression parameters(
        QStringLiteral("Could not find codec parameters for stream (\\d+) \\((Video|Audio)[^)]*\\)?.*: (.+)$"));
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const auto m = decoder.match(*it);
        if (!m.hasMatch())
            continue;
        QString what = tr("unknown codec");
        bool picture = true;
        for (const QString &line : lines)
            if (const auto p = parameters.match(line); p.hasMatch() && p.captured(1) == m.captured(1)) {
                picture = p.captured(2) == QLatin1String("Video");
                what = p.captured(3).trimmed();
            }
        return picture ? tr("the input's picture cannot be decoded: %1").arg(what)
                       : tr("the input's sound cannot be decoded: %1").arg(what);
    }
    return {};
}

const QLatin1String kDecodingError("Error while decoding stream #");

// What a decoder says just before FFmpeg reports the packet it could not
// decode: the same complaint in the decoder's words, not a cause.
QSet<QString> decoderComplaints(const QStringList &lines)
{
    QSet<QString> said;
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines[i].startsWith(kDecodingError))
            said.insert(tidy(lines[i - 1]));
    return said;
}

// The line that names the fault, rewritten where a known fault says more.
QString namingLine(const QStringList &lines, OutputKind kind)
{
    if (const QString why = undecodable(lines); !why.isEmpty())
        return why;
    for (const QString &line : lines)
        if (const auto m = kSystemError.match(line); m.hasMatch())
            return m.captured(1);
    // A known fault says more than the generic lines FFmpeg prints after it.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        for (const Rewrite &r : kRewrites)
            if (const auto m = r.pattern.match(*it); m.hasMatch())
                return r.text(m, kind);
    const QSet<QString> complaints = decoderComplaints(lines);
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (!it->trimmed().isEmpty() && !kNoise.match(*it).hasMatch() && !complaints.contains(tidy(*it)))
            return tidy(*it);
    // Nothing else went wrong: the packets that did not decode stopped it.
    if (std::any_of(lines.cbegin(), lines.cend(), [](const QString &l) { return l.startsWith(kDecodingError); }))
        return tr("the input is damaged: parts of it do not decode");
    return {};
}

} // namespace

Failure fromEncoder(const QStringList &lines, OutputKind kind)
{
    // An input FFmpeg cannot open: what its demuxer found, not the generic
    // line after it, and never taken for a fault of the output.
    if (Failure why = inputUnopened(lines); why.failed())
        return why;
    const QString line = namingLine(lines, kind);
    return line.isEmpty() ? Failure() : encoderSaid(line);
}

QString fromLines(const QStringList &lines, OutputKind kind)
{
    return fromEncoder(lines, kind).reason();
}

QString withFileNames(QString text, const QHash<int, QString> &names)
{
    static const QRegularExpression handed(QStringLiteral("(?:file:)?/proc/self/fd/(\\d+)"));
    qsizetype from = 0;
    for (;;) {
        const QRegularExpressionMatch m = handed.match(text, from);
        if (!m.hasMatch())
            return text;
        const auto name = names.constFind(m.captured(1).toInt());
        if (name == names.constEnd()) {
            from = m.capturedEnd();
            continue;
        }
        text.replace(m.capturedStart(), m.capturedLength(), *name);
        from = m.capturedStart() + name->size();
    }
}

OutputKind outputKindOf(const QString &path)
{
    // The same table the adapter reads says which containers carry one kind alone.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const std::string extension = dot < 0 ? std::string() : name.mid(dot + 1).toLower().toStdString();
    if (formats::carriesPictureOnly(extension))
        return OutputKind::Picture;
    return formats::carriesSoundOnly(extension) ? OutputKind::Sound : OutputKind::Both;
}

} // namespace FailureReason
