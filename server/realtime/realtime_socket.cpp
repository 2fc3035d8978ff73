/*
 * Carries one WebSocket connection between the network and RealtimeService. Accepting the upgrade
 * opens a service session and starts a read loop that hands each message to Receive; the service
 * answers through a sink whose calls are posted back to the socket's executor, where frames queue
 * and go out one at a time. The flag closing_ stops new reads and frames, while finished_ marks
 * that the service session has been given up. A repeating timer at the end drives the service's
 * idle check.
 */
#include "server/realtime/realtime_socket.hpp"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/websocket.hpp>

#include "engine/log/log.hpp"
#include "protocol/realtime_frames.hpp"

namespace server::realtime {

namespace beast = boost::beast;
namespace websocket = beast::websocket;

RealtimeSocket::RealtimeSocket(beast::tcp_stream&& stream, RealtimeService& service)
    : ws_(std::move(stream)), service_(service), signInTimer_(ws_.get_executor()) {}

// A socket whose accept failed was never counted, so only counted ones report SocketGone. Pending
// handlers hold the socket, so a stop waiting on the count also waits for a closing handshake.
RealtimeSocket::~RealtimeSocket() {
    Finish();
    if (counted_) service_.SocketGone();
}

void RealtimeSocket::Configure() {
    // The WebSocket layer keeps its own timeouts, and the TCP stream's timer would interfere with
    // them.
    beast::get_lowest_layer(ws_).expires_never();
    const auto& settings = service_.settings();
    websocket::stream_base::timeout timeout{};
    timeout.handshake_timeout = settings.signInDeadline;
    // The service's idle check pings silent peers and drops them, on the service's clock.
    timeout.idle_timeout = websocket::stream_base::none();
    timeout.keep_alive_pings = false;
    ws_.set_option(timeout);
    // Called within reads, which hold the socket.
    ws_.control_callback([this](websocket::frame_type, beast::string_view) { service_.Heard(session_); });
    ws_.read_message_max(protocol::realtime::kMaxFrameBytes);
    ws_.text(true);
}

void RealtimeSocket::Start(Request upgrade) {
    Configure();
    auto self = shared_from_this();
    // async_accept only refers to the request, so the handler shares ownership until the handshake
    // ends.
    auto req = std::make_shared<Request>(std::move(upgrade));
    ws_.async_accept(*req, [self, req](beast::error_code ec) { self->OnAccept(ec); });
}

void RealtimeSocket::Start() {
    auto self = shared_from_this();
    boost::asio::dispatch(ws_.get_executor(), [self] {
        self->Configure();
        self->ws_.async_accept([self](beast::error_code ec) { self->OnAccept(ec); });
    });
}

void RealtimeSocket::OnAccept(beast::error_code ec) {
    if (ec) return;
    counted_ = true;
    service_.SocketOpened();
    // The service keeps the sink, so a weak pointer stops it from keeping the socket alive; calls
    // after the socket is gone do nothing.
    std::weak_ptr<RealtimeSocket> weak = weak_from_this();
    RealtimeSink sink;
    sink.send = [weak](std::shared_ptr<const std::string> text) {
        if (auto self = weak.lock()) {
            boost::asio::post(self->ws_.get_executor(),
                              [self, text = std::move(text)]() mutable { self->Send(std::move(text)); });
        }
    };
    auto onSocket = [weak](void (RealtimeSocket::*step)()) {
        return [weak, step] {
            if (auto self = weak.lock()) boost::asio::post(self->ws_.get_executor(), [self, step] { (*self.*step)(); });
        };
    };
    sink.close = [weak](CloseReason reason) {
        if (auto self = weak.lock())
            boost::asio::post(self->ws_.get_executor(), [self, reason] { self->Close(reason); });
    };
    sink.ping = onSocket(&RealtimeSocket::Ping);
    sink.drop = onSocket(&RealtimeSocket::Drop);
    session_ = service_.Open(std::move(sink));
    signInTimer_.expires_after(service_.settings().signInDeadline);
    signInTimer_.async_wait(
        [self = shared_from_this()](beast::error_code timerError) { self->CloseUnlessSignedIn(timerError); });
    Read();
}

// Finish cancels the timer, which arrives here as an error. Checking finished_ covers a timer that
// had already expired when the cancel came.
void RealtimeSocket::CloseUnlessSignedIn(beast::error_code ec) {
    if (ec || finished_ || service_.IsSignedIn(session_)) return;
    engine::Log::Info("Realtime session {} closed: it did not sign in in time.", session_);
    Shutdown();
}

void RealtimeSocket::Read() {
    ws_.async_read(buffer_,
                   [self = shared_from_this()](beast::error_code ec, std::size_t bytes) { self->OnRead(ec, bytes); });
}

void RealtimeSocket::OnRead(beast::error_code ec, std::size_t) {
    if (ec) {
        if (ec == websocket::error::message_too_big) {
            engine::Log::Warning("Realtime connection closed: a frame was larger than {} bytes.",
                                 protocol::realtime::kMaxFrameBytes);
        }
        Finish();
        return;
    }
    if (!ws_.got_text()) {
        service_.Receive(session_, "binary frames are not read");
    } else {
        service_.Receive(session_, beast::buffers_to_string(buffer_.data()));
    }
    // async_read appends to the buffer, so without this the next message would arrive joined to
    // this one.
    buffer_.consume(buffer_.size());
    if (!closing_) Read();
}

void RealtimeSocket::Send(std::shared_ptr<const std::string> text) {
    if (closing_ || finished_) return;
    if (queue_.size() >= kMaxQueuedFrames) {
        engine::Log::Warning("Realtime connection closed: the peer is not reading its frames.");
        Drop();
        return;
    }
    queue_.push_back(std::move(text));
    // Only one write may be in flight, and its frame stays at the front until OnWrite. With three
    // quick sends, the first starts writing and the other two wait for OnWrite to start them in
    // turn.
    if (queue_.size() == 1) Write();
}

void RealtimeSocket::Write() {
    ws_.async_write(boost::asio::buffer(*queue_.front()),
                    [self = shared_from_this()](beast::error_code ec, std::size_t bytes) { self->OnWrite(ec, bytes); });
}

void RealtimeSocket::OnWrite(beast::error_code ec, std::size_t) {
    if (ec) {
        queue_.clear();
        Finish();
        return;
    }
    queue_.pop_front();
    if (!queue_.empty()) {
        // Completes a Shutdown that returned early because frames were still queued.
        Write();
    } else if (closing_) {
        Shutdown();
    }
}

void RealtimeSocket::Ping() {
    if (closing_ || finished_ || pinging_) return;
    pinging_ = true;
    ws_.async_ping({}, [self = shared_from_this()](beast::error_code) { self->pinging_ = false; });
}

void RealtimeSocket::Drop() {
    queue_.clear();
    closing_ = true;
    Finish();
    // Closing the TCP stream makes pending operations end with an error, so their handlers let go
    // of the socket.
    beast::get_lowest_layer(ws_).close();
}

void RealtimeSocket::Close(CloseReason reason) {
    // The first reason stands; a later Close cannot replace it once closing has begun.
    if (!closing_) closeReason_ = reason;
    Shutdown();
}

void RealtimeSocket::Shutdown() {
    closing_ = true;
    if (!queue_.empty()) return;  // the close follows the last write
    if (finished_) return;
    Finish();
    const bool goingAway = service_.Stopping() || closeReason_ == CloseReason::GoingAway;
    ws_.async_close(goingAway ? websocket::close_code::going_away : websocket::close_code::policy_error,
                    [self = shared_from_this()](beast::error_code) {});
}

// Runs its work once, however many of the read, write, drop, shutdown and destructor paths reach
// it. Session 0 means none was opened, as ids start at 1.
void RealtimeSocket::Finish() {
    if (finished_) return;
    finished_ = true;
    signInTimer_.cancel();
    if (session_ != 0) service_.Close(session_);
}

RealtimeIdleChecks::RealtimeIdleChecks(const boost::asio::any_io_executor& executor, RealtimeService& service)
    : service_(service), timer_(executor) {
    Arm();
}

// Rearms only after CheckIdle returns, so checks never overlap.
void RealtimeIdleChecks::Arm() {
    timer_.expires_after(service_.IdleCheckInterval());
    timer_.async_wait([this](beast::error_code ec) {
        if (ec) return;
        service_.CheckIdle();
        Arm();
    });
}

}  // namespace server::realtime
