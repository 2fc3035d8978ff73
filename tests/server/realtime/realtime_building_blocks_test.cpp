/*
 * Tests the in-memory parts of the realtime chat server one at a time, without sockets or
 * sleeping: times are passed in as arguments and chat channel ids come from a counter, so the
 * results repeat exactly. The word filter, recent-line ring and flood guard deal with chat lines,
 * while the two registries track which session is in which channel. The registries differ in
 * lifetime: listing a chat group opens a channel when none has room, and that channel goes away
 * with its last member, whereas a presence channel starts with its first subscriber and stays
 * listed when empty.
 */
#include <gtest/gtest.h>

#include "protocol/realtime_presence.hpp"
#include "server/realtime/chat_channels.hpp"
#include "server/realtime/flood_guard.hpp"
#include "server/realtime/presence_channels.hpp"
#include "server/realtime/recent_log.hpp"
#include "server/realtime/word_filter.hpp"

using namespace server::realtime;
using namespace std::chrono_literals;

TEST(RealtimeWordFilter, ReplacesEachCharacterOfABannedWord) {
    WordFilter filter({"bad", "나쁜말", "worse"});
    struct Case {
        const char* text;
        const char* replacement;
        const char* expected;
    };
    // Matching ignores case, and the replacement is written once per character, not per byte: the
    // nine bytes of the Korean word become three stars. Two banned words side by side are both
    // replaced, 5 + 3 characters making eight marks.
    const Case cases[] = {
        {"a bad day", "*", "a *** day"},
        {"BaD and bad", "*", "*** and ***"},
        {"이건 나쁜말 이다", "*", "이건 *** 이다"},
        {"clean text", "*", "clean text"},
        {"worsebad", "#", "########"},
        {"bad", "★", "★★★"},
        {"", "*", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(filter.Apply(c.text, c.replacement), c.expected) << c.text;
}

TEST(RealtimeWordFilter, NeverSplitsACharacter) {
    // "가" is EA B0 80; a word made of a trailing byte sequence must not match inside it.
    WordFilter filter({"\xB0\x80"});
    EXPECT_EQ(filter.Apply("가", "*"), "가");
    // A filter built without words passes text through unchanged.
    WordFilter none;
    EXPECT_EQ(none.Apply("bad", "*"), "bad");
}

TEST(RealtimeRecentLog, KeepsTheNewestLinesNewestFirst) {
    RecentLogRing ring(3);
    EXPECT_TRUE(ring.NewestFirst().empty());
    for (int i = 1; i <= 5; ++i) ring.Add({"acc", {"n", std::to_string(i)}});
    auto logs = ring.NewestFirst();
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_EQ(logs[0].log.message, "5");
    EXPECT_EQ(logs[1].log.message, "4");
    EXPECT_EQ(logs[2].log.message, "3");
    // With no capacity a line is dropped on arrival; an index wrapped by the capacity would divide
    // by zero here.
    RecentLogRing none(0);
    none.Add({"acc", {"n", "x"}});
    EXPECT_TRUE(none.NewestFirst().empty());
}

TEST(RealtimeFloodGuard, RefusesALineRepeatedTooOften) {
    // Three equal lines are allowed, and the limit of 100 lines per 10 seconds is set high enough
    // to keep the rate rule out of this test.
    FloodGuard guard(FloodRules{3, 100, 10s, 30s});
    auto t = std::chrono::steady_clock::time_point{} + 1000s;
    EXPECT_EQ(guard.Check("hi", t), FloodVerdict::Allow);
    EXPECT_EQ(guard.Check("hi", t + 1s), FloodVerdict::Allow);
    EXPECT_EQ(guard.Check("hi", t + 2s), FloodVerdict::Allow);
    EXPECT_EQ(guard.Check("hi", t + 3s), FloodVerdict::RepeatedLine);
    EXPECT_EQ(guard.Check("other", t + 4s), FloodVerdict::Allow);
    // Three earlier "hi" lines are still within the last 10 seconds, yet this one passes: the
    // different line in between ended the run, and repeats are counted in a row.
    EXPECT_EQ(guard.Check("hi", t + 5s), FloodVerdict::Allow);
}

TEST(RealtimeFloodGuard, TimesOutASenderWhoSendsTooFast) {
    FloodGuard guard(FloodRules{3, 5, 10s, 30s});
    auto t = std::chrono::steady_clock::time_point{} + 1000s;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(guard.Check(std::to_string(i), t + i * 1s), FloodVerdict::Allow);
    // Five lines from t to t + 4s use up the limit, so the sixth starts a 30 second timeout that
    // runs to t + 35s.
    EXPECT_EQ(guard.Check("late", t + 5s), FloodVerdict::TimedOut);
    // A line refused during the timeout does not start it again, or the sender would still be shut
    // out at t + 36s.
    EXPECT_EQ(guard.Check("later", t + 30s), FloodVerdict::TimedOut);
    EXPECT_EQ(guard.Check("free", t + 36s), FloodVerdict::Allow);
}

TEST(RealtimeFloodGuard, OldLinesLeaveTheWindow) {
    FloodGuard guard(FloodRules{3, 5, 10s, 30s});
    auto t = std::chrono::steady_clock::time_point{} + 1000s;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(guard.Check(std::to_string(i), t + i * 2s), FloodVerdict::Allow) << i;
}

namespace {

ChatChannelRegistry MakeRegistry(int32_t maxUsers) {
    ChatChannelRules rules;
    rules.maxUsers = maxUsers;
    // The margin decides when List opens another channel; Join still fills a channel up to
    // maxUsers.
    rules.roomMargin = 2;
    rules.groups = {"한국채널", "g", "a"};
    // The id function outlives this call, so the count is held by a shared pointer that the lambda
    // keeps alive. Ids come out as c1, c2 and so on, with none used twice.
    auto counter = std::make_shared<int>(0);
    return ChatChannelRegistry(rules, [counter] { return "c" + std::to_string(++*counter); });
}

}  // namespace

TEST(RealtimeChatChannels, OpensAChannelWhenNoneHasRoom) {
    auto registry = MakeRegistry(4);
    // Listing is what opens the first channel: the group had none before this call.
    auto rows = registry.List("한국채널", "127.0.0.1", 9000);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].groupName, "한국채널");
    EXPECT_EQ(rows[0].joinedUserCount, 0);
    EXPECT_EQ(rows[0].maxUserCount, 4);
    EXPECT_EQ(rows[0].serverPort, 9000);
    EXPECT_EQ(registry.Join(1, "한국채널", rows[0].inDate), JoinOutcome::Joined);
    // One of four has joined, which is still below 4 - 2, so no second channel opens.
    EXPECT_EQ(registry.List("한국채널", "", 0).size(), 1u);
    EXPECT_EQ(registry.Join(2, "한국채널", rows[0].inDate), JoinOutcome::Joined);
    // Two of four joined leaves no room below 4 - 2: a second channel opens.
    rows = registry.List("한국채널", "", 0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].joinedUserCount, 2);
    EXPECT_EQ(rows[1].joinedUserCount, 0);
}

