// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CustomOptions.h"

#include "app/StoredOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSettings>

#include <algorithm>

namespace CustomOptions {

namespace {

// Both directions run on the tables here: commandLineOptions() builds the parser's options from
// their rows, and apply() goes through the same rows to find what was given and writes it into
// CustomSettings through the row's member pointer. stored() fills the same struct from the
// settings file, which gives apply() a base to lay the command line over. Text options share one
// table across all three functions; flags and channels are read from the settings by hand in
// stored(), so a new one needs a change there as well as a row.
struct TextOption {
    const char *name;
    const char *valueName;
    const char *description;
    int stored; // index into StoredOptions::options()
    QString CustomSettings::*field;
};

// The number in each row is a position in StoredOptions::options(), so reordering that list breaks
// these rows without a compile error. Positions 8 to 11 are absent because stored() reads them
// itself: 8 and 9 for the flags, 10 and 11 for mono and stereo.
constexpr TextOption kTextOptions[] = {
    {"vcodec", "NAME", QT_TRANSLATE_NOOP("CustomOptions", "Custom Format: video codec"), 1,
     &CustomSettings::videoCodec},
    {"vbitrate", "KBITS", QT_TRANSLATE_NOOP("CustomOptions", "Custom Format: video bit rate in kbit/s"), 2,
     &CustomSettings::videoBitrate},
    {"framerate", "FPS", QT_TRANSLATE_NOOP("CustomOptions", "Custom Format: frame rate"), 6,
     &CustomSettings::frameRate},
    {"size", "WxH", QT_TRANSLATE_NOOP("CustomOptions", "Custom Format: frame size"), 7, &CustomSettings::frameSize},
    {"ext", ".EXT", QT_TRANSLATE_NOOP("CustomOptions", "Custom Format: output extension, with its dot"), 12,
     &CustomSettings::extension},
    {"acodec", "NAME", QT_TRANSLATE_NOOP("CustomOptions", "Custom Format: audio codec"), 3,
     &CustomSettings::audioCodec},
    {"abitrate", "KBITS", QT_TRANSLATE_NOOP("CustomOptions", "Custom Format: audio bit rate in kbit/s"), 4,
     &CustomSettings::audioBitrate},
    {"samplerate", "HZ", QT_TRANSLATE_NOOP("CustomOptions", "Custom Format: audio sample rate"), 5,
     &CustomSettings::sampleRate},
};

// Each flag has two switches so that the command line can override the base in either direction;
// with neither given, the base value stays.
struct FlagOption {
    const char *on;
    const char *off;
    const char *onDescription;
    const char *offDescription;
    int CustomSettings::*field;
};

constexpr FlagOption kFlagOptions[] = {
    {"same-quality", "no-same-quality",
     QT_TRANSLATE_NOOP("CustomOptions", "Custom Format: keep the input's quality (SameQuality)"),
     QT_TRANSLATE_NOOP("CustomOptions", "Custom Format: use the bit rate instead of --same-quality"),
     &CustomSettings::sameQuality},
    {"deinterlace", "no-deinterlace", QT_TRANSLATE_NOOP("CustomOptions", "Custom Format: deinterlace"),
     QT_TRANSLATE_NOOP("CustomOptions", "Custom Format: do not deinterlace"), &CustomSettings::deInterlace},
};

struct ChannelChoice {
    const char *word;
    bool mono;
    bool stereo;
};

// "source" is the stored state with neither button on: the input's channels.
constexpr ChannelChoice kChannels[] = {
    {"mono", true, false}, {"1", true, false}, {"stereo", false, true}, {"2", false, true}, {"source", false, false},
};

constexpr auto kChannelsOption = "channels";

// The tables hold only marked literals; the lookup happens here at call time, in the same context
// name the marks use.
QString tr(const char *text)
{
    return QCoreApplication::translate("CustomOptions", text);
}

QString defaultOf(int stored)
{
    return QString::fromLatin1(StoredOptions::options()[stored].defaultText);
}

} // namespace

CustomSettings stored(QSettings &settings)
{
    const auto &o = StoredOptions::options();
    auto text = [&](int i) { return StoredOptions::read(settings, o[i]); };
    CustomSettings c;
    for (const TextOption &t : kTextOptions)
        c.*t.field = text(t.stored);
    // Only the extension is refilled when empty; the other texts may stay empty.
    if (c.extension.isEmpty())
        c.extension = defaultOf(12);
    // Anything but a check value leaves the box unchecked.
    c.sameQuality = std::max(0, StoredOptions::parseCheckValue(text(8)));
    c.deInterlace = std::max(0, StoredOptions::parseCheckValue(text(9)));
    // As the window's two buttons: stereo is on at first; switching one on
    // switches the other off; switching one off leaves the other alone.
    c.mono = false;
    c.stereo = true;
    if (const int mono = StoredOptions::parseBoolean(text(10)); mono >= 0) {
        c.mono = mono == 1;
        if (c.mono)
            c.stereo = false;
    }
    // Read after mono, so stereo wins when both are stored as on: mono gives (true, false), then
    // stereo turns it into (false, true). With both stored as off the result is (false, false),
    // the "source" state. A negative parse result leaves the state as it was.
    if (const int stereo = StoredOptions::parseBoolean(text(11)); stereo >= 0) {
        c.stereo = stereo == 1;
        if (c.stereo)
            c.mono = false;
    }
    return c;
}

QList<QCommandLineOption> commandLineOptions()
{
    QList<QCommandLineOption> list;
    // The two-argument arg() fills both places in one pass, so a percent sign inside a description
    // is not taken for a place marker.
    for (const TextOption &t : kTextOptions)
        list << QCommandLineOption(
            QLatin1String(t.name),
            tr("%1 (default: the window's stored value, else %2).").arg(tr(t.description), defaultOf(t.stored)),
            QLatin1String(t.valueName));
    list << QCommandLineOption(QLatin1String(kChannelsOption),
                               tr("Custom Format: audio channels, mono, stereo or source (default: the window's "
                                  "stored choice, else stereo)."),
                               QStringLiteral("CH"));
    for (const FlagOption &f : kFlagOptions) {
        list << QCommandLineOption(QLatin1String(f.on),
                                   tr("%1 (default: the window's stored value, else off).").arg(tr(f.onDescription)));
        list << QCommandLineOption(QLatin1String(f.off), tr("%1.").arg(tr(f.offDescription)));
    }
    return list;
}

// Works on a copy of base and stops at the first refused value. The settings are then only partly
// overlaid, so a caller has to look at error before using them.
Outcome apply(const QCommandLineParser &parser, const CustomSettings &base)
{
    Outcome out{base, {}, false};
    for (const TextOption &t : kTextOptions) {
        const QString name = QLatin1String(t.name);
        if (!parser.isSet(name))
            continue;
        out.given = true;
        const QString value = parser.value(name);
        // The same bound the window puts on a stored text.
        if (value.size() > StoredOptions::kMaxTextLength) {
            out.error =
                tr("The value of --%1 is longer than %2 characters.").arg(name).arg(StoredOptions::kMaxTextLength);
            return out;
        }
        // Being set is what counts, not having content: an empty value given on the command line
        // replaces a stored one.
        out.settings.*t.field = value;
    }
    if (parser.isSet(QLatin1String(kChannelsOption))) {
        out.given = true;
        const QString value = parser.value(QLatin1String(kChannelsOption)).trimmed();
        const ChannelChoice *choice = nullptr;
        for (const ChannelChoice &c : kChannels)
            if (value.compare(QLatin1String(c.word), Qt::CaseInsensitive) == 0)
                choice = &c;
        if (!choice) {
            out.error = tr("--channels takes mono, stereo or source, not \"%1\".").arg(value);
            return out;
        }
        // Both members are written, so "mono" over a base with stereo on leaves (true, false) and
        // not both on.
        out.settings.mono = choice->mono;
        out.settings.stereo = choice->stereo;
    }
    for (const FlagOption &f : kFlagOptions) {
        const bool on = parser.isSet(QLatin1String(f.on)), off = parser.isSet(QLatin1String(f.off));
        // Comes before the conflict test so that a refused pair still counts as given.
        out.given = out.given || on || off;
        if (on && off) {
            out.error = tr("--%1 and --%2 contradict each other.").arg(QLatin1String(f.on), QLatin1String(f.off));
            return out;
        }
        if (on || off)
            out.settings.*f.field = on ? 1 : 0;
    }
    return out;
}

} // namespace CustomOptions
