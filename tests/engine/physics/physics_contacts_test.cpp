/*
 * Steps small headless worlds and checks which trigger messages arrive, when they arrive, and
 * where kinematic bodies end up after a move. Components attached to the objects write down each
 * enter and exit, so a test changes a collider or transform, steps the world and compares the log
 * with what it expects. Some changes count only after a step (moving, toggling the trigger flag),
 * while disabling or deactivating must end a contact inside the call itself. One randomised test
 * compares the messages with a brute-force check over all pairs; the body tests read positions
 * instead.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_world_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "tests/support/headless_world.hpp"

using namespace engine;
using tamer_test::HeadlessWorld;

namespace {

// Records trigger messages as "+other" / "-other".
struct Recorder : Component {
    // Kept in order of arrival, so comparing the whole vector catches repeated or misordered
    // messages as well as absent ones.
    std::vector<std::string> events;
    void OnTriggerEnter2D(Collider2D& other) override { events.push_back("+" + other.gameObject()->name); }
    void OnTriggerExit2D(Collider2D& other) override { events.push_back("-" + other.gameObject()->name); }
};

// A trigger circle of radius 2 at the origin and a solid 1 by 1 box that starts out of reach at x
// = 10, each with a Recorder. The pointers are borrowed from objects created through w, so a test
// that destroys one side must read only the other side's log afterwards.
struct Scene2 {
    HeadlessWorld w;
    GameObject* area;
    GameObject* player;
    Recorder* areaLog;
    Recorder* playerLog;
    CircleCollider2D* areaShape;
    BoxCollider2D* playerShape;

    Scene2() {
        area = w.Create("area");
        areaShape = area->AddComponent<CircleCollider2D>();
        areaShape->SetRadius(2);
        areaShape->SetTrigger(true);
        areaLog = area->AddComponent<Recorder>();
        player = w.Create("player");
        player->transform()->SetPosition({10, 0, 0});
        playerShape = player->AddComponent<BoxCollider2D>();
        playerShape->SetSize({1, 1});
        playerLog = player->AddComponent<Recorder>();
    }
    // At x = 1 the box spans 0.5 to 1.5, well inside the radius of 2. The move alone reports
    // nothing; the step after it is what finds the contact.
    void Enter() {
        player->transform()->SetPosition({1, 0, 0});
        w.StepSeconds(0.05);
    }
};

using Events = std::vector<std::string>;

}  // namespace

TEST(PhysicsTrigger, BeginAndEndReachBothSidesOnceWithTheOtherCollider) {
    Scene2 s;
    // A step while the two are apart shows that the later entries come from the move and not from
    // setting up the scene.
    s.w.StepSeconds(0.05);
    EXPECT_TRUE(s.areaLog->events.empty());
    s.Enter();
    // More time passes with the contact still held; a contact announced again at each step would
    // add a second "+player".
    s.w.StepSeconds(0.1);
    EXPECT_EQ(s.areaLog->events, (Events{"+player"}));
    EXPECT_EQ(s.playerLog->events, (Events{"+area"}));
    s.player->transform()->SetPosition({2.6f, 0, 0});  // box edge at 2.1: still touching? no, circle reaches 2.0
    s.w.StepSeconds(0.05);
    EXPECT_EQ(s.areaLog->events, (Events{"+player", "-player"}));
    EXPECT_EQ(s.playerLog->events, (Events{"+area", "-area"}));
}

TEST(PhysicsTrigger, TwoSolidCollidersMakeNoTriggerContact) {
    Scene2 s;
    // With the area made solid neither side is a trigger, so the same overlap that produces
    // messages in the other tests must stay silent.
    s.areaShape->SetTrigger(false);
    s.Enter();
    EXPECT_TRUE(s.areaLog->events.empty());
}

TEST(PhysicsTrigger, TurningATriggerOnOrOffInTheWorldBeginsOrEndsItsContactsAtTheNextStep) {
    Scene2 s;
    s.areaShape->SetTrigger(false);
    s.Enter();
    EXPECT_TRUE(s.areaLog->events.empty());
    // Nothing moves from here on, so the flag alone has to make the next step look at this pair
    // again, and likewise when it is cleared below.
    s.areaShape->SetTrigger(true);
    s.w.StepSeconds(0.05);
    EXPECT_EQ(s.areaLog->events, (Events{"+player"}));
    EXPECT_EQ(s.playerLog->events, (Events{"+area"}));
    s.areaShape->SetTrigger(false);
    s.w.StepSeconds(0.05);
    EXPECT_EQ(s.areaLog->events, (Events{"+player", "-player"}));
    EXPECT_EQ(s.playerLog->events, (Events{"+area", "-area"}));
}

namespace {

// Keeps the names of the objects each object is told it touches.
struct Touching : Component {
    // Shared by all the objects and not owned. It must be set before the first step, because both
    // callbacks dereference it unchecked.
    std::map<std::string, std::set<std::string>>* touching = nullptr;
    void OnTriggerEnter2D(Collider2D& other) override {
        // insert reports false in second when the name was already there, so a repeated enter
        // fails here even if the final sets would match.
        EXPECT_TRUE((*touching)[gameObject()->name].insert(other.gameObject()->name).second) << "entered twice";
    }
    void OnTriggerExit2D(Collider2D& other) override {
        // erase returns how many names it removed, so 0 means an exit came without its enter.
        EXPECT_EQ((*touching)[gameObject()->name].erase(other.gameObject()->name), 1u) << "left without entering";
    }
};

// The reference rule for a trigger contact, worked out from current state alone: both colliders
// active, at least one a trigger, different objects, no common body, and shapes that overlap. Two
// triggers do count as a pair.
bool Touches(const Collider2D& a, const Collider2D& b) {
    if (!a.isActiveAndEnabled() || !b.isActiveAndEnabled() || (!a.isTrigger() && !b.isTrigger())) return false;
    if (a.gameObject() == b.gameObject()) return false;
    // The null test matters: two colliders without a body both return null, and comparing those
    // alone would wrongly treat them as sharing one.
    if (a.attachedRigidbody() && a.attachedRigidbody() == b.attachedRigidbody()) return false;
    return shapes2d::ShapesOverlap(a.WorldShape(), b.WorldShape());
}

}  // namespace

// Only colliders that changed have their contacts looked for again at a step: whatever changes between steps
// (places, sizes, trigger flags, enabling, a shared body coming and going), the contacts told must stay those
// worked out afresh over every pair.
TEST(PhysicsTrigger, ContactsToldThroughEveryKindOfChangeMatchThePairsWorkedOutAfresh) {
    // Outlives the world, whose teardown still tells of contacts ending.
    std::map<std::string, std::set<std::string>> touching;
    HeadlessWorld w;
    // A fixed seed repeats the same sequence of changes on each run, so a failing step number can
    // be reproduced. Adding or reordering a draw changes everything after it.
    std::mt19937 random(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
    std::vector<Collider2D*> colliders;
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < 36; ++i) {
        // Every fourth object is a child of the one before: the two share that one's body while it has one.
        Transform* parent = i % 4 == 3 ? colliders.back()->transform() : nullptr;
        GameObject* go = w.Create(("c" + std::to_string(i)).c_str(), parent);
        go->transform()->SetPosition({uniform(0, 12), uniform(0, 12), 0});
        // Objects 2, 6, 10 and so on get a body, and each is the parent of the next object, so
        // pairs such as c2 and c3 share a body.
        if (i % 4 == 2) bodies.push_back(go->AddComponent<Rigidbody2D>());
        Collider2D* c = nullptr;
        if (i % 2 == 0) {
            auto* circle = go->AddComponent<CircleCollider2D>();
            circle->SetRadius(uniform(0.2f, 2));
            c = circle;
        } else {
            auto* box = go->AddComponent<BoxCollider2D>();
            box->SetSize({uniform(0.2f, 3), uniform(0.2f, 3)});
            c = box;
        }
        c->SetTrigger(chance(0.4));
        go->AddComponent<Touching>()->touching = &touching;
        colliders.push_back(c);
    }
    for (int step = 0; step < 120; ++step) {
        // The draws are independent, so one collider may move, flip its trigger flag and be
        // disabled before the same step. Moving a parent also carries its child along.
        for (Collider2D* c : colliders) {
            if (chance(0.2)) c->transform()->SetPosition({uniform(0, 12), uniform(0, 12), 0});
            if (chance(0.05)) c->SetTrigger(!c->isTrigger());
            if (chance(0.04)) c->SetEnabled(!c->enabled());
            if (chance(0.03)) c->SetOffset({uniform(-1, 1), uniform(-1, 1)});
        }
        for (Rigidbody2D* b : bodies)
            if (chance(0.05)) b->SetEnabled(!b->enabled());
        w.StepSeconds(0.05);
        std::map<std::string, std::set<std::string>> expected;
        // Walks ordered pairs, so an overlap of c1 and c5 is entered under both names, just as
        // both objects are told of it.
        for (Collider2D* a : colliders)
            for (Collider2D* b : colliders)
                if (a != b && Touches(*a, *b)) expected[a->gameObject()->name].insert(b->gameObject()->name);
        // An object whose last contact ended leaves an empty set under its name, while expected
        // has entries only for objects that touch something. Without this the maps would differ
        // though the contacts agree.
        std::erase_if(touching, [](const auto& entry) { return entry.second.empty(); });
        // Stops at the first mismatch, since a wrong entry would carry over into later steps and
        // hide where it began.
        ASSERT_EQ(touching, expected) << "after step " << step;
    }
}

TEST(PhysicsTrigger, DisablingEitherSideMidContactEndsIt) {
    // One pass disables the circle, the other the box. The cast gives both arms of the conditional
    // the common type Collider2D*, as the two shape pointers don't convert to each other.
    for (bool disableArea : {true, false}) {
        Scene2 s;
        s.Enter();
        (disableArea ? static_cast<Collider2D*>(s.areaShape) : s.playerShape)->SetEnabled(false);
        EXPECT_EQ(s.areaLog->events, (Events{"+player", "-player"})) << "at once, not at the next step";
        EXPECT_EQ(s.playerLog->events, (Events{"+area", "-area"}));
        s.w.StepSeconds(0.1);
        EXPECT_EQ(s.areaLog->events.size(), 2u) << "no new contact while disabled";
        (disableArea ? static_cast<Collider2D*>(s.areaShape) : s.playerShape)->SetEnabled(true);
        s.w.StepSeconds(0.05);
        EXPECT_EQ(s.areaLog->events, (Events{"+player", "-player", "+player"})) << "re-enabled inside: begins again";
    }
}

TEST(PhysicsTrigger, DeactivatingAnObjectMidContactEndsIt) {
    Scene2 s;
    s.Enter();
    // No step follows, so both the exit message and the drop to zero contacts have to happen
    // within this call.
    s.player->SetActive(false);
    EXPECT_EQ(s.areaLog->events, (Events{"+player", "-player"}));
    EXPECT_EQ(s.w.scene().GetService<PhysicsWorld2D>()->contactCount(), 0u);
}

TEST(PhysicsTrigger, DestroyingEitherSideMidContactSendsTheEndToTheOther) {
    {
        Scene2 s;
        s.Enter();
        Object::Destroy(s.player);
        s.w.Step();
        // Only the area's log is read, because the player's Recorder belongs to the destroyed
        // object.
        EXPECT_EQ(s.areaLog->events, (Events{"+player", "-player"}));
    }
    {
        Scene2 s;
        s.Enter();
        Object::Destroy(s.areaShape);  // the collider only: the area object's other components hear it too
        s.w.Step();
        EXPECT_EQ(s.playerLog->events, (Events{"+area", "-area"}));
        EXPECT_EQ(s.areaLog->events, (Events{"+player", "-player"}));
    }
}

TEST(PhysicsTrigger, CallbackDestroyingTheOtherSideIsSafe) {
    struct Smasher : Component {
        // Destroys the other object while its enter message is still being delivered, so the world
        // must cope with the pair vanishing in the middle of the callback.
        void OnTriggerEnter2D(Collider2D& other) override { Object::DestroyImmediate(other.gameObject()); }
    };
    Scene2 s;
    s.area->AddComponent<Smasher>();
    s.Enter();
    // The two entries are "+player" and "-player". Only the area's side is read after this point.
    EXPECT_EQ(s.areaLog->events.size(), 2u) << "the end follows at once";
    // Has no check of its own; stepping on with the player gone must simply complete.
    s.w.StepSeconds(0.1);
}

TEST(PhysicsBody, KinematicMoveIsStoppedByAStaticWall) {
    HeadlessWorld w;
    GameObject* wall = w.Create("wall");
    wall->transform()->SetPosition({3, 0, 0});
    wall->AddComponent<BoxCollider2D>()->SetSize({0.2f, 10});  // face at x = 2.9
    GameObject* mover = w.Create("mover");
    auto* body = mover->AddComponent<Rigidbody2D>();
    mover->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    // The target lies beyond the wall. The circle of radius 0.5 has to stop with its centre at 2.9
    // - 0.5 = 2.4, yet still cover the full move in y.
    body->MovePosition({10, 1});
    EXPECT_EQ(mover->transform()->position().x, 0) << "moves only at the fixed step";
    w.StepSeconds(0.05);
    Vector3 p = mover->transform()->position();
    EXPECT_NEAR(p.x, 2.4f, 0.01f);
    EXPECT_NEAR(p.y, 1, 0.01f) << "slides along the wall";
    // The wall ends at y = 5. Starting in contact with it must not block a move that runs parallel
    // to its face.
    body->MovePosition({2.4f, 20});  // past the wall's end, along it
    w.StepSeconds(0.05);
    EXPECT_NEAR(mover->transform()->position().y, 20, 0.01f);
}

// A body's circle at x = 2 and a bodiless trigger at x = 4 both lie on the path from 0 to 6, and
// the mover must arrive as if neither were there.
TEST(PhysicsBody, OtherBodiesAndTriggersAreNotWalls) {
    HeadlessWorld w;
    GameObject* other = w.Create("other");
    other->transform()->SetPosition({2, 0, 0});
    other->AddComponent<Rigidbody2D>();
    other->AddComponent<CircleCollider2D>();
    GameObject* area = w.Create("area");
    area->transform()->SetPosition({4, 0, 0});
    auto* t = area->AddComponent<BoxCollider2D>();
    t->SetTrigger(true);
    GameObject* mover = w.Create("mover");
    auto* body = mover->AddComponent<Rigidbody2D>();
    mover->AddComponent<CircleCollider2D>();
    body->MovePosition({6, 0});
    w.StepSeconds(0.05);
    EXPECT_NEAR(mover->transform()->position().x, 6, 1e-4f);
}

TEST(PhysicsBody, FastMoveDoesNotTunnelThroughAThinWall) {
    HeadlessWorld w;
    GameObject* wall = w.Create("wall");
    wall->transform()->SetPosition({5, 0, 0});
    wall->AddComponent<BoxCollider2D>()->SetSize({0.05f, 4});
    GameObject* mover = w.Create("mover");
    auto* body = mover->AddComponent<Rigidbody2D>();
    mover->AddComponent<BoxCollider2D>()->SetSize({0.4f, 0.4f});
    // One step asks for 50 units against a wall 0.05 thick, so testing only the end position would
    // miss it. The check below asks just that the mover stays on the near side.
    body->MovePosition({50, 0});
    w.StepSeconds(0.05);
    EXPECT_LT(mover->transform()->position().x, 5);
}
