/*
 * Drives the card box popups as a player would: boxes are opened from the equipment panel and
 * traded for cards of monsters in the box's grade band. A card costs its monster's grade + 1
 * boxes, and the monster must be owned already. The UI tests give the player boxes and monsters
 * first, then open the list, and check the amounts, the messages or what the player holds
 * afterwards. One test calls the player's trade method directly to check its refusals.
 */
#include <algorithm>
#include <string>

#include "engine/text/format.hpp"
#include "engine/ui/text.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/ui_card_box_detail_popup.hpp"
#include "game/data/content_info.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/ui/equip/ui_bottom_equip.hpp"
#include "game/panel/ui/equip/ui_bottom_equip_etc.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_card_detail_popup.hpp"
#include "game/ui/color_utils.hpp"
#include "tests/game/crafting/crafting_fixture.hpp"

namespace {

using game::ItemType;

constexpr int32_t BoxLow = 9;     // grades 0 to 2
constexpr int32_t BoxMid = 10;    // grades 3 and 4
constexpr int32_t Slime = 1;      // grade 0
constexpr int32_t ShadowBat = 6;  // grade 2: three boxes a card
constexpr int32_t MossSlime = 9;  // grade 3

class CardBoxPopupTest : public crafting_test::CraftingTest {
protected:
    CardBoxPopupTest() {
        player = StartPlaying();
        boxes = game::CraftingScreens::Get().cardBoxDetailPopup.get();
        page = boxes->detailPopup.get();
    }
    // Adds an owned summon but no card: GetMonsterCardAmount stays at 0 after it.
    void Own(int32_t key) { player->summons.emplace_back(*game::ScriptableMonster::Instance().FindMonsterInfo(key)); }
    // Null when the content is not a card box.
    const game::CardBoxContentItem* Box(int32_t key) {
        return dynamic_cast<const game::CardBoxContentItem*>(game::ScriptableContents::GetContentInfo(key));
    }
    // Opens the box from the other-items page of the equipment panel, as a player taps it.
    void OpenFromEtcPage(int32_t key) {
        TapTab(game::BottomTabType::equip);
        auto* equip = dynamic_cast<game::UIBottomEquip*>(bottom->contents[1].get());
        Click(equip->tabOffs[4]->transform()->parent()->gameObject());
        auto* etc = dynamic_cast<game::UIBottomEquip_etc*>(equip->contents[4].get());
        for (int i = 0; i < etc->content->childCount(); ++i) {
            // A key is compared only together with its kind, and children that are not item cells
            // are skipped.
            auto* cell = etc->content->GetChild(i)->gameObject()->GetComponent<game::UIBottomEquip_etcSlot>();
            if (cell && cell->kind == ItemType::content && cell->key == key) {
                Click(panel_test::FindNamed(cell->transform(), "btn_slot"));
                return;
            }
        }
        // FAIL leaves only this helper; the calling test goes on.
        FAIL() << "no cell for box " << key;
    }
    // Null when no row holds that monster.
    game::UICardBoxDetailPopupSlot* Row(int32_t monsterKey) {
        for (int i = 0; i < boxes->content->childCount(); ++i) {
            auto* row = boxes->content->GetChild(i)->gameObject()->GetComponent<game::UICardBoxDetailPopupSlot>();
            if (row && row->monsterInfo && row->monsterInfo->intKey == monsterKey) return row;
        }
        return nullptr;
    }
    void TapTake(int32_t monsterKey) {
        game::UICardBoxDetailPopupSlot* row = Row(monsterKey);
        ASSERT_NE(row, nullptr);
        Click(panel_test::FindNamed(row->transform(), "btn_detail"));
    }

