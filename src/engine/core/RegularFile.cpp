#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

const char* KindName(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISDIR(mode)) return "a folder";
    return "not a regular file";
}

void SkipLine(const std::string& path, mode_t mode) {
    Log::Error("Skipped " + path + ": it is " + std::string(KindName(mode)) + ", not a regular file");
}

}  // namespace

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        if (fd >= 0) ::close(fd);
        fd = other.fd;
        other.fd = -1;
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (fd >= 0) ::close(fd);
}

int RegularFile::Release() {
    const int out = fd;
    fd = -1;
    return out;
}

bool RegularFile::IsRegular(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<RegularFile> RegularFile::Open(const std::string& path, Mode mode) {
    // Checked before the open: opening a pipe waits for its other end, and opening a device may
    // already act on it.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT || mode == Mode::Read) {
            if (errno == ENOENT) Log::Debug("File not found: " + path);
            else Log::Error("Cannot open " + path + ": " + std::strerror(errno));
            return std::nullopt;
        }
    } else if (!S_ISREG(info.st_mode)) {
        SkipLine(path, info.st_mode);
        return std::nullopt;
    }
    // O_NONBLOCK keeps a pipe swapped in since the check from blocking the open; O_NOCTTY keeps a
    // terminal from becoming ours. Neither changes how a regular file reads or writes.
    int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    flags |= mode == Mode::Read ? O_RDONLY : (O_WRONLY | O_APPEND | O_CREAT);
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        if (errno == ENOENT) Log::Debug("File not found: " + path);
        else Log::Error("Cannot open " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    RegularFile file(fd);
    if (::fstat(fd, &info) != 0) {
        Log::Error("Cannot open " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        SkipLine(path, info.st_mode);
        return std::nullopt;
    }
    return file;
}

}  // namespace engine
