/*
 * Checks the low-health look of the target marker and how it attaches to the monster it marks. The
 * fixture builds the marker from its template, and each test then hands it monsters through
 * SetTarget and reads the result straight away, with no world step in between.
 */
#include "game/skills/targeting/target_marker.hpp"

#include <gtest/gtest.h>

#include "engine/assets/game_object_template.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/transform.hpp"
#include "game/skills/effects/dot_fixed_range_skill_effect.hpp"
#include "tests/game/skills/skill_fixture.hpp"

namespace {

using namespace game;

class TargetMarkerLook : public skills_test::SkillTest {
protected:
    TargetMarker* marker = nullptr;
    void SetUp() override {
        RegisterSkillComponents();
        const auto* tmpl = engine::Resources::Load<engine::GameObjectTemplate>("templates/TargetMarker");
        ASSERT_NE(tmpl, nullptr);
        engine::GameObject* go = engine::Instantiate(*tmpl);
        ASSERT_NE(go, nullptr);
        marker = go->GetComponent<TargetMarker>();
        ASSERT_NE(marker, nullptr);
        // A fatal failure in SetUp keeps the test body from running, so the tests use these
        // pointers unchecked.
        ASSERT_TRUE(marker->thisObject && marker->thisTrans && marker->obj_default && marker->obj_low);
    }
};

TEST_F(TargetMarkerLook, LookFollowsTheTargetsHealthRateAndKeepsItAtZero) {
    Monster* m = MakeMonster({3, 4});
    world->Step();
    // The order matters, because one marker carries its look from case to case. Exactly 0.2 is
    // still normal and 0.19 is low, while a rate of 0 keeps the previous look: low after 0.1,
    // normal after 0.5.
    struct Case {
        double rate;
        bool normal;
    } cases[] = {{1.0, true}, {0.19, false}, {0.2, true}, {0.1, false}, {0.0, false}, {0.5, true}, {0.0, true}};
    for (const Case& c : cases) {
        m->Health = c.rate * m->HealthMax();
        marker->SetTarget(m);
        EXPECT_EQ(marker->obj_default->activeSelf(), c.normal) << c.rate;
        EXPECT_EQ(marker->obj_low->activeSelf(), !c.normal) << c.rate;
    }
}

TEST_F(TargetMarkerLook, SitsOnTheTargetsAnimationObjectAndHides) {
    Monster* a = MakeMonster({3, 4});
    Monster* b = MakeMonster({-2, 1});
    world->Step();
    marker->SetTarget(a);
    EXPECT_EQ(marker->thisTrans->parent(), a->animationController->transform());
    EXPECT_EQ(engine::Vector2(marker->thisTrans->position()), engine::Vector2(3, 4));
    // Retargeting without hiding first must move the marker to the new parent and position.
    marker->SetTarget(b);
    EXPECT_EQ(marker->thisTrans->parent(), b->animationController->transform());
    EXPECT_EQ(engine::Vector2(marker->thisTrans->position()), engine::Vector2(-2, 1));
    marker->SetActive(false);
    EXPECT_FALSE(marker->thisObject->activeSelf());
    marker->SetActive(true);
    EXPECT_TRUE(marker->thisObject->activeSelf());
}

}  // namespace
