// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "probe/SourceLook.h"

#include <optional>

struct AVFormatContext;

// One frame of picture stream `stream`, from about a tenth of the way in,
// scaled by its display shape to fit the box, upright and in standard range;
// none when no frame decodes.
std::optional<SourceLook::Picture> framePicture(AVFormatContext *context, int stream, const SourceLook &look,
                                                int boxWidth, int boxHeight);
