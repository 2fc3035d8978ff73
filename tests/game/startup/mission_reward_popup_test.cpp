/*
 * Grants the mission rewards in the content tables one after another to a single player and
 * compares the popup's active rows with rows built independently from the same tables. For each
 * reward the test snapshots holdings, level, stat points and mailbox gems, calls
 * GiveMissionReward, checks the level-up page if a level was gained, then checks the item page and
 * waits for the popup to close. Player state carries over from one reward to the next, so the
 * snapshots must be taken afresh each time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/mission_reward.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/missions/tables/scriptable_mission_item.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/ui_common_reward_popup.hpp"
#include "game/social/ui/ui_post.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "tests/game/startup/play_screen_fixture.hpp"

namespace {

using namespace game;

// One popup row as seen on screen. Sprites are compared by pointer, so the checks rely on
// LoadSprite returning the same pointer for the same reference.
struct Row {
    const engine::Sprite* sprite;
    std::string text;
};

class MissionRewardPopup : public startup_test::PlayScreenFlowTest {
protected:
    static UICommonRewardPopup& Popup() { return *ShopScreens::Get().commonRewardPopup; }
    // The rows the popup shows now.
    static std::vector<Row> Shown() {
        // A hidden panel yields an empty list, which is also what the test expects for a reward
        // that has no items to list. Inactive children are skipped, so only active slots count as
        // rows.
        std::vector<Row> out;
        UICommonRewardPopup& popup = Popup();
        if (!popup.panel->activeInHierarchy()) return out;
        for (int i = 0; i < popup.contents->childCount(); ++i) {
            engine::GameObject* go = popup.contents->GetChild(i)->gameObject();
            if (!go->activeSelf()) continue;
            auto* slot = go->GetComponent<UICommonRewardPopup_Slot>();
            out.push_back({slot->img_icon->sprite(), slot->txt_amount->text()});
        }
        return out;
    }
    static std::string Text(const char* term, int64_t value) {
        return engine::Format(GameUtil::GetLocalizedText(term), value);
    }
    // The gems the mailbox offers to a tamer of that level: its unclaimed level rewards up to it.
    static int64_t MailboxGems(const Player& p) {
        const auto& rewards = UIPostLevelRewardSlot::postLevelRewardInfos();
        int64_t gems = 0;
        // PostRewardCount serves as the index of the first unclaimed entry. With a count of 2,
        // level 10 and entries at levels 5, 8, 10 and 15, only the third entry's gems are added.
        for (size_t i = static_cast<size_t>(p.PostRewardCount); i < rewards.size(); ++i)
            if (rewards[i].Level <= p.level) gems += rewards[i].Gem;
        return gems;
    }
    void WaitUntilClosed() {
        // The popup closes as frames are stepped, so this must run between rewards; otherwise rows
        // of one reward could be read as those of the next. Clearing rewardInfos starts the next
        // one with an empty list.
        StepUntil([] { return !Popup().isShowing; }, 5);
        Popup().rewardInfos.clear();
    }
};

// Every reward a mission of the content gives, granted to a tamer on the play screen: the reward page lists each
// item with exactly the amount the holdings gain, and the level-up page the level, the stat points gained and the
// gems that wait in the mailbox, each with its picture.
TEST_F(MissionRewardPopup, EveryMissionRewardListsExactlyWhatTheHoldingsAndTheMailboxGain) {
    StartService();
    Player* tamer = EnterPlay("Rewards1");
    ASSERT_TRUE(tamer);
    // Popup() dereferences this pointer unchecked, so nothing may touch the popup before this wait
    // succeeds.
    ASSERT_TRUE(StepUntil([] { return GameUIManager::Instance() && ShopScreens::Get().commonRewardPopup; }));
    WaitUntilClosed();
    const ScriptableStage& stage = ScriptableStage::Instance();
    const ContentInfo* gem = ScriptableContents::GetContentInfo(ScriptableContents::GemIndex);
    ASSERT_TRUE(gem);

    int rewards = 0, levelUps = 0, mailed = 0;
    // Copied and sorted by key to fix the order of granting, because the level reached so far
    // decides which later rewards level up.
    std::vector<std::pair<int32_t, const BaseMissionItemInfo*>> items(ScriptableMissionItem::Instance().dict.begin(),
                                                                      ScriptableMissionItem::Instance().dict.end());
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, item] : items) {
        for (size_t r = 0; r < item->results.size(); ++r) {
            const MissionRewardInfo& reward = item->results[r].reward;
            if (reward.items.empty() && reward.expRate <= 0) continue;
            SCOPED_TRACE("mission item " + std::to_string(key) + ", result " + std::to_string(r));
            ++rewards;
            // Keyed by type and key together, as the amount lookup needs both. An item must appear
            // once per reward: two entries of 5 would gain 10 and fail the comparison with 5.
            std::map<std::pair<ItemType, int32_t>, int64_t> before;
            for (const ScriptableItemAndAmount& i : reward.items)
                before[{i.itemType, i.itemIntKey}] = tamer->GetItemAmount(i.itemType, i.itemIntKey);
            const int32_t level = tamer->level, points = tamer->GetHasStatPoint();
            const int64_t mailbox = MailboxGems(*tamer);

            GiveMissionReward(*tamer, reward);
            // One reward can raise several levels. The level row shows the final level, while the
            // stat row shows 3 points per level gained, so going from 4 to 6 expects 6 points.
            const int32_t gained = tamer->level - level;
            if (gained > 0) {
                ++levelUps;
                ASSERT_TRUE(Popup().isLevelUpShown);
                std::vector<Row> expected = {
                    {engine::LoadSprite(stage.levelUpIcon.reference), Text("CommonReward_Level", tamer->level)},
                    {engine::LoadSprite(stage.statIcon.reference), Text("CommonReward_StatPoint", 3 * gained)}};
                EXPECT_EQ(tamer->GetHasStatPoint() - points, 3 * gained);
                // Only newly reachable gems make a row: 50 waiting before and 80 after gives 30.
                // No row is expected when the difference is zero.
                if (const int64_t mail = MailboxGems(*tamer) - mailbox; mail > 0) {
                    ++mailed;
                    expected.push_back({engine::LoadSprite(gem->image.reference), Text("CommonReward_Mailbox", mail)});
                }
                // At most one unlock row is expected, for the first tool whose minLevel equals the
                // final level. Jumping from 4 to 6 expects none for a tool at level 5.
                for (const auto& tool : ScriptableContents::Instance().collectToolInfos)
                    if (tool.minLevel == tamer->level) {
                        expected.push_back({engine::LoadSprite(tool.icon.reference),
                                            GameUtil::GetLocalizedText("CommonReward_Unlocked")});
                        break;
                    }
                const std::vector<Row> shown = Shown();
                // Row order matters, and equal sizes must be asserted first because the loop
                // indexes both lists.
                ASSERT_EQ(shown.size(), expected.size());
                for (size_t i = 0; i < shown.size(); ++i) {
                    // Checked separately, since two null sprites would compare equal.
                    EXPECT_TRUE(shown[i].sprite) << "level-up row " << i << " has no picture";
                    EXPECT_EQ(shown[i].sprite, expected[i].sprite) << "level-up row " << i;
                    EXPECT_EQ(shown[i].text, expected[i].text) << "level-up row " << i;
                }
                EXPECT_EQ(Popup().txt_desc->text(), GameUtil::GetLocalizedText("CommonReward_02"));
                // The level-up page comes first, so frames are stepped until it gives way to the
                // item page read below.
                StepUntil([] { return !Popup().isLevelUpShown; }, 3);
            }
            std::vector<Row> expected;
            for (const ScriptableItemAndAmount& i : reward.items) {
                // Entries without a positive amount are expected to have no row.
                if (i.amount <= 0) continue;
                const int64_t now = tamer->GetItemAmount(i.itemType, i.itemIntKey);
                const int64_t was = before[std::make_pair(i.itemType, i.itemIntKey)];
                EXPECT_EQ(now - was, i.amount) << "item " << i.itemIntKey;
                expected.push_back({engine::LoadSprite(i.itemInfo()->image.reference), std::to_string(i.amount)});
            }
            const std::vector<Row> shown = Shown();
            ASSERT_EQ(shown.size(), expected.size());
            for (size_t i = 0; i < shown.size(); ++i) {
                EXPECT_TRUE(shown[i].sprite) << "reward row " << i << " has no picture";
                EXPECT_EQ(shown[i].sprite, expected[i].sprite) << "reward row " << i;
                EXPECT_EQ(shown[i].text, expected[i].text) << "reward row " << i;
            }
            // A reward of experience alone lists no items, so the description is left unchecked.
            if (!expected.empty()) {
                EXPECT_EQ(Popup().txt_desc->text(), GameUtil::GetLocalizedText("CommonReward_01"));
            }
            WaitUntilClosed();
        }
    }
    // These counts keep the test from passing when the tables yield few rewards or the level-up
    // and mailbox branches never run.
    EXPECT_GT(rewards, 10);
    EXPECT_GT(levelUps, 0);
    EXPECT_GT(mailed, 0) << "some reward reaches a level whose gems wait in the mailbox";
}

}  // namespace
