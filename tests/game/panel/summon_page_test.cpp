/*
 * Follows summons from the player's records to the list on the page, the popup and the world. The
 * fixture lays a flat nav mesh, starts play and keeps the summon popup; tests then add records
 * straight to the player and open the tab, which draws them. The popup spends copies, raises
 * levels and attaches, and the tests read the result back from the records, the rows and the
 * attach slots.
 */
#include "engine/ui/text.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/data/game_util.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_summon_popup.hpp"
#include "game/panel/ui/summon/ui_bottom_summon.hpp"
#include "tests/game/panel/panel_fixture.hpp"
#include "tests/game/startup/portrait_fit.hpp"
#include "tests/support/flat_nav_mesh.hpp"

namespace {

using game::BottomTabType;

class SummonPageTest : public panel_test::PanelTest {
protected:
    SummonPageTest() {
        game::UISystemMessage::Create(uiRoot);
        tamer_test::AddFlatNavMesh(world.scene(), {-50, -50, 100, 100});
        player = StartPlaying();
        popup = game::PanelScreens::Of(*manager).summonPopup.get();
    }
    // Adds a record without telling the page, so call it before opening the tab if the row should
    // be drawn. The reference points into a vector and a later Own may move it; tests look the
    // record up again with FindSummonSlot.
    game::SummonSlot& Own(int32_t key, int32_t level, int32_t copies) {
        game::SummonSlot slot;
        slot.intKey = key;
        slot.level = level;
        slot.amount = copies;
        player->summons.push_back(slot);
        return player->summons.back();
    }
    // The summon page is the third content of the panel, though the tab that opens it is
    // BottomTabType::skill.
    game::UIBottomSummon* Page() { return dynamic_cast<game::UIBottomSummon*>(bottom->contents[2].get()); }
    // Children without the slot component are skipped, and null means that no row shows the key.
    game::UIBottomSkillListSlot* Entry(int32_t key) {
        for (int i = 0; i < Page()->summonListContent->childCount(); ++i) {
            auto* e = Page()->summonListContent->GetChild(i)->gameObject()->GetComponent<game::UIBottomSkillListSlot>();
            if (e && e->GetIntKey() == key) return e;
        }
        return nullptr;
    }
    // An ASSERT that fails here leaves only this helper, not the test that called it. The tab is
    // tapped on each call, so the row is found in the list as it is now.
    void OpenPopupOn(int32_t key) {
        TapTab(BottomTabType::skill);
        game::UIBottomSkillListSlot* entry = Entry(key);
        ASSERT_NE(entry, nullptr);
        Click(panel_test::FindNamed(entry->transform(), "btn_slot"));
        ASSERT_TRUE(popup->IsShow());
        EXPECT_TRUE(portrait_test::FitsItsSprite(popup->previewPivotSetter.get(), popup->img_icon.get()));
    }

