#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/skills/display/health_point_progress_bar.hpp"
#include "tests/game/combat_display/combat_display_fixture.hpp"

namespace {

using namespace game;

class HealthBarTest : public display_test::DisplayTest {
protected:
    HealthBarTest() : DisplayTest(0.1) {}
    void SetUp() override {
        engine::GameObject* go = world->Create("HealthBar");
        bar = go->AddComponent<HealthPointProgressBar>();
        fill = world->Create("Fill", go->transform())->transform();
        trail = world->Create("Trail", go->transform())->transform();
        bar->FillTransform = fill;
        bar->FillAnimationTransform = trail;
        bar->SetHealthPoint(1, 1);
    }
    float Fill() const { return fill->localScale().x; }
    float Trail() const { return trail->localScale().x; }

    HealthPointProgressBar* bar = nullptr;
    engine::Transform* fill = nullptr;
    engine::Transform* trail = nullptr;
};

TEST_F(HealthBarTest, FillShowsTheHealthRateWithinZeroAndOne) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double current, maximum;
        float rate;
    } cases[] = {{50, 100, 0.5f}, {150, 100, 1.0f}, {-5, 100, 0.0f},  {30, 0, 0.0f},
                 {30, -1, 0.0f},  {nan, 100, 0.0f}, {inf, inf, 0.0f}, {100, 100, 1.0f}};
    for (const Case& c : cases) {
        bar->SetHealthPoint(c.current, c.maximum);
        EXPECT_FLOAT_EQ(Fill(), c.rate) << c.current << " / " << c.maximum;
        EXPECT_EQ(fill->localScale(), engine::Vector3(c.rate, 1, 0));
    }
}

TEST_F(HealthBarTest, TrailingFillFollowsADropAtItsSpeedAndARiseAtOnce) {
    bar->SetHealthPoint(50, 100);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    EXPECT_FLOAT_EQ(Trail(), 1.0f);
    world->Step(2);
    EXPECT_NEAR(Trail(), 0.8f, 1e-5);
    world->Step(5);
    EXPECT_FLOAT_EQ(Trail(), 0.5f);  // stops at the fill
    EXPECT_EQ(trail->localScale(), fill->localScale());

    // A heal while shrinking: the fill grows at once; the trail jumps only when passed.
    bar->SetHealthPoint(20, 100);
    world->Step(1);
    const float shrinking = Trail();
    EXPECT_NEAR(shrinking, 0.4f, 1e-5);
    bar->SetHealthPoint(30, 100);
    EXPECT_FLOAT_EQ(Fill(), 0.3f);
    EXPECT_FLOAT_EQ(Trail(), shrinking);
    world->Step(3);
    EXPECT_FLOAT_EQ(Trail(), 0.3f);
    bar->SetHealthPoint(90, 100);
    EXPECT_FLOAT_EQ(Fill(), 0.9f);
    EXPECT_FLOAT_EQ(Trail(), 0.9f);
}

TEST_F(HealthBarTest, ElementIconComesFromTheMonsterTable) {
    ScriptableMonster::Instance().elementIcons = {{"sprites/common#glow"}, {"sprites/common#target_marker"}};
    bar->SetElementIcon(0);  // no renderer: nothing to set
    auto* icon = world->Create("Element", bar->transform())->AddComponent<engine::SpriteRenderer>();
    bar->sp_element = icon;
    bar->SetElementIcon(1);
    ASSERT_NE(icon->sprite, nullptr);
    EXPECT_EQ(icon->sprite->reference, "sprites/common#target_marker");
    for (int32_t beyond : {2, 7, -1}) {
        bar->SetElementIcon(0);
        bar->SetElementIcon(beyond);
        EXPECT_EQ(icon->sprite, nullptr) << beyond;
    }
}

TEST_F(HealthBarTest, ActorsBarStaysShownWhileItsDamageTextsAreActive) {
    Target t = MakeTarget();
    t.actor->UIHealthBar = bar;
    t.actor->Health = 50;
    t.actor->SetHealthBarVisible(true);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    t.actor->SetHealthBarVisible(false);
    EXPECT_FALSE(bar->gameObject()->activeSelf());

    t.effects->SetDamageTextUI(t.actor, 10, DamageEffectType::Normal, DamageEffectController::normalTextColor, 0,
                               {1, 0});
    ASSERT_TRUE(t.effects->damageTextController);
    EXPECT_FALSE(t.effects->IsActiveUIDamageText());  // the controller hides its own object
    t.effects->damageTextController->gameObject()->SetActive(true);
    EXPECT_TRUE(t.effects->IsActiveUIDamageText());
    t.actor->SetHealthBarVisible(true);
    t.actor->SetHealthBarVisible(false);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_FALSE(t.actor->healthBarShown);
}

}  // namespace
