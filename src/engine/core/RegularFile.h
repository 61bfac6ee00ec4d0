#pragma once
// The one way the game opens a file it did not make itself (saves, caches, messages, slots, the
// import file, logs): only a regular file is ever opened, and the open never blocks. A named pipe,
// a device, a socket or a folder at the path is skipped with one error line naming it; a pipe
// swapped in between the check and the open is caught on the opened descriptor.

#include <optional>
#include <string>

namespace engine {

class RegularFile {
public:
    enum class Mode {
        Read,    // an existing file, read only
        Append,  // appended to, created when missing
    };

    RegularFile(RegularFile&& other) noexcept : fd(other.fd) { other.fd = -1; }
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    // The open file; none with one log line (Debug for a missing file to read) otherwise.
    static std::optional<RegularFile> Open(const std::string& path, Mode mode);
    // Whether `path` names a regular file now (symbolic links followed); never opens it.
    static bool IsRegular(const std::string& path);

    int descriptor() const { return fd; }
    // Hands the descriptor over (to a FILE* or a library); the object no longer closes it.
    int Release();

private:
    explicit RegularFile(int descriptor) : fd(descriptor) {}
    int fd = -1;
};

}  // namespace engine
