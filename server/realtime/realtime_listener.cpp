/*
 * Accepts TCP connections on its own port and hands each to a RealtimeSocket, all on its own I/O
 * threads. The first accept is queued before the threads start, and each accepted connection
 * queues the next accept until Stop halts the context and joins the threads.
 */
#include "server/realtime/realtime_listener.hpp"

#include <boost/asio/strand.hpp>

namespace server::realtime {

namespace asio = boost::asio;
using asio::ip::tcp;

RealtimeListener::RealtimeListener(RealtimeService& service, const std::string& address, uint16_t port, int threads)
    : service_(service), acceptor_(io_) {
    tcp::endpoint endpoint(asio::ip::make_address(address), port);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(asio::socket_base::max_listen_connections);
    // Read back from the socket, so a requested port of 0 yields the one the system chose.
    port_ = acceptor_.local_endpoint().port();
    idleChecks_.emplace(io_.get_executor(), service_);
    Accept();
    for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { io_.run(); });
}

RealtimeListener::~RealtimeListener() { Stop(); }

void RealtimeListener::Stop() {
    if (stopped_) return;
    stopped_ = true;
    asio::post(io_, [this] {
        boost::system::error_code ec;
        acceptor_.close(ec);
    });
    io_.stop();
    for (auto& t : threads_) t.join();
    threads_.clear();
}

void RealtimeListener::Accept() {
    // Each connection gets its own strand, so its handlers do not overlap although several threads
    // run the context.
    acceptor_.async_accept(asio::make_strand(io_), [this](boost::system::error_code ec, tcp::socket socket) {
        if (ec) return;
        boost::system::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        std::make_shared<RealtimeSocket>(boost::beast::tcp_stream(std::move(socket)), service_)->Start();
        Accept();
    });
}

}  // namespace server::realtime
