#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "protocol/realtime_frames.hpp"
#include "server/realtime/realtime_bus.hpp"
#include "server/realtime/realtime_service.hpp"

using namespace server::realtime;
namespace rt = protocol::realtime;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {

class Accounts : public RealtimeAccounts {
public:
    std::optional<RealtimeIdentity> VerifyToken(std::string_view token) override {
        // "tok-NAME" signs in account "acc-NAME" with the nickname NAME.
        if (token.substr(0, 4) != "tok-") return std::nullopt;
        const std::string name(token.substr(4));
        return RealtimeIdentity{"acc-" + name, name, false};
    }
    std::optional<std::string> AccountIdByNickname(std::string_view nickname) override {
        return "acc-" + std::string(nickname);
    }
    std::optional<std::string> NicknameOf(std::string_view accountId) override {
        return std::string(accountId.substr(4));
    }
};

// One order for every instance, as the Redis topic gives: events wait until the test pumps them.
class OrderedBus : public RealtimeBus {
public:
    void Publish(std::string event) override { queue.push_back(std::move(event)); }
    void Pump() {
        while (!queue.empty()) {
            std::string event = std::move(queue.front());
            queue.pop_front();
            for (RealtimeService* s : services) s->Deliver(event);
        }
    }
    std::deque<std::string> queue;
    std::vector<RealtimeService*> services;
};

struct Peer {
    SessionId id = 0;
    std::deque<json> frames;
    bool closed = false;
    CloseReason closedFor = CloseReason::Refused;

    std::vector<json> Take(std::string_view op) {
        std::vector<json> out;
        for (auto& f : frames) {
            if (f.value("op", "") == op) out.push_back(f);
        }
        frames.clear();
        return out;
    }
};

class RealtimeInstances : public ::testing::Test {
protected:
    RealtimeInstances() {
        for (int i = 0; i < 2; ++i) {
            RealtimeSettings settings;
            settings.serverPort = 4000 + i;
            instances.push_back(std::make_unique<RealtimeService>(settings, accounts, records, [this] { return now; }));
            bus.services.push_back(instances.back().get());
        }
        for (int i = 0; i < 2; ++i) instances[static_cast<std::size_t>(i)]->ConnectBus(bus, i);
        bus.Pump();
        // Started together, neither had the state to tell the other: each stops waiting for it.
        now += 5s;
        for (auto& instance : instances) instance->Tick();
        bus.Pump();
    }

    std::unique_ptr<Peer> SignIn(int instance, const std::string& name) {
        auto peer = std::make_unique<Peer>();
        Peer* p = peer.get();
        RealtimeSink sink;
        sink.send = [p](std::shared_ptr<const std::string> text) { p->frames.push_back(json::parse(*text)); };
        sink.close = [p](CloseReason reason) {
            p->closed = true;
            p->closedFor = reason;
        };
        peer->id = On(instance).Open(sink);
        peers[p] = instance;
        Send(*peer, rt::AuthRequest{"tok-" + name}.ToJson(1));
        auto answers = peer->Take(rt::op::kAnswer);
        EXPECT_EQ(answers.size(), 1u);
        return peer;
    }

    RealtimeService& On(int instance) { return *instances[static_cast<std::size_t>(instance)]; }

    void Send(Peer& peer, const json& frame) {
        On(peers[&peer]).Receive(peer.id, frame.dump());
        bus.Pump();
    }

    std::vector<json> ChannelRows(Peer& peer) {
        Send(peer, rt::ChannelListRequest{"한국채널"}.ToJson(2));
        auto answers = peer.Take(rt::op::kAnswer);
        if (answers.size() != 1u) return {};
        return answers[0]["result"]["rows"].get<std::vector<json>>();
    }

    Accounts accounts;
    MemoryRealtimeRecords records;
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::time_point{} + 1000s;
    OrderedBus bus;
    std::vector<std::unique_ptr<RealtimeService>> instances;
    std::map<Peer*, int> peers;
};

}  // namespace

