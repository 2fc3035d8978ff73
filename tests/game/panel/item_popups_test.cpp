/*
 * Opens the content item popup, the card detail popup and the summon popup on chosen data, clicks
 * their buttons, and checks both the widgets and what the player ends up holding. Tests about
 * display alone run with no player, while those that change holdings call StartPlaying first and
 * add slots to that player. Attaching, detaching and dividing a card from the popup take two
 * clicks, the action button and then the alarm popup's confirm or cancel. Some tests change shared
 * state, such as the option keys or the content tables, and put it back so that later tests start
 * from the same data.
 */
#include <string>

#include "engine/text/format.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/data/mission_item_kinds.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/missions/tables/scriptable_mission_item.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_card_detail_popup.hpp"
#include "game/panel/ui/popups/ui_content_item_detail_popup.hpp"
#include "game/panel/ui/popups/ui_equip_popup.hpp"
#include "game/panel/ui/popups/ui_summon_popup.hpp"
#include "game/panel/ui/popups/ui_summon_popup_parts.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/button_click_event.hpp"
#include "game/ui/hud_screens.hpp"
#include "tests/game/panel/panel_fixture.hpp"

namespace {

class ItemPopupTest : public panel_test::PanelTest {
protected:
    // The option keys are static, so they are reset here before a test sets its own. The alarm
    // popup has to exist before Confirm or Cancel runs, because both go straight through its
    // pointer.
    ItemPopupTest() {
        game::UIOption::ResetForTests();
        game::HudScreens::Of(*manager).alarmPopup = game::UIAlarmPopup::Create(uiRoot);
        game::UISystemMessage::Create(uiRoot);
        detail = game::PanelScreens::Of(*manager).contentItemDetailPopup.get();
        card = game::PanelScreens::Of(*manager).cardDetailPopup.get();
    }
    // Runs after a failed assertion too, so a potion or stone key set by one test can't mark an
    // item in the next.
    ~ItemPopupTest() override { game::UIOption::ResetForTests(); }
    static const game::ItemInfo* Content(int32_t key) { return game::ScriptableContents::GetContentInfo(key); }
    std::string Amount() const { return detail->txt_amount[0]->text(); }
    float Fill() const { return detail->slider_amount[0]->value(); }
    void Confirm() { Click(game::HudScreens::Of(*manager).alarmPopup->btn_confirm->gameObject()); }
    void Cancel() { Click(game::HudScreens::Of(*manager).alarmPopup->btn_cancel->gameObject()); }
    // Needs player to be set. With cards at 0 the monster has a slot but no copy of its card, a
    // state some tests rely on. The result refers to the element inside the player's list, so
    // don't keep it across another addition.
    game::SummonSlot& OwnMonster(int32_t key, int32_t cards) {
        game::SummonSlot slot(*game::ScriptableMonster::Instance().FindMonsterInfo(key));
        slot.itemAmount = cards;
        player->summons.push_back(slot);
        return player->summons.back();
    }

