/*
 * Checks the health bar from its scale arithmetic up to the actors that carry it. The first tests
 * drive a bare bar made in SetUp, whose fill shows the health rate at once while a trail shrinks
 * after it. Later ones attach a bar to an actor, or build monsters, summons, a spirit and the
 * tamer, and check when a hit, the damage texts or the player's option show or hide it. Several of
 * them write to shared state, such as the ScriptableMonster table and OptionSettings, so they set
 * the values they need themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/assets/game_object_template.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/animation/sprite_fields.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/entity/health_point_progress_bar.hpp"
#include "game/core/options/option_settings.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "tests/game/combat_display/combat_display_fixture.hpp"

namespace {

using namespace game;

class HealthBarTest : public display_test::DisplayTest {
protected:
    // With this step the trail loses 0.1 of the bar's width per world step, which the expected
    // trail values below rely on.
    HealthBarTest() : DisplayTest(0.1) {}
    void SetUp() override {
        engine::GameObject* go = world->Create("HealthBar");
        bar = go->AddComponent<HealthPointProgressBar>();
        fill = world->Create("Fill", go->transform())->transform();
        trail = world->Create("Trail", go->transform())->transform();
        bar->FillTransform = fill;
        bar->FillAnimationTransform = trail;
        // Starts both strips full, so that the first drop in a test has a trail of 1.0 to shrink
        // from.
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
    // Rates are clamped, 150 / 100 to 1 and -5 / 100 to 0. A maximum of zero needs its own check:
    // 30 / 0 is infinite, and clamping alone would draw a full bar. NaN, and infinity over
    // infinity, which is also NaN, must give an empty bar rather than reach the transform.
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
    // Five steps would take the trail from 0.8 to 0.3, past the fill, so this shows that it is
    // held at 0.5.
    world->Step(5);
    EXPECT_FLOAT_EQ(Trail(), 0.5f);  // stops at the fill
    EXPECT_EQ(trail->localScale(), fill->localScale());

    // A heal while shrinking: the fill grows at once; the trail jumps only when passed.
    bar->SetHealthPoint(20, 100);
    world->Step(1);
    const float shrinking = Trail();
    EXPECT_NEAR(shrinking, 0.4f, 1e-5);
    // The trail is at 0.4 on its way to 0.2. A heal to 0.3 is still below it, so the trail does
    // not move now and only its target changes.
    bar->SetHealthPoint(30, 100);
    EXPECT_FLOAT_EQ(Fill(), 0.3f);
    EXPECT_FLOAT_EQ(Trail(), shrinking);
    world->Step(3);
    EXPECT_FLOAT_EQ(Trail(), 0.3f);
    // Now the fill passes the trail, 0.9 against 0.3, and the trail must jump with it; a trail
    // shorter than the fill would be hidden behind it.
    bar->SetHealthPoint(90, 100);
    EXPECT_FLOAT_EQ(Fill(), 0.9f);
    EXPECT_FLOAT_EQ(Trail(), 0.9f);
}

TEST_F(HealthBarTest, ElementIconComesFromTheMonsterTable) {
    // The element type indexes this list: fire takes the second entry, and 2 is the first value
    // past the end.
    ScriptableMonster::Instance().elementIcons = {{"sprites/common#glow"}, {"sprites/common#target_marker"}};
    const ScriptableMonster& table = ScriptableMonster::Instance();
    bar->SetElementIcon(table.GetElementIcon(ElementType::normal));  // no renderer: nothing to set
    auto* icon = world->Create("Element", bar->transform())->AddComponent<engine::SpriteRenderer>();
    bar->sp_element = icon;
    bar->SetElementIcon(table.GetElementIcon(ElementType::fire));
    ASSERT_NE(icon->sprite, nullptr);
    EXPECT_EQ(icon->sprite->reference, "sprites/common#target_marker");
    for (int32_t beyond : {2, 7, -1}) {
        // Puts a real icon back first, so that the null sprite below comes from the lookup that
        // found nothing and not from the round before.
        bar->SetElementIcon(table.GetElementIcon(ElementType::normal));
        bar->SetElementIcon(table.GetElementIcon(static_cast<ElementType>(beyond)));
        EXPECT_EQ(icon->sprite, nullptr) << beyond;
    }
    // An entry that exists but names no sprite must clear the icon just as a missing entry does.
    const SpriteRef blank;
    bar->SetElementIcon(table.GetElementIcon(ElementType::normal));
    bar->SetElementIcon(&blank);
    EXPECT_EQ(icon->sprite, nullptr);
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
    // Activated by hand, since the check for active texts looks at the controller's object, which
    // is inactive after SetDamageTextUI.
    t.effects->damageTextController->gameObject()->SetActive(true);
    EXPECT_TRUE(t.effects->IsActiveUIDamageText());
    t.actor->SetHealthBarVisible(true);
    t.actor->SetHealthBarVisible(false);
    // The request to hide is recorded in healthBarShown, but the object stays active while damage
    // texts are up. The flag and the object's state can therefore differ, and code that needs one
    // must not read the other.
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_FALSE(t.actor->healthBarShown);
}

}  // namespace

namespace {

// The drawn strips of a bar: its back, trail and fill, each with the bar sprite, the fill in front.
void ExpectDrawnBar(const game::HealthPointProgressBar& bar, const char* who) {
    // The ASSERT checks here leave only this helper, not the test that called it, so the trace
    // with the actor's name tells which bar failed.
    SCOPED_TRACE(who);
    ASSERT_TRUE(bar.FillTransform && bar.FillAnimationTransform);
    int strips = 0;
    int fillOrder = -1, trailOrder = -1;
    for (auto* sprite : bar.gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        // The element icon sits under the bar too but is not one of its strips, and it may have no
        // sprite.
        if (sprite == bar.sp_element.get()) continue;
        ASSERT_NE(sprite->sprite, nullptr) << sprite->gameObject()->name;
        EXPECT_FALSE(sprite->sprite->isPlaceholder) << sprite->sprite->reference;
        ++strips;
        if (sprite->transform()->IsChildOf(bar.FillTransform.get())) fillOrder = sprite->sortingOrder;
        if (sprite->transform()->IsChildOf(bar.FillAnimationTransform.get())) trailOrder = sprite->sortingOrder;
    }
    EXPECT_EQ(strips, 3);
    EXPECT_GT(fillOrder, trailOrder);
    // A bar a player reads on a phone: about the width of the actor, under its name.
    for (auto* sprite : bar.FillTransform->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        // The world scale includes the fill's own x scale, so the width is right only for a full
        // bar; at half health the fill would measure about 0.6. Call this helper before changing
        // the actor's health.
        const engine::Vector3 scale = sprite->transform()->lossyScale();
        EXPECT_NEAR(sprite->sprite->size().x * scale.x, 1.2f, 0.05f);
        EXPECT_GE(sprite->sprite->size().y * scale.y, 0.15f);
    }
}

}  // namespace

TEST_F(HealthBarTest, MonstersSummonsAndTheTamerCarryADrawnBarThatAHitShows) {
    using game::Entity;
    engine::GameObject* monster = ScriptableMonster::Instance().InstantiateMonster(false);
    engine::GameObject* summon = ScriptableMonster::Instance().InstantiateSummon();
    ASSERT_TRUE(monster && summon);
    // As the game registers them at start: the actor parts with the tamer's health bar among them.
    game::RegisterCoreComponents();
    // The component types have to be registered before this load, because the template's parts are
    // created by their type names.
    const auto* tamerTemplate = engine::Resources::Load<engine::GameObjectTemplate>("templates/Entities/Players/Tamer");
    ASSERT_NE(tamerTemplate, nullptr);
    engine::GameObject* tamer = engine::Instantiate(tamerTemplate->root());
    ASSERT_NE(tamer, nullptr);
    for (auto [go, who] : {std::pair{monster, "monster"}, std::pair{summon, "summon"}, std::pair{tamer, "tamer"}}) {
        Entity* e = go->GetComponent<Entity>();
        ASSERT_NE(e, nullptr) << who;
        ASSERT_NE(e->UIHealthBar.get(), nullptr) << who;
        ExpectDrawnBar(*e->UIHealthBar, who);
        EXPECT_FALSE(e->UIHealthBar->gameObject()->activeSelf()) << who << ": shown before any fight";
        // Half health makes the hit one on a wounded but living actor. Where the maximum is zero,
        // half of it would be zero health, so 50 stands in.
        e->Health = e->HealthMax() > 0 ? e->HealthMax() * 0.5 : 50;
        e->OnHit(nullptr);
        EXPECT_TRUE(e->UIHealthBar->gameObject()->activeSelf()) << who << ": a hit shows the bar";
    }
}

TEST_F(HealthBarTest, TheHealthBarOptionKeepsEveryBarHiddenThroughHitsAndShows) {
    using game::Entity;
    engine::GameObject* monster = ScriptableMonster::Instance().InstantiateMonster(false);
    engine::GameObject* spirit = ScriptableMonster::Instance().InstantiateSpirit();
    ASSERT_TRUE(monster && spirit);
    struct Case {
        int32_t option;
        bool shown;
    } cases[] = {{0, false}, {1, true}};
    // The case with the option on runs last, so the option is left at 1.
    for (const Case& c : cases) {
        game::OptionSettings::ShowHPBar = c.option;
        for (engine::GameObject* go : {monster, spirit}) {
            Entity* e = go->GetComponent<Entity>();
            ASSERT_TRUE(e && e->UIHealthBar);
            SCOPED_TRACE(go->name + " with the option " + std::to_string(c.option));
            // Both the object and the flag are reset, because the same two actors serve both cases
            // and an earlier pass may have left the bar shown.
            e->UIHealthBar->gameObject()->SetActive(false);
            e->healthBarShown = false;
            e->Health = e->HealthMax() > 0 ? e->HealthMax() * 0.5 : 50;
            e->OnHit(nullptr);
            EXPECT_EQ(e->UIHealthBar->gameObject()->activeSelf(), c.shown) << "after a hit";
            EXPECT_EQ(e->healthBarShown, c.shown);
            // Only the object is hidden this time. With the option on, healthBarShown is still
            // true from the hit, so ShowHealthBar must activate the object even when the flag
            // already says it is shown.
            e->UIHealthBar->gameObject()->SetActive(false);
            e->ShowHealthBar();
            EXPECT_EQ(e->UIHealthBar->gameObject()->activeSelf(), c.shown) << "shown on its own";
        }
    }
}
