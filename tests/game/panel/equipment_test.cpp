/*
 * Plays through the weapon list and its popup with clicks: enchanting, resetting, attaching,
 * viewing cards and mixing. Each test puts weapons and currency on the player first, then opens
 * the popup on a cell, whose position equals the weapon's position in the weapons vector. Results
 * are read from the player as well as from the labels and buttons that should follow. Stone prices
 * are computed with the game's own price function, so the checks do not repeat its numbers.
 */
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/panel/ui/equip/ui_bottom_equip.hpp"
#include "game/panel/ui/equip/ui_bottom_equip_default.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_card_detail_popup.hpp"
#include "game/panel/ui/popups/ui_equip_popup.hpp"
#include "game/panel/ui/popups/ui_equip_popup_card.hpp"
#include "game/panel/ui/stat/ui_bottom_stat.hpp"
#include "game/shop/ui/ui_contents_resource.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/hud_screens.hpp"
#include "tests/game/panel/panel_fixture.hpp"
#include "tests/game/startup/portrait_fit.hpp"

namespace {

using game::BottomTabType;
using game::EquipType;

// The equipment page with the first weapon owned at a level, and the popup opened on it through its cell.
class EquipmentTest : public panel_test::PanelTest {
protected:
    // The alarm popup and the message screen are created before play starts: reset and mixing wait
    // for a click on the alarm's confirm button, and refusals are read back as messages.
    EquipmentTest() {
        game::HudScreens::Of(*manager).alarmPopup = game::UIAlarmPopup::Create(uiRoot);
        game::UISystemMessage::Create(uiRoot);
        player = StartPlaying();
        weapons = game::ScriptableEquip::GetEquipInfos(EquipType::weapon);
        popup = game::PanelScreens::Of(*manager).equipPopup.get();
    }
    // The reference points into the player's own list. Use it before the next Own, since a
    // push_back may move the elements and leave it dangling.
    game::EquipmentSlot& Own(size_t position, int32_t level, int32_t amount) {
        game::EquipmentSlot slot;
        slot.Index = weapons[position]->intKey;
        slot.Level = level;
        slot.Amount = amount;
        player->equipments.push_back(slot);
        return player->equipments.back();
    }
    // Page 1 of the panel is equipment and its first inner list holds the weapons. Null comes back
    // if either has another type, which OpenPopupOnCell checks before using it.
    game::UIBottomEquip_default* WeaponList() {
        auto* page = dynamic_cast<game::UIBottomEquip*>(bottom->contents[1].get());
        return page ? dynamic_cast<game::UIBottomEquip_default*>(page->contents[0].get()) : nullptr;
    }
    // A failed ASSERT returns from this helper alone, so the calling test would go on with the
    // popup closed.
    void OpenPopupOnCell(size_t position) {
        TapTab(BottomTabType::equip);
        game::UIBottomEquip_default* list = WeaponList();
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->slots.size(), position);
        Click(panel_test::FindNamed(list->slots[position]->transform(), "btn_slot"));
        ASSERT_TRUE(popup->IsShow());
    }
    // Finds the button by object name under the popup, so renaming the object breaks the tests
    // that press it.
    void Press(const char* name) { Click(panel_test::FindNamed(popup->transform(), name)); }
    std::string Text(engine::Transform* under, const char* name) {
        return panel_test::FindNamed(under, name)->GetComponent<engine::ui::Text>()->text();
    }

    game::Player* player = nullptr;
    std::vector<const game::EquipInfo*> weapons;
    game::UIEquipPopup* popup = nullptr;
};

TEST_F(EquipmentTest, EnchantingSpendsTheFormulasStonesAndEveryViewRedraws) {
    ASSERT_GE(weapons.size(), 2u);
    game::EquipmentSlot& slot = Own(0, 10, 1);
    player->enchantStone = 1000;
    OpenPopupOnCell(0);
    const game::EquipInfo& w = *weapons[0];
    // The price depends on the level being left: going from 10 to 11 costs the price for 10. It is
    // taken before the press and compared with the label first.
    const int64_t price = game::ScriptableWeapon::GetLevelUpPrice(w.grade, w.tier, 10);
    EXPECT_EQ(popup->txt_enchantPrice->text(), game::NumberText::Format(static_cast<double>(price)));
    PressOneFrame(panel_test::FindNamed(popup->transform(), "btn_enchant"));
    EXPECT_EQ(player->GetEquipmentSlot(w.intKey)->Level, 11);
    EXPECT_EQ(player->enchantStone, 1000 - price);
    // Three views have to follow one enchant: the popup's name line, its stone counter and the
    // list cell behind it. The popup writes the level with a dot after Lv, the cell without one.
    EXPECT_NE(popup->txt_enchantName->text().find("Lv. 11"), std::string::npos);
    EXPECT_EQ(popup->contentsResource->txt_amount->text(), game::NumberText::Format(static_cast<double>(1000 - price)));
    EXPECT_EQ(WeaponList()->slots[0]->txt_level->text(), "Lv 11");
    (void)slot;
}

