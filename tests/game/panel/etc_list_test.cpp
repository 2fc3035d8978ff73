/*
 * Checks the grid that gathers a player's loose holdings, such as contents, portals, monster
 * cards, stones and tools, into one list of entries. CollectEntries reads the player and decides
 * the order, the cells are drawn from it, and a cell's kind and key decide which popup a tap
 * opens. Tests write holdings directly on the player and then open the list, because such writes
 * send no message. Find gives an entry's position, which is also the index of its cell once the
 * grid has been drawn from the same holdings.
 */
#include <string>
#include <vector>

#include "engine/ui/text.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/ui_card_box_detail_popup.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/ui/equip/ui_bottom_equip.hpp"
#include "game/panel/ui/equip/ui_bottom_equip_etc.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_card_detail_popup.hpp"
#include "game/panel/ui/popups/ui_content_item_detail_popup.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/hud_screens.hpp"
#include "tests/game/panel/panel_fixture.hpp"

namespace {

using game::ItemType;
using Etc = game::UIBottomEquip_etc;

class EtcListTest : public panel_test::PanelTest {
protected:
    // The same index picks the list in the page's contents and its button in tabOffs.
    static constexpr int EtcTab = 4;

    EtcListTest() {
        game::HudScreens::Of(*manager).alarmPopup = game::UIAlarmPopup::Create(uiRoot);
        // The card box popup is not made by the fixture's panel screens, so it is created and
        // initialized here by hand. It is stored on the crafting screens of the manager instance,
        // where the tests read it back through Get.
        game::CraftingScreens::Of(*game::GameUIManager::Instance()).cardBoxDetailPopup =
            game::UICardBoxDetailPopup::Create(uiRoot);
        game::CraftingScreens::Get().cardBoxDetailPopup->Initialize();
        game::UISystemMessage::Create(uiRoot);
        player = StartPlaying();
    }
    game::UIBottomEquip* Page() { return dynamic_cast<game::UIBottomEquip*>(bottom->contents[1].get()); }
    Etc* List() { return dynamic_cast<Etc*>(Page()->contents[EtcTab].get()); }
    void OpenList() {
        TapTab(game::BottomTabType::equip);
        // The click goes to the parent of the tab's off image, as that object is the one that
        // takes it.
        Click(Page()->tabOffs[EtcTab]->transform()->parent()->gameObject());
        ASSERT_TRUE(List()->IsShow());
    }
    // Cells are the children of content in drawing order, so cell i shows entry i; cells past the
    // last entry are the free ones.
    game::UIBottomEquip_etcSlot* Cell(int i) {
        return List()->content->GetChild(i)->gameObject()->GetComponent<game::UIBottomEquip_etcSlot>();
    }
    void TapCell(int i) { Click(panel_test::FindNamed(Cell(i)->transform(), "btn_slot")); }
    // The key must exist in the monster table, because the slot is built from the info found
    // there. Use the returned reference before adding another monster, since a push_back may move
    // the slots.
    game::SummonSlot& OwnMonster(int32_t key, int32_t cards) {
        const game::MonsterInfo* info = game::ScriptableMonster::Instance().FindMonsterInfo(key);
        game::SummonSlot slot(*info);
        slot.itemAmount = cards;
        player->summons.push_back(slot);
        return player->summons.back();
    }
    // The position of the first entry of a kind and key, or -1.
    int Find(ItemType kind, int32_t key) {
        // Collects anew from the player on each call, so the answer reflects current holdings even
        // if the cells have not been redrawn yet. Whether the drawing followed has to be checked
        // on the cells.
        const std::vector<Etc::EtcEntry> entries = List()->CollectEntries(*player);
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].kind == kind && entries[i].key == key) return static_cast<int>(i);
        return -1;
    }

    game::Player* player = nullptr;
};

