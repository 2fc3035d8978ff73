#include "server/settings.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/log/log.hpp"
#include "server/command_line.hpp"
#include "server/service.hpp"
#include "server/store/store.hpp"
#include "tests/support/test_database.hpp"

namespace {

std::filesystem::path FreshFolder(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

struct Parsed {
    std::optional<int> exit;
    std::string err;
    server::ServiceSettings settings;
};

Parsed Parse(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"tamer-server"};
    for (const auto& a : args) argv.push_back(a.c_str());
    Parsed parsed;
    server::ServerTask task = server::ServerTask::Serve;
    std::ostringstream out, err;
    parsed.exit = server::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), parsed.settings, task, out, err);
    parsed.err = out.str() + err.str();
    return parsed;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(ServiceSettingsNumbers, ANumberOutOfRangeOrNotWholeIsRefusedNamingTheKeyTheValueAndTheRange) {
    const auto dir = FreshFolder("tamer-settings-numbers");
    struct Case {
        const char* why;
        const char* text;
        const char* named;
    };
    const Case cases[] = {
        {"a port beyond 16 bits, once wrapped to 4464", R"({"port": 70000})",
         "port must be a whole number from 0 to 65535, got 70000"},
        {"a negative port, once wrapped to 65535", R"({"port": -1})",
         "port must be a whole number from 0 to 65535, got -1"},
        {"a monitor port beyond 16 bits", R"({"monitorPort": 65536})",
         "monitorPort must be a whole number from 0 to 65535"},
        {"a fraction, once cut to 2", R"({"ioThreads": 2.7})",
         "ioThreads must be a whole number from 1 to 256, got 2.7"},
        {"a fraction that looks whole", R"({"ioThreads": 3.0})",
         "ioThreads must be a whole number from 1 to 256, got 3.0"},
        {"a boolean, once taken for 1", R"({"ioThreads": true})",
         "ioThreads must be a whole number from 1 to 256, got true"},
        {"beyond 32 bits, once wrapped to 2", R"({"ioThreads": 4294967298})", "got 4294967298"},
        {"a number as text", R"({"ioThreads": "four"})",
         "ioThreads must be a whole number from 1 to 256, got \"four\""},
        {"an instance past the check once wrapped to 1", R"({"instance": 4294967297})",
         "instance must be a whole number from 0 to 9, got 4294967297"},
        {"an instance of two digits", R"({"instance": 10})", "instance must be a whole number from 0 to 9"},
        {"tokens born expired", R"({"accessTokenSeconds": -60})", "accessTokenSeconds must be a whole number from 60"},
        {"beyond 64 bits", R"({"refreshTokenSeconds": 18446744073709551615})",
         "refreshTokenSeconds must be a whole number"},
        {"a negative lock", R"({"signInFirstLockSeconds": -5})",
         "signInFirstLockSeconds must be a whole number from 1"},
        {"no idle time", R"({"idleTimeoutSeconds": 0})", "idleTimeoutSeconds must be a whole number from 1"},
        {"a negative log size", R"({"logMaxBytes": -1})", "logMaxBytes must be a whole number from 0"},
        {"no log kept", R"({"logKeptFiles": 0})", "logKeptFiles must be a whole number from 1 to 100, got 0"},
        {"a null", R"({"passwordQueue": null})", "passwordQueue must be a whole number from 1 to 100000, got null"},
        {"the longest lock below the first", R"({"signInFirstLockSeconds": 60, "signInMaxLockSeconds": 30})",
         "signInMaxLockSeconds must not be below signInFirstLockSeconds"},
        {"a listen address that is none, once only \"Invalid argument\"", R"({"listenAddress": "localhost:8080"})",
         "listenAddress holds localhost:8080, not an IP address"},
        {"an address past 255", R"({"listenAddress": "256.0.0.1"})", "listenAddress holds 256.0.0.1"},
        {"a monitor address that is none", R"({"monitorAddress": "monitor.example"})",
         "monitorAddress holds monitor.example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::ofstream(dir / "settings.json") << c.text;
        server::ServiceSettings settings;
        const auto problem = settings.MergeFile(dir / "settings.json");
        ASSERT_TRUE(problem);
        EXPECT_TRUE(Has(*problem, c.named)) << *problem;
        EXPECT_TRUE(Has(*problem, (dir / "settings.json").string())) << *problem;
    }
    std::filesystem::remove_all(dir);
}

TEST(ServiceSettingsNumbers, EveryNumericSettingTakesItsBoundsAndRefusesOneBeyondEither) {
    ASSERT_FALSE(server::NumericSettings().empty());
    for (const server::NumericSetting& setting : server::NumericSettings()) {
        const std::string key(setting.key);
        SCOPED_TRACE(key);
        const std::string range = "from " + std::to_string(setting.min) + " to " + std::to_string(setting.max);
        for (const int64_t bound : {setting.min, setting.max}) {
            server::ServiceSettings settings;
            EXPECT_FALSE(settings.SetNumber(setting.key, nlohmann::json(bound)));
            EXPECT_FALSE(settings.SetNumberText(setting.key, std::to_string(bound)));
            // The field holds the bound as it is: the range fits the field's type.
            const int64_t held = std::visit(
                [](auto* field) -> int64_t {
                    if constexpr (std::is_same_v<std::remove_pointer_t<decltype(field)>, std::optional<int>>) {
                        return field->value_or(-1);
                    } else {
                        return static_cast<int64_t>(*field);
                    }
                },
                setting.field(settings));
            EXPECT_EQ(held, bound);
        }
        for (const int64_t beyond : {setting.min - 1, setting.max + 1}) {
            server::ServiceSettings settings;
            for (const auto& problem : {settings.SetNumber(setting.key, nlohmann::json(beyond)),
                                        settings.SetNumberText(setting.key, std::to_string(beyond))}) {
                ASSERT_TRUE(problem) << beyond;
                EXPECT_TRUE(Has(*problem, key) && Has(*problem, range) && Has(*problem, std::to_string(beyond)))
                    << *problem;
            }
        }
    }
    // The defaults lie within the ranges.
    const server::ServiceSettings defaults;
    EXPECT_FALSE(defaults.Check("defaults")) << *defaults.Check("defaults");
}

TEST(ServiceCommandLine, NumbersAndAddressesAreCheckedAsTheSettingsFileIs) {
    struct Case {
        const char* why;
        std::vector<std::string> args;
        const char* shows;
    };
    const Case cases[] = {
        {"a fraction of threads",
         {"--db", "x.db", "--threads", "2.7"},
         "--threads: ioThreads must be a whole number from 1 to 256, got 2.7"},
        {"a boolean of threads", {"--db", "x.db", "--threads", "true"}, "--threads: ioThreads must be a whole number"},
        {"threads beyond 32 bits", {"--db", "x.db", "--threads", "4294967298"}, "got 4294967298"},
        {"a sign before the number", {"--db", "x.db", "--threads", "+4"}, "got +4"},
        {"an instance beyond 32 bits",
         {"--db", "x.db", "--instance", "4294967297"},
         "--instance: instance must be a whole number from 0 to 9"},
        {"a port beyond 16 bits",
         {"--db", "x.db", "--listen", "127.0.0.1:70000"},
         "--listen: port must be a whole number from 0 to 65535, got 70000"},
        {"a negative port",
         {"--db", "x.db", "--listen", "127.0.0.1:-1"},
         "--listen: port must be a whole number from 0 to 65535, got -1"},
        {"a port with a blank", {"--db", "x.db", "--listen", "127.0.0.1: 80"}, "got  80"},
        {"a monitor port beyond 16 bits",
         {"--db", "x.db", "--monitor-listen", "127.0.0.1:65536"},
         "--monitor-listen: monitorPort must be"},
        {"a listen address that is none",
         {"--db", "x.db", "--listen", "my-host:8080"},
         "listenAddress holds my-host, not an IP address"},
        {"no log kept",
         {"--db", "x.db", "--log-kept-files", "0"},
         "--log-kept-files: logKeptFiles must be a whole number from 1 to 100"},
        {"a negative log size", {"--db", "x.db", "--log-max-bytes", "-5"}, "--log-max-bytes: logMaxBytes must be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Parsed parsed = Parse(c.args);
        EXPECT_EQ(parsed.exit, 2) << parsed.err;
        EXPECT_TRUE(Has(parsed.err, c.shows)) << parsed.err;
    }
    const Parsed good = Parse({"--db", "x.db", "--threads", "7", "--instance", "9", "--listen", "0.0.0.0:65535",
                               "--log-max-bytes", "0", "--log-kept-files", "100"});
    ASSERT_FALSE(good.exit) << good.err;
    EXPECT_EQ(good.settings.ioThreads, 7);
    EXPECT_EQ(good.settings.instance, 9);
    EXPECT_EQ(good.settings.port, 65535);
    EXPECT_EQ(good.settings.log.keptFiles, 100);
}

TEST(ServiceDatabaseLocation, OnlyAPathOrAWellFormedPostgresUrlIsTakenAndNoPasswordIsShown) {
    const auto dir = FreshFolder("tamer-database-location");
    struct Case {
        const char* why;
        std::string location;
        bool taken;
        const char* shows;  // in the refusal, password left out
    };
    const Case cases[] = {
        {"another engine's URL", "mysql://root:hunter22@db-host/tamer", false, "mysql://root@db-host/tamer"},
        {"one slash after the scheme", "postgresql:/tamer:hunter22@db-host/tamer", false,
         "postgresql:/tamer@db-host/tamer"},
        {"a port that is none", "postgresql://tamer:hunter22@db-host:54x2/tamer", false,
         "postgresql://tamer@db-host:54x2/tamer"},
        {"a port beyond 16 bits", "postgres://tamer:hunter22@db-host:99999/tamer", false,
         "not a well-formed PostgreSQL URL"},
        {"a parameter without a value", "postgresql://tamer:hunter22@db-host/tamer?sslmode", false,
         "not a well-formed"},
        {"a password as a parameter", "postgresql://tamer@db-host/tamer?password=hunter22&sslmode", false,
         "postgresql://tamer@db-host/tamer?sslmode"},
        {"a password with an @ in it", "mysql://root:hunter22@x@db-host/tamer", false, "mysql://root@db-host/tamer"},
        {"a password with a ? in it", "mysql://root:hunter22?x@db-host/tamer", false, "mysql://root@db-host/tamer"},
        {"a SQLite URI", "file:service.db", false, "neither a SQLite file's path nor a PostgreSQL URL"},
        {"nothing", "", false, "no database is named"},
        {"a colon left out", "postgres//tamer:hunter22@db-host/tamer", false, "postgres//tamer@db-host/tamer"},
        {"the scheme's name alone before the slashes", "postgresql//db-host/tamer", false, "postgresql//db-host/tamer"},
        {"the scheme's name in capitals", "PostgreSQL:/tamer:hunter22@db-host/tamer", false,
         "PostgreSQL:/tamer@db-host/tamer"},
        {"a file named as the scheme", "postgres.db", false, "postgres.db is a mistyped PostgreSQL URL"},
        {"a URL after a space", " postgresql://tamer:hunter22@db-host/tamer", false,
         "\" postgresql://tamer@db-host/tamer\" has spaces around it"},
        {"a URL before a line's end", "postgresql://tamer:hunter22@db-host/tamer\n", false, "has spaces around it"},
        {"a path before a space", (dir / "c.db ").string(), false, "has spaces around it"},
        {"a URL inside a path", "data/postgresql://tamer:hunter22@db-host/tamer", false,
         "data/postgresql://tamer@db-host/tamer"},
        {"a password with a slash in it", "mysql://root:hunter22/x@db-host/tamer", false, "mysql://root@db-host/tamer"},
        {"a user and password without a scheme", "root:hunter22@db-host/tamer", false, "root@db-host/tamer"},
        {"a connection string with a password", "host=db-host password=hunter22 dbname=tamer", false,
         "host=db-host dbname=tamer"},
        {"a file named as the scheme, as such", "./postgres.db", true, ""},
        {"a name that only begins with the scheme's letters", "postgresdata.db", true, ""},
        {"an absolute path", (dir / "a" / "service.db").string(), true, ""},
        {"a path with a colon past a slash", (dir / "b:c.db").string(), true, ""},
        {"a relative path", "service.db", true, ""},
        {"a full URL", "postgresql://tamer:hunter22@db-host:5432/tamer?sslmode=disable", true, ""},
        {"the local socket", "postgresql:///tamer", true, ""},
        {"the short scheme", "postgres://db-host/tamer", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto problem = server::LocationProblem(c.location);
        EXPECT_EQ(!problem, c.taken) << problem.value_or("");
        if (c.taken) continue;
        EXPECT_TRUE(Has(*problem, c.shows)) << *problem;
        EXPECT_FALSE(Has(*problem, "hunter22")) << *problem;
        // Neither the service nor the command line goes on with it (given as an option or in a settings file), no
        // line of the log tells its password, and no file or folder named after it appears.
        if (!c.location.empty()) {
            const Parsed parsed = Parse({"--db", c.location});
            EXPECT_EQ(parsed.exit, 2) << parsed.err;
            EXPECT_TRUE(Has(parsed.err, c.shows)) << parsed.err;
            EXPECT_FALSE(Has(parsed.err, "hunter22")) << parsed.err;
            const auto file = dir.parent_path() / ("tamer-database-setting-" + std::to_string(::getpid()) + ".json");
            std::ofstream(file) << nlohmann::json{{"database", c.location}}.dump();
            const Parsed fromFile = Parse({"--settings", file.string()});
            std::filesystem::remove(file);
            EXPECT_EQ(fromFile.exit, 2) << fromFile.err;
            EXPECT_TRUE(Has(fromFile.err, c.shows)) << fromFile.err;
            EXPECT_FALSE(Has(fromFile.err, "hunter22")) << fromFile.err;
        }
        const auto before = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        engine::LogCapture log;
        try {
            server::Store store(c.location);
            ADD_FAILURE() << "taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_TRUE(Has(e.what(), c.shows)) << e.what();
            EXPECT_FALSE(Has(e.what(), "hunter22")) << e.what();
        }
        server::ServiceSettings settings;
        settings.database = c.location;
        try {
            server::Service service(settings);
            ADD_FAILURE() << "served";
        } catch (const std::invalid_argument& e) {
            EXPECT_FALSE(Has(e.what(), "hunter22")) << e.what();
        }
        for (const auto& line : log.Lines()) EXPECT_FALSE(Has(line.message, "hunter22")) << line.message;
        std::filesystem::current_path(before);
        EXPECT_TRUE(std::filesystem::is_empty(dir));
    }
    std::filesystem::remove_all(dir);
}

TEST(ServiceDatabaseLocation, TheStartUpLogNamesTheStoreInUseWithoutAPassword) {
    test_support::TestDatabase database;
    server::ServiceSettings settings;
    settings.database = database.location();
    engine::LogCapture log;
    { server::Service service(settings); }
    if (database.postgres()) {
        const auto parts = server::pg::ParseUrl(database.location());
        ASSERT_TRUE(parts);
        EXPECT_TRUE(log.Contains("the PostgreSQL database " + parts->database + " on " + parts->host + ":" +
                                 parts->port + " as " + parts->user));
    } else {
        EXPECT_TRUE(log.Contains("the SQLite file " + database.location()));
    }
    for (const auto& line : log.Lines()) EXPECT_FALSE(Has(line.message, "password")) << line.message;
}

TEST(ServiceListenAddress, AnAddressThatCannotBeTakenStopsTheStartNamingIt) {
    test_support::TestDatabase database;
    server::ServiceSettings settings;
    settings.database = database.location();
    // An address of the documentation's range: an IP address, but none of this machine's.
    settings.listenAddress = "192.0.2.1";
    settings.port = 0;
    server::Service service(settings);
    try {
        service.Start();
        ADD_FAILURE() << "listening";
    } catch (const std::exception& e) {
        EXPECT_TRUE(Has(e.what(), "listenAddress 192.0.2.1 port 0: ")) << e.what();
    }
}
