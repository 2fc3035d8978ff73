/*
 * Tests calls scheduled by method name on a component, once or repeating, and the ways they are
 * cancelled. Bell writes down the frame number of each ring, so an expected list such as 2, 5, 8
 * checks both the count and the timing. Its methods have to be in MethodRegistry before they can
 * be scheduled, hence RegisterBell at the head of the tests that expect a ring.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "tests/support/headless_world.hpp"

using namespace engine;
using tamer_test::HeadlessWorld;

namespace {

struct Bell : Component {
    std::vector<int64_t> rings;  // frame numbers
    void Ring() { rings.push_back(Time::frameCount()); }
    void RingTwiceThenStop() {
        Ring();
        if (rings.size() == 2) CancelInvoke("RingTwiceThenStop");
    }
};

void RegisterBell() {
    MethodRegistry::Register<Bell>("Ring", &Bell::Ring);
    MethodRegistry::Register<Bell>("RingTwiceThenStop", &Bell::RingTwiceThenStop);
}

}  // namespace

// Frames of 0.1 s: frame n runs at time 0.1 * n.
TEST(InvokeCore, InvokeCallsOnceAfterTheDelay) {
    RegisterBell();
    HeadlessWorld world(0.1);
    auto* b = world.Create("B")->AddComponent<Bell>();
    world.Step();  // time 0.1
    // Due at 0.1 + 0.3 = 0.4 s, which is frame 4. The float 0.3f is slightly more than 0.3, and
    // the call must still not slip to frame 5.
    b->Invoke("Ring", 0.3f);
    EXPECT_TRUE(b->IsInvoking("Ring"));
    world.Step(5);
    EXPECT_EQ(b->rings, (std::vector<int64_t>{4}));
    EXPECT_FALSE(b->IsInvoking());
}

TEST(InvokeCore, InvokeRepeatingKeepsItsRateAndCancelStopsIt) {
    RegisterBell();
    HeadlessWorld world(0.1);
    auto* b = world.Create("B")->AddComponent<Bell>();
    b->InvokeRepeating("Ring", 0.2f, 0.3f);  // at time 0.2, 0.5, 0.8, 1.1 ...
    world.Step(9);
    EXPECT_EQ(b->rings, (std::vector<int64_t>{2, 5, 8}));
    // Frame 9 is at 0.9 s, so the call due at 1.1 s is cancelled before the ten frames that would
    // have reached it.
    b->CancelInvoke("Ring");
    world.Step(10);
    EXPECT_EQ(b->rings.size(), 3u);
}

TEST(InvokeCore, RepeatFasterThanFramesCatchesUpWithinTheFrame) {
    RegisterBell();
    HeadlessWorld world(0.1);
    auto* b = world.Create("B")->AddComponent<Bell>();
    b->InvokeRepeating("Ring", 0.05f, 0.05f);
    world.Step(2);  // times 0.05 .. 0.2: four calls
    EXPECT_EQ(b->rings, (std::vector<int64_t>{1, 1, 2, 2}));
}

TEST(InvokeCore, CancelFromInsideTheCallStopsRepeating) {
    RegisterBell();
    HeadlessWorld world(0.1);
    auto* b = world.Create("B")->AddComponent<Bell>();
    b->InvokeRepeating("RingTwiceThenStop", 0.1f, 0.1f);
    world.Step(6);
    EXPECT_EQ(b->rings, (std::vector<int64_t>{1, 2}));
    EXPECT_FALSE(b->IsInvoking());
}

TEST(InvokeCore, DisablingOrDestroyingCancelsInvokes) {
    RegisterBell();
    HeadlessWorld world(0.1);
    auto* disabled = world.Create("D")->AddComponent<Bell>();
    auto* destroyed = world.Create("X")->AddComponent<Bell>();
    disabled->InvokeRepeating("Ring", 0.1f, 0.1f);
    destroyed->InvokeRepeating("Ring", 0.1f, 0.1f);
    world.Step();
    disabled->SetEnabled(false);
    Object::Destroy(destroyed->gameObject());
    world.Step(5);
    // Enabling the component again doesn't restore its schedule, so the list keeps the single ring
    // of frame 1.
    disabled->SetEnabled(true);
    world.Step(5);
    // Only the disabled Bell is read: the other one was destroyed with its object and must not be
    // touched any more.
    EXPECT_EQ(disabled->rings, (std::vector<int64_t>{1}));
}

TEST(InvokeCore, UnknownMethodIsReportedAndNotScheduled) {
    HeadlessWorld world(0.1);
    auto* b = world.Create("B")->AddComponent<Bell>();
    LogCapture capture;
    // The name is refused by this call itself: the report is expected without a frame being
    // stepped.
    b->Invoke("NoSuchMethod", 0.1f);
    EXPECT_FALSE(b->IsInvoking());
    EXPECT_TRUE(capture.Contains("NoSuchMethod"));
}