TEST_F(EquipmentTest, AnEnchantWithoutEnoughStonesIsRefusedWithItsMessage) {
    Own(0, 10, 1);
    player->enchantStone = 0;
    OpenPopupOnCell(0);
    // The disableEnchantBtn object is active while an enchant can be paid for and inactive while
    // it cannot; with 0 stones it is off.
    EXPECT_FALSE(popup->disableEnchantBtn->activeSelf());
    PressOneFrame(panel_test::FindNamed(popup->transform(), "btn_enchant"));
    EXPECT_EQ(player->GetEquipmentSlot(weapons[0]->intKey)->Level, 10);
    EXPECT_EQ(LastMessage(), game::GameUtil::GetLocalizedText("UIConst_Common_1"));
    // A quick tap, its press and release in one frame as the window delivers them, says the same.
    const size_t before = Messages().size();
    Click(panel_test::FindNamed(popup->transform(), "btn_enchant"));
    // Half a second passes before counting, so a tap that went on repeating would add more than
    // the one expected message.
    world.StepSeconds(0.5);
    EXPECT_EQ(Messages().size(), before + 1);
    EXPECT_EQ(LastMessage(), game::GameUtil::GetLocalizedText("UIConst_Common_1"));
}

TEST_F(EquipmentTest, StonesGainedWhileTheEnchantTabShowsUpdateThePriceStateAtOnce) {
    Own(0, 10, 1);
    player->enchantStone = 0;
    OpenPopupOnCell(0);
    ASSERT_FALSE(popup->disableEnchantBtn->activeSelf());
    // The stones arrive while the popup is open and nothing reopens it, so the button has to react
    // to the gain itself. 500 stones cover the price at level 10.
    player->AddEnchantStone(500, false);
    EXPECT_TRUE(popup->disableEnchantBtn->activeSelf());
}

TEST_F(EquipmentTest, TheEnchantButtonIsDimmedExactlyWhileNoEnchantIsPossible) {
    ASSERT_GE(weapons.size(), 2u);
    Own(0, 10, 1);
    // With a million stones price cannot be the obstacle, so not owning the weapon is what dims
    // the button.
    player->enchantStone = 1000000;
    // A weapon not owned: the button is dimmed and a press changes nothing.
    OpenPopupOnCell(1);
    EXPECT_FALSE(popup->disableEnchantBtn->activeSelf());
    // The two objects work in opposite senses: disableEnchantBtn is on when an enchant is
    // possible, obj_enchantDisable when it is not.
    EXPECT_TRUE(popup->obj_enchantDisable->activeSelf());
    PressOneFrame(panel_test::FindNamed(popup->transform(), "btn_enchant"));
    EXPECT_EQ(player->enchantStone, 1000000);
    popup->Close();
    // The owned one with stones enough is lit.
    OpenPopupOnCell(0);
    EXPECT_TRUE(popup->disableEnchantBtn->activeSelf());
    EXPECT_FALSE(popup->obj_enchantDisable->activeSelf());
}

TEST_F(EquipmentTest, ResetRefundsTheStonesOfEveryLevelAboveOneForAHundredRubies) {
    Own(0, 4, 1);
    player->ruby = 150;
    // Starting from 0 stones makes the final balance equal to the refund.
    player->enchantStone = 0;
    OpenPopupOnCell(0);
    Press("obj_enchantResetEquip");
    Click(game::HudScreens::Of(*manager).alarmPopup->btn_confirm->gameObject());
    const game::EquipInfo& w = *weapons[0];
    int64_t refund = 0;
    // A weapon at level 4 has paid the prices for levels 1, 2 and 3, so the loop stops before 4,
    // whose price was never paid. The rubies go from 150 to 50.
    for (int l = 1; l < 4; ++l) refund += game::ScriptableWeapon::GetLevelUpPrice(w.grade, w.tier, l);
    EXPECT_EQ(player->GetEquipmentSlot(w.intKey)->Level, 1);
    EXPECT_EQ(player->ruby, 50);
    EXPECT_EQ(player->enchantStone, refund);
}

TEST_F(EquipmentTest, AttachingWearsTheWeaponChangesTheStatsAndRefusesASecondWithinFiveSeconds) {
    ASSERT_GE(weapons.size(), 2u);
    Own(0, 5, 1);
    Own(1, 5, 1);
    // Flat attack and its percentage are multiplied because a weapon may change either one;
    // comparing a single factor could miss the effect.
    const double attackBefore = player->Attack() * player->AttackAddPercent();
    OpenPopupOnCell(0);
    Press("obj_attachButton");
    EXPECT_EQ(player->AttachEquipIndex, weapons[0]->intKey);
    EXPECT_FALSE(popup->IsShow());
    EXPECT_NE(player->Attack() * player->AttackAddPercent(), attackBefore);
    EXPECT_TRUE(WeaponList()->slots[0]->obj_select->activeSelf());
    // The test makes no wait between the two attaches, so this one falls within the five seconds
    // and the first weapon stays on.
    OpenPopupOnCell(1);
    Press("obj_attachButton");
    EXPECT_EQ(player->AttachEquipIndex, weapons[0]->intKey);
    EXPECT_EQ(LastMessage(), game::GameUtil::GetLocalizedText("UIConst_Common_6"));
}

