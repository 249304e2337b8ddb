// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/SharedRuns.h"

#include "conversion/ProfileOutput.h"
#include "formats/Containers.h"

namespace SharedRuns {

bool listMayShare(const ConversionRequest &base)
{
    // An unknown profile gives no value, and so no sharing; it is tested before it is read.
    const std::optional<ProfileOutput> out = ProfileOutput::of(base);
    return base.sizeLimit <= 0 && out && formats::carriesSoundOnly(out->extension.toStdString());
}

bool isShort(const std::optional<InputFacts> &facts)
{
    // Unread facts or an unknown length never count as short.
    return facts && facts->seconds > 0 && facts->seconds <= kLongestSeconds;
}

} // namespace SharedRuns
