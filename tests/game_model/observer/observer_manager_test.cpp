/*
 * Drives the observer hub through its single instance: callbacks are registered under a message
 * type, a notification walks that type's list, and the handlers write what ran to a shared log
 * that is compared with the expected order. The fixture resets the hub and the log around each
 * test, because both outlive a single test. The first tests cover registration, matching and
 * removal; the later ones change the list, throw or destroy a target while a notification is under
 * way.
 */
#include "game/core/observer/observer_manager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "tests/support/headless_world.hpp"

namespace {

using game::ObserverCallback;
using game::ObserverManager;

// Shared by the listeners of a test, so the order of calls across different targets can be read
// from one list. SetUp empties it.
std::vector<std::string> calls;

// A listener that logs each call; the behaviour on its next call can be set.
struct Listener {
    explicit Listener(std::string n = "") : name(std::move(n)) {}
    std::string name;
    std::function<void()> onCall;

    void OnGold(const game::GoldMessage& m) {
        // The total is cut to a whole number for the log, so SendGold(7) on listener A gives
        // "A:7".
        calls.push_back(name + ":" + std::to_string(static_cast<int>(m.total)));
        // Runs a copy, so the closure stays alive even if the handler replaces onCall meanwhile.
        // An empty function is skipped. The call is logged before this, so a handler that throws
        // still leaves its entry.
        if (auto f = onCall) f();
    }
    void OnAny(const game::ObserverMessage&) { calls.push_back(name + ":any"); }
    void OnRuby(const game::RubyMessage&) { calls.push_back(name + ":ruby"); }
    ObserverCallback Gold() { return ObserverCallback(this, &Listener::OnGold); }
};

// A target whose lifetime the engine controls, unlike the plain Listener; the tests on destroyed
// targets need one.
class HubComponent : public engine::Component {
public:
    int received = 0;
    void OnLevel(const game::PlayerLevelMessage&) { ++received; }
};

class ObserverHubTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset here as well as in TearDown, so an instance made earlier in the same process can't
        // reach the test. The test that expects no instance at its start depends on it.
        ObserverManager::ResetForTests();
        calls.clear();
    }
    void TearDown() override { ObserverManager::ResetForTests(); }
    ObserverManager& hub() { return ObserverManager::Instance(); }
    void SendGold(double total) { hub().Notify(game::GoldMessage(total, 0)); }
};

TEST_F(ObserverHubTest, NotifyWithoutRegistrationsDoesNothing) {
    SendGold(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(hub().ObserverCount<game::GoldMessage>(), 0u);
}

TEST_F(ObserverHubTest, InstanceIsMadeOnFirstUseOnly) {
    EXPECT_TRUE(ObserverManager::IsInstanceNull());
    // Asked twice to show that the question itself makes no instance; hub() would make one, so it
    // isn't used before this.
    EXPECT_TRUE(ObserverManager::IsInstanceNull());
    ObserverManager& first = ObserverManager::Instance();
    EXPECT_FALSE(ObserverManager::IsInstanceNull());
    EXPECT_EQ(&first, &ObserverManager::Instance());
}

TEST_F(ObserverHubTest, SameTargetAndMethodIsHeldOnce) {
    Listener a("A");
    hub().AddObserver<game::GoldMessage>(a.Gold());
    // A second callback object built apart from the first, yet equal to it, since the target and
    // the method are the same.
    hub().AddObserver<game::GoldMessage>(ObserverCallback(&a, &Listener::OnGold));
    SendGold(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"A:7"}));
    EXPECT_EQ(hub().ObserverCount<game::GoldMessage>(), 1u);
}

TEST_F(ObserverHubTest, CallbacksRunInRegistrationOrder) {
    Listener a("A"), b{"B"}, c{"C"};
    // Registered as B, A, C, so an order by name or by declaration would fail the check.
    for (Listener* l : {&b, &a, &c}) hub().AddObserver<game::GoldMessage>(l->Gold());
    SendGold(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"B:1", "A:1", "C:1"}));
}

