// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// Whether a file breaks off inside one of its container's own packets: the
// sizes the container writes down must fit the bytes that are there. Some
// demuxers hand on a cut last packet as if it were whole, so the stream's
// timestamps alone cannot show such a cut. Known for ASF (the data object's
// size), NUT (the index that closes a finished file) and MPEG program
// streams (the lengths of the last packs' packets); false for other formats.
bool breaksOffInsideContainerPacket(int fd, std::string_view demuxer);