TEST_F(EquipmentTest, ATapOnTheDimmedAttachButtonOfAWeaponNotOwnedSaysSoAndKeepsThePopup) {
    ASSERT_GE(weapons.size(), 2u);
    Own(0, 1, 1);
    // The first weapon is worn directly through the player, which gives the refused tap something
    // that it must leave unchanged.
    player->AttachEquipment(weapons[0], EquipType::weapon, true);
    OpenPopupOnCell(1);
    ASSERT_TRUE(popup->obj_disableAttach->activeInHierarchy()) << "the attach button is dimmed";
    // The dimmed button still takes the click and answers with a message. Closing is the sign of a
    // successful attach, so the popup has to stay open here.
    Press("obj_attachButton");
    EXPECT_TRUE(popup->IsShow()) << "the dimmed button closed the popup";
    EXPECT_EQ(player->AttachEquipIndex, weapons[0]->intKey);
    EXPECT_EQ(LastMessage(), game::GameUtil::GetLocalizedText("UIConst_EquipPopup_NotOwned"));
}

TEST_F(EquipmentTest, AnEmptyCardSlotOpensNothing) {
    Own(0, 5, 1);
    OpenPopupOnCell(0);
    popup->OnClickTab(static_cast<int>(game::EquipPopupTab::card));
    game::UIEquipPopup_cardSlot* slot = popup->cardSlot1.get();
    ASSERT_EQ(slot->monsterInfo, nullptr);
    // A new detail popup is put in place just before the tap, so its shown state speaks for this
    // tap alone.
    game::PanelScreens::Of(*manager).cardDetailPopup = game::UICardDetailPopup::Create(uiRoot);
    slot->OnClickDetail();
    EXPECT_FALSE(game::PanelScreens::Of(*manager).cardDetailPopup->IsShow());
}

TEST_F(EquipmentTest, AttachedCardsShowTheirMonstersFittedToTheirSprites) {
    game::EquipmentSlot& weapon = Own(0, 5, 1);
    // The card slots hold monster keys. They are written before the popup opens, so that opening
    // it draws both monsters.
    weapon.CardSlot1 = 1;
    weapon.CardSlot2 = 2;
    OpenPopupOnCell(0);
    popup->OnClickTab(static_cast<int>(game::EquipPopupTab::card));
    for (game::UIEquipPopup_cardSlot* slot : {popup->cardSlot1.get(), popup->cardSlot2.get()}) {
        ASSERT_NE(slot->monsterInfo, nullptr);
        EXPECT_TRUE(portrait_test::FitsItsSprite(slot->preview_pivotSetter.get(), slot->img_preview.get()))
            << slot->gameObject()->name;
    }
}

TEST_F(EquipmentTest, TheCardChooserGrowsInWholeRowsOfSix) {
    struct Case {
        int32_t cards, cells;
    };
    // The grid starts at 30 cells and always keeps a free one: 5 cards fit in 30, but exactly 30
    // cards already need another row, giving 36. 35 still fit, and 36 lead to 42.
    for (const Case& c : {Case{0, 30}, Case{5, 30}, Case{30, 36}, Case{35, 36}, Case{36, 42}})
        EXPECT_EQ(game::UIEquipPopup_cardList::CellCount(c.cards), c.cells) << c.cards;
}

TEST_F(EquipmentTest, MixAllCombinesUpTheTableInOnePass) {
    ASSERT_GE(weapons.size(), 3u);
    // One weapon that cannot be mixed could break the chain, so the test is skipped instead of
    // reporting a wrong amount.
    for (const game::EquipInfo* w : weapons)
        if (!w->enableMix) GTEST_SKIP() << "the sample weapons are not all mixable";
    // Five of a kind make one of the next: 25 of the first become 5 of the second, and those
    // become 1 of the third. The amounts 0, 0 and 1 require that the 5 just made are used in the
    // same pass.
    Own(0, 1, 25);
    TapTab(BottomTabType::equip);
    auto* page = dynamic_cast<game::UIBottomEquip*>(bottom->contents[1].get());
    Click(page->obj_allMix.get());
    Click(game::HudScreens::Of(*manager).alarmPopup->btn_confirm->gameObject());
    EXPECT_EQ(player->GetEquipmentSlot(weapons[0]->intKey)->Amount, 0);
    EXPECT_EQ(player->GetEquipmentSlot(weapons[1]->intKey)->Amount, 0);
    EXPECT_EQ(player->GetEquipmentSlot(weapons[2]->intKey)->Amount, 1);
}

}  // namespace
