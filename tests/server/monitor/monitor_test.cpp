#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/log/log.hpp"
#include "protocol/operations.hpp"
#include "server/command_line.hpp"
#include "server/embedded_service.hpp"
#include "server/monitor/service_log.hpp"
#include "server/store/store.hpp"
#include "tests/support/backend_service_fixture.hpp"
#include "tests/support/scratch_files.hpp"
#include "tests/support/test_source_dir.hpp"

namespace {

using test_support::FreshFolder;

namespace asio = boost::asio;
namespace http = boost::beast::http;

struct Got {
    int status = 0;
    std::string contentType;
    std::string body;
};

// GET over a fresh connection to http://127.0.0.1:PORT.
Got Get(uint16_t port, const std::string& path) {
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), port});
    http::request<http::empty_body> request{http::verb::get, path, 11};
    request.set(http::field::host, "127.0.0.1");
    http::write(socket, request);
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(socket, buffer, response);
    return {static_cast<int>(response.result_int()), std::string(response[http::field::content_type]), response.body()};
}

uint16_t PortOf(const std::string& url) { return static_cast<uint16_t>(std::stoi(url.substr(url.rfind(':') + 1))); }

// The value of the metric line that starts with `series` (name and labels), or -1 when there is none.
double Metric(const std::string& text, const std::string& series) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(series + " ", 0) == 0) return std::stod(line.substr(series.size() + 1));
    }
    return -1;
}