    game::UIContentItemDetailPopup* detail = nullptr;
    game::UICardDetailPopup* card = nullptr;
    // Null until a test assigns it; OwnMonster would dereference that null.
    game::Player* player = nullptr;
};

// For a capped item the text shows the real amount and the bar alone is limited: 12000 against
// 9999 prints "12000 / 9999" with a fill of 1. Key 1 is shown as a currency, with no cap in its
// text and a full bar even at 0.
TEST_F(ItemPopupTest, AmountsShowAgainstTheCapOrInFullForCurrencies) {
    struct Case {
        int32_t key;
        int64_t amount;
        std::string text;
        float fill;
    };
    const Case cases[] = {
        {5, 12000, "12000 / 9999", 1},
        {5, 0, "0 / 9999", 0},
        {5, 9999, "9999 / 9999", 1},
        {1, 123456789, game::NumberText::Format(123456789), 1},
        {1, 0, game::NumberText::Format(0), 1},
    };
    for (const Case& c : cases) {
        detail->Open(Content(c.key), c.amount);
        ASSERT_TRUE(detail->IsShow());
        EXPECT_EQ(Amount(), c.text) << c.key << " " << c.amount;
        EXPECT_FLOAT_EQ(Fill(), c.fill) << c.key << " " << c.amount;
        EXPECT_TRUE(detail->obj_etc->activeSelf());
        EXPECT_FALSE(detail->obj_potion->activeSelf());
    }
}

// Potions and stones are compared with separate option keys. With potion 12 and stone 35 in use,
// 13 and 34 still offer the button but carry no mark.
TEST_F(ItemPopupTest, ThePotionAndStoneInUseShowTheirMarkEachAgainstItsOwnKey) {
    game::UIOption::usePotionIntKey = 12;
    game::UIOption::useStoneIntKey = 35;
    struct Case {
        int32_t key;
        bool marked;
    };
    for (const Case& c : {Case{12, true}, Case{13, false}, Case{35, true}, Case{34, false}}) {
        detail->Open(Content(c.key), 1);
        EXPECT_TRUE(detail->obj_potion->activeSelf()) << c.key;
        EXPECT_EQ(detail->obj_attaching->activeSelf(), c.marked) << c.key;
        EXPECT_EQ(detail->txt_button->text(), game::GameUtil::GetLocalizedText("UIConst_EquipPopup_05"));
    }
}

// The button sets the key and does not toggle it, so pressing it on potion 12 while 12 is in use
// leaves 12 in place. The second half attaches stone 34 and checks that the potion key is
// untouched by it.
TEST_F(ItemPopupTest, AttachingTheAttachedPotionKeepsItAndCloses) {
    game::UIOption::usePotionIntKey = 12;
    detail->Open(Content(12), 3);
    Click(detail->obj_potion.get());
    EXPECT_EQ(game::UIOption::usePotionIntKey, 12);
    EXPECT_FALSE(detail->IsShow());
    detail->Open(Content(34), 3);
    Click(detail->obj_potion.get());
    EXPECT_EQ(game::UIOption::useStoneIntKey, 34);
    EXPECT_EQ(game::UIOption::usePotionIntKey, 12);
}

// The warp shares the button object with potions but has its own label and no "in use" mark. The
// portal goes through the same Open call and gets the plain layout, so the choice depends on the
// item passed in and not on which overload is called.
TEST_F(ItemPopupTest, AWarpOffersItsUseButAPortalThroughTheContentFormDoesNot) {
    detail->Open(Content(37), 1);
    EXPECT_TRUE(detail->obj_potion->activeSelf());
    EXPECT_FALSE(detail->obj_attaching->activeSelf());
    EXPECT_EQ(detail->txt_button->text(), game::GameUtil::GetLocalizedText("UIConst_PlayerController_08"));
    game::MonsterPortalItemInfo portal;
    portal.intKey = 1;
    detail->Open(&portal, 1);
    EXPECT_TRUE(detail->obj_etc->activeSelf());
    EXPECT_FALSE(detail->obj_potion->activeSelf());
}

// StartPlaying is not called, so the local player is still the null that the base fixture left.
// The click has to cope with that and must not close the popup as a successful use might.
TEST_F(ItemPopupTest, UsingAWarpWithoutAPlayerLeavesThePopupOpen) {
    detail->Open(Content(37), 1);
    Click(detail->obj_potion.get());
    EXPECT_TRUE(detail->IsShow());
}

// A goal of 0 would make the fill a division by zero; the expected result is a full bar with the
// text "3 / 0". This form takes its name and description directly, so currentItem stays null.
TEST_F(ItemPopupTest, TheGeneralFormWithNoGoalShowsAFullBar) {
    detail->OpenMissionItem(nullptr, {}, "name", "desc", 3, 0, false);
    EXPECT_EQ(Amount(), "3 / 0");
    EXPECT_FLOAT_EQ(Fill(), 1);
    EXPECT_EQ(detail->txt_name->text(), "name");
    EXPECT_EQ(detail->currentItem, nullptr);
}

// Progress decides whether the letter counts as received: at 0 the call opens nothing, at 1 it
// shows "1 / 1". The popup is asked again after the change because the progress is read when it
// opens.
TEST_F(ItemPopupTest, AnItemGivingTalkShowsNothingBeforeTheTalkAndOneOfOneAfter) {
    auto table = std::make_unique<game::ScriptableMissionItem>();
    game::TalkMissionItemInfo talk;
    talk.intKey = 900;
    talk.getMissionItem = true;
    talk.missionItemName = "TestLetter";
    table->talkMissionItemInfos.push_back(talk);
    // Has to follow the push_back, since lookups built earlier would not cover mission 900.
    table->BuildLookups();
    game::ScriptableMissionItem::SetInstanceForTests(std::move(table));
    player = StartPlaying();
    player->progressMissions.push_back({900, 0});
    detail->OpenMissionItem(900);
    EXPECT_FALSE(detail->IsShow());
    player->progressMissions.back().Progress = 1;
    detail->OpenMissionItem(900);
    ASSERT_TRUE(detail->IsShow());
    EXPECT_EQ(Amount(), "1 / 1");
    EXPECT_FLOAT_EQ(Fill(), 1);
    EXPECT_EQ(detail->txt_desc->text(), game::GameUtil::GetLocalizedText("Item_Desc_MissionItem"));
    game::ScriptableMissionItem::ResetForTests();
}

// Opened without a piece of equipment and with the flag false, the card has nothing to attach to,
// detach from or divide, which leaves the disabled button. Passing true instead brings up the
// division button, as the later tests do.
TEST_F(ItemPopupTest, ACardAloneStartsOnTheWeaponTabAndShowsOnlyTheDisabledButton) {
    const game::MonsterInfo* monster = game::ScriptableMonster::Instance().FindMonsterInfo(2);
    card->Open(monster, false);
    ASSERT_TRUE(card->IsShow());
    EXPECT_TRUE(card->tab_weapon_on->activeSelf());
    EXPECT_FALSE(card->tab_armor_on->activeSelf());
    EXPECT_TRUE(card->obj_disableButton->activeSelf());
    EXPECT_FALSE(card->obj_attachButton->activeSelf());
    EXPECT_FALSE(card->obj_detachButton->activeSelf());
    EXPECT_FALSE(card->obj_divisionButton->activeSelf());
    EXPECT_EQ(card->txt_name->text(), monster->GetCardName());
}

// Works on a copy of the monster, so the shared table keeps its grade and card stats. The same
// stat type at grade 2 gives 60.00% on a weapon and 24.00% on armour, which shows that the side
// matters as well as the type.
TEST_F(ItemPopupTest, CardBonusLinesFollowTheTabAndTheCastSkill) {
    game::MonsterInfo monster = *game::ScriptableMonster::Instance().FindMonsterInfo(2);
    monster.grade = 2;
    monster.cardWeaponType = game::CardStatType::attackPercent;
    monster.cardArmorType = game::CardStatType::attackPercent;
    // With no cast skill, the equip lines come down to the single stat line that the size checks
    // expect.
    monster.cardCastSkill = nullptr;
    monster.cardCastSkillIntKey = 0;
    const std::string percent = game::GameUtil::GetLocalizedText("UIConst_StatSlot_1");
    struct Case {
        bool weapon;
        std::string value;
    };
    for (const Case& c : {Case{true, "60.00%"}, Case{false, "24.00%"}}) {
        const auto lines = game::ScriptableMonster::GetCardEquipStatLines(monster, c.weapon);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].statName, percent);
        EXPECT_EQ(lines[0].statValue, c.value);
    }
    const auto own = game::ScriptableMonster::GetCardOwnStatLines(2, true);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].statValue, "1.50%");
    card->Open(&monster, true);
    // The popup opens on the weapon side, so the first row has to change to the armour value.
    // Reading the row after the click proves that the tab refreshes the list and not just its
    // highlight.
    card->OnClickTab(1);
    EXPECT_TRUE(card->tab_armor_on->activeSelf());
    auto* row = card->trans_attach->GetChild(0)->gameObject()->GetComponent<game::UIEquipPopup_enchantStatSlot>();
    EXPECT_EQ(row->txt_statValue->text(), "24.00%");
}

