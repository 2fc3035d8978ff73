#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "protocol/realtime_frames.hpp"

namespace server::realtime {

// A line kept for the recent logs, with its sender's account.
struct ChannelLine {
    std::string senderId;
    protocol::realtime::RecentLog log;
};

// The last lines of a channel, oldest dropped first.
class RecentLogRing {
public:
    explicit RecentLogRing(std::size_t capacity) : capacity_(capacity) {}

    void Add(ChannelLine line);
    std::vector<ChannelLine> NewestFirst() const;
    std::size_t size() const { return count_; }
    std::size_t capacity() const { return capacity_; }

private:
    std::size_t capacity_;
    std::vector<ChannelLine> slots_;
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

}  // namespace server::realtime
