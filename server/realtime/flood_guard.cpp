/*
 * Judges each line a sender offers, first by pace and then by repetition, against state kept
 * between calls. A refused repeat is not counted toward the pace.
 */
#include "server/realtime/flood_guard.hpp"

namespace server::realtime {

FloodVerdict FloodGuard::Check(std::string_view line, RealtimeTime now) {
    if (now < timedOutUntil_) return FloodVerdict::TimedOut;
    while (!recent_.empty() && now - recent_.front() >= rules_.window) recent_.pop_front();
    // With maxLines 20, the 21st line inside the window starts the timeout.
    if (static_cast<int>(recent_.size()) >= rules_.maxLines) {
        timedOutUntil_ = now + rules_.timeout;
        recent_.clear();
        return FloodVerdict::TimedOut;
    }
    if (line == lastLine_) {
        if (repeats_ >= rules_.maxRepeats) return FloodVerdict::RepeatedLine;
        ++repeats_;
    } else {
        lastLine_ = std::string(line);
        repeats_ = 1;
    }
    recent_.push_back(now);
    return FloodVerdict::Allow;
}

}  // namespace server::realtime
