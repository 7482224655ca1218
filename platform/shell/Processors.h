#pragma once

#include <sched.h>

#include <algorithm>
#include <thread>

// The processors this program may run on: a run restricted to some of them (taskset)
// counts only its own, so that work spread over threads does not oversubscribe them.
inline int ProcessorsAvailable()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        return std::max(1, CPU_COUNT(&set));
    }
    return int(std::max(1u, std::thread::hardware_concurrency()));
}