// Grades up to 2 give box 9, 3 to 5 give box 10 and higher ones box 11. The samples 0 and 2 fall
// in the first band, 4 in the second and 6 in the third, while the button promises one box
// whatever the grade.
TEST_F(ItemPopupTest, DivisionShowsTheBoxOfTheCardsGradeBand) {
    game::MonsterInfo monster = *game::ScriptableMonster::Instance().FindMonsterInfo(2);
    for (int32_t grade : {0, 2, 4, 6}) {
        monster.grade = grade;
        card->Open(&monster, true);
        EXPECT_TRUE(card->obj_divisionButton->activeSelf()) << grade;
        EXPECT_EQ(card->txt_divisionButton->text(), "+1");
        const int32_t box = grade <= 2 ? 9 : grade <= 5 ? 10 : 11;
        EXPECT_EQ(game::ScriptableMonster::GetCardBoxByGrade(monster)->intKey, box) << grade;
    }
}

TEST_F(ItemPopupTest, TheCardDetailSaysHowManyOfTheCardThePlayerHolds) {
    player = StartPlaying();
    const game::MonsterInfo* monster = game::ScriptableMonster::Instance().FindMonsterInfo(2);
    // Builds the expected text from the localized pattern, so the test doesn't depend on the
    // wording.
    const auto owned = [](int32_t n) {
        return engine::Format(game::GameUtil::GetLocalizedText("UIConst_CardDetail_Owned"), n);
    };
    card->Open(monster, true);
    EXPECT_EQ(card->txt_amount->text(), owned(0));
    // The popup is opened again after this because the count is taken on opening. Before it,
    // having no slot for the monster counts as 0 and is not an error.
    OwnMonster(2, 3);
    card->Open(monster, true);
    EXPECT_EQ(card->txt_amount->text(), owned(3));
}