TEST_F(RealtimeInstances, PlayersOnDifferentInstancesShareChannelsTalkWhisperAndSeeEachOther) {
    auto amy = SignIn(0, "amy");
    auto bob = SignIn(1, "bob");

    // The channel amy's listing opened is the one bob's instance lists, with amy counted in it.
    auto rows = ChannelRows(*amy);
    ASSERT_EQ(rows.size(), 1u);
    const std::string channel = rows[0]["inDate"];
    Send(*amy, rt::JoinRequest{rt::ChannelKind::Public, "한국채널", channel}.ToJson(0));
    amy->frames.clear();
    rows = ChannelRows(*bob);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["inDate"], channel);
    EXPECT_EQ(rows[0]["joinedUserCount"], 1);
    Send(*bob, rt::JoinRequest{rt::ChannelKind::Public, "한국채널", channel}.ToJson(0));
    auto told = amy->Take(rt::op::kJoined);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0]["nickname"], "bob");

    // Lines reach every member on either instance, and the recent lines a later joiner gets include them.
    Send(*amy, rt::ChatRequest{rt::ChannelKind::Public, "hello from amy"}.ToJson(0));
    Send(*bob, rt::ChatRequest{rt::ChannelKind::Public, "hello from bob"}.ToJson(0));
    for (Peer* p : {amy.get(), bob.get()}) {
        auto chats = p->Take(rt::op::kChat);
        ASSERT_EQ(chats.size(), 2u);
        EXPECT_EQ(chats[0]["from"], "amy");
        EXPECT_EQ(chats[1]["from"], "bob");
    }
    auto cat = SignIn(1, "cat");
    Send(*cat, rt::JoinRequest{rt::ChannelKind::Public, "한국채널", channel}.ToJson(0));
    auto logs = cat->Take(rt::op::kRecentLogs);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]["logs"].size(), 2u);

    // Whispers cross instances both ways; the sender sees its own.
    Send(*bob, rt::WhisperRequest{"amy", "psst"}.ToJson(0));
    EXPECT_EQ(amy->Take(rt::op::kWhisper).size(), 1u);
    EXPECT_EQ(bob->Take(rt::op::kWhisper).size(), 1u);

    // Presence messages too.
    for (Peer* p : {amy.get(), bob.get()}) {
        Send(*p, rt::PresenceChannelRequest{"QRN_0"}.ToJson(rt::op::kPresenceSubscribe, 3));
        EXPECT_TRUE(p->Take(rt::op::kAnswer).at(0)["ok"].get<bool>());
    }
    Send(*bob, rt::BareRequest(rt::op::kPresenceList, 5));
    auto list = bob->Take(rt::op::kAnswer).at(0)["result"]["channels"];
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["userCount"], 2);
    const std::string state =
        R"({"stream":["3","2","1","-41","17","2","1001","305","12","-1","1","15234","58","320"]})";
    Send(*amy, rt::PresencePublishRequest{"QRN_0", state}.ToJson(0));
    auto heard = bob->Take(rt::op::kPresenceMessage);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0]["from"], "amy");
    EXPECT_EQ(heard[0]["text"], state);
    EXPECT_TRUE(amy->Take(rt::op::kPresenceMessage).empty());
}

TEST_F(RealtimeInstances, AnInstanceNotHeardFromIsGoneWithItsSessions) {
    auto amy = SignIn(0, "amy");
    auto bob = SignIn(1, "bob");
    const std::string channel = ChannelRows(*amy).at(0)["inDate"];
    for (Peer* p : {amy.get(), bob.get()}) {
        Send(*p, rt::JoinRequest{rt::ChannelKind::Public, "한국채널", channel}.ToJson(0));
    }
    amy->frames.clear();
    // Both beat; then only instance 0 goes on beating.
    On(0).Tick();
    On(1).Tick();
    bus.Pump();
    now += 3s;
    On(0).Tick();
    bus.Pump();
    EXPECT_TRUE(amy->Take(rt::op::kLeft).empty());
    now += 3s;
    On(0).Tick();
    bus.Pump();
    // Instance 1 is gone: amy is told bob left, bob is no longer online, and bob's own connection is closed
    // (his instance learnt the others dropped it, so his client signs in again elsewhere), as going away: he broke
    // no rule.
    auto left = amy->Take(rt::op::kLeft);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["nickname"], "bob");
    EXPECT_TRUE(bob->closed);
    EXPECT_EQ(bob->closedFor, CloseReason::GoingAway);
    Send(*amy, rt::WhisperRequest{"bob", "still there?"}.ToJson(0));
    auto whispers = amy->Take(rt::op::kWhisper);
    ASSERT_EQ(whispers.size(), 1u);
    EXPECT_EQ(whispers[0]["error"]["category"], rt::code::kNotFound);
    EXPECT_EQ(ChannelRows(*amy).at(0)["joinedUserCount"], 1);
}