TEST_F(ObserverHubTest, OneHandlerForSeveralTypesRunsOncePerNotification) {
    Listener a("A");
    ObserverCallback any(&a, &Listener::OnAny);
    hub().AddObserver<game::MissionAcceptMessage>(any);
    hub().AddObserver<game::MissionClearMessage>(any);
    hub().AddObserver<game::MissionExecuteMessage>(any);
    hub().AddObserver<game::MissionCancelMessage>(any);
    hub().Notify(game::MissionAcceptMessage(1));
    hub().Notify(game::MissionClearMessage(1));
    hub().Notify(game::MissionExecuteMessage(1));
    hub().Notify(game::MissionCancelMessage(1));
    // No callback is registered for this type, so five notifications give four calls.
    hub().Notify(game::MissionCompleteMessage(1));
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(ObserverHubTest, RemovalMatchesTargetAndMethod) {
    Listener a("A"), b{"B"};
    hub().AddObserver<game::GoldMessage>(a.Gold());
    // Neither removal matches: the first has another target, the second the right target with
    // another method. A stays registered.
    hub().RemoveObserver<game::GoldMessage>(b.Gold());
    hub().RemoveObserver<game::GoldMessage>(ObserverCallback(&a, &Listener::OnAny));
    SendGold(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A:1"}));

    hub().RemoveObserver<game::GoldMessage>(ObserverCallback(&a, &Listener::OnGold));
    calls.clear();
    SendGold(2);
    EXPECT_TRUE(calls.empty());
    // The emptied list stays; removing again or from an unknown type is harmless.
    hub().RemoveObserver<game::GoldMessage>(a.Gold());
    hub().RemoveObserver<game::RubyMessage>(a.Gold());
    EXPECT_EQ(hub().ObserverCount<game::GoldMessage>(), 0u);
}

TEST_F(ObserverHubTest, TypesMatchExactlyNotByBase) {
    Listener a("A");
    hub().AddObserver<game::IntValueMessage>(ObserverCallback(&a, &Listener::OnAny));
    // AttackStatLevelMessage derives from IntValueMessage, but a callback listed under the base
    // isn't reached by the derived type.
    hub().Notify(game::AttackStatLevelMessage(3));
    EXPECT_TRUE(calls.empty());
    hub().AddObserver<game::AttackStatLevelMessage>(ObserverCallback(&a, &Listener::OnAny));
    // The explicit template argument picks the list, not the object's real type: only the
    // IntValueMessage entry runs, giving one "A:any" although both lists now hold the callback.
    hub().Notify<game::IntValueMessage>(game::AttackStatLevelMessage(3));
    EXPECT_EQ(calls, (std::vector<std::string>{"A:any"}));
}

TEST_F(ObserverHubTest, SelfRemovalSkipsTheNextCallbackOnce) {
    Listener a("A"), b{"B"}, c{"C"};
    // Removing A at position 0 turns [A, B, C] into [B, C] while the walk moves on to position 1,
    // which is C. B misses this notification and runs again in the next.
    a.onCall = [&] { hub().RemoveObserver<game::GoldMessage>(a.Gold()); };
    for (Listener* l : {&a, &b, &c}) hub().AddObserver<game::GoldMessage>(l->Gold());
    SendGold(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A:1", "C:1"}));
    calls.clear();
    SendGold(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"B:2", "C:2"}));
}

TEST_F(ObserverHubTest, RemovingALaterCallbackKeepsItFromRunning) {
    Listener a("A"), b{"B"}, c{"C"};
    // C leaves the list before the walk gets to it, so the walk ends after B.
    a.onCall = [&] { hub().RemoveObserver<game::GoldMessage>(c.Gold()); };
    for (Listener* l : {&a, &b, &c}) hub().AddObserver<game::GoldMessage>(l->Gold());
    SendGold(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A:1", "B:1"}));
}

TEST_F(ObserverHubTest, CallbackAddedDuringNotificationRunsInIt) {
    Listener a("A"), b{"B"}, c{"C"};
    // The walk has to see the list's current length: it starts with two entries and ends with
    // three.
    a.onCall = [&] { hub().AddObserver<game::GoldMessage>(c.Gold()); };
    for (Listener* l : {&a, &b}) hub().AddObserver<game::GoldMessage>(l->Gold());
    SendGold(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A:1", "B:1", "C:1"}));
}

TEST_F(ObserverHubTest, NestedNotificationOfTheSameTypeFinishesFirst) {
    Listener a("A"), b{"B"};
    bool once = true;
    a.onCall = [&] {
        // std::exchange yields true once and leaves false, so the inner send doesn't start
        // another. The inner walk logs A:2 and B:2 before the outer one goes on to B:1.
        if (std::exchange(once, false)) SendGold(2);
    };
    for (Listener* l : {&a, &b}) hub().AddObserver<game::GoldMessage>(l->Gold());
    SendGold(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A:1", "A:2", "B:2", "B:1"}));
}

TEST_F(ObserverHubTest, RegisteringAnotherTypeDuringNotificationKeepsTheWalk) {
    // New lists are made while one is being walked.
    std::vector<Listener> more(64);
    Listener a("A"), b{"B"};
    a.onCall = [&] {
        // Callbacks keep the address of each listener, so the vector gets its full size beforehand
        // and isn't grown. The gold list being walked must stay valid while the lists of three
        // other types come into being.
        for (auto& m : more) hub().AddObserver<game::RubyMessage>(ObserverCallback(&m, &Listener::OnRuby));
        hub().AddObserver<game::GemMessage>(ObserverCallback(&a, &Listener::OnAny));
        hub().AddObserver<game::PlayerLevelMessage>(ObserverCallback(&a, &Listener::OnAny));
    };
    for (Listener* l : {&a, &b}) hub().AddObserver<game::GoldMessage>(l->Gold());
    SendGold(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A:1", "B:1"}));
}

TEST_F(ObserverHubTest, AFailingCallbackStopsTheNotification) {
    Listener a("A"), b{"B"};
    a.onCall = [] { throw std::runtime_error("panel failed"); };
    for (Listener* l : {&a, &b}) hub().AddObserver<game::GoldMessage>(l->Gold());
    // The exception leaves through Notify, so B isn't reached, but both registrations remain.
    EXPECT_THROW(SendGold(1), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"A:1"}));
    EXPECT_EQ(hub().ObserverCount<game::GoldMessage>(), 2u);
}

TEST_F(ObserverHubTest, DestroyedTargetIsNotCalledAndIsDropped) {
    tamer_test::HeadlessWorld world;
    engine::GameObject* panel = world.Create("Panel");
    auto* gone = panel->AddComponent<HubComponent>();
    auto* kept = world.Create("Other")->AddComponent<HubComponent>();
    hub().AddObserver<game::PlayerLevelMessage>(ObserverCallback(gone, &HubComponent::OnLevel));
    hub().AddObserver<game::PlayerLevelMessage>(ObserverCallback(kept, &HubComponent::OnLevel));
    hub().Notify(game::PlayerLevelMessage(2));
    EXPECT_EQ(gone->received, 1);

    // The component goes with its game object, so gone isn't read after this; only kept and the
    // count are.
    engine::Object::DestroyImmediate(panel);
    hub().Notify(game::PlayerLevelMessage(3));
    EXPECT_EQ(kept->received, 2);
    // The notification itself dropped the dead entry, as no RemoveObserver was called.
    EXPECT_EQ(hub().ObserverCount<game::PlayerLevelMessage>(), 1u);

    // Something new at the old address is a different target.
    auto* fresh = world.Create("Fresh")->AddComponent<HubComponent>();
    hub().AddObserver<game::PlayerLevelMessage>(ObserverCallback(fresh, &HubComponent::OnLevel));
    hub().Notify(game::PlayerLevelMessage(4));
    EXPECT_EQ(fresh->received, 1);
}

TEST_F(ObserverHubTest, TargetDestroyedByAnEarlierCallbackIsSkipped) {
    tamer_test::HeadlessWorld world;
    engine::GameObject* victim = world.Create("Victim");
    auto* target = victim->AddComponent<HubComponent>();
    Listener killer("K");
    killer.onCall = [&] { engine::Object::DestroyImmediate(victim); };
    // The killer must be registered first: the walk then destroys the target before it gets to the
    // second entry. A count of 1 afterwards means only the killer is left.
    hub().AddObserver<game::GoldMessage>(killer.Gold());
    auto callback = ObserverCallback(target, &HubComponent::OnLevel);
    hub().AddObserver<game::GoldMessage>(callback);
    SendGold(1);
    EXPECT_EQ(hub().ObserverCount<game::GoldMessage>(), 1u);
}

}  // namespace
