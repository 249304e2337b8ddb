// SPDX-License-Identifier: GPL-3.0-or-later
#include "probe/TrackReferences.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using MovieBytes = std::vector<unsigned char>;

uint32_t bigEndian32(const unsigned char *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint64_t bigEndian64(const unsigned char *p)
{
    return uint64_t(bigEndian32(p)) << 32 | bigEndian32(p + 4);
}

// One box: its type, and where its contents lie in the bytes around it.
struct Box {
    char type[5] = {};
    size_t body = 0, end = 0;
};

// The boxes between `from` and `to`; stops at the first that does not fit.
std::vector<Box> boxesIn(const MovieBytes &b, size_t from, size_t to)
{
    std::vector<Box> boxes;
    size_t at = from;
    while (to - at >= 8) {
        Box box;
        uint64_t size = bigEndian32(&b[at]);
        std::memcpy(box.type, &b[at + 4], 4);
        box.body = at + 8;
        if (size == 1) {
            if (to - at < 16)
                break;
            size = bigEndian64(&b[at + 8]);
            box.body = at + 16;
        } else if (size == 0) {
            size = to - at;
        }
        if (size < box.body - at || size > to - at)
            break;
        box.end = at + size_t(size);
        boxes.push_back(box);
        at = box.end;
    }
    return boxes;
}

// The movie box, read whole: the file's top-level boxes walked from the
// start by their sizes.
MovieBytes movieBox(int fd, int64_t fileSize)
{
    constexpr uint64_t kLargest = 64u << 20; // far beyond any real index
    int64_t at = 0;
    unsigned char head[16];
    while (fileSize - at >= 8 && ::pread(fd, head, sizeof head, at) >= 8) {
        uint64_t size = bigEndian32(head);
        if (size == 1)
            size = bigEndian64(head + 8);
        else if (size == 0)
            size = uint64_t(fileSize - at);
        if (size < 8 || size > uint64_t(fileSize - at))
            return {};
        if (std::memcmp(head + 4, "moov", 4) == 0) {
            if (size > kLargest)
                return {};
            MovieBytes box(static_cast<size_t>(size));
            return ::pread(fd, box.data(), box.size(), at) == ssize_t(box.size()) ? box : MovieBytes();
        }
        at += int64_t(size);
    }
    return {};
}

// A track's own number and the numbers its references name.
void readTrack(const MovieBytes &moov, const Box &trak, std::set<uint32_t> &tracks, std::set<uint32_t> &referred)
{
    for (const Box &part : boxesIn(moov, trak.body, trak.end)) {
        if (std::strcmp(part.type, "tkhd") == 0 && part.end - part.body >= 24) {
            // Version 1 keeps its times in 64 bits: the track's number
            // follows them.
            const size_t id = part.body + (moov[part.body] == 1 ? 20 : 12);
            if (id + 4 <= part.end)
                tracks.insert(bigEndian32(&moov[id]));
        } else if (std::strcmp(part.type, "tref") == 0) {
            for (const Box &kind : boxesIn(moov, part.body, part.end))
                for (size_t i = kind.body; i + 4 <= kind.end; i += 4)
                    referred.insert(bigEndian32(&moov[i]));
        }
    }
}

} // namespace

bool refersToMissingTrack(int fd)
{
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const MovieBytes moov = movieBox(fd, st.st_size);
    if (moov.size() < 16)
        return false;
    std::set<uint32_t> tracks, referred;
    for (const Box &trak : boxesIn(moov, bigEndian32(moov.data()) == 1 ? 16 : 8, moov.size())) {
        if (std::strcmp(trak.type, "trak") == 0)
            readTrack(moov, trak, tracks, referred);
    }
    // No track is numbered zero: a reference to it points nowhere too.
    return std::any_of(referred.cbegin(), referred.cend(), [&](uint32_t id) { return !tracks.count(id); });
}
