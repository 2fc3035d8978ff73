/*
 * Keeps a channel's latest lines in a vector that grows to its capacity and is then overwritten in
 * place, oldest line first.
 */
#include "server/realtime/recent_log.hpp"

namespace server::realtime {

void RecentLogRing::Add(ChannelLine log) {
    if (capacity_ == 0) return;
    if (slots_.size() < capacity_) {
        slots_.push_back(std::move(log));
    } else {
        slots_[next_] = std::move(log);
    }
    next_ = (next_ + 1) % capacity_;
    if (count_ < capacity_) ++count_;
}

std::vector<ChannelLine> RecentLogRing::NewestFirst() const {
    std::vector<ChannelLine> out;
    out.reserve(count_);
    for (std::size_t i = 0; i < count_; ++i) {
        // With capacity 3, four adds leave next_ at 1, so the slots are read 0, 2, 1; adding
        // capacity_ first keeps the unsigned subtraction from wrapping.
        std::size_t index = (next_ + capacity_ - 1 - i) % capacity_;
        out.push_back(slots_[index]);
    }
    return out;
}

}  // namespace server::realtime
