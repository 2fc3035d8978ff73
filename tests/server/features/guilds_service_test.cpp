/*
 * Runs the guild operations end to end through a service fixture and checks the status codes, the
 * reply shapes and the state left behind. Most tests start from GuildWorld, which builds a
 * four-member guild by the same create, apply, approve and nominate calls a client would send.
 * Tests that need a controlled clock or several guilds build their own service. Since state lives
 * in the service made inside each test, later calls in a test depend on earlier ones, but tests do
 * not depend on each other.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "server/features/guilds.hpp"
#include "tests/server/features/feature_fixture.hpp"

namespace {

using feature_tests::FeatureService;
using feature_tests::json;
using feature_tests::TypedText;
using test_support::TestAccount;
namespace op = protocol::op;

// A guild with a master, a vice master and two members, made through the service's own operations.
struct GuildWorld {
    // Must stay the first member: the accounts below are initialised by calling Player on it, and
    // members are initialised in order of declaration.
    FeatureService s;
    TestAccount master = s.Player("master");
    TestAccount vice = s.Player("vice");
    TestAccount member = s.Player("member");
    TestAccount member2 = s.Player("member2");
    TestAccount outsider = s.Player("outsider");
    // The guild's inDate, which serves as its id in later calls; it stays empty if creation
    // failed.
    std::string guild;

    GuildWorld() {
        auto created = s.Call(master, op::kGuildCreate,
                              {{"guildName", "Wolves"},
                               {"goodsCount", 3},
                               {"fields", {{"value_01", 1}, {"value_02", 0}, {"value_03", 0}}}});
        // EXPECT is used because the ASSERT macros return from the enclosing function in a way a
        // constructor does not allow. A failed setup is therefore reported, but the test goes on.
        EXPECT_EQ(created.status, 200) << created.body.dump();
        guild = created.body.value("inDate", std::string());
        // The future vice master joins as an ordinary member first, since a nomination needs a
        // target who is already a plain member of the guild.
        for (TestAccount* p : {&vice, &member, &member2}) Join(*p);
        EXPECT_EQ(s.Call(master, op::kGuildNominateViceMaster, {{"gamerInDate", vice.key}}).status, 200);
    }

    // Applies as the account, then approves as the master. The order matters, because approving
    // someone without a waiting request answers 404.
    void Join(const TestAccount& who) {
        EXPECT_EQ(s.Call(who, op::kGuildApply, {{"guildInDate", guild}}).status, 200);
        EXPECT_EQ(s.Call(master, op::kGuildApprove, {{"gamerInDate", who.key}}).status, 200);
    }

    // Maps nickname to position text for the current members. It asks as the outsider, so it also
    // works for checks made after members have left or changed position, and it relies on
    // nicknames being unique within a test.
    std::map<std::string, std::string> Positions() {
        auto reply = s.Call(outsider, op::kGuildMembers, {{"guildInDate", guild}});
        std::map<std::string, std::string> out;
        for (const json& row : reply.body["rows"]) out[TypedText(row, "nickname")] = TypedText(row, "position");
        return out;
    }
};

TEST(GuildService, CreatedGuildReadsBackEveryWay) {
    GuildWorld w;
    auto mine = w.s.Call(w.member, op::kGuildMine);
    ASSERT_EQ(mine.status, 200) << mine.body.dump();
    const json& g = mine.body["guild"];
    EXPECT_EQ(TypedText(g, "guildName"), "Wolves");
    // The master plus the three accounts that joined make 4; number values arrive as text inside
    // the typed wrapper.
    EXPECT_EQ(TypedText(g, "memberCount"), "4");
    EXPECT_EQ(TypedText(g, "masterNickname"), "master");
    EXPECT_EQ(TypedText(g, "masterInDate"), w.master.key);
    EXPECT_EQ(TypedText(g, "inDate"), w.guild);
    EXPECT_EQ(TypedText(g, "value_01"), "1");
    // The vice masters come as a typed list under "L", here holding the one nominated in the
    // setup.
    EXPECT_EQ(g["viceMemberList"]["L"].size(), 1u);

    auto byId = w.s.Call(w.outsider, op::kGuildById, {{"guildInDate", w.guild}});
    EXPECT_EQ(TypedText(byId.body["guild"], "guildName"), "Wolves");
    auto byName = w.s.Call(w.outsider, op::kGuildByName, {{"guildName", "Wolves"}});
    EXPECT_EQ(byName.body["guildInDate"]["S"], w.guild);
    // Name lookup is case-sensitive, so "wolves" does not find "Wolves".
    EXPECT_EQ(w.s.Call(w.outsider, op::kGuildByName, {{"guildName", "wolves"}}).status, 404);
    EXPECT_EQ(w.s.Call(w.outsider, op::kGuildById, {{"guildInDate", "nope"}}).status, 404);
    // An account without a guild gets 404 for its own guild and for the applicants of that guild,
    // the same answer as for an unknown guild id.
    EXPECT_EQ(w.s.Call(w.outsider, op::kGuildMine).status, 404);
    EXPECT_EQ(w.s.Call(w.outsider, op::kGuildMembers, {{"guildInDate", "nope"}}).status, 404);
    EXPECT_EQ(w.s.Call(w.outsider, op::kGuildApplicants).status, 404);
    // The two values lie just outside the accepted range, one below 1 and one above the maximum.
    for (int count : {0, server::GuildsModule::kMaxRandomGuilds + 1}) {
        EXPECT_EQ(w.s.Call(w.outsider, op::kGuildRandom, {{"count", count}}).status, 400) << count;
    }

    // The count is an upper limit: 8 are asked for, but only one guild exists, so one row comes
    // back. These rows carry plain JSON values, unlike the typed wrappers of the other replies.
    auto random = w.s.Call(w.outsider, op::kGuildRandom, {{"count", 8}});
    ASSERT_EQ(random.body["rows"].size(), 1u);
    const json& row = random.body["rows"][0];
    EXPECT_EQ(row["guildName"], "Wolves");
    EXPECT_EQ(row["memberCount"], 4);
    EXPECT_EQ(row["masterNickname"], "master");
    EXPECT_EQ(row["inDate"], w.guild);

    // Members come master first, then vice masters, then members, each with its position text.
    auto members = w.s.Call(w.outsider, op::kGuildMembers, {{"guildInDate", w.guild}});
    ASSERT_EQ(members.body["rows"].size(), 4u);
    EXPECT_EQ(TypedText(members.body["rows"][0], "position"), "master");
    EXPECT_EQ(TypedText(members.body["rows"][1], "position"), "viceMaster");
    EXPECT_EQ(TypedText(members.body["rows"][1], "gamerInDate"), w.vice.key);
    EXPECT_FALSE(TypedText(members.body["rows"][0], "lastLogin").empty());
}

// A member's last login in the member list tells when the member was last seen: a member playing since a sign-in
// long ago, whose game keeps calling, reads as seen now; one who stopped calling keeps the time of the last call.
TEST(GuildService, AMembersLastLoginFollowsItsCallsWithinAMinute) {
    // The service gets a pointer to this clock through the options, so the clock is declared first
    // and is destroyed after the service.
    server::ManualClock clock(std::chrono::system_clock::now());
    test_support::BackendServiceOptions options;
    options.clock = &clock;
    FeatureService s(options);
    auto master = s.Player("master");
    auto member = s.Player("member");
    const std::string guild = s.Call(master, op::kGuildCreate, {{"guildName", "Owls"}}).body.value("inDate", "");
    ASSERT_EQ(s.Call(member, op::kGuildApply, {{"guildInDate", guild}}).status, 200);
    ASSERT_EQ(s.Call(master, op::kGuildApprove, {{"gamerInDate", member.key}}).status, 200);
    // Looks the account up in the member list as the master. The reading call is thus not made by
    // the member and cannot move the time being measured. An account missing from the list gives
    // an empty string.
    auto lastLogin = [&](const TestAccount& who) {
        auto reply = s.Call(master, op::kGuildMembers, {{"guildInDate", guild}});
        for (const json& row : reply.body["rows"])
            if (TypedText(row, "gamerInDate") == who.key) return TypedText(row, "lastLogin");
        return std::string();
    };
    const std::string signedIn = lastLogin(member);
    // Stops here on an empty time, which would mean that the member was not in the list or had no
    // login time to compare.
    ASSERT_FALSE(signedIn.empty());

    // Thirteen minutes of play: the member's game calls now and then.
    for (int minute = 1; minute <= 13; ++minute) {
        // A full minute passes before each call, so each one is far enough from the last recorded
        // time to move it forward.
        clock.Advance(std::chrono::minutes(1));
        ASSERT_EQ(s.Call(member, op::kGuildMine).status, 200);
    }
    // The last step advanced the clock and then called, so the recorded time must equal the
    // present clock value, not the sign-in thirteen minutes earlier.
    EXPECT_EQ(lastLogin(member), server::FormatUtc(clock.Now()))
        << "the member playing now reads as signed in " << signedIn;
    // Calls within the minute after move nothing; a stopped game keeps the time of its last call.
    const std::string seen = lastLogin(member);
    // With the recorded time at T, the call at T+30 s falls within the minute and leaves it alone.
    // The read at T+10 min 30 s must still give T, so neither that call nor the passing of time
    // has moved it.
    clock.Advance(std::chrono::seconds(30));
    ASSERT_EQ(s.Call(member, op::kGuildMine).status, 200);
    clock.Advance(std::chrono::minutes(10));
    EXPECT_EQ(lastLogin(member), seen);
}

TEST(GuildService, CreationRefusals) {
    GuildWorld w;
    struct Case {
        const TestAccount* who;
        json body;
        int status;
    };
    // 409 is a name already taken, 412 an account that is already in a guild, and 400 a malformed
    // request. The malformed ones are an empty name, a name with markup, a name of 21 letters, an
    // extra field trying to set guildName, and a field whose value is an object. The outsider
    // sends these so that guild membership cannot be the cause of the refusal.
    const Case cases[] = {
        {&w.outsider, {{"guildName", "Wolves"}}, 409},
        {&w.member, {{"guildName", "Bears"}}, 412},
        {&w.outsider, {{"guildName", ""}}, 400},
        {&w.outsider, {{"guildName", "<color=red>x"}}, 400},
        {&w.outsider, {{"guildName", "abcdefghijklmnopqrstu"}}, 400},
        {&w.outsider, {{"guildName", "Bears"}, {"fields", {{"guildName", "x"}}}}, 400},
        {&w.outsider, {{"guildName", "Bears"}, {"fields", {{"value_01", json::object()}}}}, 400},
    };
    for (const Case& c : cases) {
        // The body is printed on failure because several cases share the same status and account.
        EXPECT_EQ(w.s.Call(*c.who, op::kGuildCreate, c.body).status, c.status) << c.body.dump();
    }
}

TEST(GuildService, JoinRequestFlow) {
    GuildWorld w;
    auto newcomer = w.s.Player("newcomer");
    ASSERT_EQ(w.s.Call(newcomer, op::kGuildApply, {{"guildInDate", w.guild}}).status, 200);
    // Answered 403 / 409 by the cases the guild window tells apart.
    EXPECT_EQ(w.s.Call(newcomer, op::kGuildApply, {{"guildInDate", w.guild}}).status, 409);
    EXPECT_EQ(w.s.Call(w.member, op::kGuildApply, {{"guildInDate", w.guild}}).status, 403);
    EXPECT_EQ(w.s.Call(newcomer, op::kGuildApply, {{"guildInDate", "nope"}}).status, 404);

    // The vice master reads and answers the requests in this test, which shows that these rights
    // are not limited to the master.
    auto applicants = w.s.Call(w.vice, op::kGuildApplicants);
    ASSERT_EQ(applicants.status, 200);
    ASSERT_EQ(applicants.body["rows"].size(), 1u);
    // In an applicant row inDate holds the applicant's account key, the value that approve and
    // reject expect as gamerInDate.
    EXPECT_EQ(TypedText(applicants.body["rows"][0], "inDate"), newcomer.key);
    EXPECT_EQ(TypedText(applicants.body["rows"][0], "nickname"), "newcomer");

    auto other = w.s.Player("other");
    ASSERT_EQ(w.s.Call(other, op::kGuildApply, {{"guildInDate", w.guild}}).status, 200);
    // Rejecting uses the request up, so a second rejection and a late approval both find nothing
    // and answer 404.
    EXPECT_EQ(w.s.Call(w.vice, op::kGuildReject, {{"gamerInDate", other.key}}).status, 200);
    EXPECT_EQ(w.s.Call(w.vice, op::kGuildReject, {{"gamerInDate", other.key}}).status, 404);
    EXPECT_EQ(w.s.Call(w.vice, op::kGuildApprove, {{"gamerInDate", other.key}}).status, 404);

    EXPECT_EQ(w.s.Call(w.vice, op::kGuildApprove, {{"gamerInDate", newcomer.key}}).status, 200);
    EXPECT_EQ(w.Positions()["newcomer"], "member");
    // Approval removes the request as well; otherwise the new member would still be listed as an
    // applicant.
    EXPECT_TRUE(w.s.Call(w.vice, op::kGuildApplicants).body["rows"].empty());
}

// Joining one guild withdraws the account's other join requests, so no second guild can take it in.
TEST(GuildService, JoiningOneGuildWithdrawsTheOtherRequests) {
    FeatureService s;
    auto a = s.Player("founderA");
    auto b = s.Player("founderB");
    auto applicant = s.Player("applicant");
    const std::string guildA = s.Call(a, op::kGuildCreate, {{"guildName", "Alpha"}}).body["inDate"];
    const std::string guildB = s.Call(b, op::kGuildCreate, {{"guildName", "Bravo"}}).body["inDate"];
    ASSERT_EQ(s.Call(applicant, op::kGuildApply, {{"guildInDate", guildA}}).status, 200);
    // Both requests are waiting at once here, which is allowed, so the approval by the first guild
    // has something to withdraw from the second.
    ASSERT_EQ(s.Call(applicant, op::kGuildApply, {{"guildInDate", guildB}}).status, 200);
    ASSERT_EQ(s.Call(a, op::kGuildApprove, {{"gamerInDate", applicant.key}}).status, 200);
    EXPECT_TRUE(s.Call(b, op::kGuildApplicants).body["rows"].empty());
    // The second guild gets 404 because the request is gone, and the applicant's own guild below
    // is still the first one.
    EXPECT_EQ(s.Call(b, op::kGuildApprove, {{"gamerInDate", applicant.key}}).status, 404);
    EXPECT_EQ(TypedText(s.Call(applicant, op::kGuildMine).body["guild"], "inDate"), guildA);
}

TEST(GuildService, ApplyingIsLimitedByPendingRequestsAndRoom) {
    FeatureService s;
    auto applicant = s.Player("applicant");
    std::vector<std::string> guilds;
    // The loop runs up to and including the limit, making one guild more than an account may have
    // requests waiting for. With a limit of n, guilds 0 to n-1 take the allowed requests and
    // guilds.back() is the one too many.
    for (int i = 0; i <= server::GuildsModule::kMaxPendingApplications; ++i) {
        // Each guild needs its own founder, since an account in a guild cannot create another.
        auto founder = s.Player("founder" + std::to_string(i));
        auto created = s.Call(founder, op::kGuildCreate, {{"guildName", "Guild" + std::to_string(i)}});
        ASSERT_EQ(created.status, 200);
        guilds.push_back(created.body["inDate"]);
    }
    for (int i = 0; i < server::GuildsModule::kMaxPendingApplications; ++i) {
        ASSERT_EQ(s.Call(applicant, op::kGuildApply, {{"guildInDate", guilds[i]}}).status, 200);
    }
    EXPECT_EQ(s.Call(applicant, op::kGuildApply, {{"guildInDate", guilds.back()}}).status, 429);

    // A full guild refuses requests with 412 and cannot approve one that came before it filled up.
    auto founder = s.backend().SignIn("founder0", "password1");
    auto late = s.Player("late");
    // This request is made while there is still room and left unanswered until the guild is full.
    ASSERT_EQ(s.Call(late, op::kGuildApply, {{"guildInDate", guilds[0]}}).status, 200);
    // Starts at 1 because the founder already takes one place, so kMaxMembers - 1 approvals fill
    // the guild exactly.
    for (int i = 1; i < server::GuildsModule::kMaxMembers; ++i) {
        auto p = s.Player("m" + std::to_string(i));
        ASSERT_EQ(s.Call(p, op::kGuildApply, {{"guildInDate", guilds[0]}}).status, 200);
        ASSERT_EQ(s.Call(founder, op::kGuildApprove, {{"gamerInDate", p.key}}).status, 200);
    }
    auto extra = s.Player("extra");
    EXPECT_EQ(s.Call(extra, op::kGuildApply, {{"guildInDate", guilds[0]}}).status, 412);
    // Room is checked again at approval. Checking it only when the request is made would let
    // waiting requests push the guild past its limit.
    EXPECT_EQ(s.Call(founder, op::kGuildApprove, {{"gamerInDate", late.key}}).status, 412);
}

// Every management action by each position on each other position, with the answer the service must give.
TEST(GuildService, AuthorisationMatrix) {
    struct Case {
        std::string_view operation;
        const char* actor;
        const char* target;
        int status;
    };
    // 403 means the actor lacks the right or acts on itself, 412 that the master may do this but
    // the target has the wrong position, and 404 that the actor or target is not in the guild.
    // Master nominating itself is 403, not 412, so the self rule comes before the position rule.
    const Case cases[] = {
        {op::kGuildNominateMaster, "member", "vice", 403},
        {op::kGuildNominateMaster, "vice", "member", 403},
        {op::kGuildNominateMaster, "master", "member", 412},
        {op::kGuildNominateMaster, "master", "master", 403},
        {op::kGuildNominateViceMaster, "member", "member2", 403},
        {op::kGuildNominateViceMaster, "vice", "member", 403},
        {op::kGuildNominateViceMaster, "master", "vice", 412},
        {op::kGuildReleaseViceMaster, "member", "vice", 403},
        {op::kGuildReleaseViceMaster, "vice", "vice", 403},
        {op::kGuildReleaseViceMaster, "master", "member", 412},
        {op::kGuildExpel, "member", "member2", 403},
        {op::kGuildExpel, "vice", "master", 403},
        {op::kGuildExpel, "member", "master", 403},
        {op::kGuildExpel, "master", "master", 403},
        {op::kGuildExpel, "master", "outsider", 404},
        {op::kGuildExpel, "outsider", "member", 404},
        {op::kGuildApprove, "member", "outsider", 403},
        {op::kGuildReject, "member", "outsider", 403},
    };
    GuildWorld w;
    // Turns the names in the table into accounts; the pointers refer to members of w, which lives
    // until the end of the test.
    std::map<std::string, TestAccount*> people = {{"master", &w.master},
                                                  {"vice", &w.vice},
                                                  {"member", &w.member},
                                                  {"member2", &w.member2},
                                                  {"outsider", &w.outsider}};
    // Gives approve and reject a real request to act on. Without it their refusals could be 404
    // for a missing request rather than 403 for a missing right.
    ASSERT_EQ(w.s.Call(w.outsider, op::kGuildApply, {{"guildInDate", w.guild}}).status, 200);
    // Taken before the refused actions, which run in turn on the same guild; comparing it
    // afterwards shows whether one of them had an effect despite its status.
    const auto before = w.Positions();
    for (const Case& c : cases) {
        auto reply = w.s.Call(*people[c.actor], c.operation, {{"gamerInDate", people[c.target]->key}});
        EXPECT_EQ(reply.status, c.status)
            << c.operation << " by " << c.actor << " on " << c.target << ": " << reply.body.dump();
    }
    EXPECT_EQ(w.s.Call(w.member, op::kGuildApplicants).status, 403);
    // Nothing refused changed the guild, and the refused approval left the request waiting.
    EXPECT_EQ(w.Positions(), before);
    // The outsider's request has survived both the refused approval and the refused rejection.
    EXPECT_EQ(w.s.Call(w.master, op::kGuildApplicants).body["rows"].size(), 1u);
}

TEST(GuildService, AllowedManagementActionsChangePositions) {
    GuildWorld w;
    // A vice master may expel an ordinary member, and the expelled account then has no guild at
    // all.
    EXPECT_EQ(w.s.Call(w.vice, op::kGuildExpel, {{"gamerInDate", w.member2.key}}).status, 200);
    EXPECT_EQ(w.Positions().count("member2"), 0u);
    EXPECT_EQ(w.s.Call(w.member2, op::kGuildMine).status, 404);

    EXPECT_EQ(w.s.Call(w.master, op::kGuildReleaseViceMaster, {{"gamerInDate", w.vice.key}}).status, 200);
    EXPECT_EQ(w.Positions()["vice"], "member");
    // The new master must be a vice master at that moment, so the member is raised to vice master
    // first; nominating a plain member directly answers 412.
    EXPECT_EQ(w.s.Call(w.master, op::kGuildNominateViceMaster, {{"gamerInDate", w.member.key}}).status, 200);
    EXPECT_EQ(w.s.Call(w.master, op::kGuildNominateMaster, {{"gamerInDate", w.member.key}}).status, 200);
    auto positions = w.Positions();
    EXPECT_EQ(positions["member"], "master");
    // The handover swaps the roles in one call: the former master becomes an ordinary member, not
    // a vice master.
    EXPECT_EQ(positions["master"], "member");
    auto mine = w.s.Call(w.master, op::kGuildMine);
    EXPECT_EQ(TypedText(mine.body["guild"], "masterInDate"), w.member.key);
    // The former master has no rights left.
    EXPECT_EQ(w.s.Call(w.master, op::kGuildExpel, {{"gamerInDate", w.vice.key}}).status, 403);
}

TEST(GuildService, LeavingTheGuild) {
    GuildWorld w;
    // The master cannot leave while others remain, as the guild would have no master.
    EXPECT_EQ(w.s.Call(w.master, op::kGuildWithdraw).status, 412);
    EXPECT_EQ(w.s.Call(w.outsider, op::kGuildWithdraw).status, 404);
    // A vice master can leave directly, without being released first.
    for (TestAccount* p : {&w.vice, &w.member, &w.member2}) EXPECT_EQ(w.s.Call(*p, op::kGuildWithdraw).status, 200);
    EXPECT_EQ(w.s.Call(w.vice, op::kGuildMine).status, 404);
    // The last member leaving ends the guild; its name is free again.
    EXPECT_EQ(w.s.Call(w.master, op::kGuildWithdraw).status, 200);
    EXPECT_EQ(w.s.Call(w.outsider, op::kGuildById, {{"guildInDate", w.guild}}).status, 404);
    // The same account asking for this name was refused with 409 while the guild existed, so a 200
    // shows that the name was released.
    EXPECT_EQ(w.s.Call(w.outsider, op::kGuildCreate, {{"guildName", "Wolves"}}).status, 200);
}

}  // namespace
