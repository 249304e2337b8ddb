// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StoredOptions.h"

#include "app/SettingsFileGuard.h"

#include <QFileInfo>
#include <QSettings>

#include <utility>

namespace StoredOptions {

namespace {

constexpr Option kOptions[13] = {
    {"Op1", "Combo1", "AVI (MPEG4-XviD-Best Quality)"},
    {"Op2", "Combo2", "mpeg4"},
    {"Op3", "Combo3", "360"},
    {"Op4", "Combo4", "mp2"},
    {"Op5", "Combo5", "128"},
    {"Op6", "Combo6", "44100"},
    {"Op7", "Combo7", "29.97"},
    {"Op8", "Combo8", "320x240"},
    {"Op9", "Check1", "False"},
    {"Op10", "Check2", "False"},
    {"Op11", "Option1", "False"},
    {"Op12", "Option2", "True"},
    {"Op13", "Combo9", ".avi"},
};

constexpr auto kGroup = "Options";

QStringList &notices()
{
    static QStringList list;
    return list;
}

} // namespace

const Option (&options())[13]
{
    return kOptions;
}

// The files the store reads: the program's own and its organisation's
// fallback, in the folder the store uses (which tests may move).
QStringList settingsFiles(QSettings::Scope scope)
{
    const QSettings probe(QSettings::IniFormat, scope, QStringLiteral("Reelwise.folder-probe"));
    const QString folder = QFileInfo(probe.fileName()).path();
    return {folder + QStringLiteral("/Reelwise/Reelwise.ini"), folder + QStringLiteral("/Reelwise.ini")};
}

// The system-wide fallbacks: the store's folder and every folder of
// XDG_CONFIG_DIRS, whichever it reads.
QStringList systemFiles()
{
    QStringList files = settingsFiles(QSettings::SystemScope);
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    for (const QString &dir : dirs.split(u':', Qt::SkipEmptyParts))
        files << dir + QStringLiteral("/Reelwise/Reelwise.ini") << dir + QStringLiteral("/Reelwise.ini");
    files.removeDuplicates();
    return files;
}

QSettings *openSettings()
{
    // Checked before the store opens them: it would block on a FIFO and read
    // a huge file whole. The user's own are set aside; the system-wide ones
    // are not ours to rename, so the store then reads the user's file alone.
    const QStringList own = settingsFiles(QSettings::UserScope);
    notices() << SettingsFileGuard::setAsideUnusable(own);
    if (!SettingsFileGuard::unusable(systemFiles(), notices()).isEmpty())
        return new QSettings(own.first(), QSettings::IniFormat);
    return new QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Reelwise"),
                         QStringLiteral("Reelwise"));
}

QStringList takeNotices()
{
    return std::exchange(notices(), {});
}

QString read(QSettings &settings, const Option &option)
{
    settings.beginGroup(QLatin1String(kGroup));
    const QVariant value = settings.value(QLatin1String(option.key));
    settings.endGroup();
    // Anything that is not a plain text of a sane length counts as absent.
    if (!value.isValid() || value.typeId() != QMetaType::QString || value.toString().size() > kMaxTextLength)
        return QString::fromLatin1(option.defaultText);
    return value.toString();
}

void write(QSettings &settings, const Option &option, const QString &text)
{
    settings.beginGroup(QLatin1String(kGroup));
    settings.setValue(QLatin1String(option.key), text);
    settings.endGroup();
}

int readAtOnce(QSettings &settings)
{
    const Option atOnce{"AtOnce", "AtOnce", "0"};
    bool ok = false;
    const int value = read(settings, atOnce).trimmed().toInt(&ok);
    return ok && value >= 0 && value <= kMaxAtOnce ? value : 0;
}

void writeAtOnce(QSettings &settings, int value)
{
    write(settings, {"AtOnce", "AtOnce", "0"}, QString::number(value));
}

QString readOutputFolder(QSettings &settings)
{
    return read(settings, {"OutputFolder", "Text2", ""});
}

void writeOutputFolder(QSettings &settings, const QString &folder)
{
    write(settings, {"OutputFolder", "Text2", ""}, folder);
}

namespace {
constexpr Option kFitOn{"FitInto", "FitInto", "False"};
constexpr Option kFitSize{"FitIntoMB", "FitIntoSize", "25"};
} // namespace

FitInto readFitInto(QSettings &settings)
{
    FitInto fit;
    fit.on = parseBoolean(read(settings, kFitOn)) == 1;
    bool ok = false;
    const int megabytes = read(settings, kFitSize).trimmed().toInt(&ok);
    if (ok && megabytes >= 1 && megabytes <= kMaxFitMegabytes)
        fit.megabytes = megabytes;
    return fit;
}

void writeFitInto(QSettings &settings, const FitInto &fit)
{
    write(settings, kFitOn, fit.on ? QStringLiteral("True") : QStringLiteral("False"));
    write(settings, kFitSize, QString::number(fit.megabytes));
}

int parseBoolean(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return 1;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return 0;
    bool ok = false;
    const double number = t.toDouble(&ok);
    return ok ? (number != 0 ? 1 : 0) : -1;
}

int parseCheckValue(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return 0;
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return -1; // True (-1) is not a check value: the box stays unchecked
    bool ok = false;
    const int value = t.toInt(&ok);
    return ok && value >= 0 && value <= 2 ? value : -1;
}

} // namespace StoredOptions
