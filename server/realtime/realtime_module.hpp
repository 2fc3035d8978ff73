#pragma once

#include <memory>

#include "server/module.hpp"
#include "server/realtime/realtime_service.hpp"

namespace server {

class Service;

// The realtime socket of the service (chat and presence) at protocol::realtime::kPath on the service's port.
// Block lists and reports are kept in the store; accounts come from the accounts module.
class RealtimeModule final : public Module {
public:
    explicit RealtimeModule(realtime::RealtimeSettings settings = {});
    ~RealtimeModule() override;

    std::string_view Name() const override { return "realtime"; }
    void Register(Service& service) override;
    void Stop() override;

    realtime::RealtimeService& realtime() { return *realtime_; }

private:
    class Accounts;
    class Records;

    realtime::RealtimeSettings settings_;
    Service* service_ = nullptr;
    std::unique_ptr<Accounts> accounts_;
    std::unique_ptr<Records> records_;
    std::unique_ptr<realtime::RealtimeService> realtime_;
};

}  // namespace server