TEST(RealtimeChatChannels, JoinRefusesUnknownAndFullChannels) {
    auto registry = MakeRegistry(2);
    auto rows = registry.List("g", "", 0);
    EXPECT_EQ(registry.Join(1, "g", "nope"), JoinOutcome::UnknownChannel);
    // The id exists, but under "g": a channel is found by group and id together.
    EXPECT_EQ(registry.Join(1, "other", rows[0].inDate), JoinOutcome::UnknownChannel);
    EXPECT_EQ(registry.Join(1, "g", rows[0].inDate), JoinOutcome::Joined);
    EXPECT_EQ(registry.Join(2, "g", rows[0].inDate), JoinOutcome::Joined);
    EXPECT_EQ(registry.Join(3, "g", rows[0].inDate), JoinOutcome::Full);
    // Leave hands back the channel that was left, and nothing when the session is in none. The
    // seat it frees is what lets session 3 in below.
    EXPECT_EQ(registry.Leave(1)->inDate, rows[0].inDate);
    EXPECT_FALSE(registry.Leave(1));
    EXPECT_EQ(registry.Join(3, "g", rows[0].inDate), JoinOutcome::Joined);
}

TEST(RealtimeChatChannels, JoiningAnotherChannelLeavesTheFirst) {
    auto registry = MakeRegistry(2);
    auto first = registry.List("g", "", 0)[0].inDate;
    // Two members fill the channel, so the next listing has to open a second one to move to.
    registry.Join(1, "g", first);
    registry.Join(2, "g", first);
    auto rows = registry.List("g", "", 0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(registry.Join(1, "g", rows[1].inDate), JoinOutcome::Joined);
    EXPECT_EQ(registry.ChannelOf(1)->inDate, rows[1].inDate);
    rows = registry.List("g", "", 0);
    // Session 1 is counted once, in its new channel; had the old seat been kept, the first channel
    // would still show two.
    EXPECT_EQ(rows[0].joinedUserCount, 1);
    EXPECT_EQ(rows[1].joinedUserCount, 1);
}

TEST(RealtimeChatChannels, OnlyServedGroupsOpenAndAnEmptyChannelGoesAway) {
    auto registry = MakeRegistry(4);
    // Asking for a group that is not served leaves nothing behind, so clients inventing names
    // cannot make the registry grow.
    for (int i = 0; i < 70; ++i) EXPECT_TRUE(registry.List("made-up-" + std::to_string(i), "", 0, 9).empty());
    EXPECT_EQ(registry.GroupCount(), 0u);
    auto first = registry.List("g", "", 0, 9);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(registry.Join(1, "g", first[0].inDate), JoinOutcome::Joined);
    ASSERT_EQ(registry.Join(2, "g", first[0].inDate), JoinOutcome::Joined);
    // The channel handed back lists the members who remain, without the one who just left, so
    // these are the sessions still to be told.
    EXPECT_EQ(registry.Leave(1)->members, std::set<SessionId>{2});
    EXPECT_EQ(registry.GroupCount(), 1u);
    auto left = registry.Leave(2);
    ASSERT_TRUE(left);
    EXPECT_TRUE(left->members.empty());
    EXPECT_EQ(registry.GroupCount(), 0u);
    // The id died with its last member, and the next listing gives a new one, so a client holding
    // the old id cannot land in the new channel.
    EXPECT_EQ(registry.Join(3, "g", first[0].inDate), JoinOutcome::UnknownChannel);
    auto again = registry.List("g", "", 0, 9);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NE(again[0].inDate, first[0].inDate);
}

TEST(RealtimeChatChannels, OneSessionOpensOnlyAFewChannels) {
    // One user per channel: every listing by the opener finds no room.
    ChatChannelRules rules;
    // With one seat and no margin, a single join fills a channel, and the next listing needs
    // another.
    rules.maxUsers = 1;
    rules.roomMargin = 0;
    rules.maxOpenedPerSession = 2;
    auto counter = std::make_shared<int>(0);
    ChatChannelRegistry registry(rules, [counter] { return "c" + std::to_string(++*counter); });
    // The rules keep their default groups here, so this group must be among them for a listing to
    // open anything.
    const std::string group(protocol::realtime::kKoreanChatGroup);
    const SessionId opener = 10;
    auto rows = registry.List(group, "", 0, opener);
    // The newest channel is last in the list, and it is the one with the free seat.
    ASSERT_EQ(registry.Join(1, group, rows.back().inDate), JoinOutcome::Joined);
    rows = registry.List(group, "", 0, opener);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(registry.Join(2, group, rows.back().inDate), JoinOutcome::Joined);
    EXPECT_EQ(registry.List(group, "", 0, opener).size(), 2u) << "a third channel was opened";
    // Another session still opens one, and the opener's share comes back once a channel it opened is gone.
    rows = registry.List(group, "", 0, 11);
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(registry.Join(3, group, rows.back().inDate), JoinOutcome::Joined);
    registry.Leave(1);
    // Session 1 was alone in the first channel, so its leaving removes that channel. The opener is
    // then down to one of its two, and this listing opens another: two left plus one new makes
    // three.
    EXPECT_EQ(registry.List(group, "", 0, opener).size(), 3u);
}

TEST(RealtimePresenceChannels, CreatedOnFirstSubscribeAndCounted) {
    PresenceRegistry registry;
    EXPECT_TRUE(registry.List().empty());
    EXPECT_EQ(registry.Subscribe(1, "QRN_0"), SubscribeOutcome::Subscribed);
    EXPECT_EQ(registry.Subscribe(2, "QRN_0"), SubscribeOutcome::Subscribed);
    // Subscribing twice succeeds again but counts once: QRN_0 shows two users below, not three.
    EXPECT_EQ(registry.Subscribe(2, "QRN_0"), SubscribeOutcome::Subscribed);
    EXPECT_EQ(registry.Subscribe(3, "QRN_1"), SubscribeOutcome::Subscribed);
    auto list = registry.List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "QRN_0");
    EXPECT_EQ(list[0].userCount, 2);
    EXPECT_EQ(list[1].name, "QRN_1");
    EXPECT_EQ(list[1].userCount, 1);
    // Removing a session takes it out of the channels it subscribed to, which lowers QRN_0 from
    // two users to one.
    registry.RemoveSession(2);
    EXPECT_TRUE(registry.Unsubscribe(3, "QRN_1"));
    EXPECT_FALSE(registry.Unsubscribe(3, "QRN_1"));
    list = registry.List();
    // Emptied channels stay listed, so "QRN_" + (number of channels) is always a new one.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].userCount, 1);
    EXPECT_EQ(list[1].userCount, 0);
}

