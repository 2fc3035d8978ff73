/*
 * Checks the shared object pool from the outside: the order in which idle objects are reused,
 * where spawned objects are placed, and how bad hand-backs and destroyed idle objects are handled.
 * The fixture supplies an inactive template named "Spark", and the tests hand copies back under
 * that same name, which is what lets a later Spawn of the template find them.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "game/core/objects/game_object_pool.hpp"
#include "tests/game/combat_display/combat_display_fixture.hpp"

namespace {

using namespace game;

class ObjectPoolTest : public display_test::DisplayTest {
protected:
    engine::GameObject* original = nullptr;
    void SetUp() override {
        original = world->Create("Spark");
        original->SetActive(false);
    }
};

TEST_F(ObjectPoolTest, HandsBackTheLongestIdleObjectBeforeMakingCopies) {
    // Asked before the first Instance() call, because that call creates the pool.
    EXPECT_FALSE(GameObjectPool::IsInstance());
    GameObjectPool* pool = GameObjectPool::Instance();
    ASSERT_TRUE(GameObjectPool::IsInstance());
    EXPECT_EQ(pool->gameObject()->name, "GameObjectPool");

    engine::GameObject* a = pool->Spawn(original, nullptr);
    engine::GameObject* b = pool->Spawn(original, nullptr);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(a, original);
    pool->Despawn("Spark", a);
    pool->Despawn("Spark", b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), pool->transform());
    EXPECT_EQ(pool->IdleCount("Spark"), 2u);

    a->SetActive(false);
    // a was handed back before b, so the idle order is a, b. Spawn takes a from the front and
    // leaves one idle.
    engine::GameObject* again = pool->Spawn(original, nullptr);
    EXPECT_EQ(again, a);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(pool->IdleCount("Spark"), 1u);
}

TEST_F(ObjectPoolTest, PlacesSpawnedObjectsAtTheParentsOrigin) {
    engine::GameObject* parent = world->Create("Anchor");
    parent->transform()->SetPosition({4, 5, 0});
    GameObjectPool* pool = GameObjectPool::Instance();
    engine::GameObject* fresh = pool->Spawn(original, parent->transform());
    EXPECT_EQ(fresh->transform()->parent(), parent->transform());
    EXPECT_EQ(fresh->transform()->position(), engine::Vector3(4, 5, 0));
    pool->Despawn("Spark", fresh);
    // The parent still stands at (4, 5, 0), so a local position of zero puts the reused object
    // where the fresh copy was.
    engine::GameObject* reused = pool->Spawn(original, parent->transform());
    EXPECT_EQ(reused, fresh);
    EXPECT_EQ(reused->transform()->localPosition(), engine::Vector3(0, 0, 0));
}

TEST_F(ObjectPoolTest, AnUnknownKeyDestroysAndASecondHandBackIsRefused) {
    GameObjectPool* pool = GameObjectPool::Instance();
    engine::GameObject* stray = world->Create("Stray");
    engine::Ref<engine::GameObject> strayRef = stray;
    pool->Despawn("Stray", stray);
    world->Step();
    EXPECT_FALSE(strayRef);

    engine::GameObject* spark = pool->Spawn(original, nullptr);
    pool->Despawn("Spark", spark);
    // A second entry for the same object would let two later Spawn calls give one object to two
    // users; the last two checks rule that out.
    pool->Despawn("Spark", spark);
    EXPECT_EQ(pool->IdleCount("Spark"), 1u);
    EXPECT_EQ(pool->Spawn(original, nullptr), spark);
    EXPECT_NE(pool->Spawn(original, nullptr), spark);
}

TEST_F(ObjectPoolTest, AnIdleObjectDestroyedByTheSceneIsNotHandedOut) {
    GameObjectPool* pool = GameObjectPool::Instance();
    engine::GameObject* first = pool->Spawn(original, nullptr);
    engine::Ref<engine::GameObject> firstRef = first;
    pool->Despawn("Spark", first);
    // The object dies while the pool still lists it as idle, so the pool has to notice the dead
    // entry by itself.
    engine::Object::Destroy(first);
    world->Step();
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(pool->IdleCount("Spark"), 0u);
    engine::Ref<engine::GameObject> fresh = pool->Spawn(original, nullptr);
    EXPECT_TRUE(fresh);  // a new copy, with the template's own (inactive) state
}

}  // namespace
