#pragma once

#include <string>

namespace server::realtime {

// Carries the realtime service's events to every instance sharing it, this one included, in one order for all
// of them (each instance applies the same events in the same order, so their channels, members and recent lines
// stay alike). The bus hands each event to RealtimeService::Deliver.
class RealtimeBus {
public:
    virtual ~RealtimeBus() = default;
    virtual void Publish(std::string event) = 0;
};

}  // namespace server::realtime
