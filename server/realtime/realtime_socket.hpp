#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <deque>
#include <memory>
#include <string>

#include "server/realtime/realtime_service.hpp"

namespace server::realtime {

// One realtime WebSocket connection: reads frames into the service, writes what the service sends, one at a time.
class RealtimeSocket : public std::enable_shared_from_this<RealtimeSocket> {
public:
    using Request = boost::beast::http::request<boost::beast::http::string_body>;

    RealtimeSocket(boost::beast::tcp_stream&& stream, RealtimeService& service);
    ~RealtimeSocket();

    // Accepts the upgrade request that the HTTP listener has already read.
    void Start(Request upgrade);
    // Reads the handshake itself (a listener of its own).
    void Start();

    // Frames waiting beyond this mean the peer does not read; the connection is closed.
    static constexpr std::size_t kMaxQueuedFrames = 4096;

private:
    void Configure();
    void Ping();
    // Ends the connection at once: its peer does not read, or answers nothing.
    void Drop();
    void OnAccept(boost::beast::error_code ec);
    void Read();
    void OnRead(boost::beast::error_code ec, std::size_t bytes);
    void Send(std::shared_ptr<const std::string> text);
    void Write();
    void OnWrite(boost::beast::error_code ec, std::size_t bytes);
    // Ends the connection for the service's reason, after the frames queued before.
    void Close(CloseReason reason);
    void Shutdown();
    void Finish();
    void CloseUnlessSignedIn(boost::beast::error_code ec);

    boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
    RealtimeService& service_;
    SessionId session_ = 0;
    boost::beast::flat_buffer buffer_;
    boost::asio::steady_timer signInTimer_;
    std::deque<std::shared_ptr<const std::string>> queue_;
    bool closing_ = false;
    // Why it closes, as the first close asked (a sign-in deadline missed is a refusal).
    CloseReason closeReason_ = CloseReason::Refused;
    bool finished_ = false;
    bool pinging_ = false;
    // Counted among the service's open connections (from the handshake on).
    bool counted_ = false;
};

// Runs the service's idle check every IdleCheckInterval on the executor's threads, from construction until the
// executor's context stops.
class RealtimeIdleChecks {
public:
    RealtimeIdleChecks(const boost::asio::any_io_executor& executor, RealtimeService& service);

private:
    void Arm();

    RealtimeService& service_;
    boost::asio::steady_timer timer_;
};

}  // namespace server::realtime