// The metrics once every series named has reached its value. A call is counted after its answer has left, on the
// thread that sent it, so the client may read the metrics before that thread gets there; only a hang keeps a count
// away past the patience.
std::string MetricsOnceCounted(uint16_t port, const std::vector<std::pair<std::string, double>>& atLeast) {
    const auto giveUp = std::chrono::steady_clock::now() + test_support::kPatience;
    for (;;) {
        std::string text = Get(port, "/metrics").body;
        const bool counted = std::all_of(atLeast.begin(), atLeast.end(), [&](const auto& series) {
            return Metric(text, series.first) >= series.second;
        });
        if (counted || std::chrono::steady_clock::now() >= giveUp) return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int ModeOf(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<int>(st.st_mode & 0777);
}

}  // namespace

TEST(ServiceMonitor, HealthAndReadinessAnswerWhileTheStoreAnswers) {
    test_support::BackendService backend;
    const auto health = Get(backend.port(), "/health");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(nlohmann::json::parse(health.body)["status"], "alive");
    const auto ready = Get(backend.port(), "/ready");
    ASSERT_EQ(ready.status, 200) << ready.body;
    const auto body = nlohmann::json::parse(ready.body);
    EXPECT_EQ(body["status"], "ready");
    EXPECT_EQ(body["store"], "ok");
    // Redis is asked too when the instances share one.
    if (!backend.settings().redis.empty()) {
        EXPECT_EQ(body["redis"], "ok");
    }
    // Pages are read only: the calls stay POST-only.
    EXPECT_EQ(Get(backend.port(), "/api/" + std::string(protocol::op::kServerTime)).status, 405);
}

TEST(ServiceMonitor, ReadinessNamesRedisWhenItStopsAnsweringAndKeepsTheInstanceInTheRotation) {
    if (std::system("command -v redis-server >/dev/null 2>&1") != 0) GTEST_SKIP() << "no redis-server here";
    const auto state = FreshFolder("tamer-ready-redis");
    const auto script = (tamer_test::TestSourceDir().parent_path() / "scripts" / "test-redis").string();
    ASSERT_EQ(std::system((script + " start " + state.string() + " >/dev/null").c_str()), 0);
    std::string url;
    std::getline(std::ifstream(state / "url"), url);
    test_support::BackendServiceOptions options;
    options.configure = [&](server::ServiceSettings& s) {
        s.redis = url;
        s.redisPrefix = "ready_test:";
    };
    {
        test_support::BackendService backend(options);
        auto amy = backend.Player("amy", "amy");
        EXPECT_EQ(Get(backend.port(), "/ready").status, 200);
        const std::string refusing = "tamer_rank_boards_refusing";
        EXPECT_EQ(Metric(Get(backend.port(), "/metrics").body, refusing), 0);
        ASSERT_EQ(std::system((script + " stop " + state.string()).c_str()), 0);
        // A ranking's calls need Redis: refused with the reason, and counted.
        const auto top = backend.Post(protocol::op::kRankTop, {{"rank", "account_overall_ranking"}}, amy.accessToken);
        EXPECT_EQ(top.status, 503) << top.body.dump();
        EXPECT_NE(top.body.dump().find("Redis"), std::string::npos) << top.body.dump();
        EXPECT_GE(Metric(Get(backend.port(), "/metrics").body, refusing), 1);
        // The game's other calls need the store alone: the instance stays in the balancer's rotation.
        const auto ready = Get(backend.port(), "/ready");
        EXPECT_EQ(ready.status, 200) << ready.body;
        const auto body = nlohmann::json::parse(ready.body);
        EXPECT_EQ(body["status"], "ready");
        EXPECT_EQ(body["store"], "ok");
        EXPECT_NE(body["redis"], "ok");
        EXPECT_NE(body.value("rankings", ""), "") << ready.body;
        EXPECT_EQ(Get(backend.port(), "/health").status, 200);
        const auto written = backend.Post(
            protocol::op::kTableInsert, {{"table", "ranking_overall"}, {"columns", {{"Overall", 5}}}}, amy.accessToken);
        EXPECT_EQ(written.status, 200) << written.body.dump();
    }
    std::filesystem::remove_all(state);
}

TEST(ServiceMonitor, MetricsMoveWhenARequestIsAnswered) {
    test_support::BackendService backend;
    const std::string answered = "tamer_requests_total{operation=\"server.time\",status=\"200\"}";
    const std::string timed = "tamer_request_seconds_count{operation=\"server.time\"}";
    const auto before = Get(backend.port(), "/metrics");
    ASSERT_EQ(before.status, 200);
    EXPECT_NE(before.contentType.find("text/plain; version=0.0.4"), std::string::npos);
    const double answeredBefore = std::max(0.0, Metric(before.body, answered));
    const double commitsBefore = Metric(before.body, "tamer_store_commit_seconds_count");

    ASSERT_EQ(backend.Post(protocol::op::kServerTime).status, 200);
    ASSERT_EQ(backend.Post(protocol::op::kServerTime).status, 200);
    EXPECT_EQ(backend.Post("no.such.operation").status, 404);
    backend.SignUp("metered");

    const std::string unknown = "tamer_requests_total{operation=\"unknown\",status=\"404\"}";
    const auto after = MetricsOnceCounted(backend.port(), {{answered, answeredBefore + 2}, {unknown, 1}});
    EXPECT_EQ(Metric(after, answered), answeredBefore + 2) << after;
    EXPECT_EQ(Metric(after, timed), answeredBefore + 2);
    EXPECT_EQ(Metric(after, "tamer_request_seconds_bucket{operation=\"server.time\",le=\"+Inf\"}"), answeredBefore + 2);
    // A name nobody registered is counted as unknown, so made-up names never grow the list.
    EXPECT_GE(Metric(after, unknown), 1);
    EXPECT_EQ(after.find("no.such.operation"), std::string::npos);
    // Signing up writes: a commit of the store was timed and its writes counted.
    EXPECT_GT(Metric(after, "tamer_store_commit_seconds_count"), commitsBefore);
    EXPECT_GE(Metric(after, "tamer_store_commit_writes_sum"), Metric(after, "tamer_store_commit_writes_count"));
    EXPECT_GE(Metric(after, "tamer_open_connections"), 1);
    EXPECT_EQ(Metric(after, "tamer_realtime_sockets"), 0);
    EXPECT_GE(Metric(after, "tamer_kept_answers"), 0);
}

TEST(ServiceMonitor, PagesAtAMonitorAddressOfTheirOwnAreServedThereAlone) {
    test_support::BackendServiceOptions options;
    options.configure = [](server::ServiceSettings& s) { s.monitorAddress = "127.0.0.1"; };
    test_support::BackendService backend(options);
    const uint16_t monitor = PortOf(backend.service().MonitorUrl());
    ASSERT_NE(monitor, backend.port());
    EXPECT_EQ(Get(monitor, "/health").status, 200);
    EXPECT_EQ(Get(monitor, "/metrics").status, 200);
    EXPECT_EQ(Get(monitor, "/nothing").status, 404);
    EXPECT_EQ(Get(backend.port(), "/metrics").status, 404);
    EXPECT_EQ(Get(backend.port(), "/health").status, 404);
    // The calls are not served at the monitor's address.
    EXPECT_EQ(backend.Post(protocol::op::kServerTime).status, 200);
}

TEST(ServiceMonitor, TheAccessLogHasALinePerRequestAndTheLogTimeAndLevel) {
    const auto dir = FreshFolder("tamer-access-log");
    test_support::BackendServiceOptions options;
    options.configure = [&](server::ServiceSettings& s) { s.log.accessFile = dir / "access.log"; };
    {
        test_support::BackendService backend(options);
        EXPECT_EQ(backend.Post(protocol::op::kServerTime).status, 200);
        EXPECT_EQ(backend.Post("no.such.operation").status, 404);
    }
    std::ifstream in(dir / "access.log");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(std::regex_search(
        text.str(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z 127\.0\.0\.1 "POST /api/server\.time" 200 )")))
        << text.str();
    EXPECT_NE(text.str().find("\"POST /api/no.such.operation\" 404"), std::string::npos);
    EXPECT_EQ(ModeOf(dir / "access.log"), 0600);

    server::LogSettings log;
    log.file = dir / "service.log";
    log.maxBytes = 2000;
    log.keptFiles = 2;
    server::StartServiceLog(log);
    for (int i = 0; i < 100; ++i) engine::Log::Warning("line {} of the log", i);
    engine::Log::SetOutput({});
    std::ifstream logIn(dir / "service.log");
    std::string first;
    std::getline(logIn, first);
    EXPECT_TRUE(
        std::regex_match(first, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z warning line \d+ of the log)")))
        << first;
    // Rotated by size: the older lines moved on, the oldest dropped.
    EXPECT_LE(std::filesystem::file_size(dir / "service.log"), 2000u);
    EXPECT_TRUE(std::filesystem::exists(dir / "service.1.log"));
    EXPECT_TRUE(std::filesystem::exists(dir / "service.2.log"));
    EXPECT_FALSE(std::filesystem::exists(dir / "service.3.log"));
    std::filesystem::remove_all(dir);
}

TEST(ServiceMonitor, EveryHttpRequestHasItsLineInTheAccessLogWhateverItsPath) {
    const auto dir = FreshFolder("tamer-access-kinds");
    test_support::BackendServiceOptions options;
    options.configure = [&](server::ServiceSettings& s) { s.log.accessFile = dir / "access.log"; };
    struct Case {
        const char* why;
        std::string request;
        // What the line shows of the request ("METHOD TARGET").
        const char* shows;
    };
    const std::string upgrade =
        "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
        "Sec-WebSocket-Version: 13\r\n";
    const Case cases[] = {
        {"a call", "POST /api/server.time HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\n{}",
         "\"POST /api/server.time\""},
        {"the health page", "GET /health HTTP/1.1\r\nHost: x\r\n\r\n", "\"GET /health\""},
        {"the readiness page", "GET /ready HTTP/1.1\r\nHost: x\r\n\r\n", "\"GET /ready\""},
        {"the metrics", "GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n", "\"GET /metrics\""},
        {"a page's head", "HEAD /health HTTP/1.1\r\nHost: x\r\n\r\n", "\"HEAD /health\""},
        {"a scan for what is not there", "GET /wp-login.php?x=1 HTTP/1.1\r\nHost: x\r\n\r\n",
         "\"GET /wp-login.php?x=1\""},
        {"the realtime socket's upgrade", "GET /realtime HTTP/1.1\r\nHost: x\r\n" + upgrade + "\r\n",
         "\"GET /realtime\""},
        {"an upgrade elsewhere", "GET /elsewhere HTTP/1.1\r\nHost: x\r\n" + upgrade + "\r\n", "\"GET /elsewhere\""},
        {"a request too large", "POST /api/server.time HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999\r\n\r\n",
         "\"POST /api/server.time\""},
        {"no HTTP at all", "HELLO THERE\r\n\r\n", "\"- -\""},
    };
    std::vector<std::string> statuses;
    {
        test_support::BackendService backend(options);
        for (const Case& c : cases) {
            const std::string answer = backend.Raw(c.request);
            // "HTTP/1.1 200 OK": the status the line must show.
            statuses.push_back(answer.size() > 12 ? answer.substr(9, 3) : "none");
        }
    }
    const std::string text = [&] {
        std::ifstream in(dir / "access.log");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].why);
        EXPECT_NE(statuses[i], "none");
        EXPECT_NE(text.find(std::string(cases[i].shows) + " " + statuses[i] + " "), std::string::npos)
            << statuses[i] << "\n"
            << text;
    }
    EXPECT_NE(text.find("\"GET /realtime\" 101 "), std::string::npos) << text;
    std::filesystem::remove_all(dir);
}

TEST(ServiceSettingsFile, TheLogFilesHaveASizeBoundByDefault) {
    server::ServiceSettings settings;
    EXPECT_EQ(settings.log.maxBytes, 64 * 1024 * 1024);
    const char* argv[] = {"tamer-server", "--db", "x.db", "--log-file", "service.log"};
    server::ServerTask task = server::ServerTask::Serve;
    std::ostringstream out, err;
    EXPECT_FALSE(server::ParseCommandLine(5, argv, settings, task, out, err)) << err.str();
    EXPECT_EQ(settings.log.maxBytes, 64 * 1024 * 1024);
    EXPECT_FALSE(settings.Check("settings"));
}

TEST(ServiceSettingsFile, AKeyThatNamesNoSettingOrAValueOfTheWrongKindStopsWithItsName) {
    const auto dir = FreshFolder("tamer-settings-keys");
    std::filesystem::create_directories(dir);
    struct Case {
        const char* why;
        const char* text;
        const char* named;  // "" when the file is good
    };
    const Case cases[] = {
        {"a misspelt key", R"({"ioThread": 4})", "unknown setting \"ioThread\""},
        {"a key of another program", R"({"port": 80, "workers": 2})", "unknown setting \"workers\""},
        {"a number as text", R"({"ioThreads": "four"})",
         "ioThreads must be a whole number from 1 to 256, got \"four\""},
        {"a value out of range", R"({"ioThreads": 0})", "ioThreads must be a whole number from 1 to 256, got 0"},
        {"a text as a number", R"({"redisPrefix": 5})", "\"redisPrefix\" has a value of the wrong kind"},
        {"a drain time below 0", R"({"drainSeconds": -1})", "drainSeconds must be a whole number from 0 to 3600"},
        {"a drain time of more than an hour", R"({"drainSeconds": 3601})",
         "drainSeconds must be a whole number from 0 to 3600"},
        {"a statement's wait of none", R"({"databaseStatementSeconds": 0})",
         "databaseStatementSeconds must be a whole number from 1 to 3600"},
        {"a connection's wait of more than an hour", R"({"databaseConnectSeconds": 3601})",
         "databaseConnectSeconds must be a whole number from 1 to 3600"},
        {"a pool's wait as text", R"({"databasePoolSeconds": "5"})", "databasePoolSeconds must be a whole number"},
        {"a Redis reply's wait below its least", R"({"redisCommandMillis": 9})",
         "redisCommandMillis must be a whole number from 10 to 3600000"},
        {"a drain's pause below 0", R"({"drainIdleMillis": -1})",
         "drainIdleMillis must be a whole number from 0 to 3600000"},
        {"known keys only", R"({"ioThreads": 3, "monitorAddress": "127.0.0.1", "logMaxBytes": 1000})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::ofstream(dir / "settings.json") << c.text;
        server::ServiceSettings settings;
        const auto problem = settings.MergeFile(dir / "settings.json");
        if (*c.named == '\0') {
            EXPECT_FALSE(problem) << *problem;
            EXPECT_EQ(settings.ioThreads, 3);
            EXPECT_EQ(settings.log.maxBytes, 1000);
        } else {
            ASSERT_TRUE(problem);
            EXPECT_NE(problem->find(c.named), std::string::npos) << *problem;
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(ServiceCommandLine, ProblemsNameTheOptionAndHelpAndVersionEndTheProgramWell) {
    const auto dir = FreshFolder("tamer-server-options");
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "bad.json") << R"({"databse": "x.db"})";
    const std::string badSettings = (dir / "bad.json").string();
    struct Case {
        const char* why;
        std::vector<std::string> args;
        std::optional<int> exit;
        const char* shows;
    };
    const Case cases[] = {
        {"an option nobody knows", {"--db", "x.db", "--no-such-option"}, 2, "--no-such-option"},
        {"a value missing at the end", {"--db", "x.db", "--threads"}, 2, "--threads"},
        {"a number that is none", {"--db", "x.db", "--threads", "abc"}, 2, "--threads"},
        {"an instance out of range", {"--db", "x.db", "--instance", "12"}, 2, "--instance"},
        {"a listen address without port", {"--db", "x.db", "--listen", "127.0.0.1"}, 2, "--listen"},
        {"a settings file with a misspelt key", {"--settings", badSettings}, 2, "unknown setting \"databse\""},
        {"no database", {"--threads", "2"}, 2, "--db"},
        {"the version", {"--version"}, 0, "tamer-server "},
        {"the help", {"--help"}, 0, "--monitor-listen"},
        {"all well", {"--db", "x.db", "--threads", "3", "--monitor-listen", "127.0.0.1:9100"}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<const char*> argv{"tamer-server"};
        for (const auto& a : c.args) argv.push_back(a.c_str());
        server::ServiceSettings settings;
        server::ServerTask task = server::ServerTask::Serve;
        std::ostringstream out, err;
        const auto exit =
            server::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), settings, task, out, err);
        EXPECT_EQ(exit, c.exit) << out.str() << err.str();
        EXPECT_NE((out.str() + err.str()).find(c.shows), std::string::npos) << out.str() << err.str();
        if (!exit) {
            EXPECT_EQ(settings.ioThreads, 3);
            EXPECT_EQ(settings.monitorPort, 9100);
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(ServiceFiles, TheDatabaseItsLogsAndFoldersAreTheOwnersOnly) {
    const auto dir = FreshFolder("tamer-private-files");
    {
        server::Store store(dir / "a" / "b" / "service.db");
        store.Write([](server::db::Connection& db) { db.Exec("CREATE TABLE t(x INTEGER)"); });
        for (const char* file : {"service.db", "service.db-wal", "service.db-shm"}) {
            SCOPED_TRACE(file);
            EXPECT_EQ(ModeOf(dir / "a" / "b" / file), 0600);
        }
        EXPECT_EQ(ModeOf(dir / "a"), 0700);
        EXPECT_EQ(ModeOf(dir / "a" / "b"), 0700);
    }
    // The service the game starts for itself keeps its database and key beside the player's data.
    std::string error;
    auto embedded = server::EmbeddedService::Start(dir / "game", error);
    ASSERT_TRUE(embedded) << error;
    embedded.reset();
    EXPECT_EQ(ModeOf(dir / "game" / "backend"), 0700);
    EXPECT_EQ(ModeOf(dir / "game" / "backend" / "service.db"), 0600);
    EXPECT_EQ(ModeOf(dir / "game" / "backend" / "identity.key"), 0600);
    std::filesystem::remove_all(dir);
}
