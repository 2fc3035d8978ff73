/*
 * Follows a damage text from spawn to release: it waits out its delay, shows an effect form,
 * switches to the coloured number, rises, fades and goes back to GameObjectPool. SetUp has the
 * actor show damage once so that a controller exists, then despawns the texts this made, leaving
 * them idle for the tests. Add sends a number straight to that controller and hands back the text
 * it produced. World steps of 0.0625 s move time on, so each step count in a test stands for an
 * exact time.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/render/text_renderer.hpp"
#include "game/skills/ui/display/ui_damage_text.hpp"
#include "game/ui/tween/property_tweens.hpp"
#include "tests/game/combat_display/combat_display_fixture.hpp"

namespace {

using namespace game;

// Texts shown through one actor's damage text controller.
class DamageTextTest : public display_test::DisplayTest {
protected:
    void SetUp() override {
        t = MakeTarget({1, 2});
        t.effects->SetDamageTextUI(t.actor, 1, DamageEffectType::Normal, DamageEffectController::normalTextColor, 0,
                                   {});
        // The controller is made by the SetDamageTextUI call above, so the cast must come after
        // it; the ASSERT ends SetUp if another controller type was made.
        controller = dynamic_cast<UIDamageTextController*>(t.effects->damageTextController.get());
        ASSERT_NE(controller, nullptr);
        for (UIDamageText* text : ShownTexts())
            GameObjectPool::Instance()->Despawn("DamageTextPrefab", text->gameObject());
        world->Step();
    }
    UIDamageText* Add(double amount, float delay, bool miss = false) {
        // The count taken before the call proves that one amount makes exactly one text. The
        // newest text is then read from the end of the list, and null is returned only when
        // nothing is shown at all.
        const size_t before = ShownTexts().size();
        controller->AddDamage(amount, DamageEffectController::critTextColor, delay, true, miss);
        std::vector<UIDamageText*> texts = ShownTexts();
        EXPECT_EQ(texts.size(), before + 1);
        return texts.empty() ? nullptr : texts.back();
    }
    static bool EffectShown(const UIDamageText* text) { return text->obj_effectText->activeSelf(); }
    static bool FinalShown(const UIDamageText* text) { return text->obj_damageText->activeSelf(); }

    Target t;
    UIDamageTextController* controller = nullptr;
};

TEST_F(DamageTextTest, WaitsRisesSwitchesToItsColourFadesAndGoesBackToThePool) {
    UIDamageText* text = Add(1234, 0.25f);
    ASSERT_NE(text, nullptr);
    engine::GameObject* object = text->gameObject();
    EXPECT_EQ(text->effectText->text, text->damageText->text);
    EXPECT_EQ(text->damageText->color, DamageEffectController::critTextColor);
    EXPECT_FALSE(EffectShown(text));
    EXPECT_FALSE(FinalShown(text));

    world->Step(3);  // 0.1875 s: still waiting
    EXPECT_FALSE(text->isPlaying);
    EXPECT_FALSE(EffectShown(text));
    world->Step(1);  // 0.25 s: the effect form shows
    EXPECT_TRUE(text->isPlaying);
    EXPECT_TRUE(EffectShown(text));
    EXPECT_FALSE(FinalShown(text));
    const float startY = text->tweenPos->transform()->localPosition().y;

    // Four steps are 0.25 s, well past the 0.12 s tween, so exactly one of the two forms must be
    // active here.
    world->Step(4);  // the effect tween (0.12 s) has finished: the coloured number shows
    EXPECT_FALSE(EffectShown(text));
    EXPECT_TRUE(FinalShown(text));
    world->Step(4);
    EXPECT_GT(text->tweenPos->transform()->localPosition().y, startY);
    EXPECT_GT(text->damageText->color.a, 0.0f);
    const float alpha = text->damageText->color.a;
    // The text has now shown for 14 steps, 0.875 s: it is already fading but must not be released
    // yet.
    world->Step(6);
    EXPECT_LT(text->damageText->color.a, alpha);
    EXPECT_TRUE(object->activeSelf());

    // Released one second after it started to show.
    world->Step(5);
    EXPECT_FALSE(object->activeSelf());
    // One idle object means that Add reused the text SetUp had put back; a second one would have
    // made the count 2.
    EXPECT_EQ(GameObjectPool::Instance()->IdleCount("DamageTextPrefab"), 1u);
}

TEST_F(DamageTextTest, NoDelayShowsOnTheFirstUpdateAndAMissReadsMiss) {
    // A negative delay behaves like none, and the miss flag replaces the amount with a word in
    // both forms.
    UIDamageText* text = Add(0, -1.0f, true);
    EXPECT_EQ(text->damageText->text, "miss");
    EXPECT_EQ(text->effectText->text, "miss");
    world->Step();
    EXPECT_TRUE(text->isPlaying);
    EXPECT_TRUE(EffectShown(text));
    EXPECT_FLOAT_EQ(text->shownTime, 0.0f);  // counting starts with the next frame
    world->Step();
    EXPECT_FLOAT_EQ(text->shownTime, 0.0625f);
}

TEST_F(DamageTextTest, AReusedTextStartsHiddenWithItsOwnOffset) {
    UIDamageText* first = Add(5, 0);
    world->Step(3);
    ASSERT_TRUE(FinalShown(first));
    first->Despawn();
    EXPECT_FALSE(first->gameObject()->activeSelf());

    std::set<std::pair<float, float>> offsets;
    UIDamageText* reused = nullptr;
    for (int i = 0; i < 40; ++i) {
        // The 0.5 s delay, with no world step inside the loop, keeps every text in its waiting
        // state, so anything left over from its earlier use would show up in the checks below.
        reused = Add(7, 0.5f);
        const engine::Vector3 at = reused->trans_randomPos->localPosition();
        offsets.insert({at.x, at.y});
        EXPECT_TRUE(at.x == -0.25f || at.x == 0.0f || at.x == 0.25f) << at.x;
        EXPECT_TRUE(at.y == -0.25f || at.y == 0.0f || at.y == 0.25f) << at.y;
        EXPECT_FALSE(reused->isPlaying);
        EXPECT_FALSE(EffectShown(reused));
        EXPECT_FALSE(FinalShown(reused));
        EXPECT_EQ(reused->tweenPos->transform()->localPosition(), engine::Vector3(0, 0, 0));
        // The only idle text is the one just despawned, so the first Add has to return that same
        // object.
        if (i == 0) {
            EXPECT_EQ(reused, first);
        }
        reused->Despawn();
    }
    // Three values on each axis allow nine offsets. Forty draws that gave four or fewer would mean
    // the offset is not drawn anew on each spawn.
    EXPECT_GT(offsets.size(), 4u);
}

TEST_F(DamageTextTest, AShortShowTimeReleasesTheTextInItsEffectForm) {
    UIDamageText* text = Add(5, 0);
    text->showTime = 0.0625f;
    // The effect tween now lasts far longer than the show time. The text appears on the first step
    // and reaches 0.0625 s on the second, so it is released before the switch to the coloured
    // number.
    text->effectTextTweeners.front()->duration = 1.0f;
    world->Step(3);
    EXPECT_FALSE(text->gameObject()->activeSelf());
    EXPECT_FALSE(FinalShown(text));
}

TEST_F(DamageTextTest, TextsStayWhereTheActorWasHit) {
    const engine::Vector3 spawnedAt = controller->transform()->position();
    UIDamageText* a = Add(1, 0);
    UIDamageText* b = Add(2, 0);
    EXPECT_EQ(a->transform()->position(), spawnedAt);
    EXPECT_EQ(b->transform()->position(), spawnedAt);
    // Moving the actor carries the controller along, which the last check confirms; the texts must
    // keep the position they were spawned at.
    t.actor->transform()->SetPosition({9, 9, 0});
    world->Step(2);
    EXPECT_EQ(a->transform()->position(), spawnedAt);
    EXPECT_NE(controller->transform()->position(), spawnedAt);
}

TEST_F(DamageTextTest, WithoutAPoolTheTextStaysAndTriesAgain) {
    UIDamageText* text = Add(1, 0);
    // A text taken from the idle list stays under the pool's object; take it out so that it outlives the pool.
    text->transform()->SetParent(nullptr, true);
    GameObjectPool::Instance()->gameObject()->SetActive(false);
    engine::Object::Destroy(GameObjectPool::Instance()->gameObject());
    world->Step();
    ASSERT_FALSE(GameObjectPool::IsInstance());
    text->showTime = 0.1f;
    // The text began to show in the step above, so its 0.1 s run out on the second of these four
    // steps. The later ones repeat the release attempt with no pool to take it.
    world->Step(4);
    EXPECT_TRUE(text->gameObject()->activeSelf());
    EXPECT_FALSE(GameObjectPool::IsInstance());  // no pool is made while releasing
}

}  // namespace
