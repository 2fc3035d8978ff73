#include <gtest/gtest.h>

#include <fstream>

#include "protocol/operations.hpp"
#include "protocol/typed_value.hpp"
#include "tests/support/backend_service_fixture.hpp"

using nlohmann::json;

TEST(ServiceInfo, EventListComesFromTheContentFileAsTypedStrings) {
    auto content = std::filesystem::temp_directory_path() / ("tamer-events-" + std::to_string(::getpid()));
    std::filesystem::create_directories(content);
    std::filesystem::copy_file(server::DefaultBackendContentDir() / "tables.json", content / "tables.json");
    std::ofstream(content / "events.json") << R"({"events":[
        {"title":"골드 2배","startDate":"2024-01-01T00:00:00","endDate":"2024-01-08T00:00:00",
         "content":{"Index":1,"ValueDouble_1":2.0}},
        {"title":"craft off","startDate":"2024-01-01T00:00:00","endDate":"2099-01-01T00:00:00",
         "content":{"Index":12,"ValueInt_1":1}}]})";
    test_support::BackendServiceOptions options;
    options.configure = [&](server::ServiceSettings& s) { s.contentDir = content; };
    test_support::BackendService backend(options);
    auto player = backend.SignUp("eventreader");
    auto reply = backend.Post(protocol::op::kEventList, {}, player.accessToken);
    ASSERT_EQ(reply.status, 200);
    const auto& rows = reply.body["rows"];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(protocol::ReadS(rows[0], "title"), "골드 2배");
    EXPECT_EQ(protocol::ReadS(rows[0], "startDate"), "2024-01-01T00:00:00");
    auto detail = json::parse(*protocol::ReadS(rows[1], "content"));
    EXPECT_EQ(detail["Index"], 12);
    EXPECT_EQ(detail["ValueInt_1"], 1);
    // Events are for signed-in players only.
    EXPECT_EQ(backend.Post(protocol::op::kEventList).status, 401);
    std::filesystem::remove_all(content);
}

TEST(ServiceInfo, ABrokenContentFileStopsStartUpNamingIt) {
    auto content = std::filesystem::temp_directory_path() / ("tamer-events-bad-" + std::to_string(::getpid()));
    std::filesystem::create_directories(content);
    struct Case {
        const char* file;
        const char* text;
        const char* named;
    };
    const Case cases[] = {
        {"tables.json", R"({"tables":[{"name":"bad name"}]})", "tables.json"},
        {"tables.json", R"({"tables":[{"name":"a"},{"name":"a"}]})", "listed twice"},
        {"seed.json", R"({"rows":[{"table":"unlisted","inDate":"x","columns":{}}]})", "seed.json"},
        {"events.json", R"({"events":[{"title":"t"}]})", "events.json"},
    };
    for (const auto& c : cases) {
        std::ofstream(content / "tables.json") << R"({"tables":[{"name":"characters"}]})";
        std::filesystem::remove(content / "seed.json");
        std::filesystem::remove(content / "events.json");
        std::ofstream(content / c.file) << c.text;
        server::ServiceSettings settings;
        settings.database = content / "db.sqlite";
        settings.contentDir = content;
        server::Service service(settings);
        try {
            service.AddDefaultModules();
            ADD_FAILURE() << c.text;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(content);
}
