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
        {"events.json",
         R"({"events":[{"title":"t","startDate":"2024-02-01T00:00:00","endDate":"0000-03-01T00:00:00","content":{}}]})",
         "endDate must be a date and time of the calendar from year 1678"},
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
        // The game keeps the dates as clock time points, which hold the years 1678 to 2261 whole.
        {"year 0000", "0000-01-01T00:00:00", good, 400,
         "startDate must be a date and time of the calendar from year 1678 to 2261"},
        {"the year before the first", "1677-12-31T23:59:59", good, 400, "startDate"},
        {"the year after the last", good, "2262-01-01T00:00:00", 400, "endDate"},
        {"the last year of four digits", good, "9999-12-31T23:59:59", 400, "endDate"},
        {"the first year whole", "1678-01-01T00:00:00", good, 200, ""},
        {"the last year whole", good, "2261-12-31T23:59:59", 200, ""},
    };
    for (const Case& c : cases) {
        auto reply = backend.Post(server::InfoModule::kOperatorEventAdd, event(c.start, c.end), op);
        EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body.dump();
        if (c.status == 400) {
            EXPECT_NE(reply.message().find(c.named), std::string::npos) << c.what << ": " << reply.message();
        }
    }
    auto player = backend.SignUp("eventreader");
    EXPECT_EQ(backend.Post(protocol::op::kEventList, {}, player.accessToken).body["rows"].size(), 5u);
}

TEST(ServiceIds, RowsMadeAfterARestartWithTheClockBehindSortAfterTheStoredOnes) {
    server::ManualClock clock(std::chrono::system_clock::now());
    test_support::BackendServiceOptions options;
    options.clock = &clock;
    test_support::BackendService before(options);
    const auto early = before.SignUp("early");
    ASSERT_EQ(before
                  .Post(protocol::op::kOperatorNoticeSend, {{"title", "before"}, {"content", "one"}},
                        before.Operator().accessToken)
                  .status,
              200);
    before.service().Stop();
    // Started again on the same rows with the clock an hour behind the newest of them.
    clock.Advance(-std::chrono::hours(1));
    options.database = before.settings().database;
    test_support::BackendService after(options);
    const auto late = after.SignUp("late");
    EXPECT_LT(early.key, late.key);
    const std::string op = after.Operator().accessToken;
    ASSERT_EQ(after.Post(protocol::op::kOperatorNoticeSend, {{"title", "after"}, {"content", "two"}}, op).status, 200);
    const auto notices = after.Post(protocol::op::kNoticeList, {{"limit", 10}}, late.accessToken);
    ASSERT_EQ(notices.body["rows"].size(), 2u) << notices.body.dump();
    // The newest first.
    EXPECT_EQ(notices.body["rows"][0]["title"]["S"], "after") << notices.body.dump();
}
