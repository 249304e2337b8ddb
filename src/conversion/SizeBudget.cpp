// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/SizeBudget.h"

#include "formats/Containers.h"
#include "job/EncoderCommand.h"

#include <QRegularExpression>

#include <cmath>

namespace SizeBudget {

namespace {

// Headers and the index's fixed part, whatever the length.
constexpr double kFixedOverheadBytes = 4e3;
// Where a fitted file aims, below the size: encoders land within a few
// per cent of a two-pass rate.
constexpr double kAim = 0.975;

// Sound encoders whose rate the profile's kbit/s does not set.
struct FixedSoundRate {
    const char *codec;
    double kbps;
};
constexpr FixedSoundRate kFixedSoundRates[] = {{"amr_nb", 12.2}};
// Lossless sound takes what the sound needs: no rate tells it.
constexpr const char *kRateFreeSound[] = {"flac", "alac"};

// Empty text, zero, negative numbers and text with a unit such as "128k" all give nothing, which
// callers take as not set.
std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && value > 0 ? std::optional(value) : std::nullopt;
}

// The bits per sample of an uncompressed codec ("pcm_s16le": 16).
int pcmBits(const QString &codec)
{
    // The letters are matched lazily up to the first digits. A name without digits, such as
    // "pcm_alaw", gives 0 and is not handled as uncompressed.
    static const QRegularExpression pcm(QStringLiteral("^pcm_[a-z]+?(\\d+)"));
    const auto m = pcm.match(codec);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

bool soundOnly(const QString &extension)
{
    // Here the extension comes with its dot, which mid(1) drops.
    return formats::carriesSoundOnly(extension.mid(1).toLower().toStdString());
}

} // namespace

std::optional<qint64> parseSize(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)\\s*([kKmMgGtT]?)[bB]?\\s*$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    static const QString kUnits = QStringLiteral("KMGT");
    // Units are decimal: "1.5M" has power 2 and gives 1500000 bytes. The empty unit is tested
    // apart because indexOf() finds an empty text at 0, which would make it K.
    const int power = m.captured(2).isEmpty() ? 0 : int(kUnits.indexOf(m.captured(2).toUpper())) + 1;
    const double bytes = m.captured(1).toDouble() * std::pow(1000.0, power);
    // The upper bound keeps the conversion to qint64 in range.
    if (bytes < 1 || bytes > 1e18)
        return std::nullopt;
    return qint64(bytes);
}

bool controlsPictureRate(const JobSettings &settings, const QString &extension)
{
    return !soundOnly(extension) && !EncoderCommand::isGifOutput(settings.DestFile) &&
           !formats::carriesPictureOnly(extension.mid(1).toLower().toStdString());
}

std::optional<double> soundKbps(const JobSettings &settings, const InputFacts &input, const QString &extension)
{
    // Zero is a known rate, unlike the empty result, which means that the rate can't be told.
    if (!input.sound)
        return 0;
    for (const char *codec : kRateFreeSound)
        if (settings.AudioCodec == QLatin1String(codec))
            return std::nullopt;
    for (const auto &r : kFixedSoundRates)
        if (settings.AudioCodec == QLatin1String(r.codec))
            return r.kbps;
    // A .wav output with no codec named counts as 16-bit PCM. With the default 44100 Hz and 2
    // channels that is 44100 * 2 * 16 / 1000 = 1411.2 kbit/s.
    if (const int bits =
            pcmBits(settings.AudioCodec.isEmpty() && extension.compare(QLatin1String(".wav"), Qt::CaseInsensitive) == 0
                        ? QStringLiteral("pcm_s16le")
                        : settings.AudioCodec)) {
        const double rate = number(settings.AudioSamples).value_or(44100);
        const double channels = number(settings.AudioChannels).value_or(2);
        return rate * channels * bits / 1000;
    }
    // Without a rate the encoder picks its own: no estimate.
    return number(settings.AudioBitrate);
}

double overhead(const QString &extension)
{
    return formats::overhead(extension.mid(1).toLower().toStdString());
}

qint64 estimate(const JobSettings &settings, const InputFacts &input, const QString &extension)
{
    const std::optional<double> sound = soundKbps(settings, input, extension);
    if (!sound)
        return 0;
    double kbps = *sound;
    if (input.picture && !soundOnly(extension)) {
        // A picture counts only when its bitrate decides the size; with SameQuality set, the given
        // bitrate is ignored and there is no estimate.
        const auto picture = number(settings.VideoBitrate);
        if (!picture || settings.SameQuality || !controlsPictureRate(settings, extension))
            return 0;
        kbps += *picture;
    }
    if (kbps <= 0 || input.seconds <= 0)
        return 0;
    // For 1128 kbit/s over 60 seconds the streams take 1128 * 1000 / 8 * 60 = 8460000 bytes,
    // before the container's share and the fixed part.
    return qint64(kbps * 1000 / 8 * input.seconds * (1 + overhead(extension)) + kFixedOverheadBytes);
}

Fit fit(qint64 limitBytes, const JobSettings &settings, const InputFacts &input, const QString &extension)
{
    Fit f;
    // The estimate's sum turned round: the fixed part goes first, then the container's share. A
    // limit of 10000000 bytes leaves 9746000 where the overhead is 0.
    const double streams = (double(limitBytes) * kAim - kFixedOverheadBytes) / (1 + overhead(extension));
    // Over 60 seconds those bytes give about 1299.5 kbit/s. The lower bound on the length prevents
    // a division by zero.
    const double total = streams * 8 / 1000 / std::max(input.seconds, 0.001);
    f.totalKbps = int(std::floor(total));
    // Sound takes its part first, or the default where its rate is unknown: with 128 kbit/s of
    // sound, 1171 are left. Rounding down keeps within the budget, and a negative rest ends as
    // tooSmall.
    f.pictureKbps = int(std::floor(total - soundKbps(settings, input, extension).value_or(kDefaultSoundKbps)));
    f.tooSmall = f.pictureKbps < kMinPictureKbps;
    return f;
}

} // namespace SizeBudget
