#pragma once

#include <string>
#include <string_view>

#include "server/realtime/flood_guard.hpp"
#include "server/shared/redis.hpp"

namespace server::realtime {

// The chat pace of each account counted once for every instance sharing the Redis server: the same rules as a
// FloodGuard, kept per account in Redis (expiring once the account has been quiet for a while), on the system
// clock that every instance shares.
class SharedFloodGuard {
public:
    SharedFloodGuard(redis::Client& redis, std::string prefix, FloodRules rules)
        : redis_(redis), prefix_(std::move(prefix)), rules_(rules) {}

    FloodVerdict Check(std::string_view accountId, std::string_view line);

private:
    redis::Client& redis_;
    std::string prefix_;
    FloodRules rules_;
};

}  // namespace server::realtime
