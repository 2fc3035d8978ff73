#pragma once

// Small helpers of the benchmark programs that run on their own (sizes from the environment, memory in use).

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

// A positive integer from the environment, or the fallback.
inline int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

// Resident memory in KB of this process, or of another one by its id (0 when it cannot be read).
inline long ResidentKb(int pid = 0) {
    std::ifstream statm(pid > 0 ? "/proc/" + std::to_string(pid) + "/statm" : std::string("/proc/self/statm"));
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace bench