TEST_F(EtcListTest, TheGridHasTenRowsAtLeastAndAlwaysAFreeCell) {
    struct Case {
        int32_t entries, cells;
    };
    // Rows hold seven cells and ten rows are the minimum. 69 entries leave one of 70 cells free,
    // while 70 would fill them, so a row is added to make 77; in the same way 77 entries lead to
    // 84.
    for (const Case& c : {Case{0, 70}, Case{69, 70}, Case{70, 77}, Case{76, 77}, Case{77, 84}})
        EXPECT_EQ(Etc::CellCount(c.entries), c.cells) << c.entries;
    OpenList();
    const auto n = static_cast<int32_t>(List()->CollectEntries(*player).size());
    ASSERT_EQ(List()->content->childCount(), Etc::CellCount(n));
    // Cell n is the first one after entries 0 to n - 1. It exists because the count always leaves
    // a free cell.
    EXPECT_FALSE(Cell(n)->obj_has->activeSelf());
    EXPECT_TRUE(Cell(n)->obj_empty->activeSelf());
}

TEST_F(EtcListTest, LongCardNamesAreCutAtFiveUnitsWithoutSplittingAPair) {
    struct Case {
        std::string name, shown;
    };
    // Units are UTF-16 units: a Hangul syllable counts one and the emoji two, whatever their
    // length in bytes. The third name has 4 + 2 + 1 = 7 units but only six characters, so counting
    // characters would wrongly leave it whole.
    const Case cases[] = {
        {"가나다라마바", "가나다라마바"},                // six units: whole
        {"가나다라마바사", "가나다라마.."},              // seven: five and ".."
        {"가나다라\U0001F600바", "가나다라.."},          // the pair would straddle the cut: left out
        {"가나다\U0001F600바사", "가나다\U0001F600.."},  // the pair fits inside five units
    };
    for (const Case& c : cases) EXPECT_EQ(Etc::CardName(c.name), c.shown) << c.name;
}

TEST_F(EtcListTest, HoldingsFollowTheirSourceOrderWithWarningsOnUnsavedOnes) {
    player->notSaveContentResources.push_back({5, 3});
    player->monsterPortalResources.push_back({1, 1});
    player->enchantStone = 40;
    OwnMonster(2, 4);
    player->ContentResources.push_back({6, 7});
    // An amount of 0 must not produce an entry, which the Find for key 7 confirms below.
    player->ContentResources.push_back({7, 0});
    OpenList();
    struct Case {
        ItemType kind;
        int32_t key;
        bool card, warning;
        std::string amount;
    };
    // The expected order is unsaved contents, portals, stones, monster cards and then saved
    // contents. The 40 stones appear as a content entry with key 4, though the player holds them
    // in a separate field. Warnings belong to the first two, the unsaved ones.
    const Case cases[] = {
        {ItemType::content, 5, false, true, "3"},   {ItemType::monsterPortal, 1, true, true, "1"},
        {ItemType::content, 4, false, false, "40"}, {ItemType::monsterCard, 2, true, false, "4"},
        {ItemType::content, 6, false, false, "7"},
    };
    // Only the first five cells are compared, so further entries such as tools may follow without
    // affecting the test.
    for (int i = 0; i < 5; ++i) {
        const Case& c = cases[i];
        game::UIBottomEquip_etcSlot* cell = Cell(i);
        EXPECT_EQ(cell->kind, c.kind) << i;
        EXPECT_EQ(cell->key, c.key) << i;
        EXPECT_EQ(cell->obj_cardItem->activeSelf(), c.card) << i;
        EXPECT_EQ(cell->obj_etcItem->activeSelf(), !c.card) << i;
        EXPECT_EQ(cell->obj_warning->activeSelf(), c.warning) << i;
        EXPECT_EQ(cell->txt_amount->text(), c.amount) << i;
    }
    EXPECT_EQ(Find(ItemType::content, 7), -1);
    const game::MonsterInfo* card = game::ScriptableMonster::Instance().FindMonsterInfo(2);
    EXPECT_EQ(Cell(3)->txt_cardName->text(), Etc::CardName(card->GetName()));
    EXPECT_EQ(Cell(3)->txt_cardName->color, game::ScriptableEquip::GetGradeColor(card->grade));
    // A portal is drawn as a card but takes the colour of grade 0, whereas a monster card takes
    // the colour of its own grade.
    EXPECT_EQ(Cell(1)->txt_cardName->color, game::ScriptableEquip::GetGradeColor(0));
}

