/*
 * Checks how hits on an actor turn into floating numbers, a body flash, a camera shake and a
 * sound. AddDamageEffectInfo queues a record; each OnUpdate presents at most one, making its
 * numbers at once with start delays and queuing timed reactions that later updates count down. The
 * tests mostly call OnUpdate by hand, one call standing for a frame of 1/16 second, and read the
 * queues, the texts and the recorders. Option flags and the object pool are global state that the
 * base fixture resets around each test. A last test covers how monsters and summons get their
 * controller.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/camera/ui/ui_camera_off.hpp"
#include "game/core/entity/damage_effect_controller.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/skills/ui/display/ui_damage_text.hpp"
#include "tests/game/combat_display/combat_display_fixture.hpp"

namespace {

using namespace game;
using engine::Color;

// Holds a target and two possible sources of hits: the local player, whose hits shake the camera
// and sound, and another actor, whose hits do neither. The player stands 28 units from the target,
// so world frames do not run the target's effects behind the test's back.
class DamageEffectTest : public display_test::DisplayTest {
protected:
    void SetUp() override {
        t = MakeTarget({2, 0});
        player = MakeLocalPlayer({30, 0});
        other = MakeActor({0, 0}, "Other");
        world->Step();
    }
    // A timed skill with a hit sound and a shake.
    static ScriptableSkill* AddSkill(int32_t key, float s, float b, float h, bool perHit) {
        ScriptableSkill* skill = AddTimedSkill(key, s, b, h, perHit);
        // The number is what the sound recorder stores, so a test can tell that the skill's own
        // sound was played.
        skill->hitSountType = 9;
        skill->cameraShakeValue = 0.5f;
        return skill;
    }
    // Start delays in the order the texts were first made. That equals hit order only while the
    // texts are fresh; one reused from the pool would keep its old place.
    std::vector<float> Delays() const {
        std::vector<float> out;
        for (UIDamageText* text : ShownTexts()) out.push_back(text->startDelay);
        return out;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (UIDamageText* text : ShownTexts()) out.push_back(text->damageText->text);
        return out;
    }
    size_t Sounds() const { return sound->playedEffectSounds.size(); }

    Target t;
    Player* player = nullptr;
    actors_test::TestActor* other = nullptr;
};

TEST_F(DamageEffectTest, EachTypeHasItsColourWithAlphaZero) {
    struct Case {
        DamageEffectType type;
        Color color;
    } cases[] = {
        {DamageEffectType::Normal, Color::FromRGBA32(255, 255, 255, 0)},
        {DamageEffectType::Block, Color::FromRGBA32(255, 255, 255, 0)},
        {DamageEffectType::Crit, Color::FromRGBA32(255, 50, 0, 0)},
        {DamageEffectType::healthHeal, Color::FromRGBA32(70, 225, 90, 0)},
        {DamageEffectType::ManaHeal, Color::FromRGBA32(70, 200, 255, 0)},
        {DamageEffectType::AddDamage, Color::FromRGBA32(0, 250, 150, 0)},
        {DamageEffectType::Poison, Color::FromRGBA32(150, 100, 150, 0)},
        {DamageEffectType::Miss, Color::FromRGBA32(130, 130, 130, 0)},
        {static_cast<DamageEffectType>(12), Color::FromRGBA32(255, 255, 255, 0)},
    };
    // The last case is a bare number cast to the type: it falls back to the same white as Normal.
    for (const Case& c : cases) {
        EXPECT_EQ(DamageEffectController::GetDamageTextColor(c.type), c.color) << static_cast<int>(c.type);
        EXPECT_EQ(DamageEffectController::GetDamageTextColor(c.type).a, 0.0f);
    }
}

// The total is divided evenly and a count below one is taken as one, so -2 hits of 50 become one
// hit of 50. Halving 5e-324, the smallest positive double, rounds to zero; the expected share is
// then 1, so a real hit does not vanish. A total of exactly zero stays zero.
TEST_F(DamageEffectTest, HitCountSplitsTheShownAmount) {
    struct Case {
        int32_t hitCount;
        double total;
        int32_t keptCount;
        double perHit;
    } cases[] = {{3, 90, 3, 30}, {1, 7, 1, 7}, {0, 50, 1, 50}, {-2, 50, 1, 50}, {2, 5e-324, 2, 1}, {2, 0, 2, 0}};
    for (const Case& c : cases) {
        DamageEffectInfo info = DamageEffectController::MakeDamageEffectInfo(other, c.hitCount, 0, c.total,
                                                                             DamageEffectType::Normal, {1, 0}, 12);
        EXPECT_EQ(info.hitCount, c.keptCount) << c.hitCount << " x " << c.total;
        EXPECT_DOUBLE_EQ(info.damageAmount, c.perHit) << c.hitCount << " x " << c.total;
        EXPECT_EQ(info.sourceEntity.get(), other);
        EXPECT_EQ(info.hitAngle, 12);
        EXPECT_EQ(info.spawnAfterDelay + info.beforeDelay + info.hitInterval, 0.0f);  // no skill: no timing
    }
}

TEST_F(DamageEffectTest, RecordsArePresentedOnePerFrameInOrder) {
    // Queuing alone shows nothing; the numbers wait for the updates below.
    for (double amount : {1.0, 2.0, 3.0})
        t.effects->AddDamageEffectInfo(other, 1, 0, amount, DamageEffectType::Normal, {1, 0}, 0);
    EXPECT_TRUE(ShownTexts().empty());
    t.effects->OnUpdate();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1"}));
    t.effects->OnUpdate();
    t.effects->OnUpdate();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(t.effects->damageEffectInfos.empty());
    // An update with an empty queue must add nothing.
    t.effects->OnUpdate();
    EXPECT_EQ(ShownTexts().size(), 3u);
}

TEST_F(DamageEffectTest, SplitHitsAreNumberedAtTheSkillsDelays) {
    AddSkill(70, 0.1f, 0.2f, 0.3f, false);
    t.effects->AddDamageEffectInfo(player, 3, 70, 90, DamageEffectType::Crit, {-1, 0}, 0);
    t.effects->OnUpdate();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"30", "30", "30"}));
    std::vector<float> delays = Delays();
    ASSERT_EQ(delays.size(), 3u);
    // The first number waits for spawn delay plus first-hit delay, 0.1 + 0.2 = 0.3 s; the others
    // follow at steps of 0.3 s.
    EXPECT_FLOAT_EQ(delays[0], 0.3f);
    EXPECT_FLOAT_EQ(delays[1], 0.6f);
    EXPECT_FLOAT_EQ(delays[2], 0.9f);
    EXPECT_EQ(ShownTexts()[0]->damageText->color, DamageEffectController::critTextColor);

    // One reaction, after the first number's delay.
    EXPECT_FALSE(t.body->IsHitColorTime());
    // The skill does not ask for an effect per hit, so three numbers share a single reaction.
    ASSERT_EQ(t.effects->hitReactionInfos.size(), 1u);
    // The reaction was already counted down in the update that queued it. Three more make four
    // frames, 0.25 s, still short of the 0.3 s it waits for.
    for (int i = 0; i < 3; ++i) t.effects->OnUpdate();
    EXPECT_FALSE(t.effects->hitReactionInfos.empty());
    t.effects->OnUpdate();  // 0.3125 s
    EXPECT_TRUE(t.effects->hitReactionInfos.empty());
    EXPECT_TRUE(t.body->IsHitColorTime());
    EXPECT_EQ(shake->shakes, 1);
    EXPECT_FLOAT_EQ(shake->shakeStrength, 0.5f);
    EXPECT_EQ(sound->playedEffectSounds, (std::vector<int32_t>{9}));
}

TEST_F(DamageEffectTest, PerHitReactionsFireInTurnAndOnlyTheFirstShakes) {
    AddSkill(71, 0.0f, 0.125f, 0.25f, true);
    t.effects->AddDamageEffectInfo(player, 3, 71, 90, DamageEffectType::Normal, {1, 0}, 0);
    t.effects->OnUpdate();
    // With the per-hit flag set, each of the three hits gets its own reaction.
    ASSERT_EQ(t.effects->hitReactionInfos.size(), 3u);
    EXPECT_FLOAT_EQ(t.effects->hitReactionInfos[0]->remainTime, 0.0625f);  // ticked in the same frame
    std::vector<size_t> soundsByFrame;
    // One frame has passed before the loop, so index 0 is the second frame, at 0.125 s. The later
    // reactions fall due in frames 6 and 10, which are indices 4 and 8. The delays are binary
    // fractions, so the countdown reaches zero exactly in those frames.
    for (int frame = 0; frame < 12; ++frame) {
        t.effects->OnUpdate();
        soundsByFrame.push_back(Sounds());
    }
    // Reactions due at 0.125, 0.375 and 0.625 s.
    EXPECT_EQ(soundsByFrame, (std::vector<size_t>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}));
    // Three sounds but one shake: the later hits of a split attack leave the camera alone.
    EXPECT_EQ(shake->shakes, 1);
}

TEST_F(DamageEffectTest, RandomBeforeDelayOnlyWhenBelowTheRandomBound) {
    ScriptableSkill* skill = AddSkill(72, 0.0f, 0.2f, 0.0f, false);
    skill->isHitEffectRandomDelay = true;
    skill->hitEffectDelayRandomValue = 0.6f;
    // The delay is drawn between the skill's own 0.2 s and the bound of 0.6 s. Repeated draws make
    // a value outside that range likely to show.
    for (int i = 0; i < 20; ++i) {
        DamageEffectInfo info =
            DamageEffectController::MakeDamageEffectInfo(player, 1, 72, 1, DamageEffectType::Normal, {}, 0);
        EXPECT_GE(info.beforeDelay, 0.2f);
        EXPECT_LE(info.beforeDelay, 0.6f);
    }
    // A bound equal to the skill's own delay leaves no range to draw from, so the delay is the
    // plain 0.2 s although the random flag is still set.
    skill->hitEffectDelayRandomValue = 0.2f;
    EXPECT_FLOAT_EQ(
        DamageEffectController::MakeDamageEffectInfo(player, 1, 72, 1, DamageEffectType::Normal, {}, 0).beforeDelay,
        0.2f);
}

// Number and reaction are decided separately. A hit of 0.4 is raised to 1, a zero hit shows no
// number yet still flashes and shakes, a miss shows a word and carries no damage whatever its
// amount, and AddDamage shows its number without any reaction.
TEST_F(DamageEffectTest, SmallZeroMissAndAddDamageRecords) {
    struct Case {
        DamageEffectType type;
        double amount;
        const char* shown;  // null: no number
        bool flash;
    } cases[] = {
        {DamageEffectType::Normal, 0.4, "1", true},     {DamageEffectType::Normal, 0.0, nullptr, true},
        {DamageEffectType::Miss, 25, "miss", true},     {DamageEffectType::AddDamage, 40, "40", false},
        {DamageEffectType::healthHeal, 15, "15", true},
    };
    for (const Case& c : cases) {
        // Each case needs a new target, since no time passes between cases and an earlier flash
        // would still be running.
        Target target = MakeTarget({static_cast<float>(ShownTexts().size()), 3});
        // Texts and shakes pile up over the cases, so each case is measured against the counts
        // before it.
        const size_t before = ShownTexts().size();
        const int shakesBefore = shake->shakes;
        target.effects->AddDamageEffectInfo(player, 1, 0, c.amount, c.type, {1, 0}, 0);
        target.effects->OnUpdate();
        std::vector<UIDamageText*> texts = ShownTexts();
        if (c.shown) {
            ASSERT_EQ(texts.size(), before + 1) << static_cast<int>(c.type);
            UIDamageText* text = texts.back();
            EXPECT_EQ(text->damageText->text, c.shown);
            EXPECT_EQ(text->effectText->text, c.shown);
            EXPECT_EQ(text->damageText->color, DamageEffectController::GetDamageTextColor(c.type));
            // The stored damage follows the same floor as the text: 0.4 is kept as 1, while a miss
            // of 25 is kept as 0.
            EXPECT_DOUBLE_EQ(text->damage, c.type == DamageEffectType::Miss ? 0.0 : std::max(c.amount, 1.0));
        } else {
            EXPECT_EQ(texts.size(), before);
        }
        EXPECT_EQ(target.body->IsHitColorTime(), c.flash) << static_cast<int>(c.type);
        EXPECT_EQ(shake->shakes, shakesBefore + (c.flash ? 1 : 0)) << static_cast<int>(c.type);
    }
}

TEST_F(DamageEffectTest, OptionsAndSourcesGateNumbersShakeAndSound) {
    // With every delay at zero, the reaction fires in the same update that presents the hit, so
    // one OnUpdate is enough before checking.
    AddSkill(73, 0, 0, 0, false);
    // Turning the numbers off must not take the flash, the shake or the sound with them.
    UIOption::DamageFont = 0;
    t.effects->AddDamageEffectInfo(player, 1, 73, 10, DamageEffectType::Normal, {1, 0}, 0);
    t.effects->OnUpdate();
    EXPECT_TRUE(ShownTexts().empty());
    EXPECT_TRUE(t.body->IsHitColorTime());
    EXPECT_EQ(shake->shakes, 1);
    EXPECT_EQ(Sounds(), 1u);

    UIOption::DamageFont = 1;
    // This option mutes only the sound: the number appears and the shake count goes from 1 to 2.
    UIOption::effectSoundValue = 0;
    t.effects->AddDamageEffectInfo(player, 1, 73, 10, DamageEffectType::Normal, {1, 0}, 0);
    t.effects->OnUpdate();
    EXPECT_EQ(ShownTexts().size(), 1u);
    EXPECT_EQ(shake->shakes, 2);
    EXPECT_EQ(Sounds(), 1u);

    // Another actor's hit, or one with no source: no shake and no sound.
    UIOption::effectSoundValue = 1;
    t.effects->AddDamageEffectInfo(other, 1, 73, 10, DamageEffectType::Normal, {1, 0}, 0);
    t.effects->AddDamageEffectInfo(nullptr, 1, 73, 10, DamageEffectType::Normal, {1, 0}, 0);
    // Two records are queued and one is presented per update, hence two calls.
    t.effects->OnUpdate();
    t.effects->OnUpdate();
    EXPECT_EQ(ShownTexts().size(), 3u);
    EXPECT_EQ(shake->shakes, 2);
    EXPECT_EQ(Sounds(), 1u);
}

// The controller is taken from the pool with the first number, kept for later ones, and given back
// on clearing.
TEST_F(DamageEffectTest, OneDamageTextControllerServesEveryNumberUntilCleared) {
    EXPECT_FALSE(t.effects->IsActiveUIDamageText());
    t.effects->AddDamageEffectInfo(other, 2, 0, 10, DamageEffectType::Normal, {1, 0}, 0);
    t.effects->OnUpdate();
    auto* held = dynamic_cast<UIDamageTextController*>(t.effects->damageTextController.get());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->transform()->parent(), t.actor->damageEffectControllerPos.get());
    EXPECT_EQ(held->entity.get(), t.actor);
    EXPECT_FALSE(held->isLocalPlayer);
    // The controller itself stays inactive while its numbers are on show, so IsActiveUIDamageText
    // is false both before and after the first hit.
    EXPECT_FALSE(held->gameObject()->activeSelf());
    EXPECT_FALSE(t.effects->IsActiveUIDamageText());
    for (UIDamageText* text : ShownTexts()) EXPECT_TRUE(text->notLocalPlayer);
    t.effects->AddDamageEffectInfo(other, 1, 0, 10, DamageEffectType::Normal, {1, 0}, 0);
    t.effects->OnUpdate();
    EXPECT_EQ(t.effects->damageTextController.get(), held);
    // Two numbers from the split hit and one from the second record, all through the same
    // controller.
    EXPECT_EQ(ShownTexts().size(), 3u);

    // Clearing gives it back to the pool and drops queued records, not pending reactions.
    AddSkill(74, 1, 0, 0, false);
    // The skill's one-second spawn delay keeps this reaction pending while the clearing happens.
    t.effects->AddDamageEffectInfo(other, 1, 74, 10, DamageEffectType::Normal, {1, 0}, 0);
    t.effects->OnUpdate();
    // Left in the queue on purpose, without an update, so that there is a record for the clearing
    // to drop.
    t.effects->AddDamageEffectInfo(other, 1, 0, 10, DamageEffectType::Normal, {1, 0}, 0);
    t.effects->ClearUIDamageText();
    EXPECT_FALSE(t.effects->damageTextController);
    EXPECT_TRUE(t.effects->damageEffectInfos.empty());
    EXPECT_EQ(t.effects->hitReactionInfos.size(), 1u);
    EXPECT_EQ(GameObjectPool::Instance()->IdleCount("UIDamageTextController"), 1u);

    // The next number takes the pooled controller again.
    t.effects->SetDamageTextUI(t.actor, 5, DamageEffectType::Normal, DamageEffectController::normalTextColor, 0, {});
    // The same object coming back shows that it was reused from the pool and not made anew.
    EXPECT_EQ(t.effects->damageTextController.get(), held);
}

TEST_F(DamageEffectTest, LocalPlayersNumbersAreMarkedAsItsOwn) {
    // The numbers need an anchor; the player's own transform serves as one here.
    player->damageEffectControllerPos = player->transform();
    auto* own = player->gameObject()->AddComponent<DamageEffectController>();
    own->Initialize(player);
    // Called directly, this makes the number at once, with no record and no update.
    own->SetDamageTextUI(player, 5, DamageEffectType::Normal, DamageEffectController::normalTextColor, 0, {});
    // Must hold before the next line, where a null pointer would be dereferenced.
    ASSERT_TRUE(own->damageTextController);
    EXPECT_TRUE(dynamic_cast<UIDamageTextController&>(*own->damageTextController).isLocalPlayer);
    ASSERT_EQ(ShownTexts().size(), 1u);
    EXPECT_FALSE(ShownTexts()[0]->notLocalPlayer);
}

TEST_F(DamageEffectTest, NothingIsPresentedBeforeInitialize) {
    auto* fresh = world->Create("Fresh")->AddComponent<DamageEffectController>();
    // The record is accepted, but without an owner set by Initialize the update presents nothing.
    fresh->AddDamageEffectInfo(other, 1, 0, 10, DamageEffectType::Normal, {1, 0}, 0);
    fresh->OnUpdate();
    EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(DamageEffectTest, HealsAreQueuedWhileSkillEffectsShowWhateverTheIdleScreen) {
    world->Step();
    // Leaves the actor room to be healed.
    t.actor->Health = 10;
    struct Case {
        int32_t showSkillEffect;
        bool cameraOff;
        bool queued;
    } cases[] = {{1, false, true}, {0, false, false}, {1, true, true}, {0, true, false}};
    // Only the skill-effect option decides: the result follows the first column, whatever the
    // camera-off flag says.
    for (const Case& c : cases) {
        // No update runs in this loop, so a record from the preceding case would still be queued
        // and spoil the count.
        t.effects->damageEffectInfos.clear();
        UIOption::ShowSkillEffect = c.showSkillEffect;
        UICameraOff::CameraOff = c.cameraOff;
        player->AddHpAt(t.actor, 0, 0.1, 1);
        ASSERT_EQ(t.effects->damageEffectInfos.size(), c.queued ? 1u : 0u);
        if (c.queued) {
            EXPECT_EQ(t.effects->damageEffectInfos[0].damageEffectType, DamageEffectType::healthHeal);
            // The player does the healing, yet the record names the healed actor as its source.
            EXPECT_EQ(t.effects->damageEffectInfos[0].sourceEntity.get(), t.actor);
        }
    }
    // A static flag that the fixture's ResetDisplayState does not name, so the test puts it back
    // itself.
    UICameraOff::CameraOff = false;
}

TEST_F(DamageEffectTest, ManaAndHealthPopupsUseTheCallersColours) {
    const Color health(0.1f, 0.2f, 0.3f, 0.4f);
    const Color mana(0.5f, 0.6f, 0.7f, 0.8f);
    // Zero makes no popup, so the two calls below account for both texts.
    t.effects->ShowTHDDamagePopup(true, 0, health, mana);
    EXPECT_TRUE(ShownTexts().empty());
    // The first argument picks the colour: true takes the health colour, false the mana colour.
    // Both are used as passed, alpha included, and the popups appear without an update.
    t.effects->ShowTHDDamagePopup(true, 12, health, mana);
    t.effects->ShowTHDDamagePopup(false, 34, health, mana);
    std::vector<UIDamageText*> texts = ShownTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->damageText->color, health);
    EXPECT_EQ(texts[1]->damageText->color, mana);
    EXPECT_EQ(texts[1]->damageText->text, "34");
}

}  // namespace

namespace {

using DamageControllerOfActors = display_test::DisplayTest;

// Monsters and summons carry their own "DamageController" child, made once and bound on every initialisation.
TEST_F(DamageControllerOfActors, MonstersAndSummonsMakeTheirOwnControllerOnce) {
    engine::GameObject* monsterObject = world->Create("Slime");
    auto* monster = monsterObject->AddComponent<game::Monster>();
    // As a template would: the anchor is set before the summon wakes.
    engine::GameObject* summonObject = world->Create("Pet");
    // Were the object active, adding the component would wake the summon before it had its anchor,
    // and the controller would not end up beneath the anchor as the second case expects.
    summonObject->SetActive(false);
    engine::GameObject* anchor = world->Create("DamageAnchor", summonObject->transform());
    anchor->transform()->SetLocalPosition({0, 2, 0});
    auto* summon = summonObject->AddComponent<game::Summon>();
    summon->damageEffectControllerPos = anchor->transform();
    summonObject->SetActive(true);

    struct Case {
        const char* what;
        game::Entity* actor;
        engine::Transform* parent;
    } const cases[] = {
        {"a monster without an anchor keeps it under itself", monster, monsterObject->transform()},
        {"a summon keeps it under its anchor", summon, anchor->transform()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::DamageEffectController* controller = c.actor->damageEffectController.get();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->gameObject()->name, "DamageController");
        EXPECT_EQ(controller->transform()->parent(), c.parent);
        // The offset is relative to the parent, so it is the same 0.4 whether that is the monster
        // itself or an anchor already raised by 2.
        EXPECT_EQ(controller->transform()->localPosition(), engine::Vector3(0, 0.4f, 0));
        // A second initialisation must find and bind the existing controller.
        c.actor->Initalize();
        EXPECT_EQ(c.actor->damageEffectController.get(), controller);
        // Counting children by name catches a duplicate that the pointer comparison alone would
        // miss.
        int named = 0;
        for (int i = 0; i < c.parent->childCount(); ++i)
            if (c.parent->GetChild(i)->gameObject()->name == "DamageController") ++named;
        EXPECT_EQ(named, 1);
    }
}

}  // namespace