// Checks the split against the box's own grade range instead of fixed keys, so the two rules can't
// drift apart: a card of grade 4 must become a box that can itself yield grade 4.
TEST_F(ItemPopupTest, TheBoxASplitCardBecomesBuysCardsOfThatCardsGrade) {
    game::MonsterInfo monster = *game::ScriptableMonster::Instance().FindMonsterInfo(2);
    for (int32_t grade = 0; grade <= 9; ++grade) {
        monster.grade = grade;
        const game::CardBoxContentItem* box = game::ScriptableMonster::GetCardBoxByGrade(monster);
        ASSERT_TRUE(box) << grade;
        EXPECT_TRUE(box->ContainsGrade(grade)) << "grade " << grade << " splits into box " << box->intKey;
    }
}

// The target is fixed when the popup opens; the tabs change what is displayed. Switching to the
// armour tab before attaching therefore must not redirect the card away from the weapon.
TEST_F(ItemPopupTest, AttachingFromTheChooserGoesToTheWeaponEvenAfterSwitchingTabs) {
    player = StartPlaying();
    const std::vector<const game::EquipInfo*> weapons = game::ScriptableEquip::GetEquipInfos(game::EquipType::weapon);
    game::EquipmentSlot owned;
    owned.Index = weapons[0]->intKey;
    owned.Level = 1;
    owned.Amount = 1;
    player->equipments.push_back(owned);
    OwnMonster(2, 1);
    const game::MonsterInfo* monster = game::ScriptableMonster::Instance().FindMonsterInfo(2);
    // The 1 is a zero-based card position, so the card lands in CardSlot2; the detach test passes
    // 0 and checks CardSlot1.
    card->Open(monster, weapons[0], 1, game::CardDetailMode::attach);
    EXPECT_TRUE(card->tab_weapon_on->activeSelf());
    EXPECT_TRUE(card->obj_attachButton->activeSelf());
    card->OnClickTab(1);
    Click(card->obj_attachButton.get());
    // Cancelling leaves the popup open and CardSlot2 at 0, which means empty, so the same button
    // can be pressed again. Confirming then stores card key 2 and uses up the one copy, from 1 to
    // 0.
    Cancel();
    EXPECT_TRUE(card->IsShow());
    EXPECT_EQ(player->GetEquipmentSlot(weapons[0]->intKey)->CardSlot2, 0);
    Click(card->obj_attachButton.get());
    Confirm();
    EXPECT_FALSE(card->IsShow());
    EXPECT_EQ(player->GetEquipmentSlot(weapons[0]->intKey)->CardSlot2, 2);
    EXPECT_EQ(player->GetMonsterCardAmount(2), 0);
}

// The armour starts with card 2 in its first position, and confirming sets that position back to
// 0. Opening with an armour also selects the armour tab at once, unlike a card opened alone.
TEST_F(ItemPopupTest, DetachingEmptiesTheArmoursCardSlot) {
    player = StartPlaying();
    const std::vector<const game::EquipInfo*> armors = game::ScriptableEquip::GetEquipInfos(game::EquipType::armor);
    game::ArmorSlot owned;
    owned.Index = armors[0]->intKey;
    owned.Level = 1;
    owned.Amount = 1;
    owned.CardSlot1 = 2;
    player->armors.push_back(owned);
    card->Open(game::ScriptableMonster::Instance().FindMonsterInfo(2), armors[0], 0, game::CardDetailMode::detach);
    EXPECT_TRUE(card->tab_armor_on->activeSelf());
    EXPECT_TRUE(card->obj_detachButton->activeSelf());
    Click(card->obj_detachButton.get());
    Confirm();
    EXPECT_EQ(player->GetArmorSlot(armors[0]->intKey)->CardSlot1, 0);
    EXPECT_FALSE(card->IsShow());
}

