#include <gtest/gtest.h>

#include <fstream>

#include "protocol/operations.hpp"
#include "protocol/typed_value.hpp"
#include "server/info/info_module.hpp"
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
        {"events.json",
         R"({"events":[{"title":"t","startDate":"2024-02-30T00:00:00","endDate":"2024-03-01T00:00:00","content":{}}]})",
         "startDate"},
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

TEST(ServiceInfo, OperatorEventDatesAreRealCalendarTimesElseTheFieldIsNamed) {
    test_support::BackendService backend;
    const std::string op = backend.Operator().accessToken;
    auto event = [](const std::string& start, const std::string& end) {
        return json{{"title", "gold"}, {"startDate", start}, {"endDate", end}, {"content", {{"Index", 1}}}};
    };
    const std::string good = "2027-01-05T10:00:00";
    struct Case {
        const char* what;
        std::string start, end;
        int status;
        const char* named;
    };
    const Case cases[] = {
        {"month 13, day 45, hour 25", "2027-13-45T25:61:61", good, 400, "startDate"},
        {"30 February", good, "2027-02-30T00:00:00", 400, "endDate"},
        {"29 February of a common year", "2027-02-29T00:00:00", "2027-03-01T00:00:00", 400, "startDate"},
        {"hour 24", good, "2027-01-05T24:00:00", 400, "endDate"},
        {"minute 60", "2027-01-05T10:60:00", good, 400, "startDate"},
        {"second 60", good, "2027-01-05T10:00:60", 400, "endDate"},
        {"month 0", "2027-00-10T00:00:00", good, 400, "startDate"},
        {"day 0", good, "2027-01-00T00:00:00", 400, "endDate"},
        {"a zone", good, "2027-01-05T10:00:00Z", 400, "endDate"},
        {"the end before the start", good, "2027-01-05T09:59:59", 400, "endDate"},
        {"29 February of a leap year", "2028-02-29T00:00:00", "2028-02-29T23:59:59", 200, ""},
        {"start and end alike", good, good, 200, ""},
        {"a space for the T", "2027-01-05 10:00:00", good, 200, ""},
    };
    for (const Case& c : cases) {
        auto reply = backend.Post(server::InfoModule::kOperatorEventAdd, event(c.start, c.end), op);
        EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body.dump();
        if (c.status == 400) {
            EXPECT_NE(reply.message().find(c.named), std::string::npos) << c.what << ": " << reply.message();
        }
    }
    auto player = backend.SignUp("eventreader");
    EXPECT_EQ(backend.Post(protocol::op::kEventList, {}, player.accessToken).body["rows"].size(), 3u);
}
