/*
 * Steps a simulated world to pin down when one-time target effects follow, settle and disappear,
 * and when the cast bar shows its panel. Effects are built inactive, configured, then activated; a
 * case then hands over a target where it needs one and steps the clock. Removal is observed
 * through an engine::Ref, which tests false once its object has been destroyed. The full-screen
 * settling and cast bar cases call the component methods directly instead of waiting for a frame
 * to do it.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.hpp"
#include "game/core/player/player.hpp"
#include "game/skills/effects/cast_effect.hpp"
#include "game/skills/effects/one_time_target_skill_effect.hpp"
#include "tests/game/skill_effects/effects_fixture.hpp"

namespace {

using namespace game;

class OneTimeEffect : public effects_test::EffectsTest {
protected:
    // The object stays inactive while the component is added, so the values written by setUp are
    // in place before the effect first becomes active. A target assigned by the caller arrives
    // after activation.
    template <typename SetUp>
    OneTimeTargetSkillEffect* Make(SetUp setUp) {
        engine::GameObject* go = world->Create("Effect");
        go->SetActive(false);
        auto* effect = go->AddComponent<OneTimeTargetSkillEffect>();
        setUp(*effect);
        go->SetActive(true);
        return effect;
    }
    engine::Transform* Followed(engine::Vector3 at) {
        engine::GameObject* go = world->Create("Followed");
        go->transform()->SetPosition(at);
        return go->transform();
    }
};

TEST_F(OneTimeEffect, FollowsItsTargetAndGoesTheFrameAfterTheTargetIsDestroyed) {
    engine::Transform* followed = Followed({1, 1, 0});
    // Ten seconds is far beyond the few frames stepped here, so running out of time cannot be what
    // removes the effect.
    OneTimeTargetSkillEffect* effect = Make([](OneTimeTargetSkillEffect& e) { e.time = 10; });
    engine::Ref<engine::GameObject> go = effect->gameObject();
    effect->target = followed;
    // The pivot is added to the followed position: 1 + 0.5 gives 1.5 now, and 0 + 0.5 gives 0.5
    // after the move.
    effect->SetPivot({0, 0.5f, 0});
    effect->InitializePosition();
    EXPECT_FALSE(effect->placeOnce);
    EXPECT_FLOAT_EQ(effect->transform()->position().y, 1.5f);
    followed->SetPosition({3, 0, 0});
    world->Step();
    EXPECT_FLOAT_EQ(effect->transform()->position().x, 3);
    EXPECT_FLOAT_EQ(effect->transform()->position().y, 0.5f);
    engine::Object::Destroy(followed->gameObject());
    // The effect survives the step in which its target goes and is removed in the next one, hence
    // the two separate checks.
    world->Step();
    ASSERT_TRUE(go);
    world->Step();
    EXPECT_FALSE(go);
}

TEST_F(OneTimeEffect, WithNothingToFollowItGoesInItsFirstFrame) {
    OneTimeTargetSkillEffect* effect = Make([](OneTimeTargetSkillEffect& e) { e.time = 10; });
    engine::Ref<engine::GameObject> go = effect->gameObject();
    effect->InitializePosition();
    world->Step();
    EXPECT_FALSE(go);
}

TEST_F(OneTimeEffect, WithoutMoveItIsPlacedOnceAndStillGoesWithItsTarget) {
    // Placement must work both through an explicit InitializePosition and, without that call,
    // through the first step alone.
    for (bool initialized : {true, false}) {
        engine::Transform* followed = Followed({2, 0, 0});
        OneTimeTargetSkillEffect* effect = Make([](OneTimeTargetSkillEffect& e) {
            e.time = 10;
            e.isMove = false;
        });
        engine::Ref<engine::GameObject> go = effect->gameObject();
        effect->target = followed;
        if (initialized) effect->InitializePosition();
        world->Step();
        EXPECT_FLOAT_EQ(effect->transform()->position().x, 2) << initialized;
        // The target moves from 2 to 5, yet the effect must still be at 2 three frames later.
        followed->SetPosition({5, 0, 0});
        world->Step(3);
        EXPECT_FLOAT_EQ(effect->transform()->position().x, 2) << initialized;
        engine::Object::Destroy(followed->gameObject());
        world->Step(2);
        EXPECT_FALSE(go) << initialized;
    }
}

TEST_F(OneTimeEffect, DefaultLifetimeEndsInTheFirstFrameAfterOneSecond) {
    engine::Transform* followed = Followed({0, 0, 0});
    // Read before the effect is made, so the measured second starts no later than the effect's own
    // lifetime.
    const double created = engine::Time::time();
    OneTimeTargetSkillEffect* effect = Make([](OneTimeTargetSkillEffect&) {});
    EXPECT_FLOAT_EQ(effect->time, 1);
    engine::Ref<engine::GameObject> go = effect->gameObject();
    effect->target = followed;
    effect->InitializePosition();
    double lastAlive = created;
    // The two-second bound ends the loop even if the effect is not removed, leaving the check
    // below to report it.
    while (go && engine::Time::time() < created + 2) {
        lastAlive = engine::Time::time();
        world->Step();
    }
    EXPECT_FALSE(go);
    // The frame that removed it was the first one past one second.
    EXPECT_LE(lastAlive, created + 1.0 + 1e-4);
    // lastAlive is the clock before the removing step, so adding kFrame gives the frame of
    // removal. The 1e-4 margins absorb rounding in the summed frame times.
    EXPECT_GT(lastAlive + kFrame, created + 1.0 - 1e-4);
}

TEST_F(OneTimeEffect, FixedPointAndFullScreenEffectsLastTheirLifetime) {
    OneTimeTargetSkillEffect* fixed = Make([](OneTimeTargetSkillEffect& e) {
        e.time = 0.3f;
        e.NontTargetInitSkill = true;
        e.NonTargetPos = {4, -1};
    });
    // The pivot applies to a fixed point too: -1 + 0.5 gives the -0.5 expected below.
    fixed->SetPivot({0, 0.5f, 0});
    fixed->InitializePosition();
    OneTimeTargetSkillEffect* screen = Make([](OneTimeTargetSkillEffect& e) {
        e.time = 0.3f;
        e.isFullScreen = true;
    });
    engine::Ref<engine::GameObject> a = fixed->gameObject(), b = screen->gameObject();
    EXPECT_FLOAT_EQ(fixed->transform()->position().x, 4);
    EXPECT_FLOAT_EQ(fixed->transform()->position().y, -0.5f);
    // The fixed point is put back every frame.
    fixed->transform()->SetPosition({0, 0, 0});
    // 0.25 and 0.35 lie on either side of the 0.3 s lifetime. Neither effect has a target, and
    // that must not end them early.
    StepTo(0.25);
    EXPECT_TRUE(a && b);
    EXPECT_FLOAT_EQ(fixed->transform()->position().x, 4);
    StepTo(0.35);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST_F(OneTimeEffect, FullScreenSettlingChangesOnlyPlaceAndScale) {
    engine::GameObject* go = world->Create("Effect");
    // The turn of 180 has to survive settling, while the scale of 3 makes the reset to 1 visible.
    go->transform()->SetLocalEulerAngles({0, 180, 0});
    go->transform()->SetLocalScale({3, 3, 3});
    auto* settle = go->AddComponent<ChangeCameraFullScreenSkill>();
    settle->OnInitialized();
    EXPECT_EQ(go->transform()->localPosition(), engine::Vector3(0, 0, 10));
    EXPECT_EQ(go->transform()->localScale(), engine::Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(go->transform()->localEulerAngles().y, 180);
}

class CastBar : public effects_test::EffectsTest {};

TEST_F(CastBar, ShowsThePanelOnlyWhileCastingASkillThatAsksForIt) {
    Player* player = MakeLocalPlayer();
    world->Step();
    auto withBar = std::make_shared<ScriptableSkill>();
    withBar->_intKey = 71;
    withBar->showCastBar = true;
    auto plain = std::make_shared<ScriptableSkill>();
    plain->_intKey = 72;
    ScriptableSkill::dict()[71] = withBar;
    ScriptableSkill::dict()[72] = plain;
    // Slot 0 asks for the bar and slot 1 does not; currentSkill below is an index into this list.
    player->skills = {SkillSlot(*withBar), SkillSlot(*plain)};

    engine::GameObject* holder = world->Create("CastBar");
    engine::GameObject* panelParent = world->Create("PanelParent", holder->transform());
    engine::GameObject* panel = world->Create("Panel", panelParent->transform());
    panel->SetActive(false);
    auto* cast = holder->AddComponent<CastEffect>();
    cast->player = player;
    cast->panel = panel;

    struct Case {
        EntityState state;
        int32_t skill;
        // Index -1 selects no skill and 5 lies past the two slots, so both must hide the panel
        // rather than read a slot. The last case repeats the first to show that the panel comes
        // back after being hidden.
        bool shown;
    } cases[] = {{EntityState::CASTING, 0, true},   {EntityState::CASTING, 1, false}, {EntityState::IDLE, 0, false},
                 {EntityState::CASTING, -1, false}, {EntityState::CASTING, 5, false}, {EntityState::CASTING, 0, true}};
    for (const Case& c : cases) {
        player->stateChange(c.state);
        player->currentSkill = c.skill;
        cast->Update();
        EXPECT_EQ(panel->activeSelf(), c.shown) << static_cast<int>(c.state) << " " << c.skill;
    }
    // Under an inactive parent the panel is asked to show again on every frame.
    panelParent->SetActive(false);
    panel->SetActive(false);
    cast->Update();
    EXPECT_TRUE(panel->activeSelf());
    // activeSelf is the panel's own flag and can be true under an inactive parent. Hiding it a
    // second time shows that Update does not rely on having shown it before.
    panel->SetActive(false);
    cast->Update();
    EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
