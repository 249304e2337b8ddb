// SPDX-License-Identifier: GPL-3.0-or-later
#include "probe/DeclaredLength.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

uint32_t le32(const char *p)
{
    // Read as unsigned, since a plain char of 0x80 or more could be negative and spread its sign
    // over the higher bytes.
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

std::optional<double> aviLength(const std::vector<char> &head)
{
    // RIFF....AVI LIST....hdrlavih....: the main header follows at 32.
    if (head.size() < 52 || std::memcmp(head.data() + 12, "LIST", 4) != 0 ||
        std::memcmp(head.data() + 20, "hdrlavih", 8) != 0)
        return std::nullopt;
    const uint32_t microsecondsPerFrame = le32(head.data() + 32);
    const uint32_t totalFrames = le32(head.data() + 48);
    if (microsecondsPerFrame == 0 || totalFrames == 0)
        return std::nullopt;
    // 250 frames of 40000 microseconds give 10 s. Converted to double first, as the product can
    // exceed 32 bits.
    return double(totalFrames) * microsecondsPerFrame / 1e6;
}

std::optional<double> waveLength(std::ifstream &in)
{
    // Walk the chunks after "RIFF....WAVE" to the format and the data.
    in.seekg(12);
    uint32_t byteRate = 0;
    char chunk[8];
    // At most 64 chunks are looked at, so a file of countless tiny chunks cannot hold the walk up.
    for (int guard = 0; guard < 64 && in.read(chunk, 8); ++guard) {
        const uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            char format[16];
            if (!in.read(format, 16))
                return std::nullopt;
            byteRate = le32(format + 8);
            // Chunks are padded to an even length: a size of 17 leaves 1 byte and 1 of padding to
            // skip.
            in.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A streamed file leaves its size open.
            if (byteRate == 0 || size == 0 || size == 0xFFFFFFFFu)
                return std::nullopt;
            // 352800 bytes at 176400 a second give 2 s, whether or not the file holds them. The
            // format has to come before the data, or the rate is still 0.
            return double(size) / byteRate;
        } else {
            // Widened before the padding is added: 0xFFFFFFFF + 1 would wrap to 0 in 32 bits.
            in.seekg(std::streamoff(size) + (size & 1), std::ios::cur);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<double> declaredByHeader(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> head(64);
    // A file that is missing or shorter than 64 bytes has no declared length.
    if (!in.read(head.data(), std::streamsize(head.size())))
        return std::nullopt;
    if (std::memcmp(head.data(), "RIFF", 4) != 0)
        return std::nullopt;
    if (std::memcmp(head.data() + 8, "AVI ", 4) == 0)
        return aviLength(head);
    if (std::memcmp(head.data() + 8, "WAVE", 4) == 0)
        return waveLength(in);
    return std::nullopt;
}
