/*
 * Checks the transform hierarchy: how world values derive from parents, how reparenting and
 * sibling order behave, and how active state limits lookups. The tests build small trees through
 * HeadlessWorld, change one node and read the effect on it or its relatives. World values are
 * cached, and version() tells whether a change has reached a child.
 */
#include "engine/core/transform.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "tests/support/headless_world.hpp"

using namespace engine;
using tamer_test::HeadlessWorld;

namespace {
// Compares each axis within a tolerance because rotations leave small float errors: the cosine of
// 90 degrees doesn't come out as exactly zero.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(TransformCore, ChildFollowsParentTranslationRotationAndScale) {
    HeadlessWorld world;
    Transform* parent = world.Create("P")->transform();
    Transform* child = world.Create("C", parent)->transform();
    parent->SetLocalPosition({10, 0, 1});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 1});
    child->SetLocalPosition({1, 0, 2});
    // Scale applies first, then rotation, then translation: (1, 0, 2) becomes (2, 0, 2), then (0,
    // 2, 2), and adding (10, 0, 1) gives (10, 2, 3).
    ExpectNear(child->position(), {10, 2, 3});
    ExpectNear(child->eulerAngles(), {0, 0, 90});
    ExpectNear(child->lossyScale(), {2, 2, 1});
    ExpectNear(child->right(), {0, 1, 0});
    // The inverse must undo all three steps and bring (10, 2, 3) back to (1, 0, 2).
    ExpectNear(parent->InverseTransformPoint(child->position()), child->localPosition());

    // Moving the parent again moves the (cached) child.
    uint64_t v = child->version();
    parent->SetPosition({0, 0, 0});
    // The version is asked for before the position is read again, so it must reflect the parent's
    // move without that read.
    EXPECT_NE(child->version(), v);
    ExpectNear(child->position(), {0, 2, 2});
}

TEST(TransformCore, SetParentKeepsWorldPositionUnlessAsked) {
    HeadlessWorld world;
    Transform* parent = world.Create("P")->transform();
    parent->SetPosition({5, 5, 0});
    parent->SetLocalEulerAngles({0, 0, 45});
    Transform* a = world.Create("A")->transform();
    a->SetPosition({1, 2, 0});
    a->SetParent(parent);
    // The new parent is moved and turned by 45 degrees, so the local position has to be recomputed
    // for the world position to stay.
    ExpectNear(a->position(), {1, 2, 0});
    Transform* b = world.Create("B")->transform();
    b->SetPosition({1, 2, 0});
    b->SetParent(parent, false);
    // Passing false keeps the local values instead, so the world position changes with the new
    // parent.
    ExpectNear(b->localPosition(), {1, 2, 0});
    b->SetParent(nullptr);
    EXPECT_EQ(b->parent(), nullptr);
    // An object that leaves its parent goes to the end of the root list.
    EXPECT_EQ(world.scene().GetRootGameObjects().back(), b->gameObject());
}

TEST(TransformCore, SetParentRefusesCycles) {
    HeadlessWorld world;
    Transform* a = world.Create("A")->transform();
    Transform* b = world.Create("B", a)->transform();
    Transform* c = world.Create("C", b)->transform();
    // This would close the loop a, b, c, a, and a walk up the parents would never reach a root.
    // The refusal leaves a without a parent.
    a->SetParent(c);
    EXPECT_EQ(a->parent(), nullptr);
    a->SetParent(a);
    EXPECT_EQ(a->parent(), nullptr);
    // IsChildOf accepts any ancestor: a is the grandparent of c.
    EXPECT_TRUE(c->IsChildOf(a));
}

