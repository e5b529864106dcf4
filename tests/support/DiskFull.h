#pragma once

#include <sys/resource.h>

/// While it exists, no byte can be written to any file of this process, as on a full disk:
/// writes fail (EFBIG) while creating or reading files still works. Root is held to it too,
/// unlike a read-only folder.
class DiskFull {
public:
    DiskFull();
    ~DiskFull();
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};
