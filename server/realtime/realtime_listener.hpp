#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/realtime/realtime_service.hpp"
#include "server/realtime/realtime_socket.hpp"

namespace server::realtime {

// A listener that serves only the realtime socket, on its own port and I/O threads.
class RealtimeListener {
public:
    RealtimeListener(RealtimeService& service, const std::string& address, uint16_t port, int threads = 2);
    ~RealtimeListener();
    RealtimeListener(const RealtimeListener&) = delete;
    RealtimeListener& operator=(const RealtimeListener&) = delete;

    uint16_t port() const { return port_; }
    void Stop();

private:
    void Accept();

    RealtimeService& service_;
    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    // Goes before the context it waits on.
    std::optional<RealtimeIdleChecks> idleChecks_;
    uint16_t port_ = 0;
    std::vector<std::thread> threads_;
    bool stopped_ = false;
};

}  // namespace server::realtime
