// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the adapter needs of an input before its conversion can be final: its
// streams (the conversion maps the very streams the output check compares)
// and the cover picture for containers that keep it as a tag. Read from the
// header only, where the format has one, so the answer comes quickly.

#include "ipc/StreamReport.h"

#include <optional>
#include <string>

// Reads the stream list of an input given as FFmpeg will be given it (a
// "file:" URL), with the same whitelists. Nothing when FFmpeg cannot open
// it: FFmpeg then says why itself.
std::optional<formats::InputStreams> readInputStreams(const std::string &url, const std::string &formatWhitelist);
