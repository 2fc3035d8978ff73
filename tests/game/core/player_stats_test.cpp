/*
 * Checks how a player's stats are built from level, stat points, weapons, armour, cards, costumes
 * and buffs. The fixture empties the shared item tables, and its helpers add single entries so
 * that the expected sums can be worked out by hand. Equipment tests then fill the player's slot
 * lists, run a CacheStat refresh and read the cached sums or the getters built on them; buffs
 * count without a refresh. The tables are process-wide singletons, so what one test adds can
 * outlive it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/core/animation/animation_controller.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/player/player.hpp"
#include "game/core/skills/buff.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/core/skills/skill_slot.hpp"
#include "game/data/costume_info.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/skills/definitions/damage_skill.hpp"
#include "game/stage/stage_manager.hpp"
#include "tests/game/core/actor_fixture.hpp"

namespace {

using namespace game;

class PlayerStatsTest : public actors_test::ActorTest {
protected:
    // Monster entries are not cleared here; AddMonster overwrites its key instead.
    PlayerStatsTest() {
        player = MakeLocalPlayer();
        ScriptableWeapon::Instance().weaponInfos.clear();
        ScriptableArmor::Instance().armorInfos.clear();
        ScriptableCostume::Instance().costumeInfos.clear();
        Refresh();
    }

    // Needed after a test edits the level or a slot list, because the cached sums stay as they
    // were until the refreshes run.
    void Refresh() {
        player->CacheStatAllRefresh();
        player->CacheStatPlayerLeveRefresh();
    }

    void AddWeapon(int key, int grade, int tier) {
        auto w = std::make_shared<WeaponInfo>();
        w->intKey = key;
        w->grade = grade;
        w->tier = tier;
        ScriptableWeapon::Instance().weaponInfos.push_back(w);
        ScriptableWeapon::Instance().BuildDictionary();
    }
    void AddArmor(int key, int grade, int tier) {
        auto a = std::make_shared<ArmorInfo>();
        a->intKey = key;
        a->grade = grade;
        a->tier = tier;
        ScriptableArmor::Instance().armorInfos.push_back(a);
        ScriptableArmor::Instance().BuildDictionary();
    }
    // The returned object is kept alive by costumeInfos, so the pointer holds until that list is
    // cleared.
    CostumeInfo* AddCostume(int key, int grade) {
        auto c = std::make_shared<CostumeInfo>();
        c->intKey = key;
        c->grade = grade;
        c->moveSpeedRate = 1.2f;
        ScriptableCostume::Instance().costumeInfos.push_back(c);
        return c.get();
    }
    void AddMonster(int key, int grade, CardStatType onWeapon, CardStatType onArmor) {
        MonsterInfo m;
        m.intKey = key;
        m.grade = grade;
        m.cardWeaponType = onWeapon;
        m.cardArmorType = onArmor;
        ScriptableMonster::Instance().dict[key] = m;
    }

    Player* player = nullptr;
};

// With no items or points, health is 150 base plus 2.5 for level 1, and recovery is 1 plus 0.1.
// The percent getters return a factor, so 1.0 means no bonus.
TEST_F(PlayerStatsTest, FreshCharacter) {
    EXPECT_DOUBLE_EQ(player->Attack(), 1.0);
    EXPECT_DOUBLE_EQ(player->AttackAddPercent(), 1.0);
    EXPECT_DOUBLE_EQ(player->HealthMax(), 152.5);
    EXPECT_DOUBLE_EQ(player->HealthRecovery(), 1.1);
    EXPECT_FLOAT_EQ(player->CooldownPercent(), 1.0f);
    EXPECT_FLOAT_EQ(player->MoveSpeed(), 4.5f);
    EXPECT_FLOAT_EQ(player->CriticalProb(), 0.0f);
    EXPECT_DOUBLE_EQ(player->AddExpPercent(), 1.0);
    EXPECT_EQ(player->AddSummonStone(), 0);
    EXPECT_EQ(player->GetOverall(), 5);  // 2 x 1.0 + (0 + 3 x 1)
}

// Each full hundred adds one level: level + level / 100 in whole numbers, so 99 stays 99 and 250
// becomes 252. The stats are linear in that result: 1 + 252 x 1.2 = 303.4 attack, 150 + 252 x 10 =
// 2670 health and 1 + 252 = 253 recovery.
TEST_F(PlayerStatsTest, StatPointsGainAnExtraLevelPerFullHundred) {
    struct Case {
        int statLevel;
        int effective;
        double attack;
        double healthMax;
        double recovery;
    };
    for (const Case& c :
         {Case{0, 0, 1.0, 150, 1.0}, Case{99, 99, 119.8, 1140, 100}, Case{100, 101, 122.2, 1160, 102},
          Case{199, 200, 241.0, 2150, 201}, Case{200, 202, 243.4, 2170, 203}, Case{250, 252, 303.4, 2670, 253}}) {
        EXPECT_EQ(Player::EffectiveStatLevel(c.statLevel), c.effective);
        EXPECT_NEAR(Player::GetStatAttack(c.statLevel), c.attack, 1e-9) << c.statLevel;
        EXPECT_DOUBLE_EQ(Player::GetStatHealthMax(c.statLevel), c.healthMax) << c.statLevel;
        EXPECT_DOUBLE_EQ(Player::GetStatHealthRecovery(c.statLevel), c.recovery) << c.statLevel;
    }
}

// Pvp multiplies the whole health maximum by ten, the level part included: (150 + 50 + 25) x 10 =
// 2250. The damage race counts 30 attack points in place of the player's four, and ignores the
// health and recovery points but keeps the level's share.
TEST_F(PlayerStatsTest, LevelAndStatPointsByStageMode) {
    struct Case {
        StageType stage;
        double attack;
        double healthMax;
        double recovery;
    };
    player->level = 10;
    player->StatLevel_Attack = 4;
    player->StatLevel_HealthMax = 5;
    player->StatLevel_HealthRecovery = 3;
    Refresh();
    // Level bundle: health 25, recovery 1.
    for (const Case& c : {Case{StageType::field, 4 * 1.2 + 1, 200 + 25, 4 + 1.0},
                          Case{StageType::pvp, 4 * 1.2 + 1, (200 + 25) * 10.0, 4 + 1.0},
                          Case{StageType::damage_race, 30 * 1.2 + 1, 150 + 25, 1 + 1.0}}) {
        StageManager::Instance().currentStageType = c.stage;
        EXPECT_NEAR(player->Attack(), c.attack, 1e-9) << static_cast<int>(c.stage);
        EXPECT_DOUBLE_EQ(player->HealthMax(), c.healthMax) << static_cast<int>(c.stage);
        EXPECT_DOUBLE_EQ(player->HealthRecovery(), c.recovery) << static_cast<int>(c.stage);
    }
    // The server forms ignore the stage mode.
    StageManager::Instance().currentStageType = StageType::damage_race;
    EXPECT_NEAR(player->Damage_Server(), 4 * 1.2 + 1, 1e-9);
    EXPECT_DOUBLE_EQ(player->HealthMax_Server(), 225);
    EXPECT_DOUBLE_EQ(player->HealthRecovery_Server(), 5);
    // The base 150 plus the level's 25, without the 50 from five health points.
    EXPECT_DOUBLE_EQ(player->HealthMax_OnlyHealth(), 175);
}

// An item pays a small share for being owned and its main values only while attached: the grade 0
// weapon gives 0.008 owned and 0.8 + 0.008 = 0.808 attached. Bonus skill levels need ownership
// alone, as the grade 6 armour shows.
TEST_F(PlayerStatsTest, EquipmentSumsThroughTheCaches) {
    struct Case {
        const char* what;
        int weaponGrade, weaponTier, weaponLevel;
        bool attachWeapon;
        int armorGrade, armorLevel;
        bool attachArmor;
        double attackPercent;
        float criticalProb;
        double healthMaxPercent;
        double recoveryPercent;
        double addExpPercent;
        int summonStone;
        int bonusSkillLevel;
    };
    // Grade -1 means no item, since 0 is a real grade.
    const Case cases[] = {
        {"owned weapon only", 0, 0, 1, false, -1, 0, false, 0.008, 0, 0, 0, 0, 0, 0},
        {"attached weapon", 0, 0, 1, true, -1, 0, false, 0.808, 0.01f, 0, 0, 0, 0, 0},
        {"top weapon", 6, 2, 200, true, -1, 0, false, 14.364 + 0.43092, 0.07f, 0, 0, 0.25, 40, 0},
        {"attached armour", -1, 0, 0, false, 0, 1, true, 0, 0, 1.05 + 0.0105, 0.21 + 0.0021, 0, 0, 0},
        {"grade 6 armour owned", -1, 0, 0, false, 6, 1, false, 0, 0, 0.073, 0.0132, 0, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptableWeapon::Instance().weaponInfos.clear();
        ScriptableArmor::Instance().armorInfos.clear();
        player->equipments.clear();
        player->armors.clear();
        // Index 0 means nothing attached, so the item keys must differ from it.
        player->AttachEquipIndex = player->AttachArmorIndex = 0;
        if (c.weaponGrade >= 0) {
            AddWeapon(11, c.weaponGrade, c.weaponTier);
            EquipmentSlot slot;
            slot.Index = 11;
            slot.Level = c.weaponLevel;
            slot.Amount = 1;
            player->equipments.push_back(slot);
            if (c.attachWeapon) player->AttachEquipIndex = 11;
        }
        if (c.armorGrade >= 0) {
            AddArmor(21, c.armorGrade, 0);
            ArmorSlot slot;
            slot.Index = 21;
            slot.Level = c.armorLevel;
            slot.Amount = 1;
            player->armors.push_back(slot);
            if (c.attachArmor) player->AttachArmorIndex = 21;
        }
        Refresh();
        // The cache holds the bonus alone and the getters add 1. Damage equals that factor because
        // attack without points is 1.
        EXPECT_NEAR(player->cachedAllEquipment.attackPercent, c.attackPercent, 1e-9);
        EXPECT_NEAR(player->AttackAddPercent(), 1 + c.attackPercent, 1e-9);
        EXPECT_NEAR(player->Damage(), 1 + c.attackPercent, 1e-9);
        EXPECT_FLOAT_EQ(player->CriticalProb(), c.criticalProb);
        EXPECT_NEAR(player->HealthMaxPercent(), 1 + c.healthMaxPercent, 1e-9);
        EXPECT_NEAR(player->HealthRecoveryPercent(), 1 + c.recoveryPercent, 1e-9);
        EXPECT_NEAR(player->AddExpPercent(), 1 + c.addExpPercent, 1e-6);
        EXPECT_EQ(player->AddSummonStone(), c.summonStone);
        EXPECT_EQ(player->BonusSkillLearnLevel(), c.bonusSkillLevel);
    }
}

// A card gives its stat while its weapon is attached, plus a small attack bonus for sitting in an
// owned one. Grade 2 counts three times in both. Card 999 is given no monster entry and must add
// nothing.
TEST_F(PlayerStatsTest, CardsAddTheirBonusAndUnknownCardsNothing) {
    AddWeapon(11, 0, 0);
    AddMonster(7, 2, CardStatType::attackPercent, CardStatType::healthPercent);
    EquipmentSlot weapon;
    weapon.Index = 11;
    weapon.Level = 1;
    weapon.CardSlot1 = 7;
    weapon.CardSlot2 = 999;
    player->equipments.push_back(weapon);
    player->AttachEquipIndex = 11;
    Refresh();
    // Weapon 0.808, attached card 3 x 0.2, owned card grade bonus 3 x 0.005.
    EXPECT_NEAR(player->cachedWeaponStat.attackPercent, 0.808 + 0.6 + 0.015, 1e-9);

    // Detached, only what the weapon and its card give by being owned.
    player->AttachEquipIndex = 0;
    // Refreshing the weapon part alone also updates the combined equipment sum.
    player->CacheStatWeaponRefresh();
    EXPECT_NEAR(player->cachedAllEquipment.attackPercent, 0.008 + 0.015, 1e-9);

    AddArmor(21, 0, 0);
    ArmorSlot armor;
    armor.Index = 21;
    armor.Level = 1;
    armor.CardSlot2 = 7;
    player->armors.push_back(armor);
    player->AttachArmorIndex = 21;
    player->CacheStatArmorRefresh();
    EXPECT_NEAR(player->cachedArmorStat.healthMaxPercent, 1.05 + 0.0105 + 3 * 0.4, 1e-9);
    // The bonus for an owned card is attack on armour too, although this card raises health there.
    EXPECT_NEAR(player->cachedArmorStat.attackPercent, 0.015, 1e-12);
}

// A card that casts a skill keeps 0.6 of its stat: critical chance drops from 0.02 to 0.012. The
// flag picks the weapon stat when true and the armour stat when false.
TEST_F(PlayerStatsTest, CardWithASkillGivesSixTenths) {
    ScriptableSkill skill;
    MonsterInfo m;
    m.grade = 1;
    m.cardWeaponType = CardStatType::criticalProb;
    m.cardArmorType = CardStatType::moveSpeedPercent;
    m.cardCastSkill = &skill;
    EXPECT_FLOAT_EQ(ScriptableMonster::GetCardStats(m, true).criticalProb, 0.6f * 0.02f);
    EXPECT_FLOAT_EQ(ScriptableMonster::GetCardStats(m, false).moveSpeedPercent, 0.6f * 0.04f);
    m.cardWeaponType = CardStatType::none;
    EXPECT_EQ(ScriptableMonster::GetCardStats(m, true), StatValues{});
}

// The worn costume's rate multiplies the base speed, 1.2 x 4.5 = 5.4, and the player must point at
// the table's own object, not a copy.
TEST_F(PlayerStatsTest, CostumeStatsAndLook) {
    CostumeInfo* costume = AddCostume(5, 3);
    CostumeSlot slot;
    slot.Index = 5;
    slot.Level = 10;
    player->costumes.push_back(slot);
    player->AttachCostumeIndex = 5;
    Refresh();
    EXPECT_NEAR(player->cachedCostumeStat.attackPercent, 0.16 + 0.0064, 1e-9);
    EXPECT_NEAR(player->cachedCostumeStat.healthMaxPercent, 0.32 + 0.032, 1e-9);
    EXPECT_EQ(player->attachedCostumeInfo, costume);
    EXPECT_FLOAT_EQ(player->MoveSpeed(), 1.2f * 4.5f);
}

// A costume refresh also sends AttachCostumeMessage and switches the animation controller's sprite
// set, so the observer and the controller must both be in place before it runs.
TEST_F(PlayerStatsTest, WornCostumeIsAnnouncedWithItsLook) {
    ScriptableCharacterSprites look;
    look.spriteInfos[0].sprites = {{"tamer#idle"}};
    CostumeInfo* costume = AddCostume(6, 1);
    costume->spriteData = &look;
    engine::GameObject* body = world->Create("Body", player->transform());
    body->AddComponent<engine::SpriteRenderer>();
    player->animationController = body->AddComponent<AnimationController>();
    struct Panel {
        const CostumeInfo* worn = nullptr;
        void On(const AttachCostumeMessage& m) { worn = m.costumeInfo; }
    } panel;
    ObserverManager::Instance().AddObserver<AttachCostumeMessage>(ObserverCallback(&panel, &Panel::On));
    CostumeSlot slot;
    slot.Index = 6;
    slot.Level = 1;
    player->costumes.push_back(slot);
    player->AttachCostumeIndex = 6;
    player->CacheStatCostumeRefresh();
    EXPECT_EQ(panel.worn, costume);
    EXPECT_EQ(player->animationController->SpriteData, &look);
}

// No refresh follows the new buff, so the full getters take it from the buff list when called,
// while the _NonBuff and _Server forms leave it out. Percentages add to a base of 1: cooldown is 1
// - 0.3 = 0.7, and health is 152.5 x 2 = 305.
TEST_F(PlayerStatsTest, BuffsCountOnlyInTheFullForms) {
    BuffSkill haste;
    haste._intKey = 300;
    haste.buffTime = {10, 0};
    haste.statInfo.attackPercent = {0.5, 0};
    haste.statInfo.moveSpeedPercent = {0.5f, 0};
    haste.statInfo.cooldownPercent = {0.3f, 0};
    haste.statInfo.criticalProb = {0.1f, 0};
    haste.statInfo.addExpPercent = {1.5, 0};
    haste.statInfo.healthMaxPercent = {1.0, 0};
    player->buffs.emplace_back(haste, false, 1);
    EXPECT_DOUBLE_EQ(player->AttackAddPercent(), 1.5);
    EXPECT_DOUBLE_EQ(player->AttackAddPercent_NonBuff(), 1.0);
    EXPECT_DOUBLE_EQ(player->Damage_NonBuff(), 1.0);
    EXPECT_FLOAT_EQ(player->MoveSpeed(), 1.5f * 4.5f);
    EXPECT_FLOAT_EQ(player->MoveSpeed_NonBuff(), 4.5f);
    EXPECT_FLOAT_EQ(player->CooldownPercent(), 0.7f);
    EXPECT_FLOAT_EQ(player->CooldownPercent_NonBuff(), 1.0f);
    EXPECT_FLOAT_EQ(player->CriticalProb(), 0.1f);
    EXPECT_DOUBLE_EQ(player->AddExpPercent(), 2.0);  // 2.5 capped
    EXPECT_DOUBLE_EQ(player->HealthMax(), 305);
    EXPECT_DOUBLE_EQ(player->HealthMax_Server(), 152.5);
}

// The bonuses go straight into the combined sum, and a refresh here would overwrite them. Speed
// would be 4.5 x 6 = 27 but stops at 10, and experience of 1 + 3 stops at 2. Cooldown is 1 - 0.8 =
// 0.2, and the buff would take it to -0.3, so it is held at 0.
TEST_F(PlayerStatsTest, LimitsHoldWhateverTheBonuses) {
    player->cachedAllEquipment.cooldownPercent = 0.8f;
    player->cachedAllEquipment.moveSpeedPercent = 5.0f;
    player->cachedAllEquipment.addExpPercent = 3.0;
    EXPECT_FLOAT_EQ(player->CooldownPercent_NonBuff(), 0.2f);
    BuffSkill slow;
    slow.buffTime = {10, 0};
    slow.statInfo.cooldownPercent = {0.5f, 0};
    player->buffs.emplace_back(slow, false, 1);
    EXPECT_FLOAT_EQ(player->CooldownPercent(), 0.0f);
    EXPECT_FLOAT_EQ(player->MoveSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(player->MoveSpeed_NonBuff(), 10.0f);
    EXPECT_DOUBLE_EQ(player->AddExpPercent(), 2.0);
}

// The rescaling happens inside the HealthMax call, as nothing else runs after the bonus changes.
// Health must therefore be read after it: half of 305 is 152.5, and the fraction is dropped.
TEST_F(PlayerStatsTest, NewMaximumKeepsTheHealthRatio) {
    player->ResetHealth();
    player->Health = player->HealthMax() / 2;  // 76.25
    player->cachedAllEquipment.healthMaxPercent = 1.0;
    EXPECT_DOUBLE_EQ(player->HealthMax(), 305);
    EXPECT_DOUBLE_EQ(player->Health, 152);  // 152.5 truncated
}

// Owning the grade 5 armour gives 10 bonus levels, so the level 7 summon reaches 7 + 10 = 17, the
// skill's minimum. A change in the bonus makes the refresh rebuild the skills of spawned summons.
TEST_F(PlayerStatsTest, ArmourBonusSkillLevelResetsSpawnedSummons) {
    auto bite = std::make_shared<ScriptableSkill>();
    bite->_intKey = 2901;
    ScriptableSkill::dict()[2901] = bite;
    MonsterInfo info;
    info.intKey = 2900;
    SkillTableInfo lateSkill;
    lateSkill.skillIntKey = 2901;
    lateSkill.minLevel = 17;  // learned only with the armour's bonus
    info.skillInfos = {lateSkill};
    auto* summon = MakeActor<Summon>({1, 1}, "Summon");
    summon->ownerPlayer = player;
    summon->monsterInfo = &info;
    summon->level = 7;
    player->spawnSummons[0] = summon;
    AddArmor(21, 5, 0);
    ArmorSlot armor;
    armor.Index = 21;
    armor.Level = 1;
    player->armors.push_back(armor);
    player->CacheStatArmorRefresh();
    EXPECT_EQ(player->BonusSkillLearnLevel(), 10);
    ASSERT_EQ(summon->skills.size(), 1u);
    // This value marks the slot: a rebuild would replace the slot and lose a running cooldown.
    summon->skills[0].cooldownEnd = 99;
    player->CacheStatArmorRefresh();
    ASSERT_EQ(summon->skills.size(), 1u);
    EXPECT_EQ(summon->skills[0].cooldownEnd, 99);  // unchanged level, no rebuild
}

}  // namespace
