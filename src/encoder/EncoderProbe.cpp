// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoder/EncoderProbe.h"

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace adapter {

namespace {

std::set<std::string, std::less<>> listEncoders()
{
    std::set<std::string, std::less<>> names;
    // A fixed command: nothing of the caller's reaches the shell.
    FILE *pipe = popen("ffmpeg -hide_banner -nostdin -encoders 2>/dev/null", "r");
    if (!pipe)
        return names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        // " V....D libx264   libx264 H.264 ..." : flags, then the name.
        std::istringstream in(line);
        std::string flags, name;
        if (in >> flags >> name && flags.size() == 6)
            names.insert(name);
    }
    pclose(pipe);
    return names;
}

} // namespace

bool ffmpegHasEncoder(std::string_view encoder)
{
    static const auto encoders = listEncoders();
    return encoders.find(encoder) != encoders.end();
}

} // namespace adapter
