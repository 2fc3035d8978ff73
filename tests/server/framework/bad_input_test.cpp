/*
 * Sends the service what a well-behaved client would not, and checks that each case gets a
 * definite status while the service keeps answering. BadInputTest holds one running backend and a
 * signed-up player for malformed bodies, sizes, tokens and numbers. The ServiceFramework tests
 * start their own backend, often with extra operations registered through addModules, to check
 * routing, access, blocking writes, slow readers, split requests, upgrades and idle connections.
 * Where HTTP framing itself matters, they use a raw socket or Raw instead of Post.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cerrno>
#include <future>
#include <thread>

#include "protocol/error_codes.hpp"
#include "protocol/operations.hpp"
#include "server/service.hpp"
#include "tests/support/backend_service_fixture.hpp"
#include "tests/support/patience.hpp"

using nlohmann::json;
using test_support::BackendService;
namespace op = protocol::op;

namespace {

class BadInputTest : public ::testing::Test {
protected:
    BackendService backend;
    // Initialized from backend, so it must stay declared after it.
    test_support::TestAccount player = backend.SignUp("player");

    // Uses the player's token, so it shows that both the service and that session outlived the bad
    // input.
    void ExpectStillServing() {
        auto reply = backend.Post(op::kUserInfo, {}, player.accessToken);
        EXPECT_EQ(reply.status, 200);
    }
};

}  // namespace

TEST_F(BadInputTest, MalformedBodiesAreRefusedWithClearCodes) {
    struct Case {
        const char* what;
        std::string text;
        int status;
        std::string_view code;
    };
    // The brackets balance, so the malformed-JSON answer can come just from the depth of 200.
    std::string deep(200, '[');
    deep += std::string(200, ']');
    // 1e999 and -1e400 are valid JSON but exceed a double's range of about 1.8e308, hence a code
    // of their own; NaN isn't JSON at all. 9223372036854775808 is 2^63, one above the largest
    // signed 64-bit integer, and is refused rather than rounded.
    const Case cases[] = {
        {"truncated", R"({"table": "characters")", 400, protocol::error::kMalformedJson},
        {"not json", "hello", 400, protocol::error::kMalformedJson},
        {"trailing garbage", R"({"a":1} x)", 400, protocol::error::kMalformedJson},
        {"nested too deeply", deep, 400, protocol::error::kMalformedJson},
        {"infinite number", R"({"table":"characters","columns":{"Gold":1e999}})", 400,
         protocol::error::kNonFiniteNumber},
        {"negative infinite number", R"({"table":"characters","columns":{"Gold":-1e400}})", 400,
         protocol::error::kNonFiniteNumber},
        {"NaN literal", R"({"table":"characters","columns":{"Gold":NaN}})", 400, protocol::error::kMalformedJson},
        {"not an object", R"([1,2,3])", 400, protocol::error::kBadParameter},
        {"wrong field type", R"({"table":5,"columns":{}})", 400, protocol::error::kBadParameter},
        {"invalid UTF-8", "{\"table\":\"characters\",\"columns\":{\"a\":\"\xff\xfe\"}}", 400,
         protocol::error::kMalformedJson},
        // Such integers would otherwise be stored silently as a rounded double (1e+40).
        {"40-digit integer", R"({"table":"characters","columns":{"Gold":1234567890123456789012345678901234567890}})",
         400, protocol::error::kBadParameter},
        {"negative 40-digit integer",
         R"({"table":"characters","columns":{"Gold":-1234567890123456789012345678901234567890}})", 400,
         protocol::error::kBadParameter},
        {"integer just above the 64-bit range", R"({"table":"characters","columns":{"Gold":9223372036854775808}})", 400,
         protocol::error::kBadParameter},
    };
    for (const auto& c : cases) {
        auto reply = backend.PostText(op::kTableInsert, c.text, player.accessToken);
        EXPECT_EQ(reply.status, c.status) << c.what;
        EXPECT_EQ(reply.errorCode(), c.code) << c.what;
        EXPECT_FALSE(reply.message().empty()) << c.what;
    }
    ExpectStillServing();
}

TEST_F(BadInputTest, UnknownOperationsAndMethodsAreRefused) {
    auto unknown = backend.Post("no.such.operation", {}, player.accessToken);
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.errorCode(), protocol::error::kUnknownOperation);
    // A known operation asked with GET gives 405, while a POST outside the API path gives 404.
    auto get = backend.Raw("GET /api/auth.userInfo HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_NE(get.find("405"), std::string::npos) << get;
    auto path = backend.Raw("POST /elsewhere HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    EXPECT_NE(path.find("404"), std::string::npos) << path;
    ExpectStillServing();
}

TEST_F(BadInputTest, OversizedBodiesAndHeadersAreRefusedAnd413) {
    // The filler alone has the length of the limit, so the JSON around it takes the body just
    // over.
    std::string big =
        R"({"table":"characters","columns":{"a":")" + std::string(protocol::kMaxRequestBytes, 'x') + "\"}}";
    auto reply = backend.PostText(op::kTableInsert, big, player.accessToken);
    EXPECT_EQ(reply.status, 413);
    EXPECT_EQ(reply.errorCode(), protocol::error::kRequestTooLarge);

    std::string header = "POST /api/server.time HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(20000, 'h') +
                         "\r\nContent-Length: 0\r\n\r\n";
    EXPECT_NE(backend.Raw(header).find("413"), std::string::npos);
    // A body announced larger than the limit is refused before it is read.
    std::string announced = "POST /api/server.time HTTP/1.1\r\nHost: x\r\nContent-Length: 999999999\r\n\r\n{";
    // One of the 999999999 announced bytes is sent. A service that waited for the rest could not
    // answer here.
    EXPECT_NE(backend.Raw(announced).find("413"), std::string::npos);
    EXPECT_NE(backend.Raw("garbage\r\n\r\n").find("400"), std::string::npos);
    ExpectStillServing();
}

TEST_F(BadInputTest, SessionTokensAreCheckedOnEveryCall) {
    // The refresh token is genuine and belongs to this player but is the wrong kind, so it must
    // fail like an invented one.
    const std::string tokens[] = {"", "made-up", std::string(5000, 'a'), player.refreshToken};
    for (const auto& token : tokens) {
        auto reply = backend.Post(op::kTableMine, {{"table", "characters"}}, token);
        EXPECT_EQ(reply.status, 401) << token.substr(0, 20);
        EXPECT_EQ(reply.errorCode(), protocol::error::kUnauthorized);
    }
    // Carries a valid access token, so the 401 is due to the Basic scheme alone.
    auto scheme = backend.Raw("POST /api/auth.userInfo HTTP/1.1\r\nHost: x\r\nAuthorization: Basic " +
                              player.accessToken + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    EXPECT_NE(scheme.find("401"), std::string::npos);
    ExpectStillServing();
}

TEST(ServiceFramework, ModuleOperationsAreRoutedWithTheirAccess) {
    test_support::BackendServiceOptions options;
    options.addModules = [](server::Service& s) {
        s.AddDefaultModules();
        // Reads call.session without a check: an Account operation is not reached without a
        // session, as the 401 below for a call with no token shows.
        s.router().Register("test.echo", server::Access::Account, [](const server::Call& call) {
            return protocol::Answer::Success({{"echo", call.body}, {"who", call.session->accountKey}});
        });
        // A Public operation also runs for callers who are not signed in, and then session is
        // null.
        s.router().Register("test.open", server::Access::Public, [](const server::Call& call) {
            return protocol::Answer::Success({{"signedIn", call.session != nullptr}});
        });
        s.router().Register("test.ops", server::Access::Operator,
                            [](const server::Call&) { return protocol::Answer::Success(); });
        // An ordinary exception becomes a 500 with the internal code, whereas a Refusal keeps the
        // status and code it was thrown with, here 409 and Custom.
        s.router().Register("test.throws", server::Access::Public,
                            [](const server::Call&) -> protocol::Answer { throw std::runtime_error("boom"); });
        s.router().Register("test.refuses", server::Access::Public, [](const server::Call&) -> protocol::Answer {
            throw server::Refusal(409, "Custom", "refused on purpose");
        });
    };
    BackendService backend(options);
    auto a = backend.SignUp("mod");
    auto echo = backend.Post("test.echo", {{"x", 1}}, a.accessToken);
    EXPECT_EQ(echo.status, 200);
    EXPECT_EQ(echo.body["echo"]["x"], 1);
    EXPECT_EQ(echo.body["who"], a.key);
    EXPECT_EQ(backend.Post("test.echo", {{"x", 1}}).status, 401);
    EXPECT_EQ(backend.Post("test.open").body["signedIn"], false);
    // Being signed in isn't enough for an Operator operation: the player gets 403, not the 401 for
    // a caller without a session.
    EXPECT_EQ(backend.Post("test.ops", {}, a.accessToken).status, 403);
    EXPECT_EQ(backend.Post("test.ops", {}, backend.Operator().accessToken).status, 200);
    auto thrown = backend.Post("test.throws");
    EXPECT_EQ(thrown.status, 500);
    EXPECT_EQ(thrown.errorCode(), protocol::error::kInternal);
    auto refused = backend.Post("test.refuses");
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.errorCode(), "Custom");
    // A name that is taken can't be registered again, so one module can't silently replace
    // another's operation.
    EXPECT_THROW(backend.service().router().Register("test.open", server::Access::Public, {}), std::logic_error);
}

TEST(ServiceFramework, AWriteWaitingForItsCommitHoldsUpNoOtherConnectionOfItsIoThread) {
    std::promise<void> entered, release;
    // Shared because the handler keeps its own copy, which a plain future doesn't allow.
    std::shared_future<void> released = release.get_future().share();
    test_support::BackendServiceOptions options;
    // With a single I/O thread, a write that blocked it would stop the other connections too, and
    // the read below would run out of time.
    options.configure = [](server::ServiceSettings& settings) { settings.ioThreads = 1; };
    options.addModules = [&](server::Service& s) {
        s.AddDefaultModules();
        s.router().Register("test.hold", server::Access::Public, [&s, &entered, released](const server::Call&) {
            // Holds the write open in the store until the test releases it. entered can be set
            // once, so test.hold may be called once.
            s.store().Write([&](server::db::Connection&) {
                entered.set_value();
                released.wait();
            });
            return protocol::Answer::Success();
        });
    };
    BackendService backend(options);
    // Another connection open on the one I/O thread; the round trip after it makes sure it was taken in.
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket idle(io);
    idle.connect({boost::asio::ip::make_address("127.0.0.1"), backend.port()});
    ASSERT_EQ(backend.Post(op::kServerTime).status, 200);

    auto write = std::async(std::launch::async, [&] { return backend.Post("test.hold"); });
    // The read may start no sooner than the write is known to be held; otherwise it could slip in
    // ahead and prove nothing.
    ASSERT_EQ(entered.get_future().wait_for(test_support::kPatience), std::future_status::ready);
    auto read = std::async(std::launch::async, [&] { return backend.Post(op::kServerTime); });
    // The outcome is noted first and release comes before the checks, since neither get() could be
    // relied on to return while the write is held.
    const bool readWhileHeld = read.wait_for(test_support::kPatience) == std::future_status::ready;
    release.set_value();
    EXPECT_TRUE(readWhileHeld) << "the read waited for the other connection's write";
    EXPECT_EQ(read.get().status, 200);
    EXPECT_EQ(write.get().status, 200);
}

// An answer larger than the socket takes at once reaches a reader that takes it slowly whole and in order, and the
// connection goes on to the next request.
TEST(ServiceFramework, AnAnswerLargerThanTheSocketTakesArrivesWholeAndTheConnectionGoesOn) {
    std::string large(16 * 1024 * 1024, 'x');
    // Changes a letter at intervals of 997 bytes, so a lost, repeated or swapped stretch is likely
    // to show. Letters need no escaping in JSON, which keeps the text the same length in the
    // answer.
    for (std::size_t i = 0; i < large.size(); i += 997) large[i] = static_cast<char>('a' + (i / 997) % 26);
    test_support::BackendServiceOptions options;
    options.addModules = [&](server::Service& s) {
        s.AddDefaultModules();
        s.router().Register("test.large", server::Access::Public, [&](const server::Call&) {
            return protocol::Answer::Success({{"text", large}});
        });
    };
    BackendService backend(options);
    namespace asio = boost::asio;
    namespace http = boost::beast::http;
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), backend.port()});
    // A small receive buffer keeps the kernel from taking much of the 16 MiB, so the service has
    // to wait for this side to read.
    const int small = 256 * 1024;
    ASSERT_EQ(::setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
    boost::beast::flat_buffer buffer;
    // The second round uses the same socket, which shows that the connection stayed usable; buffer
    // is shared as it may hold bytes read beyond one answer.
    for (int round = 0; round < 2; ++round) {
        const std::string request =
            "POST " + protocol::PathOf("test.large") + " HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\n{}";
        asio::write(socket, asio::buffer(request));
        // The service fills what the socket takes before this side reads anything.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        http::response_parser<http::string_body> parser;
        // Beast limits a response body to 8 MiB by default, less than this answer; the extra 1024
        // bytes leave room for the JSON around the text.
        parser.body_limit(large.size() + 1024);
        http::read(socket, buffer, parser);
        ASSERT_EQ(parser.get().result_int(), 200) << round;
        const auto body = nlohmann::json::parse(parser.get().body(), nullptr, false);
        ASSERT_TRUE(body.is_object()) << round;
        // Compares inside EXPECT_TRUE so that a failure doesn't print both 16 MiB strings.
        EXPECT_TRUE(body["text"] == large) << round;
    }
}

// A request that arrives in pieces, with pauses between them, is answered once whole; two requests sent at once on
// one connection are both answered, in order.
TEST(ServiceFramework, RequestsInPiecesOrBackToBackAreAnsweredInOrder) {
    BackendService backend;
    namespace asio = boost::asio;
    namespace http = boost::beast::http;
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), backend.port()});
    const std::string request = "POST " + protocol::PathOf(op::kServerTime) +
                                " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}";
    boost::beast::flat_buffer buffer;
    // One read takes one answer; bytes of a following answer stay in buffer, which is why the
    // lambda shares it between calls.
    const auto expectAnswer = [&](int which) {
        http::response<http::string_body> answer;
        http::read(socket, buffer, answer);
        EXPECT_EQ(answer.result_int(), 200) << which;
        EXPECT_TRUE(nlohmann::json::parse(answer.body(), nullptr, false).contains("utcTime")) << which << answer.body();
    };
    // Cuts after "POST ", between the two line ends that close the headers, and before the last
    // byte of the body.
    for (const std::size_t cut : {std::size_t{5}, request.find("\r\n\r\n") + 2, request.size() - 1}) {
        asio::write(socket, asio::buffer(request.substr(0, cut)));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        asio::write(socket, asio::buffer(request.substr(cut)));
        expectAnswer(static_cast<int>(cut));
    }
    asio::write(socket, asio::buffer(request + request));
    expectAnswer(1);
    expectAnswer(2);
}

// What a client sends before it ends its side of the connection: whole requests (one larger than a single read
// takes among them) are answered in order, a request cut short is refused, and the service then closes.
TEST(ServiceFramework, RequestsBeforeTheClientsEndAreAnsweredAndACutOneIsRefused) {
    BackendService backend;
    const auto request = [](const std::string& body) {
        return "POST " + protocol::PathOf(op::kServerTime) +
               " HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    const std::string large = R"({"pad":")" + std::string(200 * 1024, 'p') + R"("})";
    const std::string whole = request("{}");
    struct Case {
        std::string sent;
        std::vector<std::string> statuses;
    };
    // Nothing sent gets no answer. A whole request followed by one lacking its last byte gives
    // 200, then 400, and ten bytes of a request line give 400.
    const std::vector<Case> cases{
        {"", {}},
        {whole, {"200"}},
        {request(large) + whole, {"200", "200"}},
        {whole + whole.substr(0, whole.size() - 1), {"200", "400"}},
        {whole.substr(0, 10), {"400"}},
    };
    for (const Case& c : cases) {
        const std::string answer = backend.Raw(c.sent);
        std::vector<std::string> statuses;
        // The marker "HTTP/1.1 " is nine characters long, so the three status digits start at at +
        // 9.
        for (auto at = answer.find("HTTP/1.1 "); at != std::string::npos; at = answer.find("HTTP/1.1 ", at + 1)) {
            statuses.push_back(answer.substr(at + 9, 3));
        }
        EXPECT_EQ(statuses, c.statuses) << c.sent.size() << " bytes sent; answered: " << answer.substr(0, 300);
    }
}

TEST(ServiceFramework, UpgradeRequestsReachTheRegisteredHandler) {
    std::promise<std::string> seen;
    test_support::BackendServiceOptions options;
    options.addModules = [&](server::Service& s) {
        s.AddDefaultModules();
        // The stream is moved in, so the handler owns the connection from here; shutting it down
        // ends the exchange Raw is waiting on. The error code form keeps shutdown from throwing.
        s.SetUpgradeHandler("/realtime", [&](boost::beast::tcp_stream&& stream, server::HttpRequest&& request) {
            seen.set_value(std::string(request.target()));
            boost::beast::error_code ec;
            stream.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both, ec);
        });
    };
    BackendService backend(options);
    const std::string upgrade =
        "GET {} HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    auto other = backend.Raw(fmt::format(fmt::runtime(upgrade), "/elsewhere"));
    EXPECT_NE(other.find("404"), std::string::npos);
    // The query must not keep /realtime from matching, and the handler still receives the whole
    // target.
    backend.Raw(fmt::format(fmt::runtime(upgrade), "/realtime?x=1"));
    auto future = seen.get_future();
    ASSERT_EQ(future.wait_for(test_support::kPatience), std::future_status::ready);
    EXPECT_EQ(future.get(), "/realtime?x=1");
}

TEST_F(BadInputTest, NumbersWithinRangeOrWrittenWithFractionOrExponentAreStoredAsSent) {
    // The two integers are the ends of the signed 64-bit range. fraction has the same 40 digits
    // that are refused as a plain integer, but its .5 makes it a double, stored with 17
    // significant digits.
    const std::string text =
        R"({"table":"characters","columns":{"big":9223372036854775807,"small":-9223372036854775808,)"
        R"("exponent":1e40,"fraction":1234567890123456789012345678901234567890.5,"plain":2.5}})";
    auto inserted = backend.PostText(op::kTableInsert, text, player.accessToken);
    ASSERT_EQ(inserted.status, 200) << inserted.body.dump();
    auto row =
        backend.Post(op::kTableGet, {{"table", "characters"}, {"inDate", inserted.body["inDate"]}}, player.accessToken);
    ASSERT_EQ(row.status, 200);
    EXPECT_EQ(row.body["row"]["big"]["N"], "9223372036854775807");
    EXPECT_EQ(row.body["row"]["small"]["N"], "-9223372036854775808");
    EXPECT_EQ(row.body["row"]["exponent"]["N"], "1e+40");
    EXPECT_EQ(row.body["row"]["fraction"]["N"], "1.2345678901234568e+39");
    EXPECT_EQ(row.body["row"]["plain"]["N"], "2.5");
}

// A connection that sends nothing is closed once the idle time passes, while requests on other connections go on.
TEST(ServiceFramework, AnIdleConnectionIsClosedAfterTheIdleTimeout) {
    test_support::BackendServiceOptions options;
    options.configure = [](server::ServiceSettings& s) { s.idleTimeoutSeconds = 1; };
    BackendService backend(options);
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket idle(io);
    // The idle time runs from the connection's start at the soonest.
    const auto start = std::chrono::steady_clock::now();
    idle.connect({boost::asio::ip::make_address("127.0.0.1"), backend.port()});
    EXPECT_EQ(backend.Post(op::kServerTime).status, 200);
    // Gives up rather than hang when the connection is never closed.
    timeval wait{test_support::kPatience.count(), 0};
    ASSERT_EQ(::setsockopt(idle.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait), 0);
    char byte = 0;
    // 0 is an orderly close and ECONNRESET an abrupt one; if the receive timeout ran out instead,
    // errno would be a different value and the check fails.
    const ssize_t n = ::recv(idle.native_handle(), &byte, 1, 0);
    EXPECT_TRUE(n == 0 || (n < 0 && errno == ECONNRESET)) << n << " " << errno;
    // Half the configured second, which leaves room for timing yet rules out a connection closed
    // at once.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST(ClientAddresses, ForwardedForIsBelievedOnlyFromTrustedProxies) {
    namespace ip = boost::asio::ip;
    const std::vector<ip::address> balancers{ip::make_address("10.0.0.1"), ip::make_address("10.0.0.2")};
    struct Case {
        const char* peer;
        const char* forwardedFor;
        const char* client;
    };
    // The header is read from the right, passing over known balancers, and the first other address
    // is the client. In the case with junk between two addresses, the balancer on the right is
    // passed, junk can't be read, and that balancer is the answer; the address left of junk isn't
    // used.
    const Case cases[] = {
        // An untrusted peer is the client, whatever it says.
        {"203.0.113.9", "198.51.100.1", "203.0.113.9"},
        {"203.0.113.9", "", "203.0.113.9"},
        // A balancer names the client; entries the client put before are not believed.
        {"10.0.0.1", "198.51.100.1", "198.51.100.1"},
        {"10.0.0.1", " 192.0.2.4 ,198.51.100.1 ", "198.51.100.1"},
        // Two balancers in a row: the last address neither of them is.
        {"10.0.0.2", "198.51.100.1, 10.0.0.1", "198.51.100.1"},
        // A balancer that named nothing, or garbage: the balancer itself.
        {"10.0.0.1", "", "10.0.0.1"},
        {"10.0.0.1", "unknown", "10.0.0.1"},
        {"10.0.0.2", "198.51.100.1, junk, 10.0.0.1", "10.0.0.1"},
        {"10.0.0.1", "2001:db8::5", "2001:db8::5"},
        // An IPv4 balancer seen on a dual-stack socket.
        {"::ffff:10.0.0.1", "198.51.100.1", "198.51.100.1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(server::ClientAddress(ip::make_address(c.peer), c.forwardedFor, balancers), c.client)
            << c.peer << " / " << c.forwardedFor;
    }
}
