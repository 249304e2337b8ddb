#include "FailureReason.h"

#include "SoundOnlyContainers.h"

#include <QFileInfo>

#include <QCoreApplication>
#include <QRegularExpression>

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
    "|to use it anyway"));

// System errors win wherever they stand: the lines after them only echo them.
const QRegularExpression kSystemError(
    QStringLiteral("(No space left on device|Disk quota exceeded|Read-only file system|Input/output error"
                   "|File too large)"));

struct Rewrite {
    QRegularExpression pattern;
    QString (*text)(const QRegularExpressionMatch &, OutputKind);
};

QString nothingToWrite(const QRegularExpressionMatch &, OutputKind kind)
{
    switch (kind) {
    case OutputKind::Sound: return tr("The input has no sound");
    case OutputKind::Picture: return tr("The input has no picture");
    case OutputKind::Both: break;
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
    {QRegularExpression(QStringLiteral("^Stream map '0:v[^']*' matches no streams")),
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

} // namespace

QString fromLines(const QStringList &lines, OutputKind kind)
{
    for (const QString &line : lines)
        if (const auto m = kSystemError.match(line); m.hasMatch())
            return m.captured(1);
    // A known fault says more than the generic lines FFmpeg prints after it.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        for (const Rewrite &r : kRewrites)
            if (const auto m = r.pattern.match(*it); m.hasMatch())
                return r.text(m, kind);
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (!it->trimmed().isEmpty() && !kNoise.match(*it).hasMatch())
            return tidy(*it);
    return {};
}

OutputKind outputKindOf(const QString &path)
{
    // The same table the adapter reads says which containers carry sound alone.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const std::string extension = dot < 0 ? std::string() : name.mid(dot + 1).toLower().toStdString();
    if (extension == "gif")
        return OutputKind::Picture;
    return formats::carriesSoundOnly(extension) ? OutputKind::Sound : OutputKind::Both;
}

} // namespace FailureReason
