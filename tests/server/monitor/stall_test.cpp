// The service's program when a dependency stops answering: a silent address at the start, a stopped database under
// writes. The limits on the waits are set far beyond the tests' patience, so only the program's own bounds (the
// signals, the stop's bound) can end what the tests wait for.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/http_connection.hpp"
#include "protocol/operations.hpp"
#include "tests/support/scratch_files.hpp"
#include "tests/support/standalone_service.hpp"
#include "tests/support/test_database.hpp"

namespace {

using test_support::FreshFolder;
using test_support::ReadAll;

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::ip::tcp;
using test_support::kPatience;

// Whether the program ends within the patience; it is killed when it does not.
bool EndsInTime(test_support::StandaloneService& service, int& status) {
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    while (!service.Ended(status)) {
        if (std::chrono::steady_clock::now() >= giveUp) {
            ::kill(service.pid(), SIGKILL);
            service.WaitForExit();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A loopback address that takes connections (the kernel completes them) and never says a word.
class SilentAddress {
public:
    SilentAddress() : acceptor_(io_, {asio::ip::make_address("127.0.0.1"), 0}) {}
    uint16_t port() const { return acceptor_.local_endpoint().port(); }
    // Waits until a connection has come, within the patience.
    bool Connected() {
        pollfd pending{acceptor_.native_handle(), POLLIN, 0};
        return ::poll(&pending, 1, static_cast<int>(std::chrono::milliseconds(kPatience).count())) == 1;
    }

private:
    asio::io_context io_;
    tcp::acceptor acceptor_;
};

uint16_t PortOf(const std::string& url) { return static_cast<uint16_t>(std::stoi(url.substr(url.rfind(':') + 1))); }

// GET of a page over a connection of its own, waiting for the answer within the patience; 0 without one.
int PageStatus(const std::string& url, const std::string& path) {
    asio::io_context io;
    tcp::socket socket(io);
    beast::error_code ec;
    socket.connect(
        {asio::ip::make_address("127.0.0.1"), static_cast<uint16_t>(std::stoi(url.substr(url.rfind(':') + 1)))}, ec);
    if (ec) return 0;
    const timeval wait{static_cast<time_t>(kPatience.count()), 0};
    ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    http::request<http::empty_body> request{http::verb::get, path, 11};
    request.set(http::field::host, "127.0.0.1");
    http::write(socket, request, ec);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(socket, buffer, response, ec);
    return ec ? 0 : static_cast<int>(response.result_int());
}

// Whether the loopback connection from `client` to `server` has nothing left in the server's receive queue (the
// program read all that was sent), as the kernel's table of TCP sockets tells.
bool ReadByPeer(uint16_t server, uint16_t client) {
    std::ifstream table("/proc/net/tcp");
    const std::string local = fmt::format("0100007F:{:04X}", server);
    const std::string remote = fmt::format("0100007F:{:04X}", client);
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, from, to, state, queues;
        fields >> slot >> from >> to >> state >> queues;
        if (from == local && to == remote) return queues.substr(queues.find(':') + 1) == "00000000";
    }
    return false;
}

struct SilentCase {
    const char* what;
    // The silent address as the setting takes it.
    std::string (*url)(uint16_t port);
    // The database's setting, else Redis's.
    bool database;
};

}  // namespace

TEST(ServiceStall, ASignalDuringAStartThatWaitsForASilentDependencyEndsTheProgramAtOnce) {
    const SilentCase cases[] = {
        {"PostgreSQL", [](uint16_t port) { return "postgresql://tamer@127.0.0.1:" + std::to_string(port) + "/tamer"; },
         true},
        {"Redis", [](uint16_t port) { return "redis://127.0.0.1:" + std::to_string(port); }, false},
    };
    for (const SilentCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = FreshFolder(std::string("tamer-silent-") + c.what);
        const auto log = dir / "service.log";
        SilentAddress silent;
        test_support::StandaloneOptions options;
        options.awaitListening = false;
        options.extraArgs = {"--log-file", log.string()};
        if (c.database) {
            options.database = c.url(silent.port());
        } else {
            options.extraArgs.insert(options.extraArgs.end(), {"--redis", c.url(silent.port())});
        }
        options.settings = {{"databaseConnectSeconds", 3600},
                            {"databaseStatementSeconds", 3600},
                            {"redisConnectMillis", 3600 * 1000},
                            {"redisCommandMillis", 3600 * 1000}};
        test_support::StandaloneService service(TAMER_SERVER_BINARY, dir, options);
        ASSERT_TRUE(silent.Connected()) << service.Console();
        ::kill(service.pid(), SIGTERM);
        int status = 0;
        ASSERT_TRUE(EndsInTime(service, status)) << ReadAll(log);
        EXPECT_NE(ReadAll(log).find("SIGTERM received while starting"), std::string::npos) << ReadAll(log);
        std::filesystem::remove_all(dir);
    }
}

// PostgreSQL's processes that serve the service are stopped (SIGSTOP) while it runs: a write waits in a statement
// that never ends (the limit is an hour), and the instance still answers /health and the stop ends within its bound.
// Only the service's own connections are stopped, found by a name of their own, so that the other tests sharing the
// server go on.
TEST(ServiceStall, AStoppedDatabaseHoldsOnlyTheWriteWaitingForItAndTheStopEndsWithinItsBound) {
    const auto admin = test_support::PostgresTestUrl();
    if (!admin) GTEST_SKIP() << "runs on PostgreSQL (TAMER_TEST_STORE)";
    test_support::TestDatabase database;
    const std::string name = "stall_" + std::to_string(::getpid());
    const auto dir = FreshFolder("tamer-stopped-database");
    const auto log = dir / "service.log";
    test_support::StandaloneOptions options;
    options.database = database.location() + "&application_name=" + name;
    // One I/O thread: a write waiting on it would hold every other call of the instance.
    options.extraArgs = {"--log-file", log.string(), "--threads", "1"};
    options.settings = {{"databaseStatementSeconds", 3600}, {"databasePoolSeconds", 3600}, {"drainSeconds", 1}};
    test_support::StandaloneService service(TAMER_SERVER_BINARY, dir, options);
    ASSERT_FALSE(service.url().empty()) << service.Console();
    const auto address = *platform::ServiceAddress::Parse(service.url());
    std::string token;
    {
        platform::HttpConnection connection(address, kPatience);
        std::string error;
        const auto signedUp =
            connection.Post(protocol::PathOf(protocol::op::kSignUp), R"({"id": "stalled", "password": "password1"})",
                            {}, error, {}, platform::Resend::Never);
        ASSERT_TRUE(signedUp) << error;
        ASSERT_EQ(signedUp->status, 201) << signedUp->body;
        token = nlohmann::json::parse(signedUp->body).value("access_token", "");
    }

    std::vector<pid_t> stopped;
    {
        server::pg::Connection look(*admin);
        auto q = look.Cached("SELECT pid FROM pg_stat_activity WHERE application_name = ?1");
        q->Bind(1, std::string_view(name));
        while (q->Step()) stopped.push_back(static_cast<pid_t>(q->Int64(0)));
    }
    ASSERT_FALSE(stopped.empty());
    for (pid_t pid : stopped) ::kill(pid, SIGSTOP);
    struct Continue {
        const std::vector<pid_t>& pids;
        ~Continue() {
            for (pid_t pid : pids) ::kill(pid, SIGCONT);
        }
    } resume{stopped};

    // A write sent once on a connection of its own: its answer waits for the stopped server. It is read by the
    // service (its bytes left the socket's queue) before /health is asked for.
    asio::io_context io;
    tcp::socket writer(io);
    writer.connect({asio::ip::make_address("127.0.0.1"), PortOf(service.url())});
    const std::string body = R"({"logType": "stall", "fields": {"Data": "waits"}})";
    const std::string request = "POST " + protocol::PathOf(protocol::op::kGameLogInsert) +
                                " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token +
                                "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    asio::write(writer, asio::buffer(request));
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    while (!ReadByPeer(PortOf(service.url()), writer.local_endpoint().port()) &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(PageStatus(service.url(), "/health"), 200);
    ::kill(service.pid(), SIGTERM);
    int status = 0;
    const bool ended = EndsInTime(service, status);
    EXPECT_TRUE(ended) << ReadAll(log);
    EXPECT_NE(ReadAll(log).find("The stop took longer than the drain time"), std::string::npos) << ReadAll(log);
    std::filesystem::remove_all(dir);
}