    game::Player* player = nullptr;
    game::UICardBoxDetailPopup* boxes = nullptr;
    game::UICardBoxDetailPopupDetail* page = nullptr;
};

// With three boxes every price from 1 to 3 can be paid, so green is expected throughout. Only
// Slime is owned, so the disabled mark shows on the other rows.
TEST_F(CardBoxPopupTest, TheListHoldsTheSummonableMonstersOfTheBandWithTheirPrices) {
    player->AddContentResource(BoxLow, 3, false, false, false);
    Own(Slime);
    OpenFromEtcPage(BoxLow);
    ASSERT_TRUE(boxes->IsShow());
    const std::vector<const game::MonsterInfo*> expected = Box(BoxLow)->GetMonsterInfos();
    ASSERT_FALSE(expected.empty());
    int shown = 0;
    for (int i = 0; i < boxes->content->childCount(); ++i) {
        auto* row = boxes->content->GetChild(i)->gameObject()->GetComponent<game::UICardBoxDetailPopupSlot>();
        // Switched-off rows are not on view and must not count against the expected list.
        if (!row || !row->gameObject()->activeSelf()) continue;
        ASSERT_LT(shown, static_cast<int>(expected.size()));
        // The rows must come in the order of GetMonsterInfos, and the bound check above keeps a
        // surplus row from reading past its end.
        const game::MonsterInfo* m = expected[static_cast<size_t>(shown++)];
        EXPECT_EQ(row->monsterInfo, m);
        EXPECT_TRUE(m->grade >= 0 && m->grade <= 2 && m->enableSummon);
        const int32_t price = m->grade + 1;
        EXPECT_EQ(Text(row->txt_amount),
                  "3 / " +
                      std::string(3 < price ? game::ColorUtils::redColorString : game::ColorUtils::greenColorString) +
                      std::to_string(price) + "</color>");
        EXPECT_EQ(Shown(row->obj_diable), m->intKey != Slime);
    }
    EXPECT_EQ(shown, static_cast<int>(expected.size()));
}

TEST_F(CardBoxPopupTest, TakingCardsSpendsTheirPriceInBoxesAndAddsTheCards) {
    // Ten boxes at three a card allow three cards; the price follows the amount.
    player->AddContentResource(BoxLow, 10, false, false, false);
    Own(ShadowBat);
    OpenFromEtcPage(BoxLow);
    TapTake(ShadowBat);
    ASSERT_TRUE(page->IsShow());
    EXPECT_EQ(Text(page->txt_amount), "1 / 3");
    EXPECT_EQ(Text(page->txt_price), "3");
    // Holding right stops at 10 / 3 = 3 cards. One step left then makes it 2 cards for 6 boxes, so
    // 10 - 6 = 4 remain.
    Hold(page->press_right->gameObject(), 5);
    EXPECT_EQ(Text(page->txt_amount), "3 / 3");
    EXPECT_EQ(Text(page->txt_price), "9");
    Hold(page->press_left->gameObject(), 1);
    Click(panel_test::FindNamed(page->panel->transform(), "btn_buy"));
    EXPECT_FALSE(page->IsShow());
    EXPECT_EQ(player->GetContentResourceAmount(BoxLow), 4);
    EXPECT_EQ(player->GetMonsterCardAmount(ShadowBat), 2);
    const std::string card = game::ScriptableMonster::Instance().FindMonsterInfo(ShadowBat)->GetCardName();
    EXPECT_EQ(LastMessage(), engine::Format(Term("UIConst_CardBoxDetailPopup_04"), card, 2));
    // The list is filled again with what is left.
    EXPECT_EQ(Text(Row(ShadowBat)->txt_amount), "4 / " + std::string(game::ColorUtils::greenColorString) + "3</color>");
}

// The trade is asked of the player directly, so these refusals hold even without the popup's own
// limits. A trade is all or nothing: eight boxes would pay for two cards, yet asking for three
// gives none.
TEST_F(CardBoxPopupTest, RefusedTradesShowTheirMessageAndTakeNothing) {
    struct Case {
        int32_t box;
        int64_t held;
        int32_t monster;
        bool owned;
        int32_t count;
        const char* message;
    };
    // One hundred boxes in the first two cases rule out the price as the cause.
    const Case cases[] = {
        {BoxMid, 100, ShadowBat, true, 1, "UIConst_CommonError_1"},  // grade 2 lies outside 3 to 4
        {BoxMid, 100, MossSlime, false, 1, "UIConst_CraftPopup_10"},
        {BoxLow, 8, ShadowBat, true, 3, "UIConst_Common_1"},  // three cards cost nine
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Emptied for each case, so a monster or box left from the last one cannot change the
        // reason for the refusal.
        player->summons.clear();
        player->ContentResources.clear();
        player->AddContentResource(c.box, c.held, false, false, false);
        if (c.owned) Own(c.monster);
        const game::MonsterInfo* m = game::ScriptableMonster::Instance().FindMonsterInfo(c.monster);
        EXPECT_FALSE(player->UseCardBox(*Box(c.box), *m, c.count));
        EXPECT_TRUE(Said(c.message));
        EXPECT_EQ(player->GetContentResourceAmount(c.box), c.held);
        EXPECT_EQ(player->GetMonsterCardAmount(c.monster), 0);
    }
}

// Two boxes at three a card allow 2 / 3 = 0 cards, so the tap shows a message instead of opening
// the amount page. Viewing a card needs an owned monster but not enough boxes to pay for it.
TEST_F(CardBoxPopupTest, TooFewBoxesForOneCardKeepThePageShut) {
    player->AddContentResource(BoxLow, 2, false, false, false);
    Own(ShadowBat);
    OpenFromEtcPage(BoxLow);
    TapTake(ShadowBat);
    EXPECT_FALSE(page->IsShow());
    EXPECT_TRUE(Said("UIConst_Common_1"));
    // A monster not owned: its card view is refused with its message.
    Click(panel_test::FindNamed(Row(Slime)->transform(), "btn_cardInfo"));
    EXPECT_TRUE(Said("UIConst_CraftPopup_10"));
    Click(panel_test::FindNamed(Row(ShadowBat)->transform(), "btn_cardInfo"));
    EXPECT_TRUE(game::PanelScreens::Of(*manager).cardDetailPopup->IsShow());
}

}  // namespace
