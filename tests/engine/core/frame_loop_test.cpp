/*
 * Tests how one frame turns elapsed time into fixed steps, updates and rendering. A test builds a
 * HeadlessWorld with a chosen frame delta, steps it, and reads the outcome from a counting
 * component, the returned FrameStats or the static Time. Elapsed time passes through limits: a
 * stall becomes an ordinary frame, a slow frame is clamped, and the fixed steps due are capped.
 * Order is checked through g_order, to which the component and the systems both append.
 */
#include "engine/core/frame_loop.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "tests/support/headless_world.hpp"

using namespace engine;
using tamer_test::HeadlessWorld;

namespace {

struct FixedCounter : Component {
    int fixed = 0;
    int frames = 0;
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++frames; }
};

std::vector<std::string> g_order;

struct OrderComponent : Component {
    void FixedUpdate() override { g_order.push_back("c.Fixed"); }
    void Update() override { g_order.push_back("c.Update"); }
    void LateUpdate() override { g_order.push_back("c.Late"); }
    void OnDestroy() override { g_order.push_back("c.Destroy"); }
};

struct OrderSystem : FrameSystem {
    std::string id;
    explicit OrderSystem(std::string i) : id(std::move(i)) {}
    void FixedStep(double) override { g_order.push_back(id + ".Fixed"); }
    void Update(double) override { g_order.push_back(id + ".Update"); }
    void LateUpdate(double) override { g_order.push_back(id + ".Late"); }
    void Render() override { g_order.push_back(id + ".Render"); }
};

}  // namespace

TEST(FrameLoopCore, FixedStepsFollowTheAccumulator) {
    struct Case {
        double frameDelta;
        int frames;
        // Equals frames * frameDelta / 0.02: 60 frames of 1/60 s make 1 s and so 50 steps.
        // Rounding in the accumulator must not cost a step.
        int expectedFixed;
    };
    // Fixed step 0.02 s.
    const Case cases[] = {
        {0.02, 10, 10},  // one per frame
        {0.01, 10, 5},   // every other frame
        {0.05, 10, 25},  // 2.5 per frame, remainder carried
        {1.0 / 60, 60, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameDelta);
        HeadlessWorld world(c.frameDelta);
        auto* counter = world.Create("A")->AddComponent<FixedCounter>();
        world.Step(c.frames);
        EXPECT_EQ(counter->fixed, c.expectedFixed);
        EXPECT_EQ(counter->frames, c.frames);
    }
}

TEST(FrameLoopCore, CatchUpIsCappedPerFrameAndTheRestDropped) {
    FrameLoopSettings settings;
    settings.maxFixedStepsPerFrame = 3;
    HeadlessWorld world(0.02, 1, settings);
    auto* counter = world.Create("A")->AddComponent<FixedCounter>();
    FrameStats stats = world.StepDelta(0.2);  // ten steps due
    EXPECT_EQ(stats.fixedSteps, 3);
    EXPECT_EQ(counter->fixed, 3);
    // Three steps use up 0.06 s of the 0.2 s, and the other 0.14 s is thrown away instead of being
    // carried over.
    EXPECT_NEAR(stats.droppedSeconds, 0.14, 1e-6);
    EXPECT_LT(world.loop().accumulator(), 0.02);
    // The next normal frame is not still catching up.
    stats = world.StepDelta(0.02);
    EXPECT_EQ(stats.fixedSteps, 1);
}

TEST(FrameLoopCore, LongStallIsDroppedNotFastForwarded) {
    HeadlessWorld world(0.02);
    auto* counter = world.Create("A")->AddComponent<FixedCounter>();
    world.Step();
    double before = Time::time();
    FrameStats stats = world.StepDelta(30.0);  // a resumed process
    // 30 s counts as a stall and is replaced by one ordinary 0.02 s frame, so the counter ends at
    // one step from each of the two frames.
    EXPECT_TRUE(stats.stalled);
    EXPECT_EQ(stats.fixedSteps, 1);
    EXPECT_EQ(counter->fixed, 2);
    EXPECT_NEAR(Time::time() - before, 0.02, 1e-6);
    EXPECT_NEAR(Time::deltaTime(), 0.02, 1e-6);
}

TEST(FrameLoopCore, SlowFrameIsClampedToTheMaximumDelta) {
    HeadlessWorld world(0.02);
    FrameStats stats = world.StepDelta(0.5);
    EXPECT_FALSE(stats.stalled);
    // 0.5 s is slow but no stall: the frame is cut to a third of a second.
    EXPECT_NEAR(stats.frameDelta, 1.0 / 3.0, 1e-9);
    EXPECT_NEAR(Time::deltaTime(), 1.0 / 3.0, 1e-6);
}

TEST(FrameLoopCore, TimeScaleScalesGameTimeAndFixedSteps) {
    HeadlessWorld world(0.02);
    auto* counter = world.Create("A")->AddComponent<FixedCounter>();
    Time::SetTimeScale(0.5f);
    world.Step(10);
    // Ten frames of 0.02 s at half speed give 0.1 s of game time, enough for 5 steps.
    EXPECT_EQ(counter->fixed, 5);
    EXPECT_NEAR(Time::time(), 0.1, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 0.2, 1e-6);
    Time::SetTimeScale(0.0f);
    world.Step(10);
    // At scale 0 no game time passes and no fixed step falls due, but Update still runs, which
    // brings the frames to 20.
    EXPECT_EQ(counter->fixed, 5);
    EXPECT_EQ(counter->frames, 20);
    EXPECT_EQ(Time::frameCount(), 20);
}

TEST(FrameLoopCore, SystemsRunAfterComponentsInRegistrationOrder) {
    g_order.clear();
    HeadlessWorld world(0.02);
    OrderSystem a("a"), b("b");
    world.scene().AddSystem(&a);
    world.scene().AddSystem(&b);
    GameObject* go = world.Create("C");
    go->AddComponent<OrderComponent>();
    world.Step();
    Object::Destroy(go);
    // Drops the first frame's entries. The destroy requested above is carried out at the end of
    // the next frame, after Render.
    g_order.clear();
    world.Step();
    EXPECT_EQ(g_order, (std::vector<std::string>{"c.Fixed", "a.Fixed", "b.Fixed", "c.Update", "a.Update", "b.Update",
                                                 "c.Late", "a.Late", "b.Late", "a.Render", "b.Render", "c.Destroy"}));
    // The scene was given plain pointers to a and b, which are destroyed before world because they
    // are declared after it.
    world.scene().RemoveSystem(&a);
    world.scene().RemoveSystem(&b);
}
