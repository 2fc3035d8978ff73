/*
 * Checks the rules of entities one at a time: health scaling, buffs, battle mode, skill selection,
 * casting, health display and messages, targeting, death and attack animation. Most tests build an
 * actor through the fixture, set its fields directly and call a single method, so no frame has to
 * pass. Those that depend on timers or on the animation update create a local player and step the
 * world for about a second first, so that the actor is awake. Skills are looked up by key in the
 * shared table behind ScriptableSkill::dict(), so a test must register its skills before it calls
 * SetSkills. The stage type, the health bar option and the UI instance are shared state as well.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/core/clock.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/entity/damage_effect_controller.hpp"
#include "game/core/entity/health_point_progress_bar.hpp"
#include "game/core/entity/speech_bubble_controller.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/options/option_settings.hpp"
#include "game/core/skills/buff.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/core/skills/skill_slot.hpp"
#include "game/data/costume_info.hpp"
#include "game/data/game_util.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/skills/definitions/damage_skill.hpp"
#include "game/skills/kinds/spawn_spirit_skill.hpp"
#include "game/skills/kinds/target_damage_skill.hpp"
#include "game/stage/ui/stage_screens.hpp"
#include "game/stage/ui/ui_minimap_controller.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "tests/game/core/actor_fixture.hpp"

namespace {

using namespace game;
using actors_test::TestActor;

class EntityRulesTest : public actors_test::ActorTest {
protected:
    // A skill in the table.
    template <typename Kind = ScriptableSkill>
    Kind* AddSkill(int key, bool fieldUse = true, AnimationType animation = AnimationType::attack1) {
        auto skill = std::make_shared<Kind>();
        skill->_intKey = key;
        skill->fieldMonsterUseSkill = fieldUse;
        skill->animationType = animation;
        // The table shares ownership, which keeps the returned raw pointer valid after this
        // function ends. Adding the same key again replaces the entry and may free the earlier
        // skill.
        ScriptableSkill::dict()[key] = skill;
        return skill.get();
    }
    // A maxLevel of 0 means no upper limit. The prev argument is a position in the table passed to
    // SetSkills, not a skill key, and -1 means there is no earlier tier.
    static SkillTableInfo Entry(int key, int minLevel = 0, int maxLevel = 0, int prev = -1, int animationIndex = 0) {
        SkillTableInfo e;
        e.skillIntKey = key;
        e.minLevel = minLevel;
        e.maxLevel = maxLevel;
        e.prevUpgradeSkillIndex = prev;
        e.skillAnimationIndex = animationIndex;
        return e;
    }
    static std::vector<int> Keys(const Entity& e) {
        std::vector<int> keys;
        for (const SkillSlot& s : e.skills) keys.push_back(s.intKey);
        return keys;
    }
};

TEST_F(EntityRulesTest, NewMaximumKeepsTheRatioAndDropsFractions) {
    struct Case {
        double oldMax, health, newMax, expected;
    };
    // Health keeps its share of the maximum: 50 of 100 becomes 100 of 200. For 100 of 300 the
    // share of 200 is 66.67, which is cut to 66. An unchanged maximum leaves health alone.
    for (const Case& c : {Case{100, 50, 200, 100}, Case{300, 100, 200, 66}, Case{150, 150, 150, 150}}) {
        auto* e = MakeActor({0, 0});
        e->baseHealthMax = c.oldMax;
        e->ResetHealth();
        e->Health = c.health;
        e->baseHealthMax = c.newMax;
        // HealthMax() is read before Health on purpose: it is the only call between the new base
        // value and the check, so the rescaling happens there.
        EXPECT_DOUBLE_EQ(e->HealthMax(), c.newMax);
        EXPECT_DOUBLE_EQ(e->Health, c.expected) << c.oldMax << " -> " << c.newMax;
    }
}

TEST_F(EntityRulesTest, AZeroMaximumLeavesNoNaNBehind) {
    auto* e = MakeActor({0, 0});
    e->ResetHealth();
    // With a maximum of zero the ratio would be a division by zero. The rate has to read 0, and
    // going back to 80 must give a real number no larger than the maximum.
    e->baseHealthMax = 0;
    EXPECT_DOUBLE_EQ(e->HealthMax(), 0);
    EXPECT_DOUBLE_EQ(e->GetHealthRate(), 0);
    e->baseHealthMax = 80;
    EXPECT_DOUBLE_EQ(e->HealthMax(), 80);
    EXPECT_FALSE(std::isnan(e->Health));
    EXPECT_LE(e->Health, 80);
}

TEST_F(EntityRulesTest, BaseStatsFollowTheBuffs) {
    auto* e = MakeActor({0, 0});
    EXPECT_FLOAT_EQ(e->MoveSpeed(), 2.0f);
    EXPECT_DOUBLE_EQ(e->Damage(), 1.0);
    BuffSkill fast;
    fast.buffTime = {10, 0};
    // Bonuses are added to one. Attack gives 1 x 1.5 = 1.5, the element rate 1 + 0.25 = 1.25, and
    // speed would be 2 x 6 = 12 but stops at 10. A cooldown cut of 1.5 would go below zero and
    // ends at 0.
    fast.statInfo.moveSpeedPercent = {5, 0};
    fast.statInfo.attackPercent = {0.5, 0};
    fast.statInfo.cooldownPercent = {1.5f, 0};
    fast.statInfo.addElementRate = {0.25f, 0};
    e->buffs.emplace_back(fast, false, 1);
    EXPECT_FLOAT_EQ(e->MoveSpeed(), 10.0f);  // clamped
    EXPECT_DOUBLE_EQ(e->Damage(), 1.5);
    EXPECT_FLOAT_EQ(e->CooldownPercent(), 0.0f);
    EXPECT_FLOAT_EQ(e->AddElementRate(), 1.25f);
}

TEST_F(EntityRulesTest, StunOrSleepIsFoundAmongTheBuffs) {
    auto* e = MakeActor({0, 0});
    BuffSkill plain, sleep, stun;
    plain.buffTime = sleep.buffTime = stun.buffTime = {10, 0};
    sleep.isSleepBuff = true;
    stun.isStunBuff = true;
    e->buffs.emplace_back(plain, false, 1);
    EXPECT_FALSE(e->EventStunOrSleepState());
    EXPECT_EQ(e->FindSleepBuffIndex(), -1);
    // The find methods return a position in the buff list, so the order of these calls matters:
    // plain is 0, sleep is 1 and stun is 2. A kind that is not present gives -1.
    e->buffs.emplace_back(sleep, true, 1);
    e->buffs.emplace_back(stun, true, 1);
    EXPECT_TRUE(e->EventStunOrSleepState());
    EXPECT_EQ(e->FindSleepBuffIndex(), 1);
    EXPECT_EQ(e->FindStunBuffIndex(), 2);
    EXPECT_EQ(e->FindIllusionBuffIndex(), -1);
}

TEST_F(EntityRulesTest, BattleModeNoneWaitsForTheTargetToDie) {
    auto* e = MakeActor({0, 0});
    auto* foe = MakeActor({1, 0}, "Foe");
    foe->Health = 10;
    e->SetBattleMode(BattleModeType::AllSkill, false);
    e->CmdSetTarget(foe);
    // The foe still has 10 health, so without force the request is refused, and both mode and
    // target stay. With force the mode changes and the target is dropped too.
    e->SetBattleMode(BattleModeType::None, false);
    EXPECT_EQ(e->battleModeType, BattleModeType::AllSkill);
    EXPECT_EQ(e->target(), foe);
    e->SetBattleMode(BattleModeType::None, true);
    EXPECT_EQ(e->battleModeType, BattleModeType::None);
    EXPECT_EQ(e->target(), nullptr);
    e->CmdSetTarget(nullptr);  // a null target is not set
    e->CmdSetTarget(foe);
    foe->Health = 0;
    // The mode is None at this point, so another one is set first; otherwise the next request
    // would change nothing that could be seen. The foe is still the target but has no health left,
    // so no force is needed.
    e->SetBattleMode(BattleModeType::ForcedSkillOnly, false);
    e->SetBattleMode(BattleModeType::None, false);
    EXPECT_EQ(e->battleModeType, BattleModeType::None);
}

TEST_F(EntityRulesTest, SkillsFollowTheTableLevels) {
    AddSkill(10);
    AddSkill(11);
    AddSkill(12);
    // Skill 10 has no limits, 11 starts at level 5 and 12 ends at level 3. The upper limit is
    // inclusive: 12 is present at level 3 and gone at level 4.
    const std::vector<SkillTableInfo> table{Entry(10, 0, 0), Entry(11, 5, 0), Entry(12, 0, 3)};
    auto* e = MakeActor({0, 0});
    e->SetSkills(table, 3, true, false, false, nullptr);
    EXPECT_EQ(Keys(*e), (std::vector<int>{10, 12}));
    e->SetSkills(table, 4, true, false, false, nullptr);
    EXPECT_EQ(Keys(*e), (std::vector<int>{10}));
    e->SetSkills(table, 5, true, false, false, nullptr);
    EXPECT_EQ(Keys(*e), (std::vector<int>{10, 11}));
    // At the largest level every minimum passes and every bounded entry drops.
    e->SetSkills(table, 1, true, true, false, nullptr);
    EXPECT_EQ(Keys(*e), (std::vector<int>{10, 11}));
    for (const SkillSlot& s : e->skills) EXPECT_EQ(s.level, 1);
    EXPECT_EQ(e->currentSkill, -1);
    EXPECT_EQ(e->attackingSkill, -1);
}

TEST_F(EntityRulesTest, FieldMonstersTakeTheNearestMarkedEarlierTierOnce) {
    AddSkill(20, true);
    AddSkill(21, false);
    AddSkill(22, false, AnimationType::attack3);
    AddSkill(30, false);
    // 20 <- 21 <- 22 ; 30 stands alone.
    const std::vector<SkillTableInfo> table{Entry(20), Entry(21, 0, 0, 0), Entry(22, 0, 0, 1, 2), Entry(30)};
    auto* e = MakeActor({0, 0});
    // With the third argument false, skills not marked for field use are replaced by an earlier
    // tier. Entry 21 leads to 20, and 22 leads through 21 to 20, but 20 is added only once. Entry
    // 30 has no earlier tier and is left out. With true, each entry is taken as it stands.
    e->SetSkills(table, 1, false, false, false, nullptr);
    EXPECT_EQ(Keys(*e), (std::vector<int>{20}));
    e->SetSkills(table, 1, true, false, false, nullptr);
    EXPECT_EQ(Keys(*e), (std::vector<int>{20, 21, 22, 30}));
    // The animation index 2 in the table entry wins over the attack3 set on skill 22 itself.
    EXPECT_EQ(e->skillAnimationTypes[2], AnimationType::attack2);
}

TEST_F(EntityRulesTest, ChainThatLoopsIsCutAtTheTableLength) {
    AddSkill(40, false);
    AddSkill(41, false);
    // The two entries name each other as the earlier tier and neither is marked, so a search
    // without a limit would never end. Giving up means that no skill is added.
    const std::vector<SkillTableInfo> table{Entry(40, 0, 0, 1), Entry(41, 0, 0, 0)};
    auto* e = MakeActor({0, 0});
    e->SetSkills(table, 1, false, false, false, nullptr);
    EXPECT_TRUE(e->skills.empty());
}

TEST_F(EntityRulesTest, CostumeSkillsComeFirstWithTheirAnimations) {
    // These four keys are not in the table passed to SetSkills below, yet they take the first four
    // slots when a costume is given.
    for (int key : {1, 2, 3, 4}) AddSkill(key, true, AnimationType::hit);
    AddSkill<SpawnSpiritSkill>(50);
    AddSkill(51, true, AnimationType::attack2);
    CostumeInfo costume;
    costume.forcedSummonTargetAnimationIndex = 3;
    costume.summonStoneSkillAnimationIndex = 4;
    auto* e = MakeActor({0, 0});
    // Entry 50 is a SpawnSpiritSkill and gets no slot in this call, so 51 follows straight after
    // the costume skills.
    e->SetSkills({Entry(50), Entry(51)}, 1, true, false, true, &costume);
    EXPECT_EQ(Keys(*e), (std::vector<int>{1, 2, 3, 4, 51}));
    // The first three slots show attack3 in place of the skills' own hit animation, while the
    // fourth keeps hit. Skill 51 has animation index 0 in its entry and so keeps its own attack2.
    // This list must stay in step with the skill list, slot by slot.
    EXPECT_EQ(e->skillAnimationTypes,
              (std::vector<AnimationType>{AnimationType::attack3, AnimationType::attack3, AnimationType::attack3,
                                          AnimationType::hit, AnimationType::attack2}));
}

TEST_F(EntityRulesTest, CancellingACastCostsItsFullCooldown) {
    auto* skill = AddSkill(60);
    skill->castTime = 1;
    skill->attackTime = 0.5f;
    skill->cooldown = 4;
    auto* e = MakeActor({0, 0});
    e->skills.emplace_back(*skill);
    e->currentSkill = 0;
    // The exact comparison below holds because no world step runs between this reading and the
    // cancel, so both see the same time.
    const double now = GameUtil::GetElapsedSeconds();
    e->CancelCastSkill();
    EXPECT_EQ(e->currentSkill, -1);
    EXPECT_TRUE(e->cancelSkill);
    // The cooldown counts from the moment of the cancel: 4 seconds, with neither the cast time of
    // 1 nor the attack time of 0.5 added.
    EXPECT_DOUBLE_EQ(e->skills[0].cooldownEnd, now + 4);
    EXPECT_EQ(e->skills[0].CastTimeRemaining(), 0);
    EXPECT_EQ(e->skills[0].AttackTimeRemaining(), 0);
}

TEST_F(EntityRulesTest, CastRangeAddsBothRadii) {
    auto* skill = AddSkill<TargetDamageSkill>(70);
    skill->castRange = 3;
    auto* e = MakeActor({0, 0});
    auto* foe = MakeActor({10, 0}, "Foe");
    e->skills.emplace_back(*skill);
    e->currentSkill = -1;
    EXPECT_FLOAT_EQ(e->GetCurrentSkillCastRange(), 0);
    e->currentSkill = 0;
    EXPECT_FLOAT_EQ(e->GetCurrentSkillCastRange(), 3);
    e->CmdSetTarget(foe);
    // This collider keeps its default radius of 0.5, which is the 0.5 in the sum further down.
    e->collider = e->gameObject()->AddComponent<engine::CircleCollider2D>();
    EXPECT_FLOAT_EQ(e->GetCurrentSkillCastRange(), 3);  // only one radius exists
    foe->collider = foe->gameObject()->AddComponent<engine::CircleCollider2D>();
    foe->collider->SetRadius(1.5f);
    EXPECT_FLOAT_EQ(e->GetCurrentSkillCastRange(), 3 + 0.5f + 1.5f);
    // The range is now 3 + 0.5 + 1.5 = 5. A foe 10 units away is out of reach, and one at 4 is
    // within it although 4 is more than the bare cast range of 3.
    EXPECT_TRUE(e->EventTargetTooFar());
    foe->transform()->SetPosition({4, 0, 0});
    EXPECT_FALSE(e->EventTargetTooFar());
}

TEST_F(EntityRulesTest, HealthBarShowsOnHitAndHidesAfterThreeSeconds) {
    // The health-bar option as a first launch has it.
    OptionSettings::ShowHPBar = 1;
    MakeLocalPlayer({0, 0});
    auto* e = MakeActor({2, 0});
    engine::GameObject* bar = world->Create("Bar", e->transform());
    e->UIHealthBar = bar->AddComponent<HealthPointProgressBar>();
    engine::GameObject* fill = world->Create("Fill", bar->transform());
    e->UIHealthBar->FillTransform = fill->transform();
    e->damageEffectController = e->gameObject()->AddComponent<DamageEffectController>();
    // Waits for a distance check to wake the actor, so that its updates run and can hide the bar
    // later.
    world->StepSeconds(1.1);
    e->Health = 40;
    e->OnHit(nullptr);
    EXPECT_TRUE(e->healthBarShown);
    EXPECT_TRUE(bar->activeSelf());
    // The fill is scaled along x by the share of health that is left.
    EXPECT_FLOAT_EQ(fill->transform()->localScale().x, static_cast<float>(40 / e->HealthMax()));
    // After 2.5 seconds the bar is still up; one more second makes 3.5, past the limit of three.
    world->StepSeconds(2.5);
    EXPECT_TRUE(e->healthBarShown);
    world->StepSeconds(1.0);
    EXPECT_FALSE(e->healthBarShown);
    EXPECT_FALSE(bar->activeSelf());

    // The dead never show it.
    e->Health = 0;
    // Asking for the bar directly must fail too, and zero health is enough for that: the actor's
    // state has not been set to DEAD here.
    e->SetHealthBarVisible(true);
    EXPECT_FALSE(e->healthBarShown);
}

TEST_F(EntityRulesTest, HealthChangesReachTheirListeners) {
    struct Listener {
        int player = 0, pvp = 0, summon = 0, dungeon = 0;
        int summonKey = 0;
        void OnPlayer(const PlayerHealthMessage&) { ++player; }
        void OnDungeon(const DungeonHealthMessage&) { ++dungeon; }
        void OnPvp(const PvpHealthMessage&) { ++pvp; }
        void OnSummon(const SummonHealthMessage& m) {
            ++summon;
            summonKey = m.summonKey;
        }
    } l;
    auto& hub = ObserverManager::Instance();
    hub.AddObserver<PlayerHealthMessage>(ObserverCallback(&l, &Listener::OnPlayer));
    hub.AddObserver<PvpHealthMessage>(ObserverCallback(&l, &Listener::OnPvp));
    hub.AddObserver<SummonHealthMessage>(ObserverCallback(&l, &Listener::OnSummon));
    hub.AddObserver<DungeonHealthMessage>(ObserverCallback(&l, &Listener::OnDungeon));

    Player* p = MakeLocalPlayer();
    auto* summon = MakeActor<Summon>({1, 0}, "Summon");
    MonsterInfo info;
    // The summon message carries the key of its monster definition, so 77 has to arrive at the
    // listener.
    info.intKey = 77;
    summon->monsterInfo = &info;
    summon->ownerPlayer = p;
    auto* monster = MakeActor<Monster>({2, 0}, "Monster");
    auto* stranger = MakeActor({3, 0}, "Other");

    Entity::PublishHealthChanged(p);
    Entity::PublishHealthChanged(summon);
    // The stranger is neither the local player nor a summon, so on the starting stage its change
    // reaches none of the four counters.
    Entity::PublishHealthChanged(stranger);
    EXPECT_EQ(l.player, 1);
    EXPECT_EQ(l.summon, 1);
    EXPECT_EQ(l.summonKey, 77);
    EXPECT_EQ(l.pvp, 0);

    // On a trainer stage the monster's change goes out as a dungeon message, while the stranger
    // still sends nothing, so the count is 1.
    StageManager::Instance().currentStageType = StageType::trainer;
    Entity::PublishHealthChanged(monster);
    Entity::PublishHealthChanged(stranger);
    EXPECT_EQ(l.dungeon, 1);

    // On a pvp stage the same two calls both become pvp messages, giving 2, and the dungeon count
    // stays at 1.
    StageManager::Instance().currentStageType = StageType::pvp;
    Entity::PublishHealthChanged(monster);
    Entity::PublishHealthChanged(stranger);
    EXPECT_EQ(l.pvp, 2);
    EXPECT_EQ(l.dungeon, 1);
}

TEST_F(EntityRulesTest, MinimapTakesActorsWhileEnabled) {
    engine::GameObject* host = world->Create("GameUIManager");
    auto* ui = host->AddComponent<GameUIManager>();
    // The UI instance and its minimap have to be in place before the actors are made, since a
    // monster is entered on the minimap as part of its creation.
    GameUIManager::SetInstance(ui);
    UIMinimapController* minimap = UIMinimapController::Create(host->transform());
    StageScreens::Of(*ui).minimapController = minimap;
    MakeLocalPlayer();
    auto* monster = MakeActor<Monster>({2, 0}, "Monster");
    auto* summon = MakeActor<Summon>({3, 0}, "Summon");
    auto targets = [&] {
        std::vector<Entity*> out;
        for (const auto& item : minimap->iconItems) out.push_back(item->targetEntity.get());
        return out;
    };
    EXPECT_EQ(targets(), (std::vector<Entity*>{monster})) << "summons register when they are initialised";
    (void)summon;
    // No world step follows, so switching the object off has to remove its icon at once.
    monster->gameObject()->SetActive(false);
    EXPECT_TRUE(targets().empty());
    // The instance is shared by the whole process. Clearing it keeps later tests from finding a
    // manager that belongs to this test's world.
    GameUIManager::ResetForTests();
}

TEST_F(EntityRulesTest, SpeechBubbleSitsAboveTheName) {
    auto* e = MakeActor({5, 5});
    engine::GameObject* name = world->Create("Name", e->transform());
    name->transform()->SetLocalPosition({0, 1.5f, 0});
    e->nameOverlay = name->AddComponent<engine::TextRenderer>();
    e->ShowSpeechBubble("안녕", false, 0);
    // The checks below go through this controller, so the test stops here if no bubble was made.
    ASSERT_TRUE(e->speechBubbleController);
    EXPECT_EQ(e->speechBubbleController->Message->text, "안녕");
    EXPECT_FLOAT_EQ(e->speechBubbleController->showDuration, 2.5f);
    EXPECT_EQ(e->speechBubbleController->transform()->parent(), e->transform());
    // The actor is at y = 5, the name sits 1.5 above it and the bubble 0.7 above the name, which
    // gives 7.2. The bubble is a child of the actor and not of the name, so the name's offset has
    // to be added in.
    EXPECT_NEAR(e->speechBubbleController->transform()->position().y, 5 + 1.5f + 0.7f, 1e-5);
    EXPECT_EQ(e->speechBubbleController->Message->sortingOrder, 2);
    // The bubble is made once.
    auto* first = e->speechBubbleController.get();
    e->ShowSpeechBubble("again", true, 1);
    EXPECT_EQ(e->speechBubbleController.get(), first);
    EXPECT_TRUE(first->isTyping);
}

TEST_F(EntityRulesTest, MonsterDefinitionSetsLookElementsAndAnchors) {
    auto* m = MakeActor<Monster>({0, 0}, "Monster");
    m->scaleRate = 2;
    engine::GameObject* nameAnchor = world->Create("NameAnchor", m->transform());
    engine::GameObject* damageAnchor = world->Create("DamageAnchor", m->transform());
    engine::GameObject* ground = world->Create("Ground", m->transform());
    m->namePosTransform = nameAnchor->transform();
    m->damageEffectControllerPos = damageAnchor->transform();
    m->bottomEffectMount = ground->transform();
    MonsterInfo info;
    info.atkElementType = ElementType::fire;
    info.defElementType = ElementType::grass;
    info.grade = 3;
    info.tier = 1;
    info.namePivotY = 1.5f;
    info.bottomEffectSize = 0.5f;
    // A leftover skill index from earlier use; initialising must reset it to -1.
    m->currentSkill = 2;
    m->InitializeFromMonster(info, {7, 8});
    EXPECT_EQ(m->currentSkill, -1);
    EXPECT_EQ(m->attackElement, ElementType::fire);
    EXPECT_EQ(m->defenceElement, ElementType::grass);
    EXPECT_EQ(m->grade, 3);
    EXPECT_EQ(m->tier, 1);
    // The name height follows the scale rate: 1.5 x 2 = 3. The damage anchor sits 0.5 above that,
    // at 3.5. The ground effect takes its size of 0.5 as given, without the scale rate.
    EXPECT_FLOAT_EQ(nameAnchor->transform()->localPosition().y, 3.0f);
    EXPECT_FLOAT_EQ(damageAnchor->transform()->localPosition().y, 3.5f);
    EXPECT_FLOAT_EQ(ground->transform()->localScale().x, 0.5f);
    EXPECT_EQ(engine::Vector2(m->transform()->position()), engine::Vector2(7, 8));
}

TEST_F(EntityRulesTest, TargetsMustBeAliveAndShown) {
    auto* e = MakeActor({0, 0});
    EXPECT_FALSE(Entity::CheckEnableTarget(nullptr));
    e->Health = 5;
    EXPECT_FALSE(Entity::CheckEnableTarget(e));  // no animation controller
    engine::GameObject* body = world->Create("Body", e->transform());
    e->animationController = body->AddComponent<AnimationController>();
    EXPECT_TRUE(Entity::CheckEnableTarget(e));
    // Only the body that carries the animation controller is switched off. The actor's own object
    // stays active and it still has health, yet it can no longer be targeted.
    body->SetActive(false);
    EXPECT_FALSE(Entity::CheckEnableTarget(e));
    body->SetActive(true);
    // The body is shown again and health is still 5, so the DEAD state alone must rule the actor
    // out.
    e->_state = EntityState::DEAD;
    EXPECT_FALSE(Entity::CheckEnableTarget(e));
}

TEST_F(EntityRulesTest, DeathClearsBuffsTargetAndPath) {
    auto* e = MakeActor({0, 0});
    auto* foe = MakeActor({1, 0}, "Foe");
    BuffSkill b;
    b.buffTime = {10, 0};
    e->buffs.emplace_back(b, false, 1);
    e->CmdSetTarget(foe);
    e->OnDeath();
    EXPECT_TRUE(e->buffs.empty());
    EXPECT_EQ(e->target(), nullptr);
    // The maximum is changed after death, so a full 120 shows that Revive() fills health to the
    // maximum of that moment and not to an older one.
    e->baseHealthMax = 120;
    EXPECT_TRUE(e->Revive());
    EXPECT_DOUBLE_EQ(e->Health, 120);
}

}  // namespace

namespace {

using namespace game;

// Adds nothing to the fixture; it only gives the animation test a suite name of its own.
class EntityAnimationTest : public actors_test::ActorTest {};

TEST_F(EntityAnimationTest, AttackPhaseChoosesTheSkillsRowAndTiming) {
    ScriptableCharacterSprites sprites;
    // Only these rows get frames. The others stay empty, which is what makes the attack3 request
    // below fall back to attack1.
    for (int t : {0, 1, 2, 6}) sprites.spriteInfos[static_cast<size_t>(t)].sprites = {{"a"}, {"b"}};
    MakeLocalPlayer({0, 0});
    auto* e = MakeActor<actors_test::TestActor>({1, 0});
    engine::GameObject* body = world->Create("Body", e->transform());
    body->AddComponent<engine::SpriteRenderer>();
    auto* ac = body->AddComponent<AnimationController>();
    // The sprite data is assigned before Initialize(), and the world is stepped afterwards so that
    // the actor is awake when the attack is set up.
    ac->SpriteData = &sprites;
    e->animationController = ac;
    ac->Initialize(e);
    world->StepSeconds(1.1);

    ScriptableSkill slash;
    slash._intKey = 80;
    slash.castTime = 0.3f;
    slash.attackTime = 0.9f;
    SkillSlot slot(slash);
    slot.level = 1;
    // An attack end five seconds ahead puts the slot in its attack phase for the rest of the test.
    slot.attackTimeEnd = GameUtil::GetElapsedSeconds() + 5;
    e->skills = {slot};
    e->skillAnimationTypes = {AnimationType::attack3};  // no such row: attack1 plays
    e->attackAnimationTrigger = true;
    e->lookDirection = engine::Vector2::right();
    world->Step();
    EXPECT_EQ(ac->currentAnimationType, static_cast<int>(AnimationType::attack1));
    // One play of the row lasts as long as cast and attack together: 0.3 + 0.9 = 1.2 seconds.
    EXPECT_FLOAT_EQ(ac->animationTimes[static_cast<size_t>(AnimationType::attack1)].playTime, 1.2f);
    // The trigger is used up by the frame that starts the animation, so one request does not start
    // it again on the next frame.
    EXPECT_FALSE(e->attackAnimationTrigger);
    // Facing right is shown by turning the body 180 degrees about the y axis.
    EXPECT_FLOAT_EQ(ac->lastDirectionY, 180);

    // A dead actor shows its death row at once.
    e->nextState = EntityState::DEAD;
    // The attack has almost five seconds left, so the death row has to interrupt it instead of
    // waiting for its end.
    world->Step();
    EXPECT_EQ(ac->currentAnimationType, static_cast<int>(AnimationType::death));
}

}  // namespace
