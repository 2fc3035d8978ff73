/*
 * Checks the field dungeon popup, where a player picks a chapter, then one of its floors, and is
 * carried to that floor's field. The tests set the player's level, open the popup and tap slots,
 * then read covers, colours and messages; a refused tap must leave both the popup and the stage as
 * they were. Floors start at level 120 and rise by 2, ten to a chapter, and the expected numbers
 * follow from that. The last test reaches the popup through the ferryman's dialogue instead of
 * opening it directly.
 */
#include "engine/assets/game_object_template.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/text/format.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/dungeons/ui/dungeon_screens.hpp"
#include "game/dungeons/ui/ui_field_dungeon_popup.hpp"
#include "game/missions/ui/dialogue/ui_dialogue.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/town/npc.hpp"
#include "tests/game/dungeons/dungeon_fixture.hpp"

using namespace game;

namespace {

// The colour compares a floor's level with the player's: orange when the floor is higher, yellow
// when it is equal or one below, grey when it is further below.
const std::string orange = "<color=#C06930>", yellow = "<color=#FFD07C>", grey = "<color=#D7D7D7>";

class FieldDungeonTest : public dungeon_test::DungeonTest {
protected:
    // The stage tables are static and one test edits them, so they are dropped before the next
    // test.
    ~FieldDungeonTest() override { ScriptableStage::ResetForTests(); }