TEST_F(EtcListTest, NoStonesNoEntryAndToolsUpToThePlayersLevel) {
    player->enchantStone = 0;
    player->level = 10;
    OpenList();
    EXPECT_EQ(Find(ItemType::content, game::ScriptableContents::EnchantStoneIndex), -1);
    const auto& tools = game::ScriptableContents::Instance().collectToolInfos;
    // A tool's key is its position in the table. The comparison works both ways: a tool with
    // minLevel 10 must be listed, one with 11 must not.
    for (size_t i = 0; i < tools.size(); ++i)
        EXPECT_EQ(Find(ItemType::collectTool, static_cast<int32_t>(i)) >= 0, tools[i].minLevel <= 10) << i;
}

TEST_F(EtcListTest, TappingACardOpensItsPopupWithTheDivisionButton) {
    OwnMonster(2, 2);
    OpenList();
    const int at = Find(ItemType::monsterCard, 2);
    // Find gives -1 for a missing entry, which is no valid cell index, so the test stops before
    // tapping.
    ASSERT_GE(at, 0);
    TapCell(at);
    game::UICardDetailPopup* popup = game::PanelScreens::Of(*manager).cardDetailPopup.get();
    ASSERT_TRUE(popup->IsShow());
    EXPECT_EQ(popup->mode, game::CardDetailMode::division);
    EXPECT_EQ(popup->monsterInfo->intKey, 2);
}

TEST_F(EtcListTest, DividingACardRedrawsTheGridWhileItShows) {
    // With a single card, dividing it uses up the holding and the whole entry has to vanish, not
    // just its number.
    OwnMonster(2, 1);
    OpenList();
    const int at = Find(ItemType::monsterCard, 2);
    ASSERT_GE(at, 0);
    TapCell(at);
    Click(game::PanelScreens::Of(*manager).cardDetailPopup->obj_divisionButton.get());
    Click(game::HudScreens::Of(*manager).alarmPopup->btn_confirm->gameObject());
    EXPECT_EQ(player->GetMonsterCardAmount(2), 0);
    // One card of this monster turns into one item with key 9, which is listed among the contents.
    EXPECT_EQ(player->GetContentResourceAmount(9), 1);
    EXPECT_FALSE(game::PanelScreens::Of(*manager).cardDetailPopup->IsShow());
    EXPECT_EQ(Find(ItemType::monsterCard, 2), -1);
    EXPECT_GE(Find(ItemType::content, 9), 0);
    // This looks at the drawn cell, not at the collected entries. A cell that merely empties keeps
    // its old kind and key, but here the new item sorts after the cards and so moves entries up
    // into this place.
    EXPECT_FALSE(Cell(at)->kind == ItemType::monsterCard && Cell(at)->key == 2);
}

TEST_F(EtcListTest, ACardBoxOpensTheCardBoxPopupNotTheDetailPopup) {
    player->ContentResources.push_back({9, 2});
    OpenList();
    // Key 9 is a content item like others by kind, yet its tap leads to the card box popup; the
    // detail popup must stay closed.
    TapCell(Find(ItemType::content, 9));
    ASSERT_TRUE(game::CraftingScreens::Get().cardBoxDetailPopup->IsShow());
    ASSERT_NE(game::CraftingScreens::Get().cardBoxDetailPopup->currentItem, nullptr);
    EXPECT_EQ(game::CraftingScreens::Get().cardBoxDetailPopup->currentItem->intKey, 9);
    EXPECT_FALSE(game::PanelScreens::Of(*manager).contentItemDetailPopup->IsShow());
}

TEST_F(EtcListTest, TheEnchantStoneOpensWithTheStoneCountHeld) {
    player->enchantStone = 12345;
    OpenList();
    TapCell(Find(ItemType::content, game::ScriptableContents::EnchantStoneIndex));
    game::UIContentItemDetailPopup* popup = game::PanelScreens::Of(*manager).contentItemDetailPopup.get();
    ASSERT_TRUE(popup->IsShow());
    EXPECT_EQ(popup->currentItem->intKey, game::ScriptableContents::EnchantStoneIndex);
    // The amount comes from the player's stone field and is shown through the usual number format.
    EXPECT_EQ(popup->txt_amount[0]->text(), game::NumberText::Format(12345));
}

