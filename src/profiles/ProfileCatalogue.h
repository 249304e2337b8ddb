// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profiles/Profile.h"

#include <QString>
#include <QStringList>
#include <span>

class AVC;
struct CustomSettings;

namespace ProfileCatalogue {

inline constexpr auto kCustomFormat = "Custom Format";

// The fixed profiles, in the order names are matched.
std::span<const Profile> profiles();

// Exact, case-sensitive match of the whole name; null when there is none.
const Profile *find(const QString &name);

// The 38 names as the profile list offers them: "Custom Format" first, the
// formats of today last.
QStringList listOrder();

// A one-line summary of what the profile makes: container, video codec,
// size and rate, audio codec, sample rate and channels.
QString describe(const Profile &profile);

// Assigns the profile's settings to the job, one setter per value given.
void apply(const Profile &profile, AVC &job);

// Assigns the custom values to the job and returns the extension to use.
QString applyCustom(const CustomSettings &custom, AVC &job);

} // namespace ProfileCatalogue
