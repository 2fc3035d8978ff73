#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "protocol/realtime_frames.hpp"
#include "server/realtime/realtime_bus.hpp"
#include "server/realtime/realtime_listener.hpp"
#include "server/realtime/realtime_service.hpp"
#include "tests/support/patience.hpp"

using namespace server::realtime;
namespace rt = protocol::realtime;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using boost::asio::ip::tcp;
using nlohmann::json;

namespace {

class OneAccount : public RealtimeAccounts {
public:
    std::optional<RealtimeIdentity> VerifyToken(std::string_view token) override {
        if (token != "tok") return std::nullopt;
        return RealtimeIdentity{"acc-1", "amy", false};
    }
    std::optional<std::string> AccountIdByNickname(std::string_view) override { return std::nullopt; }
    std::optional<std::string> NicknameOf(std::string_view) override { return std::nullopt; }
};

// A plain blocking WebSocket peer, to send what the game's client never would.
class RawPeer {
public:
    explicit RawPeer(uint16_t port) : ws_(io_) {
        tcp::resolver resolver(io_);
        boost::asio::connect(ws_.next_layer(), resolver.resolve("127.0.0.1", std::to_string(port)));
        ws_.handshake("127.0.0.1", std::string(rt::kPath));
    }
    void Send(const std::string& text, bool binary = false) {
        ws_.binary(binary);
        ws_.write(boost::asio::buffer(text));
    }
    json Read() {
        beast::flat_buffer buffer;
        ws_.read(buffer);
        return json::parse(beast::buffers_to_string(buffer.data()));
    }
    // True when the service closed the connection.
    bool Closed() {
        beast::flat_buffer buffer;
        beast::error_code ec;
        ws_.read(buffer, ec);
        return ec == websocket::error::closed || ec == boost::asio::error::eof ||
               ec == boost::asio::error::connection_reset;
    }

    // The code of the service's closing handshake (reading until it comes), or nothing when the connection ended
    // without one.
    std::optional<uint16_t> CloseCode() {
        beast::flat_buffer buffer;
        beast::error_code ec;
        while (!ec) {
            buffer.clear();
            ws_.read(buffer, ec);
        }
        if (ec != websocket::error::closed) return std::nullopt;
        return static_cast<uint16_t>(ws_.reason().code);
    }

    // True when the service closes the connection before the time is up; reading meanwhile answers its pings.
    bool ClosedWithin(std::chrono::milliseconds limit) {
        beast::flat_buffer buffer;
        std::optional<beast::error_code> result;
        ws_.async_read(buffer, [&](beast::error_code ec, std::size_t) { result = ec; });
        io_.restart();
        io_.run_for(limit);
        if (!result) {
            beast::error_code ignored;
            ws_.next_layer().cancel(ignored);
            io_.restart();
            io_.run();
            return false;
        }
        return *result == websocket::error::closed || *result == boost::asio::error::eof ||
               *result == boost::asio::error::connection_reset;
    }

    // Reads until done() holds, answering the service's pings meanwhile (no other frame is expected); false when
    // the connection ended first or the test is stuck. The read stays pending for the next call.
    bool AnswerPingsUntil(const std::function<bool()>& done) {
        if (!reading_) {
            reading_ = true;
            ws_.async_read(pending_, [this](beast::error_code ec, std::size_t) { readEnded_ = ec; });
        }
        auto giveUp = std::chrono::steady_clock::now() + test_support::kPatience;
        while (!done() && !readEnded_ && std::chrono::steady_clock::now() < giveUp) {
            io_.restart();
            io_.run_for(std::chrono::milliseconds(10));
        }
        return done() && !readEnded_;
    }

private:
    boost::asio::io_context io_;
    websocket::stream<tcp::socket> ws_;
    beast::flat_buffer pending_;
    bool reading_ = false;
    std::optional<beast::error_code> readEnded_;
};

class RealtimeSocketTest : public ::testing::Test {
protected:
    static RealtimeSettings Settings() {
        RealtimeSettings s;
        s.maxBadFrames = 3;
        return s;
    }
    OneAccount accounts;
    MemoryRealtimeRecords records;
    RealtimeService service{Settings(), accounts, records};
    RealtimeListener listener{service, "127.0.0.1", 0};
};

}  // namespace

TEST_F(RealtimeSocketTest, MalformedFramesGetAnErrorAndTheConnectionStays) {
    RawPeer peer(listener.port());
    peer.Send(rt::AuthRequest{"tok"}.ToJson(1).dump());
    EXPECT_TRUE(peer.Read()["ok"].get<bool>());
    struct Case {
        std::string text;
        bool binary;
        std::string_view code;
    };
    const Case cases[] = {
        {"{not json", false, rt::code::kBadFrame},
        {R"({"op":"chat","kind":0,"text":"x","n":-1e400})", false, rt::code::kBadFrame},
        {R"({"op":"teleport","id":4})", false, rt::code::kUnknownOp},
        {R"({"op":"join","kind":9,"group":"g","channel":"c"})", false, rt::code::kInvalidValue},
        {"binary", true, rt::code::kBadFrame},
    };
    for (const auto& c : cases) {
        peer.Send(c.text, c.binary);
        json answer = peer.Read();
        EXPECT_FALSE(answer["ok"].get<bool>()) << c.text;
        EXPECT_EQ(answer["code"], c.code) << c.text;
        peer.Send(rt::BareRequest(rt::op::kPresenceList, 2).dump());
        EXPECT_TRUE(peer.Read()["ok"].get<bool>()) << c.text;
    }
}

