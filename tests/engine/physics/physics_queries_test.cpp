/*
 * Checks overlap, ray and line queries against colliders placed at known spots, along with how
 * copied colliders take part in them. The queries are static calls without a world argument, so
 * each test first creates its HeadlessWorld and fills it through the small helpers. Overlap
 * queries write into a buffer owned by the caller and return how many entries they wrote, in
 * registration order; rays and lines return a list sorted by distance. Expected results come from
 * hand-picked geometry or, in one test, from a full scan of the colliders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "engine/core/component_registry.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_world_2d.hpp"
#include "tests/support/headless_world.hpp"

using namespace engine;
using tamer_test::HeadlessWorld;

namespace {

// The world creates the object, and the returned collider is a borrowed pointer. The radius is
// given before any scaling of the transform.
CircleCollider2D* Circle(HeadlessWorld& w, const char* name, Vector2 at, float r, int layer = 0) {
    GameObject* go = w.Create(name);
    go->layer = layer;
    go->transform()->SetPosition(at);
    auto* c = go->AddComponent<CircleCollider2D>();
    c->SetRadius(r);
    return c;
}

BoxCollider2D* Box(HeadlessWorld& w, const char* name, Vector2 at, Vector2 size, int layer = 0) {
    GameObject* go = w.Create(name);
    go->layer = layer;
    go->transform()->SetPosition(at);
    auto* b = go->AddComponent<BoxCollider2D>();
    b->SetSize(size);
    return b;
}

// n must be the count the query returned: slots beyond it may still hold null, which would be
// dereferenced here.
std::vector<std::string> Names(std::span<Collider2D*> found, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(found[i]->gameObject()->name);
    return out;
}

}  // namespace

TEST(PhysicsOverlap, ResultsComeInRegistrationOrderNotDistanceOrder) {
    HeadlessWorld w;
    Circle(w, "far", {1.5f, 0}, 0.5f);
    Box(w, "box", {0, 1}, {1, 1});
    Circle(w, "near", {0.1f, 0}, 0.5f);
    Circle(w, "outside", {10, 10}, 0.5f);
    std::array<Collider2D*, 8> buf{};
    // "far" reaches in to x = 1.0 and the box down to y = 0.5, both within 1.2. Sorting by
    // distance would put "near" first, but it was registered last of the three.
    int n = Physics2D::OverlapCircle({0, 0}, 1.2f, buf);
    EXPECT_EQ(Names(buf, n), (std::vector<std::string>{"far", "box", "near"}));
}

TEST(PhysicsOverlap, BufferCapKeepsTheFirstRegisteredAndReportsHowManyWereWritten) {
    HeadlessWorld w;
    for (int i = 0; i < 6; ++i)
        Circle(w, ("c" + std::to_string(i)).c_str(), {0.1f * static_cast<float>(5 - i), 0}, 0.3f);
    std::array<Collider2D*, 4> buf{};
    // The span covers three of the four slots, leaving buf[3] as a guard that shows any write past
    // the end.
    int n = Physics2D::OverlapCircle({0, 0}, 1, std::span(buf).first(3));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(Names(buf, n), (std::vector<std::string>{"c0", "c1", "c2"}));
    EXPECT_EQ(buf[3], nullptr) << "nothing is written past the span";
    // All six circles overlap, but with no room to write the result is 0: the return value counts
    // what was written, not what was found.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1, std::span<Collider2D*>{}), 0);
}

TEST(PhysicsOverlap, LayerMaskEnableFlagsAndInactiveObjectsFilter) {
    HeadlessWorld w;
    LayerMask::SetLayerName(8, "Monster");
    LayerMask::SetLayerName(9, "Player");
    auto* monster = Circle(w, "monster", {0, 0}, 0.5f, 8);
    Circle(w, "player", {0, 0}, 0.5f, 9);
    // This one and "off" sit on the same layer and spot as "monster", so only their inactive or
    // disabled state can keep them out of the masked result.
    auto* hidden = Circle(w, "hidden", {0, 0}, 0.5f, 8);
    auto* off = Circle(w, "off", {0, 0}, 0.5f, 8);
    hidden->gameObject()->SetActive(false);
    off->SetEnabled(false);
    std::array<Collider2D*, 8> buf{};
    int n = Physics2D::OverlapCircle({0, 0}, 1, buf, static_cast<int>(LayerMask::GetMask({"Monster"}).value));
    EXPECT_EQ(Names(buf, n), (std::vector<std::string>{"monster"}));
    // Without a mask the layer no longer matters, so "monster" and "player" are both found.
    n = Physics2D::OverlapCircle({0, 0}, 1, buf);
    EXPECT_EQ(n, 2);
    // Re-enabled, a collider joins the order again at the end.
    monster->SetEnabled(false);
    monster->SetEnabled(true);
    n = Physics2D::OverlapCircle({0, 0}, 1, buf);
    EXPECT_EQ(Names(buf, n), (std::vector<std::string>{"player", "monster"}));
}

TEST(PhysicsOverlap, ShapeEdgesOffsetsAndScale) {
    HeadlessWorld w;
    struct Case {
        const char* what;
        Vector2 point;
        float radius;
        bool found;
    };
    auto* box = Box(w, "box", {5, 0}, {2, 2});  // spans x 4..6
    box->SetOffset({0, 3});                     // y 2..4
    auto* circle = Circle(w, "circle", {-5, 0}, 1);
    circle->transform()->SetLocalScale({2, 2, 1});  // radius 2
    // The box covers x 4 to 6 and y 2 to 4. From (3, 3) a radius of 1 just reaches x = 4, and
    // touching counts. From (3.2, 1.2) the corner (4, 2) is about 1.13 away, so a radius of 1
    // misses it although the bounding boxes overlap. The scaled circle ends at x = -3: from -2.5 a
    // radius of 0.6 reaches it and 0.4 does not.
    const Case cases[] = {
        {"box edge touched", {3, 3}, 1.0f, true},
        {"box without offset would be here", {5, 0}, 0.5f, false},
        {"box corner missed diagonally", {3.2f, 1.2f}, 1.0f, false},
        {"scaled circle reached", {-2.5f, 0}, 0.6f, true},
        {"unscaled reach is not enough", {-2.5f, 0}, 0.4f, false},
    };
    std::array<Collider2D*, 4> buf{};
    for (const auto& c : cases) EXPECT_EQ(Physics2D::OverlapCircle(c.point, c.radius, buf) > 0, c.found) << c.what;
    EXPECT_FLOAT_EQ(box->bounds().min().y, 2);
    EXPECT_FLOAT_EQ(box->bounds().max().x, 6);
    EXPECT_FLOAT_EQ(circle->bounds().extents.x, 2);
}

TEST(PhysicsOverlap, ChangedRadiusAndMovedObjectsAreSeenAtTheirNewPlace) {
    HeadlessWorld w;
    auto* c = Circle(w, "c", {0, 0}, 0.5f);
    std::array<Collider2D*, 4> buf{};
    EXPECT_EQ(Physics2D::OverlapCircle({2, 0}, 0.5f, buf), 0);
    // No step comes between the change and the query, so the new radius must count at once: the
    // circle now reaches 1.6 and the query begins at 1.5.
    c->SetRadius(1.6f);
    EXPECT_EQ(Physics2D::OverlapCircle({2, 0}, 0.5f, buf), 1);
    c->transform()->SetPosition({1, 0, 0});
    // The circle now ends at 1 - 1.6 = -0.6 and the query at -1.0. At its old place the circle
    // reached -1.6 and would have been found.
    EXPECT_EQ(Physics2D::OverlapCircle({-1.5f, 0}, 0.5f, buf), 0) << "an object moved away is never found where it was";
    w.Step();
    c->transform()->SetPosition({40, 40, 0});
    w.Step();
    EXPECT_EQ(Physics2D::OverlapCircle({40, 40}, 0.1f, buf), 1);
}

TEST(PhysicsOverlap, GridAgreesWithAScanOfEverything) {
    HeadlessWorld w;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-60, 60), size(0.1f, 6), big(20, 40);
    std::vector<Collider2D*> all;
    for (int i = 0; i < 400; ++i) {
        std::string name = "o" + std::to_string(i);
        Vector2 at{pos(rng), pos(rng)};
        if (i % 3 == 0) {
            // Boxes 0, 150 and 300 are 20 to 40 units tall, far larger than the rest, which covers
            // colliders spread over a wide area. The braces make the random draws run left to
            // right.
            all.push_back(Box(w, name.c_str(), at, {size(rng), i % 50 == 0 ? big(rng) : size(rng)}));
        } else {
            all.push_back(Circle(w, name.c_str(), at, size(rng) * 0.5f));
        }
    }
    // Has room for every collider, so the buffer limit never shortens a result.
    std::vector<Collider2D*> buf(all.size());
    for (int q = 0; q < 200; ++q) {
        Vector2 p{pos(rng), pos(rng)};
        float r = size(rng);
        std::vector<Collider2D*> expected;
        // Scans in creation order, which is also registration order, so the comparison below
        // checks the order as well as the set.
        for (auto* c : all)
            if (shapes2d::CircleOverlapsShape(p, r, c->WorldShape())) expected.push_back(c);
        int n = Physics2D::OverlapCircle(p, r, buf);
        ASSERT_EQ(std::vector<Collider2D*>(buf.begin(), buf.begin() + n), expected) << "query " << q;
    }
}

TEST(PhysicsRaycast, AllHitsSortedByDistanceWithPointsAndNormals) {
    HeadlessWorld w;
    Circle(w, "mid", {5, 0}, 1);
    Box(w, "near", {2, 0}, {1, 4});
    Circle(w, "far", {9, 0.5f}, 1);
    Circle(w, "aside", {5, 3}, 1);
    // The direction has length 2 but distances stay in world units: the box face at x = 1.5 is
    // reported as 1.5, not 0.75. "aside" ends at y = 2, clear of the ray.
    auto hits = Physics2D::RaycastAll({0, 0}, {2, 0}, 20);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject()->name, "near");
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-4f);
    EXPECT_EQ(hits[1].collider->gameObject()->name, "mid");
    EXPECT_NEAR(hits[1].point.x, 4, 1e-4f);
    EXPECT_EQ(hits[2].collider->gameObject()->name, "far");
    EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {1, 0}, 1.2f).empty()) << "the distance limits the ray";
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}).size(), 3u) << "an unlimited ray reaches everything ahead";
    // A zero direction points nowhere and gives no hits.
    EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {0, 0}, 10).empty());
}

TEST(PhysicsRaycast, LinecastStartingInsideAndLongSegmentsAcrossManyCells) {
    HeadlessWorld w;
    Circle(w, "start", {0, 0}, 1);
    Circle(w, "end", {300, 300}, 1);
    auto hits = Physics2D::LinecastAll({0, 0}, {300, 300});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject()->name, "start");
    // The segment begins inside the circle, which counts as a hit at distance 0.
    EXPECT_FLOAT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[1].collider->gameObject()->name, "end");
    // This segment runs along y = x - 10, about 7.07 from both centres, so circles of radius 1 are
    // missed even though it is nearly as long as the first.
    EXPECT_TRUE(Physics2D::LinecastAll({5, -5}, {300, 290}).empty());
}

TEST(PhysicsOverlap, CopiesKeepShapeAndJoinTheWorld) {
    HeadlessWorld w;
    RegisterPhysicsComponents();
    auto* c = Circle(w, "orig", {0, 0}, 1.5f);
    c->SetOffset({0, 1});
    c->SetTrigger(true);
    GameObject* copy = Instantiate(c->gameObject(), Vector3{20, 0, 0});
    auto* cc = copy->GetComponent<CircleCollider2D>();
    ASSERT_TRUE(cc);
    EXPECT_FLOAT_EQ(cc->radius(), 1.5f);
    EXPECT_EQ(cc->offset(), Vector2(0, 1));
    EXPECT_TRUE(cc->isTrigger());
    std::array<Collider2D*, 4> buf{};
    // The copy's circle is centred at (20, 1) and its top is at 2.5, while the query reaches down
    // to 2.3. Had the offset been lost, the top would be at 1.5 and the query would miss.
    EXPECT_EQ(Physics2D::OverlapCircle({20, 2.4f}, 0.1f, buf), 1);
    EXPECT_TRUE(ComponentRegistry::IsRegistered("BoxCollider2D"));
}
