// The skill kinds a new player meets in the first field: the tamer's heal on the skill bar, and on the first field's
// summonable monster a passive skill and the skill that calls up a spirit.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/content_root.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/skills/definitions/damage_skill.hpp"
#include "game/skills/kinds/spawn_spirit_skill.hpp"
#include "tests/game/core/actor_fixture.hpp"

namespace {

using namespace game;

// Works on the shipped game tables rather than on made-up data, so a change to the content of the
// first field or of the starting costume can fail these tests without any change in code.
class FirstFieldSkills : public actors_test::ActorTest {
protected:
    FirstFieldSkills() {
        std::vector<std::string> problems;
        // The skill registry is static and outlives a test, so it is emptied before loading;
        // entries left by another test could otherwise clash with the shipped ones.
        ScriptableSkill::ResetForTests();
        ScriptableSkill::LoadSkills(engine::ContentRoot().string() + "/skills", problems);
        EXPECT_TRUE(problems.empty());
    }

    // The monsters of the first field that a player can capture and summon.
    static std::vector<const MonsterInfo*> FirstFieldSummonables() {
        std::vector<const MonsterInfo*> out;
        const std::optional<StageFieldInfo> field = ScriptableStage::Instance().GetFieldInfo(1);
        // An absent field gives an empty list, which the caller turns into a test failure.
        if (!field) return out;
        for (const auto& spawn : field->monsterInfos) {
            // A spawn entry leads to its monster in two lookups, first the custom monster and then
            // the monster it is based on. A miss in either gives null and the entry is skipped. A
            // monster that spawns twice is listed twice, which does not matter to a search for one
            // match.
            const CustomMonsterInfo* custom =
                ScriptableCustomMonster::Instance().GetCustomMonsterInfo(spawn.customMonsterIntKey);
            const MonsterInfo* monster =
                custom ? ScriptableMonster::Instance().GetMonsterInfo(custom->monsterIntKey) : nullptr;
            if (monster && monster->enableSummon) out.push_back(monster);
        }
        return out;
    }
};

TEST_F(FirstFieldSkills, TheNewTamersSkillBarCarriesAHeal) {
    const CostumeInfo* costume = ScriptableCostume::Instance().GetCostumeInfo(1);
    ASSERT_NE(costume, nullptr);
    Player* player = MakeLocalPlayer();
    player->level = 1;
    player->InitializeFromCostume(*costume);
    // -1 stands for no heal found. The loop does not stop at a match, so with several heals the
    // last one is kept and it too must fit on the bar.
    int heal = -1;
    for (size_t i = 0; i < player->skills.size(); ++i)
        if (dynamic_cast<const HealSkill*>(player->skills[i].data())) heal = static_cast<int>(i);
    ASSERT_GE(heal, 0) << "no heal among the tamer's skills at level 1";
    // The bar shows the first seven skills, one button each.
    EXPECT_LT(heal, 7);
    EXPECT_FALSE(player->skills[static_cast<size_t>(heal)].data()->image.empty());
}

TEST_F(FirstFieldSkills, AFirstFieldMonsterSummonedBringsAPassiveSkillAndASpiritCall) {
    const std::vector<const MonsterInfo*> summonables = FirstFieldSummonables();
    ASSERT_FALSE(summonables.empty());
    const MonsterInfo* carrier = nullptr;
    for (const MonsterInfo* m : summonables) {
        // Both flags start afresh for each monster, because one monster has to carry both kinds;
        // two monsters with one each do not count. An unknown skill key gives a null pointer,
        // which dynamic_cast passes through as null.
        bool passive = false, spirit = false;
        for (const SkillTableInfo& s : m->skillInfos) {
            const ScriptableSkill* skill = ScriptableSkill::Find(s.skillIntKey);
            passive = passive || dynamic_cast<const PassiveSkill*>(skill);
            spirit = spirit || dynamic_cast<const SpawnSpiritSkill*>(skill);
        }
        if (passive && spirit) carrier = m;
    }
    ASSERT_NE(carrier, nullptr) << "no summonable monster of the first field has a passive and a spirit skill";
    // Collecting into a set makes the comparison independent of slot order and of repeated kinds.
    auto kinds = [](const Entity& e) {
        std::set<std::string> out;
        for (const SkillSlot& slot : e.skills) {
            if (dynamic_cast<const PassiveSkill*>(slot.data())) out.insert("passive");
            if (const auto* spirit = dynamic_cast<const SpawnSpiritSkill*>(slot.data())) {
                out.insert("spirit");
                // A lambda that returns a value cannot use ASSERT_NE, which returns nothing, so
                // these checks record a failure and carry on.
                EXPECT_NE(ScriptableMonster::Instance().GetMonsterInfo(spirit->monsterIntKey), nullptr);
                EXPECT_FALSE(spirit->image.empty());
            }
        }
        return out;
    };
    // Captured and summoned, it carries both into its fights.
    engine::GameObject* go = world->Create("Summon");
    auto* summon = go->AddComponent<Summon>();
    // The monster must be set before ResetSummonSkills, which builds the skill list from it.
    summon->monsterInfo = carrier;
    summon->ResetSummonSkills(1);
    EXPECT_EQ(kinds(*summon), (std::set<std::string>{"passive", "spirit"}));
}

}  // namespace
