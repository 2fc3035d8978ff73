/*
 * Drives coroutines through a world stepped by hand and reads their progress from text marks.
 * Stepper supplies routine bodies that push marks around their waits, some with the frame number,
 * so the vector shows both order and timing. StartCoroutine runs a body up to its first wait, and
 * the later parts run during Step. Further tests cover what ends a routine early, when a start is
 * refused, and starting from Awake.
 */
#include "engine/core/routine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "tests/support/headless_world.hpp"

using namespace engine;
using tamer_test::HeadlessWorld;

namespace {

struct Stepper : Component {
    std::vector<std::string> marks;
    bool flag = false;

    Routine Ticks(int n) {
        // A wait follows the last tick too, so Ticks(2) started in frame 0 marks "done" in frame
        // 2, not in frame 1.
        for (int i = 0; i < n; ++i) {
            marks.push_back("tick" + std::to_string(i) + "@" + std::to_string(Time::frameCount()));
            co_await NextFrame();
        }
        marks.push_back("done");
    }
    Routine Timed() {
        marks.push_back("start");
        co_await WaitSeconds(0.5);
        marks.push_back("half@" + std::to_string(Time::frameCount()));
        // Counts from the moment the wait above ended, not from the start of the routine.
        co_await WaitRealtime(0.2);
        marks.push_back("real@" + std::to_string(Time::frameCount()));
    }
    Routine Gate() {
        // The predicate reads flag through this, so it must not be evaluated after the component
        // is deleted.
        co_await WaitUntil([this] { return flag; });
        marks.push_back("open");
        co_await WaitWhile([this] { return flag; });
        marks.push_back("closed");
    }
    Routine Inner() {
        marks.push_back("inner-a");
        co_await NextFrame();
        marks.push_back("inner-b");
    }
    Routine Outer() {
        marks.push_back("outer-a");
        // Holds Outer until Inner has finished, so a wait inside Inner delays both.
        co_await Inner();
        marks.push_back("outer-b");
    }
    Routine Immediate() {
        marks.push_back("ran");
        // Without a wait in the body, co_return is what makes this function a coroutine.
        co_return;
    }
};

}  // namespace

TEST(RoutineCore, StartRunsToFirstWaitThenOncePerFrame) {
    HeadlessWorld world(0.1);
    auto* s = world.Create("A")->AddComponent<Stepper>();
    s->StartCoroutine(s->Ticks(2));
    EXPECT_EQ(s->marks, (std::vector<std::string>{"tick0@0"}));
    world.Step();
    world.Step();
    EXPECT_EQ(s->marks, (std::vector<std::string>{"tick0@0", "tick1@1", "done"}));
}

TEST(RoutineCore, WaitSecondsUsesScaledTimeAndWaitRealtimeDoesNot) {
    HeadlessWorld world(0.1);
    auto* s = world.Create("A")->AddComponent<Stepper>();
    s->StartCoroutine(s->Timed());
    // Four frames of 0.1 add up to 0.4 seconds, so only "start" is there; the fifth frame reaches
    // 0.5.
    world.Step(4);
    EXPECT_EQ(s->marks.size(), 1u);
    world.Step();
    ASSERT_EQ(s->marks.size(), 2u);
    EXPECT_EQ(s->marks[1], "half@5");
    // Scaled time now stands still, yet two more frames supply the 0.2 real seconds, which gives
    // frame 5 + 2 = 7.
    Time::SetTimeScale(0.0f);
    world.Step(2);
    ASSERT_EQ(s->marks.size(), 3u);
    EXPECT_EQ(s->marks[2], "real@7");
}

TEST(RoutineCore, WaitUntilAndWhileCheckEveryFrame) {
    HeadlessWorld world;
    auto* s = world.Create("A")->AddComponent<Stepper>();
    s->StartCoroutine(s->Gate());
    world.Step(3);
    EXPECT_TRUE(s->marks.empty());
    s->flag = true;
    world.Step();
    // The second wait holds because flag is still true, so one frame can't mark both "open" and
    // "closed".
    EXPECT_EQ(s->marks, (std::vector<std::string>{"open"}));
    s->flag = false;
    world.Step();
    EXPECT_EQ(s->marks, (std::vector<std::string>{"open", "closed"}));
}