TEST(TransformCore, SiblingOrderAndFindByPath) {
    HeadlessWorld world;
    Transform* root = world.Create("Root")->transform();
    Transform* a = world.Create("A", root)->transform();
    Transform* b = world.Create("B", root)->transform();
    Transform* c = world.Create("C", root)->transform();
    world.Create("Deep", b);
    EXPECT_EQ(c->GetSiblingIndex(), 2);
    c->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), c);
    // The order is now C, A, B, so A has moved from index 0 to 1.
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    // An index past the end is clamped to the last place, which gives C, B, A.
    a->SetSiblingIndex(99);
    EXPECT_EQ(root->GetChild(2), a);
    EXPECT_EQ(root->Find("B/Deep")->gameObject()->name, "Deep");
    EXPECT_EQ(root->Find("B/Nope"), nullptr);
    b->gameObject()->SetActive(false);
    EXPECT_NE(root->Find("B/Deep"), nullptr);             // finds inactive children too
    EXPECT_EQ(GameObject::Find("Root/B/Deep"), nullptr);  // active objects only
    b->gameObject()->SetActive(true);
    EXPECT_EQ(GameObject::Find("Root/B/Deep"), root->Find("B/Deep")->gameObject());
    // Without a leading slash, the path may begin at an object below a root.
    EXPECT_EQ(GameObject::Find("B/Deep"), root->Find("B/Deep")->gameObject());
    EXPECT_EQ(GameObject::Find("/B"), nullptr);  // anchored at a root
    EXPECT_EQ(GameObject::Find("/Root/B"), b->gameObject());
    root->DetachChildren();
    EXPECT_EQ(root->childCount(), 0);
    // Root and its three former children make four; Deep stays under B and isn't a root.
    EXPECT_EQ(world.scene().rootCount(), 4u);
}

TEST(TransformCore, ActiveInHierarchyFollowsParents) {
    HeadlessWorld world;
    GameObject* a = world.Create("A");
    GameObject* b = world.Create("B", a->transform());
    GameObject* loose = world.Create("Loose");
    a->SetActive(false);
    // activeSelf is the object's own flag, which a parent's change leaves alone; activeInHierarchy
    // also needs the parents to be active.
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(b->activeInHierarchy());
    loose->transform()->SetParent(b->transform());
    EXPECT_FALSE(loose->activeInHierarchy());
    loose->transform()->SetParent(nullptr);
    // Its own flag was never cleared, so leaving the inactive parent is enough to make it active
    // again.
    EXPECT_TRUE(loose->activeInHierarchy());
}

TEST(TransformCore, ComponentLookupsInChildrenAndParents) {
    struct Marker : Component {};
    HeadlessWorld world;
    GameObject* root = world.Create("Root");
    GameObject* mid = world.Create("Mid", root->transform());
    GameObject* leaf = world.Create("Leaf", mid->transform());
    auto* m1 = mid->AddComponent<Marker>();
    auto* m2 = leaf->AddComponent<Marker>();
    // Mid and Leaf both carry a Marker; the search meets Mid first on its way down.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), m1);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
    // The search starts at the object itself, so Leaf finds its own Marker and not the one on Mid.
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), m2);
    EXPECT_EQ(root->GetComponentInParent<Marker>(), nullptr);
    mid->SetActive(false);
    // Deactivating Mid hides Leaf as well, so neither Marker is found unless inactive objects are
    // asked for.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), m1);
    EXPECT_EQ(m2->GetComponent<Transform>(), leaf->transform());
}

TEST(TransformCore, SettingTheValueItHoldsChangesNothing) {
    HeadlessWorld world;
    Transform* parent = world.Create("P")->transform();
    Transform* child = world.Create("C", parent)->transform();
    parent->SetPosition({3, 4, 0});
    parent->SetLocalEulerAngles({0, 0, 30});
    parent->SetLocalScale({2, 2, 1});
    (void)child->position();
    // The position read above brings the cached values up to date first, so a different version
    // later can only come from the setters that follow.
    const uint64_t before = child->version();
    parent->SetPosition({3, 4, 0});
    parent->SetLocalEulerAngles({0, 0, 30});
    parent->SetLocalScale({2, 2, 1});
    EXPECT_EQ(child->version(), before);
    // A real change, y from 4 to 5, must still alter the version; otherwise the equality above
    // would also pass with a version that never moves.
    parent->SetPosition({3, 5, 0});
    EXPECT_NE(child->version(), before);
}
