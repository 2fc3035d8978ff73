#pragma once

// A database of its own for one test's service: a SQLite file in a temporary folder, or, when TAMER_TEST_STORE
// names a PostgreSQL server (its URL, or a file holding it, as scripts/test-postgres writes), a schema of its own
// there, dropped afterwards.

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "server/store/postgres.hpp"

namespace test_support {

// The PostgreSQL server the tests run against, if any.
inline std::optional<std::string> PostgresTestUrl() {
    const char* value = std::getenv("TAMER_TEST_STORE");
    if (!value || !*value) return std::nullopt;
    std::string text = value;
    if (!server::pg::IsUrl(text)) {
        std::ifstream in(text);
        std::getline(in, text);
    }
    if (!server::pg::IsUrl(text)) return std::nullopt;
    return text;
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
        } else {
            dir_ = std::filesystem::temp_directory_path() / ("tamer-backend-" + unique);
            std::filesystem::create_directories(dir_);
            location_ = (dir_ / "service.db").string();
        }
    }
    ~TestDatabase() {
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

private:
    std::string admin_;
    std::string schema_;
    std::filesystem::path dir_;
    std::string location_;
};

}  // namespace test_support
