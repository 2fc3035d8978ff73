#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <future>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/log/log.hpp"
#include "protocol/realtime_frames.hpp"
#include "tests/support/backend_service_fixture.hpp"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace rt = protocol::realtime;
using asio::ip::tcp;

// An operation whose calls are held until the test lets them go: each handler keeps its reply.
class HeldCalls {
public:
    explicit HeldCalls(int expected) : arrived(expected) {}

    void AddTo(server::Service& service) {
        service.router().RegisterAsync("test.held", server::Access::Public,
                                       [this](const server::Call&, server::Reply reply) {
                                           {
                                               std::lock_guard lock(mutex_);
                                               replies_.push_back(std::move(reply));
                                           }
                                           arrived.count_down();
                                       });
    }
    void ReleaseAll() {
        std::vector<server::Reply> replies;
        {
            std::lock_guard lock(mutex_);
            replies.swap(replies_);
        }
        for (auto& reply : replies) reply(protocol::Answer::Success({{"held", true}}));
    }

    // Counted down by each call that reached its handler.
    std::latch arrived;

private:
    std::mutex mutex_;
    std::vector<server::Reply> replies_;
};

// One call over a connection of its own; absent when no answer came.
std::optional<platform::HttpReply> Call(uint16_t port, std::string_view operation) {
    platform::HttpConnection connection(*platform::ServiceAddress::Parse("http://127.0.0.1:" + std::to_string(port)),
                                        test_support::kPatience);
    std::string error;
    return connection.Post(protocol::PathOf(operation), "{}", {}, error, {}, platform::Resend::Never);
}

bool Refused(uint16_t port) {
    asio::io_context io;
    tcp::socket socket(io);
    beast::error_code ec;
    socket.connect({asio::ip::make_address("127.0.0.1"), port}, ec);
    return ec == asio::error::connection_refused;
}

std::pair<int, nlohmann::json> Get(uint16_t port, const std::string& path) {
    asio::io_context io;
    tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), port});
    http::request<http::empty_body> request{http::verb::get, path, 11};
    request.set(http::field::host, "127.0.0.1");
    http::write(socket, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(socket, buffer, response);
    return {static_cast<int>(response.result_int()), nlohmann::json::parse(response.body(), nullptr, false)};
}

uint16_t PortOf(const std::string& url) { return static_cast<uint16_t>(std::stoi(url.substr(url.rfind(':') + 1))); }

}  // namespace

