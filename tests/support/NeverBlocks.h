// Watches for work that blocks on a named pipe: after `seconds` a watchdog opens the other end of
// every pipe given, again and again, until the work has returned. A read or write stuck on one of
// them then goes on (and fails), so a hang fails the test instead of holding the whole run.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace testing_support {

// A named pipe at `path`, its folders made.
inline void MakePipe(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::remove(path);
    ::mkfifo(path.c_str(), 0644);
}

// True when `work` returned without the watchdog having to release one of `pipes`.
inline bool ReturnsWithoutBlocking(const std::vector<std::filesystem::path>& pipes, const std::function<void()>& work,
                                   double seconds = 3.0) {
    // A writer released by a reader that leaves at once gets SIGPIPE: an error, not the end.
    std::signal(SIGPIPE, SIG_IGN);
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool released = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (done.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return finished; })) return;
        released = true;
        while (!finished) {
            lock.unlock();
            for (const auto& pipe : pipes) {
                // Both ends at once: never blocks, and wakes a reader or a writer waiting to open.
                const int fd = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (fd >= 0) ::close(fd);
            }
            lock.lock();
        }
    });
    work();
    {
        std::lock_guard lock(mutex);
        finished = true;
    }
    done.notify_one();
    watchdog.join();
    return !released;
}

}  // namespace testing_support
