#include "job/OwnerMark.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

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

bool mark(int fd)
{
    const std::string text = ownMark();
    return ::fsetxattr(fd, kAttribute, text.data(), text.size(), 0) == 0;
}

void clear(int fd)
{
    ::fremovexattr(fd, kAttribute);
}

bool isStale(int folderFd, const char *name)
{
    const int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    char value[512] = {};
    struct stat st = {};
    const bool empty = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
    const ssize_t n = empty ? ::fgetxattr(fd, kAttribute, value, sizeof value - 1) : -1;
    ::close(fd);
    if (n <= 0)
        return false;
    char boot[128] = {}, space[128] = {}, start[64] = {};
    long pid = 0;
    if (std::sscanf(value, "%127s %127s %ld %63s", boot, space, &pid, start) != 4 || pid <= 0)
        return false;
    // Another machine's or another container's process cannot be seen from here.
    if (boot != firstLine("/proc/sys/kernel/random/boot_id") || space != pidNamespace("self"))
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return true;
    // Alive, or a later process under a reused id: only a start time that
    // can be read and differs proves the marker's process gone.
    const std::string now = startTime(pid);
    return !now.empty() && now != start;
}

} // namespace OwnerMark
