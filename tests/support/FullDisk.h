// Every file write fails (EFBIG) while one of these lives, for root too: a full disk, as far as
// the game can tell. The store is not written meanwhile, so keep the scope to the call under test.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace testing_support {

class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &saved);
        // Past the limit a write fails with EFBIG instead of the process being stopped.
        previous = signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previous);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved{};
    void (*previous)(int) = SIG_DFL;
};

}  // namespace testing_support
