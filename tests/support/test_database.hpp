#pragma once

// A database of its own for one test's service: a SQLite file in a temporary folder, or, when TAMER_TEST_STORE
// names a PostgreSQL server (its URL, or a file holding it, as scripts/test-postgres writes), a schema of its own
// there, dropped afterwards. When TAMER_TEST_REDIS names a Redis server (likewise), what instances share goes there
// too, under a key prefix of this database's own, whose keys are removed afterwards.

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "server/shared/redis.hpp"
#include "server/store/postgres.hpp"

namespace test_support {

// The URL an environment variable gives: the URL itself, or a file whose first line is one. Absent when unset or
// not a URL of that kind.
inline std::optional<std::string> UrlFromEnvironment(const char* variable, bool (*isUrl)(std::string_view)) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return std::nullopt;
    std::string text = value;
    if (!isUrl(text)) {
        std::ifstream in(text);
        std::getline(in, text);
    }
    if (!isUrl(text)) return std::nullopt;
    return text;
}

// The PostgreSQL server the tests run against, if any.
inline std::optional<std::string> PostgresTestUrl() {
    return UrlFromEnvironment("TAMER_TEST_STORE", server::pg::IsUrl);
}

// The Redis server the tests share state through, if any.
inline std::optional<std::string> RedisTestUrl() {
    return UrlFromEnvironment("TAMER_TEST_REDIS", server::redis::IsRedisUrl);
}

// Deletes every key under `prefix` on the Redis server at `url` (all a prefix's instances share there).
inline void DeleteRedisKeys(const std::string& url, const std::string& prefix) {
    std::string error;
    server::redis::Client client(*server::redis::Url::Parse(url, error));
    std::string cursor = "0";
    const std::string pattern = prefix + "*";
    do {
        auto page = client.Run({"SCAN", cursor, "MATCH", pattern, "COUNT", "1000"});
        cursor = page.items.at(0).text;
        for (const auto& key : page.items.at(1).items) client.Run({"DEL", key.text});
    } while (cursor != "0");
}

class TestDatabase {
public:
    TestDatabase() {
        static std::atomic<int> counter{0};
        std::random_device rd;
        const std::string unique =
            std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" + std::to_string(rd() % 1000000);
        if (auto url = PostgresTestUrl()) {
            admin_ = *url;
            // Digits and "_" only: no outside text reaches the SQL.
            schema_ = "test_" + unique;
            server::pg::Connection(admin_).Exec("CREATE SCHEMA " + schema_);
            location_ = server::pg::WithSchema(admin_, schema_);
        }
        if (auto url = RedisTestUrl()) {
            redis_ = *url;
            redisPrefix_ = "test_" + unique + ":";
        }
        if (schema_.empty()) {
            dir_ = std::filesystem::temp_directory_path() / ("tamer-backend-" + unique);
            std::filesystem::create_directories(dir_);
            location_ = (dir_ / "service.db").string();
        }
    }
    ~TestDatabase() {
        if (!redis_.empty()) ForgetRedisKeys();
        if (!schema_.empty()) {
            try {
                server::pg::Connection(admin_).Exec("DROP SCHEMA " + schema_ + " CASCADE");
            } catch (const std::exception&) {
            }
        } else {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // What the service's `database` setting takes.
    const std::string& location() const { return location_; }
    bool postgres() const { return !schema_.empty(); }
    // What the service's `redis` and `redisPrefix` settings take (empty: no Redis).
    const std::string& redis() const { return redis_; }
    const std::string& redisPrefix() const { return redisPrefix_; }

private:
    void ForgetRedisKeys() {
        try {
            DeleteRedisKeys(redis_, redisPrefix_);
        } catch (const std::exception&) {
        }
    }

    std::string redis_;
    std::string redisPrefix_;
    std::string admin_;
    std::string schema_;
    std::filesystem::path dir_;
    std::string location_;
};

}  // namespace test_support
