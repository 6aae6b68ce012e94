#include "platform/common/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

bool AcquireInstanceLockIn(const std::string& folder, const std::string& name) {
    const std::string path = folder + "/" + name + ".lock";
    // O_NOFOLLOW: in a shared folder such as /tmp, never open a file through a link
    // someone else planted.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held_elsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return !held_elsewhere;
    }
    // The descriptor stays open: the lock lives as long as the process.
    return true;
}

bool AcquireInstanceLock(const std::string& name) {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return AcquireInstanceLockIn(runtime, name);
    return AcquireInstanceLockIn("/tmp", name + "-" + std::to_string(::getuid()));
}
