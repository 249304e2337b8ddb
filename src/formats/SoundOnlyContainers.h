#pragma once
// Which output containers carry sound alone: a picture is never mapped into
// them, and a sound-only input is all they need.

#include <string_view>

namespace formats {

// `extension` lower case, without the dot.
bool carriesSoundOnly(std::string_view extension);

} // namespace formats
