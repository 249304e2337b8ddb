// SPDX-License-Identifier: GPL-3.0-or-later
#include "probe/OpenInput.h"

extern "C" {
#include <libavformat/avformat.h>
}

// Hands both whitelists to avformat_open_input in one dictionary; that call leaves the entries it
// did not use there, so it is freed on success and failure alike.
int openWhitelisted(AVFormatContext **context, const std::string &url, const std::string &formatWhitelist)
{
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", formatWhitelist.c_str(), 0);
    const int status = avformat_open_input(context, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    return status;
}
