/*
 * Exercises the use of a skill item by a player: the item gives its buff, heals a share of maximum
 * health, takes materials and gold, and puts the skill-item slot on a one-second cooldown. The
 * fixture registers one item in the global content table and keeps a pointer to it, so a test can
 * alter the item and then use it by key. Outcomes are read from the player's buffs, health and
 * resources and from the last message shown. Refusals are told apart by message and by whether the
 * cooldown began.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/content_root.hpp"
#include "engine/text/format.hpp"
#include "game/data/game_util.hpp"
#include "tests/game/combat/combat_fixture.hpp"

namespace {

using namespace game;

// One test also registers kItem + 1 and kItem + 2, so those two keys must stay free as well.
constexpr int32_t kItem = 40;
constexpr int32_t kMaterial = 31;

class SkillItemTest : public combat_test::CombatTest {
protected:
    SkillItemTest() {
        player = MakeSettledPlayer();
        AddContent(kMaterial);
        weak = MakeBuffSkill(80, 30);
        strong = MakeBuffSkill(81, 30);
        // This link makes 81 the stage above 80, which the refusal test depends on.
        strong->prevBuff = weak;
        item = std::make_shared<SkillItemContentData>();
        item->intKey = kItem;
        item->itemName = "TestFood";
        item->skillData = weak;
        // One use costs two units of material 31 and, with the next line, 5 gold: holdings of 5
        // and 20 become 3 and 15.
        item->recipeInfo.infos.push_back({static_cast<int32_t>(ItemType::content), kMaterial, 2});
        item->recipeInfo.gold = 5;
        item->recovery = 0.1f;
        ScriptableContents::Instance().dataDict[kItem] = item;
    }
    // The table is a singleton that outlives the test, so the entry must go or later tests would
    // find it.
    ~SkillItemTest() override { ScriptableContents::Instance().dataDict.erase(kItem); }
    BuffSkill* MakeBuffSkill(int32_t key, float seconds) {
        BuffSkill* b = AddSkillOf<BuffSkill>(key);
        b->buffTime = {seconds, 0};
        return b;
    }
    // Sets absolute holdings. The resource call takes a change, so the difference is passed: with
    // 1 held, Hold(5, ...) adds 4, and asking for less than is held passes a negative number.
    void Hold(int64_t materials, double gold) {
        player->AddContentResource(kMaterial, materials - player->GetContentResourceAmount(kMaterial), true, false,
                                   false);
        player->gold = gold;
    }
    std::string Text(const char* term) const { return GameUtil::GetLocalizedText(term); }

    Player* player = nullptr;
    BuffSkill* weak = nullptr;
    BuffSkill* strong = nullptr;
    std::shared_ptr<SkillItemContentData> item;
};

TEST_F(SkillItemTest, UseGivesTheBuffHealsAndPaysTheRecipe) {
    Hold(5, 20);
    const double max = player->HealthMax();
    // Low health leaves room for the whole heal below the maximum.
    player->Health = 10;
    player->TryUseContentData_SkillItem(kItem, true);

    ASSERT_TRUE(player->HasBuff(80));
    const auto& buff = player->buffs[static_cast<size_t>(player->GetBuffIndexByIntKey(80))];
    EXPECT_FALSE(buff.isDebuff);
    EXPECT_EQ(buff.level, 1);
    // The float literal matters: 0.1f widened to double differs from 0.1 by more than
    // EXPECT_DOUBLE_EQ tolerates.
    EXPECT_DOUBLE_EQ(player->Health, 10 + max * 0.1f);
    EXPECT_EQ(player->GetContentResourceAmount(kMaterial), 3);
    EXPECT_DOUBLE_EQ(player->gold, 15);
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back(), engine::Format(Text("UIConst_PlayerController_28"), item->GetName()));
    EXPECT_FLOAT_EQ(player->GetCooldownMonsterItemSlot(MonsterItemSlotType::skillItem), 1.0f);
}

TEST_F(SkillItemTest, SlotCoolsDownForASecond) {
    Hold(10, 100);
    player->TryUseContentData_SkillItem(kItem, true);
    // With the first buff gone, HasBuff shows whether the second use gave a new one.
    player->buffs.clear();
    player->TryUseContentData_SkillItem(kItem, true);
    EXPECT_EQ(messages().back(), Text("UIConst_Common_2"));
    EXPECT_FALSE(player->HasBuff(80));
    EXPECT_EQ(player->GetContentResourceAmount(kMaterial), 8);

    // Without messages asked for the refusal is silent.
    const size_t shown = messages().size();
    player->TryUseContentData_SkillItem(kItem, false);
    EXPECT_EQ(messages().size(), shown);

    // Just over the one-second cooldown. The two refused uses cost nothing, so this one takes the
    // material from 8 to 6.
    world->StepSeconds(1.1);
    player->TryUseContentData_SkillItem(kItem, true);
    EXPECT_TRUE(player->HasBuff(80));
    EXPECT_EQ(player->GetContentResourceAmount(kMaterial), 6);
}

TEST_F(SkillItemTest, UseWhileTheBuffHoldsRenewsItAndPaysAgain) {
    Hold(5, 20);
    player->TryUseContentData_SkillItem(kItem, true);
    // Ten seconds outlast the slot's cooldown, so the second use is accepted, and leave 20 of the
    // buff's 30 seconds.
    world->StepSeconds(10.0);
    const float left = player->buffs[static_cast<size_t>(player->GetBuffIndexByIntKey(80))].BuffTimeRemaining();
    ASSERT_NEAR(left, 20.0f, 0.1f);
    player->Health = 10;
    player->TryUseContentData_SkillItem(kItem, true);
    ASSERT_EQ(player->buffs.size(), 1u);
    // Renewal restarts the clock at 30 seconds; it does not add to the 20 left.
    EXPECT_NEAR(player->buffs[0].BuffTimeRemaining(), 30.0f, 1e-3f);
    EXPECT_GT(player->Health, 10);
    EXPECT_EQ(player->GetContentResourceAmount(kMaterial), 1);
    EXPECT_DOUBLE_EQ(player->gold, 10);
    EXPECT_EQ(messages().back(), engine::Format(Text("UIConst_PlayerController_28"), item->GetName()));
}

TEST_F(SkillItemTest, MissingMaterialsStillCoolTheSlotAndSayWhy) {
    struct Case {
        int64_t materials;
        double gold;
    };
    // The recipe needs 2 materials and 5 gold: the first case is one material short, the second
    // one gold short.
    for (const Case& c : {Case{1, 100}, Case{5, 4}}) {
        // Lets the cooldown started by the preceding case run out; otherwise the second case would
        // be refused for the slot, with another message.
        world->StepSeconds(1.1);
        Hold(c.materials, c.gold);
        player->Health = 10;
        player->TryUseContentData_SkillItem(kItem, true);
        EXPECT_EQ(messages().back(), Text("UIConst_CraftPopup_12")) << c.materials;
        EXPECT_FALSE(player->HasBuff(80));
        EXPECT_DOUBLE_EQ(player->Health, 10);
        EXPECT_EQ(player->GetContentResourceAmount(kMaterial), c.materials);
        EXPECT_DOUBLE_EQ(player->gold, c.gold);
        EXPECT_GT(player->GetCooldownMonsterItemSlot(MonsterItemSlotType::skillItem), 0.0f);
    }
}

TEST_F(SkillItemTest, UnknownOrPlainItemsDoNothingAndSayNothing) {
    Hold(5, 20);
    auto plain = std::make_shared<ItemInfo>();
    plain->intKey = kItem + 1;
    ScriptableContents::Instance().dataDict[kItem + 1] = plain;
    auto noSkill = std::make_shared<SkillItemContentData>();
    noSkill->intKey = kItem + 2;
    noSkill->skillDataIntKey = 98765;
    ScriptableContents::Instance().dataDict[kItem + 2] = noSkill;

    // Three ways to have no usable skill: an entry that is no skill item, a skill item whose skill
    // key finds nothing, and a key with no entry. Unlike missing materials, none of them starts
    // the cooldown.
    for (int32_t key : {kItem + 1, kItem + 2, 4242}) {
        player->TryUseContentData_SkillItem(key, true);
        EXPECT_TRUE(messages().empty()) << key;
        EXPECT_FLOAT_EQ(player->GetCooldownMonsterItemSlot(MonsterItemSlotType::skillItem), 0.0f) << key;
    }
    EXPECT_TRUE(player->buffs.empty());
    ScriptableContents::Instance().dataDict.erase(kItem + 1);
    ScriptableContents::Instance().dataDict.erase(kItem + 2);
}

TEST_F(SkillItemTest, ItemSkillIsFoundByItsKey) {
    Hold(5, 20);
    // Without a direct pointer the skill is looked up by key, here that of the weaker buff.
    item->skillData = nullptr;
    item->skillDataIntKey = 80;
    player->TryUseContentData_SkillItem(kItem, true);
    EXPECT_TRUE(player->HasBuff(80));
}

TEST_F(SkillItemTest, StrongerStageRefusedWhileTheWeakerIsActive) {
    Hold(5, 20);
    item->skillData = strong;
    // Putting the buff on directly leaves the slot's cooldown unstarted, so the use gets as far as
    // the stage check.
    player->AddOrRefreshBuff(Buff(*weak), false);
    player->Health = 10;
    player->TryUseContentData_SkillItem(kItem, true);
    EXPECT_EQ(messages().back(), Text("UIConst_PlayerController_25"));
    EXPECT_FALSE(player->HasBuff(81));
    EXPECT_DOUBLE_EQ(player->Health, 10);
    EXPECT_EQ(player->GetContentResourceAmount(kMaterial), 5);
    EXPECT_DOUBLE_EQ(player->gold, 20);

    // Refreshing puts the stronger stage on at once, with nothing to pay when the recipe is not asked for.
    EXPECT_TRUE(player->UseContentData_SkillItem(*item, false, true, true));
    EXPECT_TRUE(player->HasBuff(81));
    EXPECT_EQ(player->GetContentResourceAmount(kMaterial), 5);
}

TEST_F(SkillItemTest, ShippedSkillItemsGiveBuffSkills) {
    std::vector<std::string> problems;
    ASSERT_TRUE(ScriptableSkill::LoadSkills(engine::ContentRoot().string() + "/skills", problems));
    const auto& table = ScriptableContents::Instance();
    // An empty list would let the loop below pass without checking a single item.
    ASSERT_FALSE(table.cachedSkillItemDatas.empty());
    for (const SkillItemContentData* data : table.cachedSkillItemDatas) {
        const ScriptableSkill* skill = data->skillData ? data->skillData : ScriptableSkill::Find(data->skillDataIntKey);
        // The cast of a null skill is null too, so a key that finds no skill fails here just like
        // a skill of another kind.
        EXPECT_NE(dynamic_cast<const BuffSkill*>(skill), nullptr) << data->itemName;
    }
}

}  // namespace