TEST(RealtimePresenceChannels, RefusesOtherNamesAndTooManySubscriptions) {
    // Ten channels, numbered 0 to 9, and two subscriptions per session.
    PresenceRegistry registry(PresenceRules{10, 2});
    // A leading zero is refused so that one channel has one spelling, QRN_10 is the first number
    // past the limit, and the last name is too large for a 32-bit integer and must not wrap into
    // range.
    for (const char* name : {"QRN_", "QRN_01", "QRN_-1", "QRN_1x", "qrn_1", "QRN_10", "X", "QRN_99999999999"}) {
        EXPECT_EQ(registry.Subscribe(1, name), SubscribeOutcome::BadName) << name;
    }
    // The refused names used up none of the two subscriptions. Numbers need not be taken in order
    // either: QRN_9 opens while no lower channel exists.
    EXPECT_EQ(registry.Subscribe(1, "QRN_9"), SubscribeOutcome::Subscribed);
    EXPECT_EQ(registry.Subscribe(1, "QRN_3"), SubscribeOutcome::Subscribed);
    EXPECT_EQ(registry.Subscribe(1, "QRN_4"), SubscribeOutcome::TooMany);
    EXPECT_TRUE(registry.IsSubscribed(1, "QRN_9"));
    EXPECT_FALSE(registry.IsSubscribed(1, "QRN_4"));
}
