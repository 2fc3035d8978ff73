/*
 * Follows Ref handles through deferred, immediate and delayed destruction of what they point to.
 * Killer and Holder act inside a frame: one requests the destruction, the other records what its
 * handle reads during Update. Destroy takes effect at the end of a frame, so the tests call Step
 * before they expect an empty handle, except after DestroyImmediate.
 */
#include "engine/core/ref.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "tests/support/headless_world.hpp"

using namespace engine;
using tamer_test::HeadlessWorld;

namespace {

struct Holder : Component {
    Ref<GameObject> target;
    bool sawTargetInUpdate = false;
    int updates = 0;
    void Update() override {
        ++updates;
        sawTargetInUpdate = static_cast<bool>(target);
    }
};

struct Killer : Component {
    Ref<GameObject> victim;
    void Update() override {
        // Once the victim is gone the handle reads empty, so later frames don't request its
        // destruction again.
        if (victim) Object::Destroy(victim.get());
    }
};

}  // namespace

TEST(RefCore, HeldAcrossMidFrameDestroyReadsEmptyNextFrame) {
    HeadlessWorld world;
    GameObject* victim = world.Create("Victim");
    // Killer is created before Holder so that its Update comes first; in the other order, Holder
    // would see the target without proving that Destroy is deferred.
    auto* killer = world.Create("Killer")->AddComponent<Killer>();
    auto* holder = world.Create("Holder")->AddComponent<Holder>();
    killer->victim = victim;
    holder->target = victim;

    world.Step();
    // Destroy is deferred: later components of the same frame still see the object.
    EXPECT_TRUE(holder->sawTargetInUpdate);
    EXPECT_FALSE(holder->target);
    EXPECT_EQ(holder->target.get(), nullptr);
    world.Step();
    EXPECT_FALSE(holder->sawTargetInUpdate);
}

TEST(RefCore, ComponentRefReadsEmptyWhenItsObjectIsDestroyed) {
    HeadlessWorld world;
    GameObject* go = world.Create("A");
    Ref<Holder> h = go->AddComponent<Holder>();
    Ref<Transform> t = go->transform();
    EXPECT_TRUE(h);
    Object::Destroy(go);
    EXPECT_TRUE(h);  // until the end of the frame
    world.Step();
    EXPECT_FALSE(h);
    EXPECT_FALSE(t);
}

TEST(RefCore, SlotReuseDoesNotRevive) {
    HeadlessWorld world;
    GameObject* a = world.Create("A");
    Ref<GameObject> r = a;
    Object::DestroyImmediate(a);
    // B may take the slot A has just given up; the old handle must still read empty and not point
    // at B.
    GameObject* b = world.Create("B");
    EXPECT_FALSE(r);
    EXPECT_NE(r.get(), b);
    EXPECT_TRUE(r == nullptr);
}

TEST(RefCore, DestroyAfterSecondsWaitsForTheDelay) {
    HeadlessWorld world(0.1);
    Ref<GameObject> r = world.Create("Temp");
    Object::Destroy(r.get(), 0.5f);
    // Four frames of 0.1 make 0.4 seconds, short of the 0.5 delay; the fifth reaches it.
    world.Step(4);
    EXPECT_TRUE(r);
    world.Step(1);
    EXPECT_FALSE(r);
}
