// The service's program as an operator runs it: stopped by SIGTERM, and past its limit of open descriptors.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/http_connection.hpp"
#include "protocol/operations.hpp"
#include "protocol/realtime_frames.hpp"
#include "tests/support/scratch_files.hpp"
#include "tests/support/standalone_service.hpp"

namespace {

using test_support::FreshFolder;
using test_support::ReadAll;

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using asio::ip::tcp;

int64_t CountLines(const std::string& text, const std::string& holding) {
    std::istringstream lines(text);
    int64_t count = 0;
    for (std::string line; std::getline(lines, line);) count += line.find(holding) != std::string::npos;
    return count;
}

// The CPU time the process has used (user and system), from /proc.
double CpuSeconds(pid_t pid) {
    std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
    // The fields after the command name, which is in parentheses and may hold spaces.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stoll(field);
        if (i == 15) system = std::stoll(field);
    }
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Whether the log comes to hold more than `than` lines with the text, before only a hang could have kept them away.
bool WaitForLines(const std::filesystem::path& log, const std::string& holding, int64_t than = 0) {
    const auto giveUp = std::chrono::steady_clock::now() + test_support::kPatience;
    while (CountLines(ReadAll(log), holding) <= than) {
        if (std::chrono::steady_clock::now() >= giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

uint16_t PortOf(const std::string& url) { return static_cast<uint16_t>(std::stoi(url.substr(url.rfind(':') + 1))); }

// Its time-out outlasts both waits of the descriptor test: the call waiting there is answered only after them.
std::optional<platform::HttpReply> ServerTime(const std::string& url) {
    platform::HttpConnection connection(*platform::ServiceAddress::Parse(url), 2 * test_support::kPatience);
    std::string error;
    return connection.Post(protocol::PathOf(protocol::op::kServerTime), "{}", {}, error, {}, platform::Resend::Never);
}

}  // namespace

TEST(ServiceProcess, SigtermClosesRealtimeSocketsWithACloseFrameAndTheProgramEndsWell) {
    const auto dir = FreshFolder("tamer-sigterm");
    const auto log = dir / "service.log";
    test_support::StandaloneService service(TAMER_SERVER_BINARY, dir, {{"--log-file", log.string()}});
    ASSERT_FALSE(service.url().empty()) << service.Console();
    asio::io_context io;
    websocket::stream<tcp::socket> ws(io);
    ws.next_layer().connect({asio::ip::make_address("127.0.0.1"), PortOf(service.url())});
    ws.handshake("127.0.0.1", std::string(protocol::realtime::kPath));
    // An answer to a frame: the socket is open on the service's side.
    ws.write(asio::buffer(protocol::realtime::AuthRequest{"not a token"}.ToJson(1).dump()));
    beast::flat_buffer buffer;
    ws.read(buffer);

    ::kill(service.pid(), SIGTERM);
    buffer.clear();
    beast::error_code ec;
    ws.read(buffer, ec);
    EXPECT_EQ(ec, websocket::error::closed) << ec.message();
    EXPECT_EQ(ws.reason().code, websocket::close_code::going_away);
    const int status = service.WaitForExit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string lines = ReadAll(log);
    EXPECT_NE(lines.find("SIGTERM received"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Drained: every call read has been answered"), std::string::npos) << lines;
    std::filesystem::remove_all(dir);
}

TEST(ServiceProcess, PastTheDescriptorLimitAcceptingPausesQuietlyAndCallsAreAnsweredOnceConnectionsClose) {
#if defined(__SANITIZE_ADDRESS__)
    // This build has UBSan beside ASan. Its check of a virtual call opens a pipe to see whether the object's vtable
    // can be read; with no descriptor free that fails, the check reports an invalid vptr and halts the service.
    GTEST_SKIP() << "the sanitizer runtime needs free descriptors in the service";
#endif
    constexpr int kIdle = 1000;
    // This side holds the connections: its own limit must take them.
    rlimit own{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &own), 0);
    if (own.rlim_cur < 4 * kIdle) {
        own.rlim_cur = std::min<rlim_t>(own.rlim_max, 4 * kIdle);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &own), 0);
    }
    if (own.rlim_cur < 2 * kIdle) GTEST_SKIP() << "this process may not open enough descriptors";

    const auto dir = FreshFolder("tamer-descriptors");
    const auto log = dir / "service.log";
    test_support::StandaloneOptions options;
    options.extraArgs = {"--log-file", log.string()};
    options.openFiles = 256;
    test_support::StandaloneService service(TAMER_SERVER_BINARY, dir, options);
    ASSERT_FALSE(service.url().empty()) << service.Console();
    const uint16_t port = PortOf(service.url());

    // Far more idle connections than the service may take in; the rest wait in the kernel's queue.
    asio::io_context io;
    std::vector<std::unique_ptr<tcp::socket>> idle;
    for (int i = 0; i < kIdle; ++i) {
        idle.push_back(std::make_unique<tcp::socket>(io));
        idle.back()->connect({asio::ip::make_address("127.0.0.1"), port});
    }
    const std::string failed = "Accepting a connection failed";
    ASSERT_TRUE(WaitForLines(log, failed)) << ReadAll(log).substr(0, 2000);

    // Out of descriptors with connections waiting until the listener has told of its refused tries once more, a
    // second or more on: a listener that tried again at once would spin on a core and write a line per try. The
    // lines and the time used are judged over however long that took, so a slow machine only lengthens the span.
    const auto from = std::chrono::steady_clock::now();
    const double cpuFrom = CpuSeconds(service.pid());
    const int64_t linesFrom = CountLines(ReadAll(log), failed);
    const std::string summary = "tries refused in the last";
    const int64_t summariesFrom = CountLines(ReadAll(log), summary);
    auto waiting = std::async(std::launch::async, [&] { return ServerTime(service.url()); });
    ASSERT_TRUE(WaitForLines(log, summary, summariesFrom)) << ReadAll(log).substr(0, 2000);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    const double cpu = CpuSeconds(service.pid()) - cpuFrom;
    const std::string lines = ReadAll(log);
    const int64_t written = CountLines(lines, failed) - linesFrom;
    EXPECT_LE(written, static_cast<int64_t>(seconds) + 2) << "over " << seconds << " s";
    EXPECT_LE(cpu, 0.25 * seconds) << "over " << seconds << " s";
    // Each summary covers a second or more, by the service's own clock.
    std::istringstream each(lines);
    for (std::string line; std::getline(each, line);) {
        const std::size_t at = line.find(summary);
        if (at != std::string::npos) {
            EXPECT_GE(std::stod(line.substr(at + summary.size())), 1.0) << line;
        }
    }

    // Once the idle connections go, the waiting call and new ones are answered.
    idle.clear();
    const auto answer = waiting.get();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    const auto next = ServerTime(service.url());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 200);
    EXPECT_NE(ReadAll(log).find("Accepting connections again after"), std::string::npos);
    const int status = service.Terminate();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::filesystem::remove_all(dir);
}
