// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profiles/CustomSettings.h"

struct Profile;

// What a fixed profile does, in the terms of the custom controls, so that the
// greyed panel shows the settings the profile will really use. A setting the
// profile leaves to the encoder is empty.
namespace ProfilePreview {

CustomSettings settingsOf(const Profile &profile);

} // namespace ProfilePreview
