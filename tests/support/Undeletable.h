// A file that cannot be deleted, renamed or changed while one of these lives, for root too: the
// file system's immutable flag. Setting the flag needs root (or the capability) and a file system
// that keeps it; where it cannot be set, `held()` is false and the test says it skips.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

namespace testing_support {

class Undeletable {
public:
    explicit Undeletable(std::string file) : path(std::move(file)) { set = Flag(true); }
    ~Undeletable() {
        if (set) Flag(false);
    }
    Undeletable(const Undeletable&) = delete;
    Undeletable& operator=(const Undeletable&) = delete;

    bool held() const { return set; }

private:
    bool Flag(bool on) const {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    std::string path;
    bool set = false;
};

}  // namespace testing_support
