// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The subtitle tracks a conversion can carry: text ones, which every
// subtitle encoder can write again in its own format. A picture subtitle (a
// DVD's, a Blu-ray's) cannot become text and is left out.

#include <string_view>

namespace formats {

// Whether a subtitle stream of this codec (FFmpeg's name) is text that a
// conversion carries.
bool isTextSubtitle(std::string_view codec);

// The encoder that writes a text subtitle of `codec` into a container whose
// row names `containerSubtitles` ("copy": the container keeps them as they
// are); empty where the container takes no subtitles or the stream is not
// text. A codec the container cannot keep as it is becomes SubRip there.
std::string_view subtitleEncoder(std::string_view containerSubtitles, std::string_view codec);

} // namespace formats
