#include "DiskFull.h"

#include <csignal>

DiskFull::DiskFull() {
    // Past the limit the system sends SIGXFSZ, which would end the test; ignored, the write
    // just fails.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit none = old_;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
}

DiskFull::~DiskFull() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
}