TEST_F(EtcListTest, APortalOpensAsAUsableItemAndASummonItemOfAnotherDungeonOpensNothing) {
    player->monsterPortalResources.push_back({1, 1});
    OpenList();
    TapCell(Find(ItemType::monsterPortal, 1));
    game::UIContentItemDetailPopup* popup = game::PanelScreens::Of(*manager).contentItemDetailPopup.get();
    ASSERT_TRUE(popup->IsShow());
    EXPECT_TRUE(popup->obj_potion->activeSelf());
    ASSERT_NE(popup->currentItem, nullptr);
    // The popup's item is checked by its dynamic type, as a portal has to arrive as a portal item
    // and not as a plain content item.
    EXPECT_NE(dynamic_cast<const game::MonsterPortalItemInfo*>(popup->currentItem.get()), nullptr);
    EXPECT_EQ(popup->txt_amount[0]->text(), "1 / 1");
    // Closed first, so that the popup showing at the end could only come from the next call. That
    // call names the entry directly, because the test puts no such item in the grid.
    popup->Close();
    List()->OnClickEntry(ItemType::dungeonItem, 2);
    EXPECT_FALSE(popup->IsShow());
}

TEST_F(EtcListTest, APortalWhoseFieldRefusesThePlayerIsKept) {
    player->level = 1;  // too early in the story to travel
    player->monsterPortalResources.push_back({1, 1});
    OpenList();
    TapCell(Find(ItemType::monsterPortal, 1));
    Click(game::PanelScreens::Of(*manager).contentItemDetailPopup->obj_potion.get());
    EXPECT_EQ(player->GetMonsterPortalAmount(1), 1);
    const std::string used = game::GameUtil::GetLocalizedText("UIConst_PlayerController_28");
    // The localized message carries a placeholder ending in a brace, so only the text behind it
    // can be looked for: a template like "{0} used" would give " used". Without a brace, npos + 1
    // wraps to 0 and the whole text is used.
    const std::string usedTail = used.substr(used.find('}') + 1);
    for (const std::string& m : Messages()) EXPECT_EQ(m.find(usedTail), std::string::npos) << m;
    // The refusal has to be reported, so some message must exist even though none may claim that
    // the portal was used.
    EXPECT_FALSE(Messages().empty());
    EXPECT_FALSE(game::PanelScreens::Of(*manager).contentItemDetailPopup->IsShow());
}

TEST_F(EtcListTest, ACellThatEmptiesKeepsItsClickData) {
    player->ContentResources.push_back({6, 1});
    OpenList();
    // The position is taken before the holdings shrink; with fewer entries afterwards, the last
    // cell drawn becomes a free one.
    const auto last = static_cast<int>(List()->CollectEntries(*player).size()) - 1;
    game::UIBottomEquip_etcSlot* cell = Cell(last);
    const ItemType kind = cell->kind;
    const int32_t key = cell->key;
    player->ContentResources.clear();
    // Clearing the list sends no message, so going to another tab and back is what makes the grid
    // redraw.
    TapTab(game::BottomTabType::stat);
    TapTab(game::BottomTabType::equip);
    EXPECT_TRUE(cell->obj_empty->activeSelf());
    EXPECT_FALSE(cell->obj_has->activeSelf());
    // Kind and key stay as last drawn, so they do not tell whether a cell is filled; obj_has and
    // obj_empty do.
    EXPECT_EQ(cell->kind, kind);
    EXPECT_EQ(cell->key, key);
}

TEST_F(EtcListTest, WhileThePanelIsClosedACardChangeRedrawsNothing) {
    OwnMonster(2, 1);
    OpenList();
    const int at = Find(ItemType::monsterCard, 2);
    ASSERT_GE(at, 0);
    TapClose();
    player->summons.back().itemAmount = 3;
    // The amount is changed directly and the message sent by hand. The closed panel must ignore
    // it, so the cell keeps the old 1.
    game::ObserverManager::Instance().Notify(game::MonsterCardMessage());
    EXPECT_EQ(Cell(at)->txt_amount->text(), "1");
    // Reopening the equip tab catches up with the missed change, without another tap on the inner
    // tab.
    TapTab(game::BottomTabType::equip);
    EXPECT_EQ(Cell(at)->txt_amount->text(), "3");
}

}  // namespace