TEST_F(RealtimeInstances, AnInstanceStartedLaterIsToldTheChannelsMembersAndPresence) {
    auto amy = SignIn(0, "amy");
    auto bob = SignIn(1, "bob");
    const std::string channel = ChannelRows(*amy).at(0)["inDate"];
    for (Peer* p : {amy.get(), bob.get()}) {
        Send(*p, rt::JoinRequest{rt::ChannelKind::Public, "한국채널", channel}.ToJson(0));
        Send(*p, rt::PresenceChannelRequest{"QRN_0"}.ToJson(rt::op::kPresenceSubscribe, 3));
    }
    Send(*amy, rt::ChatRequest{rt::ChannelKind::Public, "before the third one"}.ToJson(0));
    // A third instance joins the bus now; while the answer is on its way, a line and a sign-in go by.
    RealtimeSettings settings;
    settings.serverPort = 4002;
    instances.push_back(std::make_unique<RealtimeService>(settings, accounts, records, [this] { return now; }));
    bus.services.push_back(instances.back().get());
    On(2).ConnectBus(bus, 2);
    On(0).Receive(amy->id, rt::ChatRequest{rt::ChannelKind::Public, "meanwhile"}.ToJson(0).dump());
    bus.Pump();
    amy->frames.clear();
    bob->frames.clear();

    auto cat = SignIn(2, "cat");
    // The channel amy opened, with both members, and the lines said before cat's instance started.
    auto rows = ChannelRows(*cat);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["inDate"], channel);
    EXPECT_EQ(rows[0]["joinedUserCount"], 2);
    Send(*cat, rt::JoinRequest{rt::ChannelKind::Public, "한국채널", channel}.ToJson(0));
    auto logs = cat->Take(rt::op::kRecentLogs);
    ASSERT_EQ(logs.size(), 1u);
    ASSERT_EQ(logs[0]["logs"].size(), 2u);
    EXPECT_EQ(logs[0]["logs"][0]["message"], "meanwhile");
    EXPECT_EQ(amy->Take(rt::op::kJoined).size(), 1u);
    // Whispers reach the ones signed in before; presence counts them.
    Send(*cat, rt::WhisperRequest{"bob", "hi"}.ToJson(0));
    EXPECT_EQ(bob->Take(rt::op::kWhisper).size(), 1u);
    Send(*cat, rt::BareRequest(rt::op::kPresenceList, 5));
    auto list = cat->Take(rt::op::kAnswer).at(0)["result"]["channels"];
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["userCount"], 2);
    // And the others keep one view with it: nobody was told anything twice.
    Send(*amy, rt::ChatRequest{rt::ChannelKind::Public, "welcome"}.ToJson(0));
    for (Peer* p : {amy.get(), bob.get(), cat.get()}) EXPECT_EQ(p->Take(rt::op::kChat).size(), 1u);
}

TEST_F(RealtimeInstances, AnInstanceThatMissedEventsGetsBackToTheSharedState) {
    auto amy = SignIn(0, "amy");
    auto bob = SignIn(1, "bob");
    const std::string channel = ChannelRows(*amy).at(0)["inDate"];
    Send(*amy, rt::JoinRequest{rt::ChannelKind::Public, "한국채널", channel}.ToJson(0));
    // Instance 1 loses the bus for a while: what happens meanwhile never reaches it.
    bus.services = {&On(0)};
    auto cat = SignIn(0, "cat");
    Send(*cat, rt::JoinRequest{rt::ChannelKind::Public, "한국채널", channel}.ToJson(0));
    Send(*amy, rt::ChatRequest{rt::ChannelKind::Public, "while you were away"}.ToJson(0));
    bus.services = {&On(0), &On(1)};
    // Its subscription is back: it asks for the state.
    On(1).RequestState();
    bus.Pump();
    for (Peer* p : {amy.get(), bob.get(), cat.get()}) p->frames.clear();
    // Bob sees cat, who signed in meanwhile, in the channel with amy, and the line said meanwhile.
    auto rows = ChannelRows(*bob);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["joinedUserCount"], 2);
    Send(*bob, rt::WhisperRequest{"cat", "hello"}.ToJson(0));
    EXPECT_EQ(cat->Take(rt::op::kWhisper).size(), 1u);
    Send(*bob, rt::JoinRequest{rt::ChannelKind::Public, "한국채널", channel}.ToJson(0));
    auto logs = bob->Take(rt::op::kRecentLogs);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]["logs"].size(), 1u);
    EXPECT_EQ(amy->Take(rt::op::kJoined).size(), 1u);
}

TEST_F(RealtimeInstances, AfterMissingItsOwnSignInsAnInstanceClosesTheConnectionsTheOthersDoNotKnow) {
    auto amy = SignIn(0, "amy");
    // Instance 1's events are lost on the way (the bus was away when it published them).
    bus.services = {};
    auto bob = SignIn(1, "bob");
    bus.queue.clear();
    bus.services = {&On(0), &On(1)};
    On(1).RequestState();
    bus.Pump();
    // Nobody but instance 1 knew bob: his connection ends, going away (he broke no rule), and his client signs in
    // again.
    EXPECT_TRUE(bob->closed);
    EXPECT_EQ(bob->closedFor, CloseReason::GoingAway);
    auto again = SignIn(1, "bob");
    Send(*amy, rt::WhisperRequest{"bob", "there now?"}.ToJson(0));
    EXPECT_EQ(again->Take(rt::op::kWhisper).size(), 1u);
}
