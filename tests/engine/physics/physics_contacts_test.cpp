#include <gtest/gtest.h>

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
    std::vector<std::string> events;
    void OnTriggerEnter2D(Collider2D& other) override { events.push_back("+" + other.gameObject()->name); }
    void OnTriggerExit2D(Collider2D& other) override { events.push_back("-" + other.gameObject()->name); }
};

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
        areaShape->isTrigger = true;
        areaLog = area->AddComponent<Recorder>();
        player = w.Create("player");
        player->transform()->SetPosition({10, 0, 0});
        playerShape = player->AddComponent<BoxCollider2D>();
        playerShape->SetSize({1, 1});
        playerLog = player->AddComponent<Recorder>();
    }
    void Enter() {
        player->transform()->SetPosition({1, 0, 0});
        w.StepSeconds(0.05);
    }
};

using Events = std::vector<std::string>;

}  // namespace

TEST(PhysicsTrigger, BeginAndEndReachBothSidesOnceWithTheOtherCollider) {
    Scene2 s;
    s.w.StepSeconds(0.05);
    EXPECT_TRUE(s.areaLog->events.empty());
    s.Enter();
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
    s.areaShape->isTrigger = false;
    s.Enter();
    EXPECT_TRUE(s.areaLog->events.empty());
}

TEST(PhysicsTrigger, DisablingEitherSideMidContactEndsIt) {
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
        void OnTriggerEnter2D(Collider2D& other) override { Object::DestroyImmediate(other.gameObject()); }
    };
    Scene2 s;
    s.area->AddComponent<Smasher>();
    s.Enter();
    EXPECT_EQ(s.areaLog->events.size(), 2u) << "the end follows at once";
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
    body->MovePosition({10, 1});
    EXPECT_EQ(mover->transform()->position().x, 0) << "moves only at the fixed step";
    w.StepSeconds(0.05);
    Vector3 p = mover->transform()->position();
    EXPECT_NEAR(p.x, 2.4f, 0.01f);
    EXPECT_NEAR(p.y, 1, 0.01f) << "slides along the wall";
    body->MovePosition({2.4f, 20});  // past the wall's end, along it
    w.StepSeconds(0.05);
    EXPECT_NEAR(mover->transform()->position().y, 20, 0.01f);
}

TEST(PhysicsBody, OtherBodiesAndTriggersAreNotWalls) {
    HeadlessWorld w;
    GameObject* other = w.Create("other");
    other->transform()->SetPosition({2, 0, 0});
    other->AddComponent<Rigidbody2D>();
    other->AddComponent<CircleCollider2D>();
    GameObject* area = w.Create("area");
    area->transform()->SetPosition({4, 0, 0});
    auto* t = area->AddComponent<BoxCollider2D>();
    t->isTrigger = true;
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
    body->MovePosition({50, 0});
    w.StepSeconds(0.05);
    EXPECT_LT(mover->transform()->position().x, 5);
}
