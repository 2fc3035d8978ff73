#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace server::realtime {

using RealtimeTime = std::chrono::steady_clock::time_point;

struct FloodRules {
    // The same line more than this many times in a row is refused.
    int maxRepeats = 3;
    // More than maxLines lines within window times the sender out for timeout.
    int maxLines = 20;
    std::chrono::seconds window{10};
    std::chrono::seconds timeout{30};
};

enum class FloodVerdict { Allow, RepeatedLine, TimedOut };

// One sender's chat pace: refuses a line repeated too often and times out a sender who sends too fast.
class FloodGuard {
public:
    explicit FloodGuard(FloodRules rules = {}) : rules_(rules) {}

    FloodVerdict Check(std::string_view line, RealtimeTime now);

private:
    FloodRules rules_;
    std::deque<RealtimeTime> recent_;
    std::string lastLine_;
    int repeats_ = 0;
    RealtimeTime timedOutUntil_{};
};

}  // namespace server::realtime
