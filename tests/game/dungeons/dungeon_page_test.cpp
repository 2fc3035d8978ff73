/*
 * Checks the dungeon page, with its entries, tabs and popups, and the small slots that show
 * results and rewards. The fixture puts a page on the canvas and starts its observer; a test then
 * sets the player's level, play records or stage type and calls Open(), which redraws the entries.
 * While the page is open a counted play redraws it as well, and once closed it keeps its last
 * texts. The slot tests at the end fill their views directly and do not open the page.
 */
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/data/content_item_assets.hpp"
#include "game/dungeons/ui/dungeon_screens.hpp"
#include "game/dungeons/ui/other_dungeon_popups.hpp"
#include "game/dungeons/ui/ui_bottom_dungeon.hpp"
#include "game/dungeons/ui/ui_race_pvp_popups.hpp"
#include "tests/game/dungeons/dungeon_fixture.hpp"

using namespace game;

namespace {

class DungeonPageTest : public dungeon_test::DungeonTest {
protected:
    DungeonPageTest() {
        page = UIBottomDungeon::Create(canvas->transform());
        page->InitializeObserver();
    }
    UIBottomDungeonSlot* Entry(int32_t key) {
        // Slots that are empty or have no table are passed over; null means that the page has no
        // entry for the key.
        for (auto& s : page->dungeonSlots)
            if (s && s->dungeonInfo && s->dungeonInfo->_intKey == key) return s.get();
        return nullptr;
    }
    // Turns the four buttons into one number: 0 enter, 1 enter for ruby, 2 entries used up, 3
    // level too low, -1 none shown. The first active button in this order decides.
    static int State(const UIBottomDungeonSlot& s) {
        if (s.obj_enterButton->activeSelf()) return 0;
        if (s.obj_rubyEnterButton->activeSelf()) return 1;
        if (s.obj_disableCountButton->activeSelf()) return 2;
        return s.obj_disableLevelButton->activeSelf() ? 3 : -1;
    }
    UIBottomDungeon* page = nullptr;
};

TEST_F(DungeonPageTest, EntriesShowTodaysEntriesAndTheButtonLook) {
    // The summon dungeon gives 3 entries a day with ruby entries after; the trainer dungeon counts none.
    auto* entry = Entry(Player::summonDungeonIndex);
    ASSERT_NE(entry, nullptr);
    const ScriptableDungeonBase* table = entry->dungeonInfo;
    const int32_t today = GameUtil::GetDayOfYear();
    struct Case {
        const char* why;
        int32_t played;
        int32_t day;
        int32_t level;
        int state;
        float bar;
        std::string count;
        std::string price;
    };
    // The bar is the share of entries left: one play of three leaves 2, so 2 / 3. The price is the
    // plays beyond the free ones, 4 - 3 = 1 in the fifth case. That case also has level 0 and
    // still shows the ruby button, so the level look appears only while free entries are left.
    const Case cases[] = {
        {"none played", 0, today, 12, 0, 1, "3 / 3", ""},
        {"one played", 1, today, 12, 0, 2.0f / 3, "2 / 3", ""},
        {"below the level with entries left", 1, today, 0, 3, 2.0f / 3, "2 / 3", ""},
        {"used up: the first bought entry costs 0", 3, today, 12, 1, 0, "0 / 3", "0"},
        {"one bought: the next costs 1", 4, today, 0, 1, 0, "0 / 3", "1"},
        {"plays of another day count as none", 3, today - 1, 12, 0, 1, "3 / 3", ""},
    };
    for (const Case& c : cases) {
        player->level = c.level;
        player->dungeons = {{Player::summonDungeonIndex, c.day, c.played, 0}};
        // The page is still open from the case before; opening it again is what brings in the new
        // level and record.
        page->Open();
        EXPECT_EQ(State(*entry), c.state) << c.why;
        EXPECT_FLOAT_EQ(entry->slider_playCount->value(), c.bar) << c.why;
        EXPECT_EQ(entry->txt_playCount->text(), c.count) << c.why;
        // An empty price in a case means the text is not checked, not that it must be empty.
        if (!c.price.empty()) {
            EXPECT_EQ(entry->txt_rubyPrice->text(), c.price) << c.why;
        }
    }
    EXPECT_EQ(entry->txt_dungeonName->text(), table->GetName());
    auto* trainer = Entry(Player::trainerDungeonIndex);
    ASSERT_NE(trainer, nullptr);
    EXPECT_EQ(State(*trainer), 0) << "no daily limit: the enter look";
    // Without a daily limit there is nothing to count down, so the text stays empty and the bar
    // full.
    EXPECT_EQ(trainer->txt_playCount->text(), "");
    EXPECT_FLOAT_EQ(trainer->slider_playCount->value(), 1);
}

TEST_F(DungeonPageTest, OutsideTheTownEveryEntrySaysItIsEnteredFromTheTownBeforeItIsPressed) {
    // The stage type is set by hand, without travelling, so it has to be put back by hand as well.
    const StageType was = stage().currentStageType;
    for (const StageType where : {StageType::stage, StageType::field}) {
        stage().currentStageType = where;
        page->Open();
        for (auto& entry : page->dungeonSlots) {
            ASSERT_TRUE(entry && entry->obj_townOnly);
            EXPECT_EQ(entry->obj_townOnly->activeSelf(), where == StageType::field)
                << entry->dungeonInfo->GetName() << " in stage type " << static_cast<int>(where);
        }
    }
    stage().currentStageType = was;
    EXPECT_EQ(page->dungeonSlots.front()->obj_townOnly->GetComponent<engine::ui::Text>()->text(),
              Text("UIConst_Dungeon_TownOnly"));
}

TEST_F(DungeonPageTest, ACountedPlayRefreshesTheShownPage) {
    player->dungeons.clear();
    page->Open();
    auto* entry = Entry(Player::summonDungeonIndex);
    player->DungeonPlayCountAdd(Player::summonDungeonIndex, 5);
    // The page was drawn with no plays. Reading 3 - 1 = 2 here without another Open() shows that
    // the play itself caused the redraw.
    EXPECT_EQ(entry->txt_playCount->text(), "2 / 3");
    page->Close();
    player->DungeonPlayCountAdd(Player::summonDungeonIndex, 5);
    // One entry is really left by now; the text keeps the value from before the page was closed.
    EXPECT_EQ(entry->txt_playCount->text(), "2 / 3") << "a closed page is left alone";
}

TEST_F(DungeonPageTest, TappingAnEntryOpensItsPopup) {
    page->Open();
    Tap(Entry(Player::summonDungeonIndex)->transform()->Find("btn_slot")->gameObject());
    EXPECT_TRUE(summon()->IsOpen());
    // Closed so that it does not lie over the next entry to be tapped, and so that the later check
    // can tell that the trainer's tap did not open it.
    summon()->Close();
    // The trainer's entry goes straight to the fight of the tamer's grade; away from the stage it says why not.
    const StageType was = StageManager::Instance().currentStageType;
    StageManager::Instance().currentStageType = StageType::field;
    // Earlier messages may be present, so the test compares the number before and after the tap
    // instead of looking at the last text alone.
    const size_t before = messages().size();
    Tap(Entry(Player::trainerDungeonIndex)->transform()->Find("btn_slot")->gameObject());
    ASSERT_GT(messages().size(), before) << "the trainer's entry did nothing";
    EXPECT_EQ(messages().back(), Text("UIConst_Dungeon_7"));
    StageManager::Instance().currentStageType = was;
    EXPECT_FALSE(summon()->IsOpen());
    EXPECT_FALSE(DungeonScreens::Get().damageRaceDungeonPopup->IsShow());
    // Calls the handler directly, unlike the taps above, which go through the event system.
    Entry(Player::damageRaceDungeonIndex)->OnClickSlot();
    EXPECT_TRUE(DungeonScreens::Get().damageRaceDungeonPopup->IsShow());
    EXPECT_EQ(stage().currentStageType, StageType::stage) << "the popup opens; no race starts yet";
    DungeonScreens::Get().damageRaceDungeonPopup->Close();
    // Tab 5 is answered with a message and the first panel stays shown; the tap on tab 1 below
    // does switch panels.
    page->OnClickTab(5);
    EXPECT_EQ(messages().back(), Text("UIConst_Dungeon_7"));
    EXPECT_TRUE(page->tabInfos[0].tabPanel->activeSelf());
    Tap(page->transform()->Find("btn_tab_1")->gameObject());
    EXPECT_FALSE(page->tabInfos[0].tabPanel->activeSelf());
    EXPECT_TRUE(page->tabInfos[1].tabPanel->activeSelf());
}

TEST_F(DungeonPageTest, ResultSlotFormsOfLooseValues) {
    auto* popup = result();
    // Works on the popup's own template row, so no result has to be opened for the text checks.
    auto* slot = popup->originalSlot->GetComponent<UIDungeonResultPopupSlot>();
    slot->SetSlot(SpriteRef{}, "Gold", 0, true);
    EXPECT_EQ(slot->txt_name->text(), "Gold");
    EXPECT_EQ(slot->txt_amount->text(), "x 0");
    // With no amount text, name and amount share one text, and an amount below 1 is left out: 0
    // gives "Gold", 3 gives "Gem x 3". With the amount text present, even 0 was written as "x 0".
    slot->txt_amount = nullptr;
    slot->SetSlot(SpriteRef{}, "Gold", 0, true);
    EXPECT_EQ(slot->txt_name->text(), "Gold") << "no amount below 1 without an amount text";
    slot->SetSlot(SpriteRef{}, "Gem", 3, false);
    EXPECT_EQ(slot->txt_name->text(), "Gem x 3");
    // A result line takes the amount text before the name, while the slot shows the name first.
    slot->SetSlot(DungeonResultLine(SpriteRef{}, "EXP", "Experience"));
    EXPECT_EQ(slot->txt_name->text(), "Experience EXP");
    // Opening with fewer lines than before leaves exactly that many.
    const std::vector<DungeonResultLine> five(5, DungeonResultLine(SpriteRef{}, "x 1", "a"));
    const std::vector<DungeonResultLine> three(3, DungeonResultLine(SpriteRef{}, "x 1", "a"));
    // The second opening must not add to the rows of the first: 3 rows are expected, not 5 + 3 =
    // 8.
    popup->Open(*ScriptableDungeonSummon::Instance(), &five, "t");
    popup->Open(*ScriptableDungeonSummon::Instance(), &three, "t");
    EXPECT_EQ(popup->content->childCount(), 3);
    // The list is passed by pointer, so an empty list is a value of its own, different from
    // passing none.
    const std::vector<DungeonResultLine> none;
    popup->Open(*ScriptableDungeonSummon::Instance(), &none, "t");
    EXPECT_TRUE(popup->obj_reward->activeSelf()) << "an empty list is not the empty panel";
    EXPECT_FALSE(popup->obj_empty->activeSelf());
}

}  // namespace

