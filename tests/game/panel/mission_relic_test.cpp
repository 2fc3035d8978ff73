/*
 * Follows completed missions into relics: the relic tab, the relic popup, the player's stats and
 * the costume that becomes available. Complete writes the finished missions on the player, and the
 * tests then open pages by tapping and read the widgets. The missions are set before the tab is
 * opened, so the list is drawn from the final state. Relics, groups and costumes come from the
 * game's own tables, so the expected numbers depend on that data.
 */
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/data/costume_info.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/missions/tables/scriptable_mission.hpp"
#include "game/missions/tables/scriptable_mission_relic.hpp"
#include "game/panel/ui/equip/ui_bottom_equip.hpp"
#include "game/panel/ui/equip/ui_bottom_equip_costume.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_costume_popup.hpp"
#include "game/panel/ui/stat/ui_bottom_stat.hpp"
#include "game/panel/ui/ui_equip_relic_list_popup.hpp"
#include "game/panel/ui/ui_mission_relic_detail_popup.hpp"
#include "tests/game/panel/panel_fixture.hpp"

namespace {

using game::BottomTabType;

// The relic tab of the equipment page and the relic popup, over the shipped first chapter.
class MissionRelicTest : public panel_test::PanelTest {
protected:
    // The animation controller is put on the player before the first frame. StartPlaying creates
    // the player and steps at once, leaving no room for that, so its two parts are done separately
    // here.
    MissionRelicTest() {
        game::UISystemMessage::Create(uiRoot);
        player = MakeLocalPlayer();
        player->animationController = player->gameObject()->AddComponent<game::AnimationController>();
        world.Step();
    }
    // Sets a total and does not add to one: the old completions are cleared first, so Complete(4)
    // followed by Complete(5) leaves five missions, bits 0 to 4 of chapter 0.
    void Complete(int32_t count) {
        player->completedMissions.clear();
        for (int32_t bit = 0; bit < count; ++bit) player->AddCompletedMission(0, bit);
    }
    // A fatal assertion leaves only this helper, not the test that called it, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE to stop there as well.
    void OpenRelicTab() {
        TapTab(BottomTabType::equip);
        auto* page =
            dynamic_cast<game::UIBottomEquip*>(bottom->contents[static_cast<size_t>(BottomTabType::equip)].get());
        ASSERT_NE(page, nullptr);
        // The highlight object is a child of the tab, so the click goes to its parent.
        Click(page->tabOns[2]->transform()->parent()->gameObject());
    }
    game::UIEquipRelicListPopup& List() { return *game::PanelScreens::Of(*manager).equipRelicListPopup; }
    game::UIMissionRelicDetailPopup& Detail() { return *game::PanelScreens::Of(*manager).missionRelicDetailPopup; }
    // Reads the icons from the live list, so the tab has to be open first. A group index past the
    // end throws instead of reading out of range.
    std::vector<game::UIBottomEquip_missionRelicSlot*> Icons(size_t group) {
        std::vector<game::UIBottomEquip_missionRelicSlot*> out;
        engine::Transform* icons = List().groupSlots.at(group)->contentParent.get();
        for (int i = 0; i < icons->childCount(); ++i)
            out.push_back(icons->GetChild(i)->gameObject()->GetComponent<game::UIBottomEquip_missionRelicSlot>());
        return out;
    }