    game::Player* player = nullptr;
    game::UISummonPopup* popup = nullptr;
};

TEST_F(SummonPageTest, TheListShowsOwnedSummonsFirstAndAtLeast35Frames) {
    Own(2, 5, 0);
    Own(1, 9, 0);
    TapTab(BottomTabType::skill);
    EXPECT_EQ(Page()->summonListContent->childCount(), game::UIBottomSummon::minListSlotCount);
    ASSERT_EQ(Page()->summonList.size(), 2u);
    // Summon 1 was added second but comes first; it has both the lower key and the higher level.
    EXPECT_EQ(Page()->summonList[0]->intKey, 1);
    EXPECT_EQ(Entry(1)->txt_level->text(), "Lv.9");
}

// Reserving one more than the capacity forces the vector to move its storage. A row that kept a
// pointer to its record would then read freed memory, so a row has to find its record again.
TEST_F(SummonPageTest, TheMixStateReadsEachRowsRecordAsItIsAfterRecordsWereAddedBehindThePage) {
    Own(1, 4, 3);
    TapTab(BottomTabType::skill);
    ASSERT_NE(Entry(1), nullptr);
    // Records added without the page being told (as a mix adds its result) move the ones the rows were drawn from.
    player->summons.reserve(player->summons.capacity() + 1);
    for (int32_t key = 2; key <= 4; ++key) Own(key, 1, 0);
    player->FindSummonSlot(1)->amount = 7;
    player->FindSummonSlot(1)->level = 6;
    // The mix state shows the copies and the normal state the level. The rows were drawn with 3
    // copies and level 4, so "7" and "Lv.6" can only come from a fresh read.
    Page()->SetMonsterMixState(true, true);
    EXPECT_EQ(Entry(1)->txt_level->text(), "7");
    Page()->SetMonsterMixState(false, true);
    EXPECT_EQ(Entry(1)->txt_level->text(), "Lv.6");
}

TEST_F(SummonPageTest, EachMonstersPreviewIsFittedToItsOwnSpriteWithoutDrifting) {
    Own(1, 5, 0);
    Own(2, 5, 0);
    // OpenPopupOn checks the fit each time: the second monster's fit starts from the picture's first place.
    OpenPopupOn(1);
    popup->Close();
    OpenPopupOn(2);
    popup->Close();
    // Back to the first monster: a fit that added its offset to the previous one would be off by
    // now.
    OpenPopupOn(1);
}

TEST_F(SummonPageTest, ALevelUpUseSpendsCopiesAndRaisesTheLevel) {
    Own(1, 1, 10);
    OpenPopupOn(1);
    const int32_t cost = game::GameUtil::GetSummonLevelUpCost(1);
    Click(panel_test::FindNamed(popup->transform(), "btn_levelUp"));
    const game::SummonSlot* slot = player->FindSummonSlot(1);
    EXPECT_EQ(slot->amount, 10 - cost);
    // Level and experience are joined into one number so that either gain counts: level 1 with 30
    // experience gives 1000030, level 2 with none gives 2000000, both above 1000000.
    EXPECT_GT(slot->level * 1000000LL + slot->exp, 1 * 1000000LL);
}

TEST_F(SummonPageTest, AtTheLevelCapAUseSpendsNothing) {
    Own(1, player->summonMaxLevel(), 10);
    OpenPopupOn(1);
    Click(panel_test::FindNamed(popup->transform(), "btn_levelUp"));
    EXPECT_EQ(player->FindSummonSlot(1)->amount, 10);
    EXPECT_EQ(player->FindSummonSlot(1)->level, player->summonMaxLevel());
}

TEST_F(SummonPageTest, TooFewCopiesAreRefusedWithItsMessage) {
    Own(1, 12, 0);
    OpenPopupOn(1);
    Click(panel_test::FindNamed(popup->transform(), "btn_levelUp"));
    EXPECT_EQ(player->FindSummonSlot(1)->level, 12);
    EXPECT_EQ(LastMessage(), game::GameUtil::GetLocalizedText("UIConst_SummonLevel_03"));
}

TEST_F(SummonPageTest, AttachingInThePopupFillsAnAttachSlotAndTheSummonComesOut) {
    Own(1, 5, 0);
    OpenPopupOn(1);
    Click(popup->btn_attachButton->gameObject());
    EXPECT_FALSE(popup->IsShow());
    EXPECT_TRUE(player->HasAttachSummonSlot(1));
    EXPECT_TRUE(Page()->attachSlots[0]->obj_attach->activeSelf());
    EXPECT_TRUE(Entry(1)->obj_select->activeSelf());
    // The test brings the summon out itself by calling the respawn on a camera-off screen made for
    // the purpose.
    world.Create("CameraOff")->AddComponent<game::UICameraOff>()->RespawnAttachedSummons(*player);
    EXPECT_NE(player->GetSpawnSummonEntity(1), nullptr);
}

TEST_F(SummonPageTest, WithBothSlotsTakenThePlayerPicksTheSlotToReplace) {
    Own(1, 5, 0);
    Own(2, 5, 0);
    Own(3, 5, 0);
    // Slot 0 holds summon 1 and slot 1 holds summon 2, so the third has no free slot and the page
    // must ask which one to replace.
    player->attachSummons = {{0, 1, 0}, {1, 2, 0}};
    OpenPopupOn(3);
    Click(popup->btn_attachButton->gameObject());
    EXPECT_TRUE(Page()->isAttachMode);
    EXPECT_TRUE(Page()->obj_cancelAttachSlot->activeSelf());
    engine::Transform* hint = Page()->obj_cancelAttachSlot->transform()->Find("txt_attachHint");
    // Active in the hierarchy, not just itself, because a hint under a hidden parent would not be
    // seen.
    ASSERT_TRUE(hint && hint->gameObject()->activeInHierarchy()) << "the page says to tap a slot";
    EXPECT_EQ(hint->gameObject()->GetComponent<engine::ui::Text>()->text(),
              game::GameUtil::GetLocalizedText("UIConst_BottomSummon_PickSlot"));
    Click(Page()->attachSlots[1]->gameObject());
    EXPECT_EQ(player->GetAttachSummonSlot_SlotIndex(1)->Value, 3);
    EXPECT_FALSE(Page()->isAttachMode);
}

}  // namespace
