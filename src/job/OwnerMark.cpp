// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/OwnerMark.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace OwnerMark {

namespace {

constexpr char kAttribute[] = "user.reelwise.owner";

std::string firstLine(const char *path)
{
    char text[512] = {};
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    std::string line(text, n > 0 ? size_t(n) : 0);
    return line.substr(0, line.find('\n'));
}

// The 22nd field of /proc/PID/stat: when the process started, in clock
// ticks since boot. With the boot's id it names one process for good, where
// a process id alone is soon reused.
std::string startTime(long pid)
{
    const std::string stat = firstLine(("/proc/" + std::to_string(pid) + "/stat").c_str());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return {};
    size_t at = close + 2;
    for (int field = 3; field < 22 && at != std::string::npos; ++field)
        at = stat.find(' ', at) + 1;
    return at == 0 || at == std::string::npos ? std::string() : stat.substr(at, stat.find(' ', at) - at);
}

std::string pidNamespace(const char *pid)
{
    char target[128] = {};
    const std::string link = std::string("/proc/") + pid + "/ns/pid";
    return ::readlink(link.c_str(), target, sizeof target - 1) > 0 ? target : std::string();
}

// "BOOT-ID PID-NAMESPACE PID START-TIME"
std::string ownMark()
{
    return firstLine("/proc/sys/kernel/random/boot_id") + ' ' + pidNamespace("self") + ' ' +
           std::to_string(::getpid()) + ' ' + startTime(::getpid());
}

} // namespace

std::string ownText()
{
    return ownMark();
}

bool mark(int fd)
{
    const std::string text = ownMark();
    return ::fsetxattr(fd, kAttribute, text.data(), text.size(), 0) == 0;
}

bool isOwn(int fd)
{
    const std::string own = ownMark();
    char value[512] = {};
    const ssize_t n = ::fgetxattr(fd, kAttribute, value, sizeof value - 1);
    return n > 0 && std::string(value, size_t(n)) == own;
}

void clear(int fd)
{
    ::fremovexattr(fd, kAttribute);
}

namespace {

// Whether the mark read from a file names a process of this boot and this
// process namespace that is gone.
bool markIsOfADeadRun(const char *value)
{
    char boot[128] = {}, space[128] = {}, start[64] = {};
    long pid = 0;
    if (std::sscanf(value, "%127s %127s %ld %63s", boot, space, &pid, start) != 4 || pid <= 0 || pid > INT_MAX)
        return false;
    // Another boot's or another container's process numbers say nothing
    // about the processes that run here now.
    if (boot != firstLine("/proc/sys/kernel/random/boot_id") || space != pidNamespace("self"))
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return true;
    // Alive, or a later process under a reused id: only a start time that
    // can be read and differs proves the marker's process gone.
    const std::string now = startTime(pid);
    return !now.empty() && now != start;
}

// The open file is a leftover of a dead run of ours: a plain file of this
// user with no other name, carrying such a mark.
bool isStaleFile(int fd, bool mustBeEmpty)
{
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1 ||
        (mustBeEmpty && st.st_size != 0))
        return false;
    char value[512] = {};
    return ::fgetxattr(fd, kAttribute, value, sizeof value - 1) > 0 && markIsOfADeadRun(value);
}

int openToLook(int folderFd, const char *name)
{
    return ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

// ".NAME-XXXXXX.EXT" or ".NAME-XXXXXX": the hidden name of a temporary file.
bool isHiddenTemporaryName(const char *name)
{
    if (name[0] != '.')
        return false;
    const char *dash = std::strrchr(name, '-');
    if (!dash || dash == name + 1)
        return false;
    const size_t tag = std::strcspn(dash + 1, ".");
    return tag == 6 && (dash[7] == '\0' || dash[7] == '.');
}

} // namespace

bool namesADeadRun(const char *text)
{
    return markIsOfADeadRun(text);
}

bool isStale(int folderFd, const char *name, bool mustBeEmpty)
{
    const int fd = openToLook(folderFd, name);
    if (fd < 0)
        return false;
    const bool stale = isStaleFile(fd, mustBeEmpty);
    ::close(fd);
    return stale;
}

bool removeIfStale(int folderFd, const char *name, bool mustBeEmpty)
{
    const int fd = openToLook(folderFd, name);
    if (fd < 0)
        return false;
    struct stat held = {}, named = {};
    // Judged through the open file, and the name checked to be that file
    // still right before it goes.
    const bool remove = isStaleFile(fd, mustBeEmpty) && ::fstat(fd, &held) == 0 &&
                        ::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && held.st_dev == named.st_dev &&
                        held.st_ino == named.st_ino && (!mustBeEmpty || held.st_size == 0) &&
                        ::unlinkat(folderFd, name, 0) == 0;
    ::close(fd);
    return remove;
}

void removeStaleOnce(int folderFd)
{
    static std::mutex guard;
    // A folder made after another was removed may get its number: its birth
    // time tells them apart.
    static std::set<std::tuple<dev_t, ino_t, long long, unsigned>> swept;
    struct statx folder = {};
    if (::statx(folderFd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &folder) != 0)
        return;
    {
        const std::lock_guard lock(guard);
        if (!swept
                 .insert({makedev(folder.stx_dev_major, folder.stx_dev_minor), folder.stx_ino, folder.stx_btime.tv_sec,
                          folder.stx_btime.tv_nsec})
                 .second)
            return;
    }
    const int listing = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    std::vector<std::string> names;
    while (const dirent *e = ::readdir(dir))
        if (e->d_type == DT_REG || e->d_type == DT_UNKNOWN)
            names.emplace_back(e->d_name);
    ::closedir(dir);
    for (const std::string &name : names)
        removeIfStale(folderFd, name.c_str(), !isHiddenTemporaryName(name.c_str()));
}

} // namespace OwnerMark
