#include "window/ShortStatus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace ShortStatus {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ShortStatus", text);
}

// A system error reads as part of the sentence: "permission denied".
QString lowerFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

QString shownFolder(const QString &folder)
{
    return QDir::toNativeSeparators(QDir::cleanPath(folder));
}

struct Rule {
    const char *pattern; // matched against the reason, after "Conversion failed: "
    QString (*shorten)(const QRegularExpressionMatch &m, const QString &outputFolder);
};

// First match wins; a reason no rule knows is shown as it is.
const Rule kRules[] = {
    {R"(^the input is damaged: only ([\d.]+) s of its ([\d.]+) s can be read)",
     [](const QRegularExpressionMatch &m, const QString &) {
         return tr("the input is damaged (%1 of %2 s readable)").arg(m.captured(1), m.captured(2));
     }},
    {R"(^the input is damaged: it breaks off after ([\d.]+) s)",
     [](const QRegularExpressionMatch &m, const QString &) {
         return tr("the input is damaged (it breaks off after %1 s)").arg(m.captured(1));
     }},
    {R"(^cannot write in the output folder: (.+)$)",
     [](const QRegularExpressionMatch &m, const QString &folder) {
         return tr("cannot write to %1: %2").arg(shownFolder(folder), lowerFirst(m.captured(1)));
     }},
    {R"(^cannot save (.+): ([^:]+)$)",
     [](const QRegularExpressionMatch &m, const QString &) {
         return tr("cannot write to %1: %2")
             .arg(shownFolder(QFileInfo(m.captured(1)).path()), lowerFirst(m.captured(2)));
     }},
    {R"(^Cannot create the output file (.+): ([^:]+)$)",
     [](const QRegularExpressionMatch &m, const QString &) {
         return tr("cannot write to %1: %2")
             .arg(shownFolder(QFileInfo(m.captured(1)).path()), lowerFirst(m.captured(2)));
     }},
    {R"(^the input's format is not one FFmpeg reads)",
     [](const QRegularExpressionMatch &, const QString &) { return tr("not a format FFmpeg reads"); }},
    {R"(^the output could not be checked: )",
     [](const QRegularExpressionMatch &, const QString &) { return tr("the output could not be checked"); }},
};

const QString &failedPrefix()
{
    static const QString prefix = QStringLiteral("Conversion failed: ");
    return prefix;
}

} // namespace

// The cause, without the prefix that says it failed; empty when no rule
// knows the message and it is no failure.
QString cause(const QString &message, const QString &outputFolder)
{
    const bool failed = message.startsWith(failedPrefix());
    const QString why = failed ? message.mid(failedPrefix().size()) : message;
    for (const Rule &rule : kRules) {
        const QRegularExpression re(QString::fromLatin1(rule.pattern));
        if (const QRegularExpressionMatch m = re.match(why); m.hasMatch())
            return rule.shorten(m, outputFolder);
    }
    return failed ? why : QString();
}

QString reason(const QString &message, const QString &outputFolder)
{
    const QString why = cause(message, outputFolder);
    return why.isEmpty() ? message : why;
}

QString of(const QString &message, const QString &outputFolder)
{
    // "Done", "Cancelled" and the job's other short texts stay as they are.
    const QString why = cause(message, outputFolder);
    return why.isEmpty() ? message : tr("Failed: ") + why;
}

} // namespace ShortStatus