    UIFieldDungeonPopup* popup() { return DungeonScreens::Get().fieldDungeonPopup.get(); }
    // Slots are found by their position in the list, so the index must be below the child count,
    // and the popup has to be opened first to fill it.
    UIFieldDungeonPopupChapterSlot* Chapter(int i) {
        return popup()->chapterContent->GetChild(i)->gameObject()->GetComponent<UIFieldDungeonPopupChapterSlot>();
    }
    // Counts within the chapter shown: with chapter 1 open, index 0 is floor 10.
    UIFieldDungeonPopupFieldSlot* Floor(int i) {
        return popup()->fieldContent->GetChild(i)->gameObject()->GetComponent<UIFieldDungeonPopupFieldSlot>();
    }
    static std::string LastMessage() {
        const std::vector<std::string> shown = messages();
        return shown.empty() ? std::string() : shown.back();
    }
    bool FloorListShown() { return popup()->obj_fieldSelect->activeSelf(); }
    int Floors() { return popup()->fieldContent->childCount(); }
    void TapSlot(engine::Component* slot) { Tap(slot->transform()->Find("btn_slot")->gameObject()); }
    static bool Covered(const engine::Ref<engine::GameObject>& cover) { return cover->activeSelf(); }
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    static bool StartsWith(const std::string& text, const std::string& tag) { return text.rfind(tag, 0) == 0; }
};

TEST_F(FieldDungeonTest, ALevel110PlayerSeesOnlyTheFirstChapterAndItsFirstFloorOpen) {
    // A floor opens up to ten levels early. At 110 the first floor, level 120, is just within
    // reach and the second, level 122, is not. The colour is judged separately, so the open floor
    // is still orange.
    player->level = 110;
    popup()->Open();
    ASSERT_TRUE(popup()->IsShow());
    ASSERT_EQ(popup()->chapterContent->childCount(), 7);
    EXPECT_FALSE(FloorListShown());
    EXPECT_FALSE(Covered(Chapter(0)->obj_diable));
    EXPECT_EQ(Chapter(0)->txt_level->text(),
              orange + engine::Format(Text("UIConst_DungeonPopup_13"), 120, 140) + "</color>");
    EXPECT_EQ(Chapter(0)->txt_name->text(), UIFieldDungeonPopup::GetChapterName(0));
    for (int c = 1; c < 7; ++c) EXPECT_TRUE(Covered(Chapter(c)->obj_diable)) << "chapter " << c;

    TapSlot(Chapter(0));
    ASSERT_TRUE(FloorListShown());
    ASSERT_EQ(Floors(), 10);
    EXPECT_EQ(popup()->fieldSelectTitle->txt_name->text(), UIFieldDungeonPopup::GetChapterName(0));
    EXPECT_FALSE(Covered(Floor(0)->obj_disableButton));
    EXPECT_EQ(Floor(0)->txt_level->text(), orange + "Lv. 120</color>");
    EXPECT_EQ(Floor(0)->txt_name->text(), UIFieldDungeonPopup::GetFloorName(0));
    for (int f = 1; f < 10; ++f) EXPECT_TRUE(Covered(Floor(f)->obj_disableButton)) << "floor " << f;

    // Back to the chapters, and a new opening always starts there.
    Tap(Find(popup(), "panel/frame/obj_fieldSelect/btn_back"));
    EXPECT_FALSE(FloorListShown());
    // Leaves the floor list showing on purpose, so that the next Open() has something to reset.
    TapSlot(Chapter(0));
    popup()->Open();
    EXPECT_FALSE(FloorListShown());
}

TEST_F(FieldDungeonTest, ColoursAndCoversFollowTheLevelAtLevel140) {
    player->level = 140;
    popup()->Open();
    EXPECT_TRUE(StartsWith(Chapter(0)->txt_level->text(), grey));
    EXPECT_TRUE(StartsWith(Chapter(1)->txt_level->text(), yellow));
    EXPECT_FALSE(Covered(Chapter(1)->obj_diable));
    // Chapter 2 starts at level 120 + 20 * 2 = 160, more than ten above 140, so it and the
    // chapters after it stay covered.
    for (int c = 2; c < 7; ++c) {
        EXPECT_TRUE(StartsWith(Chapter(c)->txt_level->text(), orange)) << "chapter " << c;
        EXPECT_TRUE(Covered(Chapter(c)->obj_diable)) << "chapter " << c;
    }
    TapSlot(Chapter(1));
    ASSERT_EQ(Floors(), 10);
    // Floor 10 + i needs level 140 + 2 * i. Index 5 gives 150, ten above the player and still
    // open; index 6 gives 152 and is covered.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Covered(Floor(i)->obj_disableButton), i >= 6) << "floor " << 10 + i;
    EXPECT_EQ(Floor(0)->txt_level->text(), yellow + "Lv. 140</color>");
    EXPECT_EQ(Floor(1)->txt_level->text(), orange + "Lv. 142</color>");

    // One level above a floor is still yellow, two are grey.
    struct Case {
        int level;
        std::string tag;
    } cases[] = {{139, orange}, {140, yellow}, {141, yellow}, {142, grey}};
    for (const Case& c : cases) {
        // The level is passed in here, so the colour limits of floor 10, level 140, are tried
        // without changing the player.
        Floor(0)->SetFieldSlot(10, c.level, nullptr);
        EXPECT_TRUE(StartsWith(Floor(0)->txt_level->text(), c.tag)) << "level " << c.level;
    }

    // The last chapter lists the four floors that are left.
    player->level = 247;
    popup()->Open();
    TapSlot(Chapter(6));
    ASSERT_EQ(Floors(), 4);
    // Six chapters of ten floors come before, so the last one starts at floor 60. Its fourth floor
    // is number 63, level 120 + 63 * 2 = 246, one below the player's 247 and therefore yellow.
    EXPECT_EQ(Floor(0)->floorIndex, 60);
    EXPECT_EQ(Floor(3)->txt_level->text(), yellow + "Lv. 246</color>");
}

TEST_F(FieldDungeonTest, LockedChaptersAndFloorsAnswerWhyAndChangeNothing) {
    player->level = 110;
    popup()->Open();
    // The cover does not swallow the tap: the slot still receives it and answers with the reason.
    TapSlot(Chapter(1));
    EXPECT_EQ(LastMessage(), Text("UIConst_DungeonPopup_12"));
    EXPECT_FALSE(FloorListShown());

    TapSlot(Chapter(0));
    // The chapter has already produced the same text, so only the count shows that the floor gave
    // a message of its own.
    const size_t before = messages().size();
    TapSlot(Floor(1));
    EXPECT_EQ(messages().size(), before + 1);
    EXPECT_EQ(LastMessage(), Text("UIConst_DungeonPopup_12"));
    EXPECT_TRUE(popup()->IsShow());
    EXPECT_EQ(stage().currentStageType, StageType::stage) << "nothing entered";
}

TEST_F(FieldDungeonTest, AnOpenFloorCarriesThePlayerToItsFieldAndCloses) {
    player->level = 120;
    popup()->Open();
    TapSlot(Chapter(0));
    TapSlot(Floor(0));
    EXPECT_FALSE(popup()->IsShow());
    EXPECT_FALSE(popup()->panel->activeSelf());
    EXPECT_EQ(stage().stageIndex, ScriptableStage::startFieldDungeonIntKey);
    EXPECT_EQ(stage().currentStageType, StageType::field);
}

TEST_F(FieldDungeonTest, AnUnmetMissionConditionOfTheFloorRecordKeepsThePopupOpen) {
    // Gives the first floor's field record a mission condition the player has not met. The level
    // is enough for the floor, so the refusal can come only from the mission.
    for (StageFieldInfo& f : ScriptableStage::Instance().fieldInfos)
        if (f.intKey == ScriptableStage::fieldDungeonDefaultFieldIntKey) f.missionKey = 9999;
    player->level = 120;
    popup()->Open();
    TapSlot(Chapter(0));
    TapSlot(Floor(0));
    EXPECT_EQ(LastMessage(), Text("UIConst_Field_Error_03"));
    EXPECT_TRUE(popup()->IsShow());
    EXPECT_EQ(stage().currentStageType, StageType::stage);
}

TEST_F(FieldDungeonTest, TheFerrymansSailingChoiceOpensThePopup) {
    const NpcInfo* info = ScriptableNpc::Instance().FindNpcInfo(7);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->jobType, NpcJobType::ship);
    engine::GameObject* go = engine::Instantiate(*ScriptableNpc::Instance().baseNpc, engine::Vector3(-199, 200, 0));
    auto* ferryman = go->GetComponent<Npc>();
    ferryman->Initalize();
    ferryman->InitNpcInfo(*info, {-199, 200});
    // The fixture attaches no dialogue for this test to use, so one is put in place before the
    // talk starts, which opens it through MissionScreens.
    MissionScreens::Of(*GameUIManager::Instance()).dialogue = UIDialogue::Create(canvas->transform());
    player->level = 110;

    ferryman->OnClickTalk();
    UIDialogue& dialogue = *MissionScreens::Get().dialogue;
    ASSERT_TRUE(dialogue.isOpen);
    // Skips line by line until the choices appear. The limit of 12 taps lets a dialogue that never
    // offers them fail the check below instead of looping for ever.
    for (int i = 0; i < 12 && dialogue.isOpen && dialogue.slots.empty(); ++i) Tap(dialogue.obj_skipButton.get());
    ASSERT_EQ(dialogue.slots.size(), 2u) << "sail or leave";
    EXPECT_EQ(dialogue.slots[0]->txt_default->text(), Text("Dialogue_Select_45"));
    Tap(dialogue.slots[0]->obj_default.get());
    // The choice may be followed by more lines, so these are skipped too before the popup is
    // checked.
    for (int i = 0; i < 12 && dialogue.isOpen; ++i) Tap(dialogue.obj_skipButton.get());
    EXPECT_TRUE(popup()->IsShow());
    EXPECT_EQ(popup()->chapterContent->childCount(), 7);
}

}  // namespace
