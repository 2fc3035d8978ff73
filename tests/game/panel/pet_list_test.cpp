/*
 * Checks the armour list on the equipment page: its owned and worn marks, its progress bars, when
 * it redraws, and the popup its entries open. The fixture starts a player and takes the armour
 * table, and slot i of the list is expected to show entry i of that table. Tests usually change
 * the player first and then open the list, because writing to the player's fields directly sends
 * no message that would redraw it.
 */
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/panel/ui/equip/ui_bottom_equip.hpp"
#include "game/panel/ui/equip/ui_bottom_equip_pet.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_equip_popup.hpp"
#include "tests/game/panel/panel_fixture.hpp"

namespace {

using game::BottomTabType;
using game::EquipType;

class PetListTest : public panel_test::PanelTest {
protected:
    // Position of the list among the equipment page's tabs, used for both its content and its
    // button, so the two arrays must keep the same order.
    static constexpr int PetTab = 3;

    PetListTest() {
        game::UISystemMessage::Create(uiRoot);
        player = StartPlaying();
        armors = game::ScriptableEquip::GetEquipInfos(EquipType::armor);
    }
    game::UIBottomEquip* Page() { return dynamic_cast<game::UIBottomEquip*>(bottom->contents[1].get()); }
    game::UIBottomEquip_pet* List() { return dynamic_cast<game::UIBottomEquip_pet*>(Page()->contents[PetTab].get()); }
    void OpenList() {
        TapTab(BottomTabType::equip);
        Click(Page()->tabOffs[PetTab]->transform()->parent()->gameObject());
    }
    // Takes a position in armors, not an item key. It doesn't check for an existing slot, so
    // calling it twice for one armour would add a second one.
    void Own(size_t position, int32_t amount) {
        game::ArmorSlot slot;
        slot.Index = armors[position]->intKey;
        slot.Level = 1;
        slot.Amount = amount;
        player->armors.push_back(slot);
    }

    game::Player* player = nullptr;
    std::vector<const game::EquipInfo*> armors;
};

TEST_F(PetListTest, TheTabListsEveryArmourAndMarksOwnedAndWornOnes) {
    ASSERT_GE(armors.size(), 2u);
    Own(1, 3);
    player->AttachArmorIndex = armors[1]->intKey;
    OpenList();
    ASSERT_TRUE(List()->IsShow());
    ASSERT_EQ(List()->slots.size(), armors.size());
    game::UIBottomEquip_petSlot* owned = List()->slots[1].get();
    EXPECT_TRUE(owned->obj_select->activeSelf());
    EXPECT_TRUE(owned->img_icon->enabled());
    game::UIBottomEquip_petSlot* missing = List()->slots[0].get();
    EXPECT_FALSE(missing->obj_select->activeSelf());
    EXPECT_EQ(missing->txt_name->text(), armors[0]->GetName());
    // The "/ 5" text applies to armour that can be mixed. Three copies of the five needed fill the
    // bar to 3 / 5 = 0.6.
    if (armors[1]->enableMix) {
        EXPECT_EQ(owned->txt_progress->text(), "3 / 5");
        EXPECT_FLOAT_EQ(owned->slider_progress->value(), 0.6f);
    }
}

// Five copies make a mix. Seven print as "7 / 5" while the bar stops at 1, and 12000 prints as
// 9999, the highest number shown. Armour that can't be mixed shows MAX in place of the 5.
TEST_F(PetListTest, ProgressShowsCopiesAgainstAMixOrMax) {
    ASSERT_FALSE(armors.empty());
    game::EquipInfo info = *armors[0];
    game::UIBottomEquip_petSlot* slot = nullptr;
    OpenList();
    slot = List()->slots[0].get();
    struct Case {
        bool mixable;
        int32_t count;
        std::string text;
        float fill;
    };
    const Case cases[] = {
        {true, 3, "3 / 5", 0.6f},        {true, 7, "7 / 5", 1.0f},    {true, 12000, "9999 / 5", 1.0f},
        {false, 12000, "9999 / MAX", 1}, {false, 0, "0 / MAX", 0.0f},
    };
    for (const Case& c : cases) {
        info.enableMix = c.mixable;
        // Points the slot at a local copy, so enableMix can be changed without touching the shared
        // table. The copy ends with the test, so the slot must not be drawn after that.
        slot->equipInfo = &info;
        slot->SetProgress(c.count);
        EXPECT_EQ(slot->txt_progress->text(), c.text) << c.count;
        EXPECT_FLOAT_EQ(slot->slider_progress->value(), c.fill) << c.count;
    }
}

TEST_F(PetListTest, WearingAnotherArmourMovesTheMark) {
    ASSERT_GE(armors.size(), 2u);
    Own(0, 1);
    Own(1, 1);
    player->AttachArmorIndex = armors[0]->intKey;
    OpenList();
    ASSERT_TRUE(List()->slots[0]->obj_select->activeSelf());
    // No message is sent by the test here, so AttachArmor itself has to bring about the redraw
    // that moves the mark.
    player->AttachArmor(armors[1], EquipType::armor, true);
    EXPECT_FALSE(List()->slots[0]->obj_select->activeSelf());
    EXPECT_TRUE(List()->slots[1]->obj_select->activeSelf());
}

TEST_F(PetListTest, ARedrawWhileThePanelIsClosedChangesNothing) {
    ASSERT_GE(armors.size(), 2u);
    Own(0, 1);
    player->AttachArmorIndex = armors[0]->intKey;
    OpenList();
    TapClose();
    player->AttachArmorIndex = armors[1]->intKey;
    Own(1, 2);
    // The player now wears armour 1, but the closed panel ignores the message, so the mark stays
    // on armour 0 as last drawn.
    game::ObserverManager::Instance().Notify(game::EquipmentListMessage());
    EXPECT_TRUE(List()->slots[0]->obj_select->activeSelf());
    EXPECT_FALSE(List()->slots[1]->obj_select->activeSelf());
}

// Neither armour is given to the player here, so the popup must open for unowned entries too. The
// last check compares pointers: the popup shows the table's own entry, not a copy.
TEST_F(PetListTest, TappingAnEntryOpensTheEquipmentPopupOnThatArmour) {
    ASSERT_GE(armors.size(), 2u);
    OpenList();
    Click(panel_test::FindNamed(List()->slots[1]->transform(), "btn_slot"));
    game::UIEquipPopup* popup = game::PanelScreens::Of(*manager).equipPopup.get();
    ASSERT_TRUE(popup->IsShow());
    EXPECT_EQ(popup->equipType, EquipType::armor);
    EXPECT_EQ(popup->equipInfo, armors[1]);
}

}  // namespace