namespace {

TEST_F(DungeonPageTest, TowerAndWaveSlotViews) {
    engine::GameObject* go = world->Create("tower");
    auto* tower = go->AddComponent<UITowerDungeonPopupIconSlot>();
    tower->obj_icon = world->Create("icon");
    tower->obj_empty = world->Create("empty");
    tower->SetSlot(1);
    EXPECT_TRUE(tower->obj_icon->activeSelf());
    EXPECT_FALSE(tower->obj_empty->activeSelf());
    // The same slot is filled twice, so the second call has to hide the icon that the first one
    // showed as well as show the empty mark.
    tower->SetSlot(999);
    EXPECT_FALSE(tower->obj_icon->activeSelf());
    EXPECT_TRUE(tower->obj_empty->activeSelf());

    engine::GameObject* waveObject = engine::ui::Controls::CreateUIObject("wave", canvas->transform());
    auto* wave = waveObject->AddComponent<UIWaveDungeonPopupRewardSlot>();
    wave->img_icon = engine::ui::Controls::CreateImage(waveObject->transform(), "img", engine::Color(1, 1, 1, 1));
    wave->txt_name = engine::ui::Controls::CreateText(waveObject->transform(), "n", "", 20, engine::Color(1, 1, 1, 1));
    const engine::Sprite* before = wave->img_icon->sprite();
    // Only the asset name is set; it alone is enough to find the name text, "Item_Name_" followed
    // by "Gold".
    ScriptableContentItem item;
    item.assetName = "Gold";
    wave->Initialize(item);
    EXPECT_EQ(wave->txt_name->text(), Text("Item_Name_Gold"));
    EXPECT_EQ(wave->img_icon->sprite(), before) << "the picture is left as it was";
}

}  // namespace
