#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <thread>
#include <vector>

#include "server/module.hpp"
#include "server/realtime/realtime_service.hpp"

namespace server {

class Service;
namespace realtime {
class RedisRealtimeBus;
class RealtimeIdleChecks;
}  // namespace realtime

// The realtime socket of the service (chat and presence) at protocol::realtime::kPath on the service's port.
// Block lists and reports are kept in the store; accounts come from the accounts module. Upgraded connections
// move to threads of their own, so that HTTP calls waiting on the store never hold up chat frames.
class RealtimeModule final : public Module {
public:
    // ioThreads 0: as many as the service's HTTP I/O threads.
    explicit RealtimeModule(realtime::RealtimeSettings settings = {}, int ioThreads = 0);
    ~RealtimeModule() override;

    std::string_view Name() const override { return "realtime"; }
    void Register(Service& service) override;
    void Stop() override;

    realtime::RealtimeService& realtime() { return *realtime_; }

private:
    class Accounts;
    class Records;
    // How long a stop waits for the closing handshakes of the open sockets.
    static constexpr std::chrono::seconds kCloseWait{2};

    realtime::RealtimeSettings settings_;
    int ioThreads_;
    // Reset on Stop, so that connections still held by its handlers go before the service they use.
    std::unique_ptr<boost::asio::io_context> io_ = std::make_unique<boost::asio::io_context>();
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work_;
    std::vector<std::thread> threads_;
    Service* service_ = nullptr;
    std::unique_ptr<Accounts> accounts_;
    std::unique_ptr<Records> records_;
    std::unique_ptr<realtime::RealtimeService> realtime_;
    // On the realtime threads; goes before the context it waits on.
    std::unique_ptr<realtime::RealtimeIdleChecks> idleChecks_;
    // Shares the realtime events with the other instances (when the service has Redis).
    std::unique_ptr<realtime::RedisRealtimeBus> bus_;
    // Held by the HTTP threads while they hand a connection over or close ended sessions, so that Stop never
    // takes the realtime threads away from under them.
    std::shared_mutex stopMutex_;
    bool stopped_ = false;
};

}  // namespace server
