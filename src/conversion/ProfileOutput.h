// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/ConversionStarter.h"

#include <QString>
#include <optional>

// What a request's profile makes, as the tables that decide how a list runs
// read it: its picture's codec and its output's extension, both lower case,
// the extension without its dot. Nothing for an unknown profile.
struct ProfileOutput {
    QString videoCodec;
    QString extension;

    static std::optional<ProfileOutput> of(const ConversionRequest &request);
};