TEST(ServiceDrain, FiftyCallsInFlightAreEachAnsweredBeforeTheServiceStops) {
    constexpr int kCalls = 50;
    HeldCalls held(kCalls);
    test_support::BackendServiceOptions options;
    // /ready stays reachable at the monitor's address while the service's own takes no connection.
    options.configure = [](server::ServiceSettings& s) { s.monitorAddress = "127.0.0.1"; };
    options.addModules = [&](server::Service& s) {
        s.AddDefaultModules();
        held.AddTo(s);
    };
    test_support::BackendService backend(options);
    const uint16_t port = backend.port();
    const uint16_t monitor = PortOf(backend.service().MonitorUrl());
    ASSERT_EQ(Get(monitor, "/ready").first, 200);

    std::vector<std::future<std::optional<platform::HttpReply>>> calls;
    for (int i = 0; i < kCalls; ++i)
        calls.push_back(std::async(std::launch::async, [port] { return Call(port, "test.held"); }));
    held.arrived.wait();

    backend.service().BeginDrain();
    EXPECT_TRUE(Refused(port));
    const auto [status, ready] = Get(monitor, "/ready");
    EXPECT_EQ(status, 503);
    EXPECT_EQ(ready.value("status", ""), "draining");

    auto drained = std::async(std::launch::async, [&] { return backend.service().Drain(test_support::kPatience); });
    // The drain cannot end while the calls are held: it waits for them.
    EXPECT_EQ(drained.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    held.ReleaseAll();
    EXPECT_TRUE(drained.get());
    EXPECT_FALSE(backend.service().Running());
    int answered = 0;
    for (auto& call : calls) {
        const auto reply = call.get();
        if (reply && reply->status == 200 && nlohmann::json::parse(reply->body).value("held", false)) ++answered;
    }
    EXPECT_EQ(answered, kCalls);
}

TEST(ServiceDrain, ACallNeverAnsweredIsGivenUpWhenTheDrainTimeRunsOut) {
    HeldCalls held(1);
    test_support::BackendServiceOptions options;
    options.addModules = [&](server::Service& s) {
        s.AddDefaultModules();
        held.AddTo(s);
    };
    test_support::BackendService backend(options);
    const uint16_t port = backend.port();
    auto call = std::async(std::launch::async, [port] { return Call(port, "test.held"); });
    held.arrived.wait();
    EXPECT_FALSE(backend.service().Drain(std::chrono::milliseconds(50)));
    EXPECT_FALSE(backend.service().Running());
    // The connection was closed without an answer.
    EXPECT_FALSE(call.get());
    held.ReleaseAll();
}

TEST(ServiceDrain, ConnectionsWaitingForARequestAreClosedAndADrainWithNothingInFlightEndsAtOnce) {
    test_support::BackendServiceOptions options;
    // No pause before the connections waiting for a request are closed.
    options.configure = [](server::ServiceSettings& s) { s.drainIdleMillis = 0; };
    test_support::BackendService backend(options);
    asio::io_context io;
    tcp::socket idle(io);
    idle.connect({asio::ip::make_address("127.0.0.1"), backend.port()});
    // A first call on the connection: taken in and waiting for its next request.
    const std::string request =
        "POST " + protocol::PathOf(protocol::op::kServerTime) + " HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\n{}";
    asio::write(idle, asio::buffer(request));
    beast::flat_buffer buffer;
    http::response<http::string_body> answer;
    http::read(idle, buffer, answer);
    ASSERT_EQ(answer.result_int(), 200);

    EXPECT_TRUE(backend.service().Drain(test_support::kPatience));
    beast::error_code ec;
    char byte = 0;
    idle.read_some(asio::buffer(&byte, 1), ec);
    EXPECT_TRUE(ec == asio::error::eof || ec == asio::error::connection_reset) << ec.message();
}

TEST(ServiceDrain, ARequestOnAKeptConnectionDuringTheDrainIsAnsweredAndItsConnectionClosedAfterIt) {
    test_support::BackendServiceOptions options;
    // Connections waiting for a request stay open for as long as the drain may last.
    options.configure = [](server::ServiceSettings& s) {
        s.drainIdleMillis = std::chrono::duration_cast<std::chrono::milliseconds>(test_support::kPatience).count();
    };
    test_support::BackendService backend(options);
    asio::io_context io;
    tcp::socket kept(io);
    kept.connect({asio::ip::make_address("127.0.0.1"), backend.port()});
    const std::string request =
        "POST " + protocol::PathOf(protocol::op::kServerTime) + " HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\n{}";
    asio::write(kept, asio::buffer(request));
    beast::flat_buffer buffer;
    http::response<http::string_body> first;
    http::read(kept, buffer, first);
    ASSERT_EQ(first.result_int(), 200);
    EXPECT_TRUE(first.keep_alive());

    auto drained = std::async(std::launch::async, [&] { return backend.service().Drain(test_support::kPatience); });
    // Draining once the listener refuses connections; the kept one is still open, and a balancer may send on it.
    const auto giveUp = std::chrono::steady_clock::now() + test_support::kPatience;
    while (!Refused(backend.port()) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(Refused(backend.port()));
    asio::write(kept, asio::buffer(request));
    http::response<http::string_body> during;
    beast::error_code ec;
    http::read(kept, buffer, during, ec);
    ASSERT_FALSE(ec) << ec.message();
    EXPECT_EQ(during.result_int(), 200);
    EXPECT_FALSE(during.keep_alive()) << during.base() << during.body();
    char byte = 0;
    kept.read_some(asio::buffer(&byte, 1), ec);
    EXPECT_TRUE(ec == asio::error::eof || ec == asio::error::connection_reset) << ec.message();
    // With its last connection closed the drain ends without the rest of the pause.
    EXPECT_TRUE(drained.get());
}

TEST(ServiceDrain, TheDrainTimeCountsFromItsStartEvenWhileAConnectionsThreadIsHeld) {
    // A call that holds the one I/O thread (as a handler waiting for a dependency would) until the test lets it go.
    std::latch entered(1);
    std::latch release(1);
    test_support::BackendServiceOptions options;
    options.configure = [](server::ServiceSettings& s) { s.ioThreads = 1; };
    options.addModules = [&](server::Service& s) {
        s.AddDefaultModules();
        s.router().Register("test.holding", server::Access::Public, [&](const server::Call&) {
            entered.count_down();
            release.wait();
            return protocol::Answer::Success({{"held", true}});
        });
    };
    test_support::BackendService backend(options);
    const uint16_t port = backend.port();
    auto call = std::async(std::launch::async, [port] { return Call(port, "test.holding"); });
    entered.wait();
    engine::LogCapture log;
    auto drained =
        std::async(std::launch::async, [&] { return backend.service().Drain(std::chrono::milliseconds(1)); });
    // The drain gives the held call up once its time has passed, while the call still holds its thread: a drain
    // whose time began only once the connections' threads had been reached would wait for the call first.
    const auto giveUp = std::chrono::steady_clock::now() + test_support::kPatience;
    while (!log.Contains("The drain time ran out") && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(log.Contains("The drain time ran out with 1 calls unanswered"));
    release.count_down();
    EXPECT_FALSE(drained.get());
    call.get();
}

TEST(ServiceDrain, RealtimeSocketsAreClosedWithACloseFrameSayingTheServiceGoesAway) {
    test_support::BackendService backend;
    const auto player = backend.Player("drained", "drained");
    asio::io_context io;
    websocket::stream<tcp::socket> ws(io);
    ws.next_layer().connect({asio::ip::make_address("127.0.0.1"), backend.port()});
    ws.handshake("127.0.0.1", std::string(rt::kPath));
    // Signed in: the service holds the socket as a session of its own.
    ws.write(asio::buffer(rt::AuthRequest{player.accessToken}.ToJson(1).dump()));
    beast::flat_buffer buffer;
    ws.read(buffer);
    ASSERT_TRUE(nlohmann::json::parse(beast::buffers_to_string(buffer.data()))["ok"].get<bool>());

    auto drained = std::async(std::launch::async, [&] { return backend.service().Drain(test_support::kPatience); });
    buffer.clear();
    beast::error_code ec;
    ws.read(buffer, ec);
    EXPECT_EQ(ec, websocket::error::closed) << ec.message();
    EXPECT_EQ(ws.reason().code, websocket::close_code::going_away);
    EXPECT_TRUE(drained.get());
}
