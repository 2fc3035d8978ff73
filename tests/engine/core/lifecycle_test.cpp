/*
 * Tests when and in what order components get their lifecycle calls: waking, enabling, starting,
 * the walks of each frame, resting and destruction. Recorder appends its id and the name of the
 * call to g_log, and comparing the whole list makes an extra, missing or misplaced call fail the
 * test. Tests often step the world and clear the list first, so that waking and starting don't get
 * in the way. The components derived from Recorder log through it and then change another
 * component, or themselves, in the middle of a walk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "tests/support/headless_world.hpp"

using namespace engine;
using tamer_test::HeadlessWorld;

namespace {

std::vector<std::string> g_log;

struct Recorder : Component {
    std::string id;
    // AddComponent can wake the component before it returns, so the id has to arrive through the
    // constructor; set later, it would be missing from the Awake and OnEnable entries.
    explicit Recorder(std::string i = "") : id(std::move(i)) {}
    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void Start() override { g_log.push_back(id + ".Start"); }
    void Update() override { g_log.push_back(id + ".Update"); }
    void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
    void FixedUpdate() override { g_log.push_back(id + ".FixedUpdate"); }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { g_log.push_back(id + (p ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { g_log.push_back(id + ".Quit"); }
};

// Spawns a new object with a Recorder in its first Update.
struct Spawner : Component {
    bool done = false;
    void Update() override {
        g_log.push_back("spawner.Update");
        if (done) return;
        done = true;
        GameObject* go = gameObject()->scene()->CreateGameObject("Spawned");
        go->AddComponent<Recorder>("new");
        g_log.push_back("spawned");
    }
};

class LifecycleCore : public ::testing::Test {
protected:
    // The list is global and outlives each test, unlike world, which is a member and so is new for
    // each one.
    void SetUp() override { g_log.clear(); }
    // Frame delta equal to the fixed step: one fixed step per frame.
    HeadlessWorld world{0.02};
};

}  // namespace

TEST_F(LifecycleCore, FirstFrameRunsInOrder) {
    world.Create("A")->AddComponent<Recorder>("a");
    // Both calls come from AddComponent itself, as no frame has run yet. Start waits for the first
    // frame and comes before its FixedUpdate.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    world.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                                               "a.LateUpdate"}));
}

TEST_F(LifecycleCore, ObjectCreatedDuringUpdateWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    world.Create("S")->AddComponent<Spawner>();
    world.Step();
    // Awake and OnEnable lie between the two spawner entries, so they ran inside AddComponent. The
    // new component isn't called in the walk that created it, and even LateUpdate waits for the
    // next frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"spawner.Update", "new.Awake", "new.OnEnable", "spawned"}));
    g_log.clear();
    world.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"new.Start", "new.FixedUpdate", "spawner.Update", "new.Update",
                                               "new.LateUpdate"}));
}

TEST_F(LifecycleCore, ComponentAddedAtRunTimeJoinsTheCycle) {
    GameObject* go = world.Create("A");
    world.Step();
    go->AddComponent<Recorder>("late");
    world.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.FixedUpdate",
                                               "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleCore, InactiveObjectsAndDisabledComponentsGetNoCalls) {
    GameObject* parent = world.Create("P");
    GameObject* child = world.Create("C", parent->transform());
    // The child's own active flag is untouched; its parent alone keeps it inactive, so adding the
    // Recorder wakes nothing.
    parent->SetActive(false);
    child->AddComponent<Recorder>("c");
    GameObject* offObject = world.Create("Off");
    offObject->SetActive(false);
    // Disabled while its object is inactive and before it has been woken, so that activating the
    // object gives Awake without OnEnable.
    offObject->AddComponent<Recorder>("off")->SetEnabled(false);
    offObject->SetActive(true);
    world.Step(3);
    // A disabled component on an active object is still woken, but never enabled or stepped.
    EXPECT_EQ(g_log, (std::vector<std::string>{"off.Awake"}));
    EXPECT_FALSE(child->activeInHierarchy());

    g_log.clear();
    parent->SetActive(true);
    // Awake was put off until now and runs inside SetActive, followed by OnEnable.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    g_log.clear();
    parent->SetActive(false);
    world.Step();
    // It was active for no frame at all, so there is no Start, just the OnDisable from SetActive.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleCore, StartWaitsUntilFirstEnabled) {
    auto* r = world.Create("A")->AddComponent<Recorder>("a");
    r->SetEnabled(false);
    world.Step();
    // AddComponent enabled it at once, hence the OnEnable before the OnDisable; Start is still
    // owed.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    g_log.clear();
    r->SetEnabled(true);
    world.Step();
    // Awake isn't repeated, while the Start that was held back comes now.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleCore, DestroyRunsAtFrameEndChildrenFirst) {
    GameObject* parent = world.Create("P");
    parent->AddComponent<Recorder>("p");
    world.Create("C", parent->transform())->AddComponent<Recorder>("c");
    world.Step();
    g_log.clear();
    Object::Destroy(parent);
    // Destroy only marks the object: it goes through one more full frame before it is taken down.
    EXPECT_TRUE(g_log.empty());
    world.Step();
    // The frame calls reach the parent first, in the order of adding, but the teardown goes child
    // first, with OnDisable before OnDestroy for each.
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"p.FixedUpdate", "c.FixedUpdate", "p.Update", "c.Update", "p.LateUpdate",
                                        "c.LateUpdate", "c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_EQ(world.scene().liveObjectCount(), 0u);
}

TEST_F(LifecycleCore, NeverActiveObjectGetsNoOnDestroy) {
    GameObject* go = world.Create("A");
    // Must come before AddComponent: a Recorder added to an active object would be woken and
    // logged.
    go->SetActive(false);
    go->AddComponent<Recorder>("a");
    Object::Destroy(go);
    world.Step();
    EXPECT_TRUE(g_log.empty());
}

TEST_F(LifecycleCore, DestroyingAComponentKeepsItsObject) {
    GameObject* go = world.Create("A");
    auto* r = go->AddComponent<Recorder>("a");
    world.Step();
    g_log.clear();
    Object::Destroy(r);
    world.Step();
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    // The component is gone after the step, so the object is asked about it and r is not used
    // again.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go->componentCount(), 1u);
}

TEST_F(LifecycleCore, ApplicationPauseAndQuitReachActiveComponents) {
    world.Create("A")->AddComponent<Recorder>("a");
    GameObject* off = world.Create("B");
    off->AddComponent<Recorder>("b");
    // Logs an OnDisable for b, which the clear below removes; from here on b must stay silent.
    off->SetActive(false);
    g_log.clear();
    SceneManager::SendApplicationPause(true);
    SceneManager::SendApplicationPause(false);
    SceneManager::SendApplicationQuit();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Pause", "a.Resume", "a.Quit"}));
}

TEST_F(LifecycleCore, UpdateOrderFollowsCreationOrder) {
    world.Create("1")->AddComponent<Recorder>("1");
    GameObject* two = world.Create("2");
    world.Create("3")->AddComponent<Recorder>("3");
    // Object 2 was made before object 3, but its Recorder is added last, and the order of adding
    // components is what counts.
    two->AddComponent<Recorder>("2");
    world.Step();
    g_log.clear();
    world.Step();
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"1.FixedUpdate", "3.FixedUpdate", "2.FixedUpdate", "1.Update", "3.Update",
                                        "2.Update", "1.LateUpdate", "3.LateUpdate", "2.LateUpdate"}));
}

namespace {

// Enables another component in its Update.
struct Enabler : Recorder {
    using Recorder::Recorder;
    Component* other = nullptr;
    void Update() override {
        // Logs before enabling the other one, so the OnEnable entry follows this component's own
        // Update entry.
        Recorder::Update();
        if (other) other->SetEnabled(true);
        // Makes it act once; otherwise it would enable the other component again on each Update.
        other = nullptr;
    }
};

}  // namespace

// The frame walks pass over disabled components and those of inactive objects; enabled again, for whatever
// reason, they are called in their old place, in the same walk when it has not passed that place yet.
TEST_F(LifecycleCore, ADisabledComponentComesBackInItsOldPlace) {
    auto* one = world.Create("1")->AddComponent<Enabler>("1");
    GameObject* parent = world.Create("parent");
    auto* two = world.Create("2", parent->transform())->AddComponent<Recorder>("2");
    auto* three = world.Create("3")->AddComponent<Recorder>("3");
    world.Step();
    const std::vector<std::string> inOrder{"1.FixedUpdate", "2.FixedUpdate", "3.FixedUpdate", "1.Update",    "2.Update",
                                           "3.Update",      "1.LateUpdate",  "2.LateUpdate",  "3.LateUpdate"};
    const std::vector<std::string> withoutTwo{"1.FixedUpdate", "3.FixedUpdate", "1.Update",
                                              "3.Update",      "1.LateUpdate",  "3.LateUpdate"};

    for (bool viaObject : {false, true}) {
        if (viaObject) {
            parent->SetActive(false);
        } else {
            two->SetEnabled(false);
        }
        // Several frames pass without 2, so its place has to be kept for longer than one walk.
        world.Step(3);
        g_log.clear();
        world.Step();
        EXPECT_EQ(g_log, withoutTwo) << viaObject;
        if (viaObject) {
            parent->SetActive(true);
        } else {
            two->SetEnabled(true);
        }
        // Drops the OnEnable entry that switching back on has logged, leaving frame calls alone to
        // compare.
        g_log.clear();
        world.Step();
        EXPECT_EQ(g_log, inOrder) << viaObject;
    }

    // Enabled by a component walked before it: called in that same walk.
    three->SetEnabled(false);
    world.Step(2);
    one->other = three;
    g_log.clear();
    world.Step();
    // 3 is enabled during the Update walk, when the FixedUpdate walk is already over. So it gets
    // no FixedUpdate in this frame, but its Update comes in its old place, after 2.
    EXPECT_EQ(g_log, (std::vector<std::string>{"1.FixedUpdate", "2.FixedUpdate", "1.Update", "3.OnEnable", "2.Update",
                                               "3.Update", "1.LateUpdate", "2.LateUpdate", "3.LateUpdate"}));
}

namespace {

// Rests (watching its own transform) in the frame after `rest` is set.
struct Rester : Recorder {
    using Recorder::Recorder;
    bool rest = false;
    void LateUpdate() override {
        Recorder::LateUpdate();
        // LateUpdate is the last of the three walks, so the component completes its frame before
        // it rests. While rest stays set, each LateUpdate would put it to rest again.
        if (rest) RestUntilMoved(transform());
    }
};

}  // namespace

// A resting component gets no frame calls; moving its transform, Wake, or being disabled and enabled brings it
// back in its old place among the others.
TEST_F(LifecycleCore, ARestingComponentRejoinsInItsOldPlaceWhenWoken) {
    world.Create("1")->AddComponent<Recorder>("1");
    GameObject* parent = world.Create("parent");
    GameObject* two = world.Create("2", parent->transform());
    auto* rester = two->AddComponent<Rester>("2");
    world.Create("3")->AddComponent<Recorder>("3");
    rester->rest = true;
    world.Step();
    ASSERT_TRUE(rester->isResting());
    // Cleared while it rests, so that once woken it stays awake.
    rester->rest = false;
    g_log.clear();
    world.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"1.FixedUpdate", "3.FixedUpdate", "1.Update", "3.Update", "1.LateUpdate",
                                               "3.LateUpdate"}));

    const std::vector<std::string> inOrder{"1.FixedUpdate", "2.FixedUpdate", "3.FixedUpdate", "1.Update",    "2.Update",
                                           "3.Update",      "1.LateUpdate",  "2.LateUpdate",  "3.LateUpdate"};
    struct Case {
        const char* why;
        void (*wake)(Rester*);
    };
    const Case cases[] = {
        {"moved",
         [](Rester* r) {
             r->transform()->SetPosition({1, 2, 0});
         }},
        {"parent moved",
         [](Rester* r) {
             r->transform()->parent()->SetPosition({5, 5, 0});
         }},
        {"woken", [](Rester* r) { r->Wake(); }},
        {"disabled and enabled",
         [](Rester* r) {
             r->SetEnabled(false);
             r->SetEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        // In the first case the component is still resting from the part above; the later cases
        // put it to rest anew, after the case before has woken it.
        rester->rest = true;
        world.Step();
        ASSERT_TRUE(rester->isResting()) << c.why;
        rester->rest = false;
        c.wake(rester);
        // Waking takes effect at once, without a frame in between.
        EXPECT_FALSE(rester->isResting()) << c.why;
        // The last case also logs OnDisable and OnEnable, which don't belong in the comparison.
        g_log.clear();
        world.Step();
        EXPECT_EQ(g_log, inOrder) << c.why;
    }

    // Destroyed while resting: nothing is left behind to wake it.
    rester->rest = true;
    world.Step();
    ASSERT_TRUE(rester->isResting());
    Object::Destroy(rester);
    world.Step();
    // Only the component was destroyed, so its object and transform live on; moving the transform
    // must not reach the Rester that was watching it.
    two->transform()->SetPosition({9, 9, 0});
    g_log.clear();
    world.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"1.FixedUpdate", "3.FixedUpdate", "1.Update", "3.Update", "1.LateUpdate",
                                               "3.LateUpdate"}));
}

namespace {

// Moves another object in its LateUpdate.
struct Mover : Recorder {
    using Recorder::Recorder;
    Transform* target = nullptr;
    void LateUpdate() override {
        Recorder::LateUpdate();
        if (target) target->Translate({1, 0, 0});
    }
};

}  // namespace

// Woken by a component earlier in the same walk, a resting one is still called in that walk.
TEST_F(LifecycleCore, AComponentWokenByAnEarlierOneInTheSameWalkIsCalledInIt) {
    // Has to be added before the Rester: the walk calls them in that order, and the wake must come
    // before the Rester's place is passed.
    auto* mover = world.Create("1")->AddComponent<Mover>("1");
    auto* rester = world.Create("2")->AddComponent<Rester>("2");
    rester->rest = true;
    world.Step();
    ASSERT_TRUE(rester->isResting());
    rester->rest = false;
    mover->target = rester->transform();
    g_log.clear();
    world.Step();
    // 2 is woken in the LateUpdate walk, after the other two walks went by without it, so
    // LateUpdate is its only call in this frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"1.FixedUpdate", "1.Update", "1.LateUpdate", "2.LateUpdate"}));
}