TEST_F(RealtimeSocketTest, AbusivePeersAreDisconnected) {
    RawPeer flood(listener.port());
    for (int i = 0; i < 3; ++i) flood.Send("garbage");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(flood.Read()["ok"].get<bool>());
    EXPECT_TRUE(flood.Closed());

    RawPeer huge(listener.port());
    huge.Send(std::string(rt::kMaxFrameBytes + 1, 'x'));
    EXPECT_TRUE(huge.Closed());

    // The service still serves others.
    RawPeer next(listener.port());
    next.Send(rt::AuthRequest{"tok"}.ToJson(1).dump());
    EXPECT_TRUE(next.Read()["ok"].get<bool>());
}

namespace {

class RealtimeDeadlineTest : public ::testing::Test {
protected:
    static constexpr std::chrono::milliseconds kSignIn{300};
    static constexpr std::chrono::milliseconds kIdle{1500};
    static RealtimeSettings Settings() {
        RealtimeSettings s;
        s.signInDeadline = kSignIn;
        s.idleTimeout = kIdle;
        return s;
    }
    bool SessionsDropTo(std::size_t count) {
        auto giveUp = std::chrono::steady_clock::now() + test_support::kPatience;
        while (service.SessionCount() > count && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return service.SessionCount() == count;
    }
    // The service's clock, which only the test moves: its idle checks see no time pass but what the test lets.
    std::atomic<RealtimeTime> now{RealtimeTime{} + std::chrono::hours(1)};
    OneAccount accounts;
    MemoryRealtimeRecords records;
    RealtimeService service{Settings(), accounts, records, [this] { return now.load(); }};
    RealtimeListener listener{service, "127.0.0.1", 0};
};

}  // namespace

TEST_F(RealtimeDeadlineTest, AConnectionThatDoesNotSignInIsClosedAtItsDeadline) {
    auto start = std::chrono::steady_clock::now();
    RawPeer idle(listener.port());
    EXPECT_TRUE(idle.ClosedWithin(test_support::kPatience));
    EXPECT_GE(std::chrono::steady_clock::now() - start, kSignIn - std::chrono::milliseconds(50));
    EXPECT_TRUE(SessionsDropTo(0));
}

TEST_F(RealtimeDeadlineTest, SignedInPeersThatAnswerPingsStayAndSilentOnesAreClosed) {
    RawPeer live(listener.port());
    live.Send(rt::AuthRequest{"tok"}.ToJson(1).dump());
    ASSERT_TRUE(live.Read()["ok"].get<bool>());
    RawPeer silent(listener.port());
    silent.Send(rt::AuthRequest{"tok"}.ToJson(1).dump());
    ASSERT_TRUE(silent.Read()["ok"].get<bool>());
    // Twice the idle time passes in halves with nothing but pings: each half the service pings whoever has been
    // silent since the last, only the peer that reads answers, and the one that stopped reading goes at the idle
    // time.
    for (uint64_t half = 1; half <= 4; ++half) {
        now = now.load() + kIdle / 2;
        service.CheckIdle();
        ASSERT_TRUE(live.AnswerPingsUntil([&] { return service.HeardCount() == half; })) << "half " << half;
        EXPECT_EQ(service.SessionCount(), half < 2 ? 2u : 1u) << "half " << half;
    }
    EXPECT_TRUE(silent.ClosedWithin(test_support::kPatience));
    EXPECT_EQ(service.HeardCount(), 4u) << "only the live peer answered";
}

namespace {

// A bus that carries nothing anywhere: the test delivers what the other instances would have said.
class SilentBus : public RealtimeBus {
public:
    void Publish(std::string) override {}
};

}  // namespace

TEST_F(RealtimeSocketTest, AConnectionEndedForLostInstancesGoesAwayWhileARefusedOneIsAPolicyViolation) {
    SilentBus bus;
    service.ConnectBus(bus, 0);
    RawPeer lost(listener.port());
    lost.Send(rt::AuthRequest{"tok"}.ToJson(1).dump());
    ASSERT_TRUE(lost.Read()["ok"].get<bool>());
    // The other instances took this one for gone (its Redis stalled) and dropped its sessions: its connections end,
    // though their peers broke no rule, and their clients come straight back.
    service.Deliver(R"({"t":"gone","i":0})");
    EXPECT_EQ(lost.CloseCode(), static_cast<uint16_t>(websocket::close_code::going_away));

    RawPeer flood(listener.port());
    for (int i = 0; i < 3; ++i) flood.Send("garbage");
    EXPECT_EQ(flood.CloseCode(), static_cast<uint16_t>(websocket::close_code::policy_error));
}
