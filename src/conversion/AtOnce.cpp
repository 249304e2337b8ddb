// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/AtOnce.h"

#include "conversion/ProfileOutput.h"
#include "formats/EncoderCores.h"

#include <QThread>
#include <optional>

namespace AtOnce {

namespace {

// Decides how many files convert at once from how the profile's encoder uses the cores; a profile
// without a known output gives no value, which both limits turn into 1.
std::optional<formats::CoreUse> coreUseOf(const ConversionRequest &request)
{
    const std::optional<ProfileOutput> out = ProfileOutput::of(request);
    if (!out)
        return std::nullopt;
    return formats::coreUse(out->videoCodec.toStdString(), out->extension.toStdString());
}

} // namespace

int automatic(const ConversionRequest &request, int cores)
{
    // An empty optional never equals One. On 8 cores a one-core encoder gives 8.
    return coreUseOf(request) == formats::CoreUse::One ? qMax(1, cores) : 1;
}

int most(const ConversionRequest &request, int cores)
{
    // An unknown profile starts nothing; any encoder may grow to a core each.
    return coreUseOf(request) ? qMax(1, cores) : 1;
}

bool roomForAnother(double busyCores, int cores)
{
    // With 4 cores, 3.7 busy leaves room and 3.9 does not.
    return busyCores <= double(cores) - kIdleCores;
}

int machineCores()
{
    return qMax(1, QThread::idealThreadCount());
}

} // namespace AtOnce
