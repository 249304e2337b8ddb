// SPDX-License-Identifier: GPL-3.0-or-later
#include "probe/ContainerFit.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes readAt(int fd, int64_t offset, size_t count)
{
    Bytes bytes(count);
    const ssize_t n = offset < 0 ? -1 : ::pread(fd, bytes.data(), count, offset);
    bytes.resize(n > 0 ? size_t(n) : 0);
    return bytes;
}

uint64_t le64(const unsigned char *p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

uint64_t be64(const unsigned char *p)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = v << 8 | p[i];
    return v;
}

// ASF: a header object, then the data object, whose size counts its packets.
bool asfCut(int fd, int64_t fileSize)
{
    static constexpr std::array<unsigned char, 16> kData{0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                                         0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
    const Bytes header = readAt(fd, 0, 24);
    if (header.size() < 24)
        return false;
    const uint64_t headerSize = le64(header.data() + 16);
    const Bytes data = headerSize < uint64_t(fileSize) ? readAt(fd, int64_t(headerSize), 24) : Bytes();
    if (data.size() < 24 || std::memcmp(data.data(), kData.data(), kData.size()) != 0)
        return headerSize > uint64_t(fileSize);
    const uint64_t dataSize = le64(data.data() + 16);
    // A live stream leaves the size open (zero).
    return dataSize != 0 && headerSize + dataSize > uint64_t(fileSize);
}

// NUT: a finished file ends with its index; the last 12 bytes are the
// distance back to it and a checksum.
bool nutCut(int fd, int64_t fileSize)
{
    static constexpr std::array<unsigned char, 8> kIndex{'N', 'X', 0xDD, 0x67, 0x2F, 0x23, 0xE6, 0x4E};
    const Bytes tail = readAt(fd, fileSize - 12, 8);
    if (tail.size() < 8)
        return true;
    const uint64_t back = be64(tail.data());
    if (back == 0 || back > uint64_t(fileSize))
        return true;
    const Bytes start = readAt(fd, fileSize - int64_t(back), 8);
    return start.size() < 8 || std::memcmp(start.data(), kIndex.data(), kIndex.size()) != 0;
}

// MPEG program stream: from the first pack start in the file's last part,
// every pack header and packet must end within the file.
bool mpegPsCut(int fd, int64_t fileSize)
{
    constexpr int64_t kWindow = 256 * 1024;
    const int64_t from = fileSize > kWindow ? fileSize - kWindow : 0;
    const Bytes b = readAt(fd, from, size_t(fileSize - from));
    const size_t n = b.size();
    auto startCode = [&](size_t i) { return i + 3 < n && b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 1; };
    size_t at = 0;
    while (at < n && !(startCode(at) && b[at + 3] == 0xBA))
        ++at;
    if (at >= n)
        return false; // no pack in sight: nothing to judge by
    while (at < n) {
        if (n - at < 4)
            return true;
        if (!startCode(at))
            return false; // not where a pack or packet should be: leave it to the demuxer
        const unsigned char code = b[at + 3];
        if (code == 0xB9) // program end
            return false;
        if (code == 0xBA) {
            if (n - at < 12)
                return true;
            // MPEG-2 packs are 14 bytes plus stuffing; MPEG-1 packs 12.
            const bool mpeg2 = (b[at + 4] & 0xC0) == 0x40;
            if (mpeg2 && n - at < 14)
                return true;
            at += mpeg2 ? 14 + (b[at + 13] & 7) : 12;
            continue;
        }
        if (code < 0xBB)
            return false;
        if (n - at < 6)
            return true;
        at += 6 + (size_t(b[at + 4]) << 8 | b[at + 5]);
    }
    return at > n;
}

} // namespace

bool breaksOffInsideContainerPacket(int fd, std::string_view demuxer)
{
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        return false;
    if (demuxer == "asf")
        return asfCut(fd, st.st_size);
    if (demuxer == "nut")
        return nutCut(fd, st.st_size);
    if (demuxer == "mpeg")
        return mpegPsCut(fd, st.st_size);
    return false;
}
