// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

struct AVFormatContext;

// Opens a media file for reading as every reader of the probe does: only
// the "file" protocol, so a name is always a plain file, and only the
// allowed demuxers, so a playlist never opens other files. Returns
// avformat_open_input's status; on success *context is open.
int openWhitelisted(AVFormatContext **context, const std::string &url, const std::string &formatWhitelist);
