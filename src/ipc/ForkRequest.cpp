// SPDX-License-Identifier: GPL-3.0-or-later
#include "ipc/ForkRequest.h"

#include <cstring>

namespace formats {

namespace {

constexpr uint32_t kMagic = 0x52574652; // "RWFR"

// Sent as raw memory in the machine's own byte order, so writer and reader must share this layout:
// 16 bytes, followed by the targets, the arguments and the environment.
struct Header {
    uint32_t magic;
    uint32_t files;
    uint32_t arguments;
    uint32_t environment;
};

void appendStrings(std::string &out, const std::vector<std::string> &strings)
{
    for (const std::string &s : strings) {
        out += s;
        // The NUL is the only mark between strings, so a string must not hold one itself: it would
        // be read back as two.
        out += '\0';
    }
}

// Reads `count` NUL-ended strings from [pos, end); false when cut short.
bool readStrings(const char *&pos, const char *end, uint32_t count, std::vector<std::string> &out)
{
    for (uint32_t i = 0; i < count; ++i) {
        // With nothing left the search covers zero bytes and finds no NUL, so a count larger than
        // the data holds ends in false.
        const void *nul = std::memchr(pos, '\0', size_t(end - pos));
        if (!nul)
            return false;
        const char *stop = static_cast<const char *>(nul);
        out.emplace_back(pos, stop);
        pos = stop + 1;
    }
    return true;
}

} // namespace

std::string writeForkRequest(const ForkRequest &request)
{
    const Header header{kMagic, uint32_t(request.targets.size()), uint32_t(request.arguments.size()),
                        uint32_t(request.environment.size())};
    std::string out(reinterpret_cast<const char *>(&header), sizeof header);
    for (const int target : request.targets)
        out.append(reinterpret_cast<const char *>(&target), sizeof target);
    appendStrings(out, request.arguments);
    appendStrings(out, request.environment);
    return out;
}

std::optional<ForkRequest> readForkRequest(const char *data, size_t size)
{
    Header header;
    if (size < sizeof header)
        return std::nullopt;
    // Copied out, as the bytes need not be aligned for a Header.
    std::memcpy(&header, data, sizeof header);
    const size_t strings = header.arguments + size_t(header.environment);
    // Each string takes at least its NUL, so 2 files and 3 strings need 16 + 8 + 3 = 27 bytes or
    // more. Larger counts are refused here, before anything is read by them.
    if (header.magic != kMagic || header.files > uint32_t(kForkMostFiles) || header.arguments == 0 ||
        sizeof header + header.files * sizeof(int) + strings > size)
        return std::nullopt;
    ForkRequest request;
    const char *pos = data + sizeof header;
    for (uint32_t i = 0; i < header.files; ++i, pos += sizeof(int)) {
        int target;
        std::memcpy(&target, pos, sizeof target);
        if (target < 0)
            return std::nullopt;
        request.targets.push_back(target);
    }
    const char *end = data + size;
    // pos moves on through both calls, so the environment starts where the arguments stopped;
    // bytes left over after it refuse the request.
    if (!readStrings(pos, end, header.arguments, request.arguments) ||
        !readStrings(pos, end, header.environment, request.environment) || pos != end)
        return std::nullopt;
    return request;
}

} // namespace formats
