#pragma once

#include <sched.h>
#include <sys/mount.h>

// Gives the thread its own view of the mounts, once, so that nothing a test mounts reaches
// the system's. False where the test may not mount.
inline bool ownMountsForTests()
{
    static const bool own = unshare(CLONE_NEWNS) == 0 &&
                            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return own;
}
