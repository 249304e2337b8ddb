// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How many cores a conversion keeps busy: most encoders of the profiles work
// on one core, so several files can convert side by side; H.264 and VP9
// spread over several cores, and a list of them starts one file and adds
// more only while the running encoders leave cores idle (conversion/AtOnce).

#include <string_view>

namespace formats {

enum class CoreUse { One, Every };

// A video encoder as a profile or the custom list names it, old names included.
struct EncoderCoreRule {
    std::string_view codec;
    CoreUse use;
};

// How many cores the conversion's encoder keeps busy. `videoCodec` as the
// profile names it, empty when it names none; `extension` lower case without
// the dot. Outputs that carry sound alone use one core (FFmpeg's sound
// encoders have no threads); an encoder not in the table counts as spreading
// over every core, so that another runs beside it only where measured idle
// cores leave room.
CoreUse coreUse(std::string_view videoCodec, std::string_view extension);

const EncoderCoreRule *findEncoderCoreRule(std::string_view codec);

} // namespace formats
