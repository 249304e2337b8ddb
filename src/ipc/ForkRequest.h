// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ipc/HelperNames.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a probe client and the probe server say to each other. The server has
// FFmpeg's libraries loaded once and forks a probe per request, which saves
// every file of a list the loading (most of a probe's time). One request is
// one packet on a socket the server was started with; it carries the
// client's arguments, environment and open files, so that the forked probe
// runs exactly as if the client had executed the probe itself. The
// descriptors travel beside the packet (SCM_RIGHTS): first a socket of the
// client's own, on which the server answers with a ForkStatus (Started once
// the probe is forked, or NotStarted; then how it ended) and whose end
// tells the forked probe that the client has gone; then the client's working
// folder; then the open files, each to take the number `targets` names.
namespace formats {

inline constexpr auto kProbeServerFdVariable = Helpers::kProbeServerFdVariable;
inline constexpr auto kProbeClientFileName = Helpers::kProbeClientFileName;

struct ForkRequest {
    std::vector<int> targets; // the number each passed file takes in the probe
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
};

// How the forked probe ended, as the server saw it.
struct ForkStatus {
    enum Kind : int32_t { Exited = 1, Signalled = 2, NotStarted = 3, Started = 4 };
    int32_t kind = NotStarted;
    int32_t value = 0; // the exit code or the signal
};

// The descriptors ahead of the passed files: the answer socket and the folder.
inline constexpr int kForkLeadingFds = 2;
// Linux passes at most 253 descriptors with one packet.
inline constexpr int kForkMostFiles = 253 - kForkLeadingFds;
// A packet no larger than a socket's default send buffer.
inline constexpr size_t kForkMostBytes = 160 * 1024;

std::string writeForkRequest(const ForkRequest &request);
// Nothing unless the bytes are one whole request with sane numbers.
std::optional<ForkRequest> readForkRequest(const char *data, size_t size);

} // namespace formats