TEST(RoutineCore, NestedRoutineRunsToCompletionFirst) {
    HeadlessWorld world;
    auto* s = world.Create("A")->AddComponent<Stepper>();
    s->StartCoroutine(s->Outer());
    EXPECT_EQ(s->marks, (std::vector<std::string>{"outer-a", "inner-a"}));
    world.Step();
    // The end of Inner resumes Outer in the same frame; no extra step lies between "inner-b" and
    // "outer-b".
    EXPECT_EQ(s->marks, (std::vector<std::string>{"outer-a", "inner-a", "inner-b", "outer-b"}));
}

TEST(RoutineCore, RoutineThatEndsAtOnceGivesEmptyHandle) {
    HeadlessWorld world;
    auto* s = world.Create("A")->AddComponent<Stepper>();
    // The handle is empty because nothing is left to stop; the mark below shows that the body did
    // run.
    EXPECT_FALSE(s->StartCoroutine(s->Immediate()));
    EXPECT_EQ(s->marks, (std::vector<std::string>{"ran"}));
}

// What stops a running routine: each case leaves it unfinished.
TEST(RoutineCore, StopsWhenComponentDisabledObjectDeactivatedOrDestroyed) {
    struct Case {
        const char* what;
        void (*stop)(Stepper*);
    };
    const Case cases[] = {
        {"component disabled", [](Stepper* s) { s->SetEnabled(false); }},
        {"object deactivated", [](Stepper* s) { s->gameObject()->SetActive(false); }},
        {"parent deactivated", [](Stepper* s) { s->transform()->parent()->gameObject()->SetActive(false); }},
        {"stopped by handle", [](Stepper* s) { s->StopAllCoroutines(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case starts the frame count over, which the expected "tick1@1"
        // relies on.
        HeadlessWorld world;
        GameObject* parent = world.Create("P");
        // The object gets a parent in all cases, since one of them deactivates the parent and not
        // the object itself.
        auto* s = world.Create("A", parent->transform())->AddComponent<Stepper>();
        s->StartCoroutine(s->Ticks(5));
        world.Step();
        c.stop(s);
        world.Step(3);
        // Re-enabling does not resume it.
        s->SetEnabled(true);
        s->gameObject()->SetActive(true);
        parent->SetActive(true);
        world.Step(3);
        // One mark comes from the start and one from the single step before the stop; a routine
        // that resumed would add "tick2".
        EXPECT_EQ(s->marks.size(), 2u);
        EXPECT_EQ(s->marks.back(), "tick1@1");
    }
}

TEST(RoutineCore, StopsWhenObjectDestroyedWithoutTouchingIt) {
    HeadlessWorld world;
    auto* s = world.Create("A")->AddComponent<Stepper>();
    s->StartCoroutine(s->Ticks(5));
    // The marks vector dies with its component, so nothing can be compared afterwards. A routine
    // resumed by mistake would push into that freed vector.
    Object::Destroy(s->gameObject());
    world.Step(3);  // the sanitizers catch a resumed routine of a deleted component
    SUCCEED();
}

TEST(RoutineCore, StopCoroutineStopsOnlyThatOne) {
    HeadlessWorld world;
    auto* s = world.Create("A")->AddComponent<Stepper>();
    RoutineHandle a = s->StartCoroutine(s->Ticks(3));
    s->StartCoroutine(s->Gate());
    s->StopCoroutine(a);
    s->flag = true;
    world.Step(4);
    // Gate passes its first wait, then stays in the second because flag is never cleared, so
    // "closed" is absent.
    EXPECT_EQ(s->marks, (std::vector<std::string>{"tick0@0", "open"}));
}

TEST(RoutineCore, RefusedOnInactiveObject) {
    HeadlessWorld world;
    GameObject* go = world.Create("A");
    auto* s = go->AddComponent<Stepper>();
    go->SetActive(false);
    // Calling Ticks only builds the routine; its body begins inside StartCoroutine. A refused
    // start therefore leaves no mark, unlike a routine that ends at once, which also gives an
    // empty handle.
    EXPECT_FALSE(s->StartCoroutine(s->Ticks(2)));
    EXPECT_TRUE(s->marks.empty());
}

namespace {
struct EagerStarter : Component {
    std::vector<std::string> marks;
    Routine Run() {
        marks.push_back("run");
        co_await NextFrame();
        marks.push_back("next");
    }
    void Awake() override { StartCoroutine(Run()); }
};
}  // namespace

TEST(RoutineCore, MayStartFromAwake) {
    HeadlessWorld world;
    auto* s = world.Create("A")->AddComponent<EagerStarter>();
    // One step is enough for both marks, so the start in Awake must reach its wait before this
    // frame resumes waiting routines.
    world.Step();
    EXPECT_EQ(s->marks, (std::vector<std::string>{"run", "next"}));
}