// Monster 6 has a slot with 0 copies, so the division button is there to press but there is
// nothing to split. Confirming must not hand out a box, yet it still closes the popup.
TEST_F(ItemPopupTest, DividingWithoutACopyChangesNothingAndCloses) {
    player = StartPlaying();
    OwnMonster(6, 0);
    card->Open(game::ScriptableMonster::Instance().FindMonsterInfo(6), true);
    Click(card->obj_divisionButton.get());
    Confirm();
    EXPECT_FALSE(card->IsShow());
    EXPECT_EQ(player->GetContentResourceAmount(9), 0);
}

// The card may be taken only if there is a box to give in return. The copied info keeps monster
// key 2, so cards come from that slot, while its changed grade picks the box.
TEST_F(ItemPopupTest, ACardWhoseGradeHasNoBoxIsNotLostWhenDivided) {
    player = StartPlaying();
    OwnMonster(2, 2);
    game::MonsterInfo banded = *game::ScriptableMonster::Instance().FindMonsterInfo(2);
    banded.grade = 4;
    // Content without the box of grades 3 to 5.
    auto& dict = game::ScriptableContents::Instance().dict;
    // Copied out before the erase, so that the entry can be put back afterwards.
    const auto box = dict.at(10);
    dict.erase(10);
    player->DivisionMonsterCard(&banded);
    // Put back before the checks, which leaves the shared table whole for the second division and
    // for later tests. That division then succeeds with the same info: cards go from 2 to 1 and
    // box 10 from 0 to 1.
    dict[10] = box;
    EXPECT_EQ(player->GetMonsterCardAmount(2), 2);
    EXPECT_EQ(player->GetContentResourceAmount(10), 0);
    player->DivisionMonsterCard(&banded);
    EXPECT_EQ(player->GetMonsterCardAmount(2), 1);
    EXPECT_EQ(player->GetContentResourceAmount(10), 1);
}

// The explanation panel takes its name, attack and defence texts from the element of the tapped
// button, here fire for monster 2. Its own close button hides the panel again.
TEST_F(ItemPopupTest, TheElementNamesOpenTheirExplanations) {
    player = StartPlaying();
    OwnMonster(2, 0);
    game::UISummonPopup* summon = game::PanelScreens::Of(*manager).summonPopup.get();
    summon->Open(2, {game::ScriptableMonster::Instance().FindMonsterInfo(2)});
    Click(panel_test::FindNamed(summon->transform(), "btn_atkElement"));
    game::UISummonPopup_Elemental* panel = summon->elementalPopup.get();
    ASSERT_TRUE(panel->Panel->activeSelf());
    EXPECT_EQ(panel->NameText->text(), game::GameUtil::GetLocalizedText("UIConst_Element_fire"));
    EXPECT_EQ(panel->AttackDesc->text(), game::GameUtil::GetLocalizedText("UIConst_Elemental_AttackDesc_fire"));
    EXPECT_EQ(panel->DefenseDesc->text(), game::GameUtil::GetLocalizedText("UIConst_Elemental_DefenseDesc_fire"));
    Click(panel_test::FindNamed(panel->Panel->transform(), "btn_close"));
    EXPECT_FALSE(panel->Panel->activeSelf());
}

// Icon i is shown when i is below the count, so 2 lights icons 0 and 1. The second call, with 0,
// checks that icons already lit are switched off again.
TEST_F(ItemPopupTest, FloorIconsShowTheFirstN) {
    auto* row = Make("Floors")->AddComponent<game::UISummonPopup_FloorIcons>();
    for (int i = 0; i < 4; ++i) row->icons.emplace_back(Make("icon"));
    row->SetIcons(2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(row->icons[static_cast<size_t>(i)]->activeSelf(), i < 2) << i;
    row->SetIcons(0);
    for (auto& icon : row->icons) EXPECT_FALSE(icon->activeSelf());
}

}  // namespace