    game::Player* player = nullptr;
};

// Seven completions are one full step of five, which gives the first relic, plus two towards the
// next: 2 / 5 is the 0.4 on the bar. The other three icons of the chapter stay disabled.
TEST_F(MissionRelicTest, TheRelicTabListsTheChapterGroupsAndOwnedRelicsInColour) {
    Complete(7);
    ASSERT_NO_FATAL_FAILURE(OpenRelicTab());
    ASSERT_TRUE(List().IsShow());
    ASSERT_EQ(List().groupSlots.size(), game::ScriptableMissionRelic::Instance().cachedRelicInfos.size());
    game::UIBottomEquip_missionRelicGroupSlot& first = *List().groupSlots[0];
    EXPECT_EQ(first.txt_title->text(), game::ScriptableMission::GetChapterText(0));
    EXPECT_FLOAT_EQ(first.slider_progress->value(), 0.4f);
    EXPECT_TRUE(first.isOpen()) << "the first groups start unfolded";
    auto icons = Icons(0);
    ASSERT_EQ(icons.size(), 4u);
    EXPECT_TRUE(icons[0]->img_icon->enabled()) << "five completions own the first relic";
    for (size_t i = 1; i < icons.size(); ++i) EXPECT_FALSE(icons[i]->img_icon->enabled()) << i;

    // Folding the group hides its icons and shrinks it to its header.
    Click(panel_test::FindNamed(first.transform(), "btn_header"));
    EXPECT_FALSE(first.isOpen());
    EXPECT_FALSE(first.obj_items->activeSelf());
    EXPECT_FLOAT_EQ(first.rectTransform->sizeDelta().y, game::UIBottomEquip_missionRelicGroupSlot::ClosedHeight);
    Click(panel_test::FindNamed(first.transform(), "btn_header"));
    EXPECT_FLOAT_EQ(first.rectTransform->sizeDelta().y, 316);
}

// Five completions own relic 0 and not relic 1, so stepping right changes the count from "1 / 1"
// to "0 / 1"; unowned relics can be viewed too. The left arrow is hidden at index 0, where there
// is nothing before it.
TEST_F(MissionRelicTest, ARelicIconOpensItsPopupAndTheArrowsStepThroughTheChapter) {
    Complete(5);
    ASSERT_NO_FATAL_FAILURE(OpenRelicTab());
    Click(panel_test::FindNamed(Icons(0)[0]->transform(), "btn_slot"));
    ASSERT_TRUE(Detail().IsShow());
    const game::MissionRelicInfo* relic = game::ScriptableMissionRelic::Instance().GetRelicInfo(0, 0);
    EXPECT_EQ(Detail().txt_relicName->text(), relic->GetName());
    EXPECT_EQ(Detail().txt_enchantAmount->text(), "1 / 1");
    EXPECT_FALSE(Detail().obj_arrowL->activeSelf());
    EXPECT_TRUE(Detail().obj_arrowR->activeSelf());
    EXPECT_EQ(Detail().trans_have->childCount(), 1) << "one stat line";
    Click(Detail().obj_arrowR.get());
    EXPECT_EQ(Detail().relicIndex, 1);
    EXPECT_EQ(Detail().txt_enchantAmount->text(), "0 / 1");
    EXPECT_EQ(Detail().trans_have->childCount(), 1) << "the stat row is reused";
    Click(Detail().obj_arrowL.get());
    EXPECT_EQ(Detail().relicIndex, 0);
}

// Checks both sides of the threshold: four completions give no relic, five give one. The attack
// bonus is measured against the value read at the start, so whatever the player already had
// doesn't matter.
TEST_F(MissionRelicTest, TheFirstRelicsBonusReachesTheStatsAndItsChaptersCostumeCanBeWorn) {
    const double attack = player->cachedAllEquipment.attackPercent;
    Complete(4);
    EXPECT_EQ(player->missionRelicCount, 0);
    Complete(5);
    EXPECT_EQ(player->missionRelicCount, 1);
    // The bonus is a float widened to double, and 0.2f widened is not the double 0.2. Writing
    // plain 0.2 here would fail the near-exact comparison.
    EXPECT_DOUBLE_EQ(player->cachedAllEquipment.attackPercent, attack + static_cast<double>(0.2f));

    // The chapter's costume can now be bought, then worn.
    const auto costumes = game::ScriptableEquip::GetEquipInfos(game::EquipType::costume);
    // The position found here also picks the slot on the costume page, which works because the
    // page lists the costumes in table order. Costumes already owned are skipped, since the test
    // has to buy one.
    size_t position = 0;
    for (; position < costumes.size(); ++position) {
        const auto* c = dynamic_cast<const game::CostumeInfo*>(costumes[position]);
        if (c && c->getChapter == 0 && !player->GetCostumeSlot(c->intKey)) break;
    }
    ASSERT_LT(position, costumes.size()) << "a first-chapter costume not owned yet";
    TapTab(BottomTabType::stat);
    auto* page = dynamic_cast<game::UIBottomStat*>(bottom->contents[0].get());
    Click(page->btn_costumeTab->gameObject());
    Click(page->costume->slots[position]->btn_detailButton->gameObject());
    game::UICostumePopup* popup = game::PanelScreens::Of(*manager).costumePopup.get();
    ASSERT_TRUE(popup->IsShow());
    Click(popup->obj_buyButton.get());
    // Wearing needs the costume's slot, so the purchase is checked first; if it was refused, the
    // last system message is printed with the failure.
    ASSERT_NE(player->GetCostumeSlot(costumes[position]->intKey), nullptr) << LastMessage();
    Click(popup->obj_attachButton.get());
    EXPECT_EQ(player->AttachCostumeIndex, costumes[position]->intKey);
}

}  // namespace
