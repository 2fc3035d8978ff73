#include <gtest/gtest.h>

#include "engine/app/player_prefs.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/crafting/ui/ui_item_setting_popup.hpp"
#include "game/crafting/ui/ui_skill_item_detail_popup.hpp"
#include "game/guide/ui/select_controller_tutorial.hpp"
#include "game/guide/ui/ui_guide_dialogue.hpp"
#include "game/guide/ui/ui_guide_manager.hpp"
#include "game/guide/ui/ui_guide_message.hpp"
#include "game/missions/ui/dialogue/ui_dialogue.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/startup/ui/ui_review_popup.hpp"
#include "game/town/npc_info.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/startup/main_road_fixture.hpp"

namespace {

using game::GameUIManager;
using game::UIGuideManager;

// A new character's first minutes under the guide, every step a tap or a key as a player gives them.
class GuideRoadTest : public road_test::MainRoadTest {
protected:
    GuideRoadTest() { skipGuide = false; }

    static UIGuideManager& Guide() { return *GameUIManager::Instance()->guideManager; }
    static game::UIGuideDialogue& Speech() { return *GameUIManager::Instance()->guideDialogue; }

    // Reads every page of the open guide dialogue: a tap shows the page whole, the next turns it.
    bool ReadTheDialogue(const char* lastPageTerm) {
        if (!StepUntil([] { return Speech().IsOpen(); }, 3)) return false;
        const int pages = static_cast<int>(Speech().pages.size());
        if (Speech().pages.back() != game::GameUtil::GetLocalizedText(lastPageTerm)) return false;
        for (int i = 0; i < pages; ++i) {
            if (!Tap(Speech().trans_dialogue->gameObject())) return false;
            if (!Speech().isPageComplete && !Tap(Speech().trans_dialogue->gameObject())) return false;
            if (i + 1 < pages && !Tap(Speech().trans_dialogue->gameObject())) return false;
            if (i + 1 == pages && !Tap(Speech().trans_dialogue->gameObject())) return false;
        }
        return !Speech().IsOpen();
    }
    // The copy of the control the guide points at.
    static engine::GameObject* PointedCopy() {
        for (auto& copy : Guide().cloneObjects)
            if (copy) return copy.get();
        return nullptr;
    }
};

TEST_F(GuideRoadTest, ANewCharacterChoosesItsControlWalksToTheElderAndTalksUnderTheGuide) {
    StartService();
    game::Player* tamer = EnterPlay("Guided1");
    ASSERT_TRUE(tamer);
    GameUIManager* ui = GameUIManager::Instance();

    // The controller tutorial's guide speaks first, over the locked screen.
    ASSERT_TRUE(StepUntil([] { return Speech().IsOpen(); }, 3));
    EXPECT_EQ(Guide().uiControllerType, 1);
    EXPECT_TRUE(Guide().isLocked);
    EXPECT_TRUE(ui->isLockKeyboard());
    EXPECT_TRUE(Speech().obj_skip->activeSelf()) << "the first guide may be skipped";
    EXPECT_EQ(Speech().txt_npcName->text(), game::GameUtil::GetLocalizedText("NPC_Name_ide"));

    // A popup that waits for the guide stays back while the guide holds its lock.
    tamer->level = game::UIReviewPopup::ReviewLevel;
    ui->reviewPopup->CheckReview();
    EXPECT_FALSE(ui->reviewPopup->IsOpen());
    tamer->level = 1;

    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_01_03"));
    ASSERT_TRUE(StepUntil([] { return Guide().controllerTutorial && Guide().controllerTutorial->IsOpen(); }, 2));
    game::SelectControllerTutorial& chooser = *Guide().controllerTutorial;
    StepUntil([&] { return !chooser.disableWindow->activeSelf(); }, 1);
    ASSERT_TRUE(Tap(Named(&chooser, "btn_moveType_2")));
    ASSERT_TRUE(Tap(Named(&chooser, "btn_confirm")));
    EXPECT_EQ(game::UIOption::moveIndex, 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MoveIndex", -1), 2);

    // The walk: the guide's texts follow the chosen control, then the lock goes and a point is marked.
    ASSERT_TRUE(StepUntil([&] { return Main(*tamer).IntKey == 15 && Speech().IsOpen(); }, 3));
    EXPECT_EQ(Guide().uiControllerType, 2);
    EXPECT_EQ(Speech().pages[1], game::GameUtil::GetLocalizedText("UIGuidQuest_02_06"));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_02_07"));
    ASSERT_TRUE(StepUntil([] { return !Guide().movePointObjects.empty(); }, 1));
    EXPECT_FALSE(Guide().isLocked);
    EXPECT_FALSE(ui->isLockKeyboard());
    const engine::Vector2 point(Guide().movePointObjects.front()->transform()->position());
    ASSERT_TRUE(WalkUntil(
        *tamer, [&] { return point; }, [] { return Guide().guideStep >= 3; }, 20))
        << Where(*tamer);

    // By the elder: the guide points at the talk button, then at the dialogue's answer.
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_02_08"));
    ASSERT_TRUE(StepUntil([] { return Guide().guideStep == 4 && PointedCopy(); }, 2));
    ASSERT_TRUE(Tap(PointedCopy()));
    ASSERT_TRUE(Dialogue().isOpen) << "the copied talk button talks to the elder";
    for (int i = 0; i < 20 && Dialogue().slots.empty(); ++i) TapSkip();
    ASSERT_TRUE(StepUntil([] { return Guide().guideStep == 6 && PointedCopy(); }, 3));
    EXPECT_TRUE(Guide().isLocked);
    auto* answer = PointedCopy()->GetComponent<game::UIDialogueSlot>();
    ASSERT_TRUE(answer && answer->GetButtonComponent());
    ASSERT_TRUE(Tap(answer->GetButtonComponent()->gameObject()));
    // The elder's closing line, then the guide hands the item in.
    for (int i = 0; i < 20 && Dialogue().isOpen; ++i) TapSkip();
    ASSERT_TRUE(StepUntil([&] { return Main(*tamer).IntKey == 1; }, 3));
    EXPECT_FALSE(Guide().isGuideActive);
    EXPECT_FALSE(Guide().isLocked);
    EXPECT_FALSE(ui->isLockKeyboard());
    EXPECT_TRUE(Guide().cloneObjects.empty());
    EXPECT_TRUE(Guide().movePointObjects.empty());

    // Afterwards the road goes on as before: the first mission's own talk with the elder.
    game::Npc* elder = FindNpc(1);
    ASSERT_TRUE(elder);
    ASSERT_TRUE(TalkTo(*tamer, *elder)) << Where(*tamer);
    ASSERT_TRUE(ChooseFirst());
    EXPECT_TRUE(StepUntil([&] { return Main(*tamer).IntKey != 1; }, 3)) << "the elder's own talk hands in item 1";
}

TEST_F(GuideRoadTest, AfterARestartInTheMiddleOfAGuideItStartsAgainFromItsFirstStep) {
    StartService();
    game::Player* tamer = EnterPlay("Guided2");
    ASSERT_TRUE(tamer);
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_01_03"));
    ASSERT_TRUE(StepUntil([] { return Guide().controllerTutorial && Guide().controllerTutorial->IsOpen(); }, 2));
    tamer->PlayerLocalSave(game::SaveTiming::Force);
    world->Step(2);

    StartGame();
    ASSERT_TRUE(PressStart());
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(game::Player::localPlayer); }));
    ASSERT_TRUE(StepUntil([] { return GameUIManager::Instance() && Speech().IsOpen(); }, 5));
    EXPECT_EQ(Guide().uiControllerType, 1);
    EXPECT_EQ(Guide().guideStep, 0);
}

}  // namespace

namespace {

// The guides that point into the item setting popup, tapped through as a player: each highlighted copy lies where
// the real control is, and pressing it does what the control does.
class ItemSettingGuideTest : public GuideRoadTest {
protected:
    ItemSettingGuideTest() { skipGuide = true; }

    // Taps the copy the guide points at, after checking it covers the real control.
    bool TapPointed(engine::GameObject* real) {
        if (!StepUntil([] { return PointedCopy() != nullptr; }, 2) || !real) return false;
        System()->ForceUpdateCanvases();
        const engine::Rect at = Rect(PointedCopy()), want = Rect(real);
        EXPECT_NEAR(at.center().x, want.center().x, 1.0f) << real->name;
        EXPECT_NEAR(at.center().y, want.center().y, 1.0f) << real->name;
        EXPECT_NEAR(at.width, want.width, 1.0f) << real->name;
        return Tap(PointedCopy());
    }
    static engine::Rect Rect(engine::GameObject* o) {
        const auto corners = o->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        return engine::Rect(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
    }
    static engine::ui::UISystem* System() { return engine::ui::UISystem::Of(&engine::SceneManager::GetActiveScene()); }
    static game::UIItemSettingPopup& Settings() { return *GameUIManager::Instance()->itemSettingPopup; }
    static engine::GameObject* SettingButton() {
        game::UIPlayerController& controller = *GameUIManager::Instance()->playerController;
        for (game::UISlotInfo& slot : controller.slots)
            if (slot.obj_panel && slot.obj_panel->activeInHierarchy() && slot.btn_itemSlotSetting)
                return slot.btn_itemSlotSetting->gameObject();
        return nullptr;
    }
    std::string MessageShown() const {
        game::UIGuideMessage* message = Guide().guideMessage.get();
        return message && message->txt_desc && message->gameObject()->activeInHierarchy() ? message->txt_desc->text()
                                                                                         : std::string();
    }
};

TEST_F(ItemSettingGuideTest, TheSummonStoneGuideOpensTheItemSettingsShowsTheStoneTabAndChoosesTheFirstStone) {
    StartService();
    game::Player* tamer = EnterPlay("Stones1");
    ASSERT_TRUE(tamer);
    game::UIOption::useStoneIntKey = 0;
    tamer->AddContentResource(34, 5, false, false, false);
    tamer->AddContentResource(35, 2, false, false, false);
    Guide().SetUIControllerType(static_cast<int32_t>(game::GuideType::AttachSummonStone), false);

    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_01"));
    ASSERT_TRUE(TapPointed(SettingButton()));
    EXPECT_TRUE(Settings().IsShow()) << "the copied setting button opens the item settings";
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_03"));
    ASSERT_TRUE(StepUntil([] { return PointedCopy() != nullptr; }, 2));
    EXPECT_EQ(MessageShown(), game::GameUtil::GetLocalizedText("UIGuidQuest_05_04"));
    ASSERT_TRUE(TapPointed(Settings().btn_summonStoneTab->gameObject()));
    EXPECT_EQ(Settings().currentTab, 1) << "the copied tab shows the summon stones";
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_05"));
    engine::ui::Button* attach = Settings().GetSummonStoneFirstItemAttachButton();
    ASSERT_TRUE(attach);
    const std::vector<game::ItemSettingEntry> stones = game::UIItemSettingPopup::GetItemList(*tamer, 1);
    ASSERT_FALSE(stones.empty());
    ASSERT_TRUE(TapPointed(attach->gameObject()));
    EXPECT_EQ(game::UIOption::useStoneIntKey, stones.front().itemInfo->intKey) << "the first stone is chosen";
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_10"));
    EXPECT_FALSE(Settings().IsShow()) << "the closing pages come with every window shut";
    EXPECT_TRUE(StepUntil([] { return !Guide().isGuideActive; }, 2));
    EXPECT_FALSE(Guide().isLocked);
}

TEST_F(ItemSettingGuideTest, WithAStoneChosenAlreadyTheSummonStoneGuidePassesOverTheChoice) {
    StartService();
    game::Player* tamer = EnterPlay("Stones2");
    ASSERT_TRUE(tamer);
    tamer->AddContentResource(34, 5, false, false, false);
    game::UIOption::useStoneIntKey = 34;
    Guide().SetUIControllerType(static_cast<int32_t>(game::GuideType::AttachSummonStone), false);
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_01"));
    ASSERT_TRUE(TapPointed(SettingButton()));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_03"));
    ASSERT_TRUE(TapPointed(Settings().btn_summonStoneTab->gameObject()));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_05"));
    // Straight to the closing pages.
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_10"));
    EXPECT_EQ(game::UIOption::useStoneIntKey, 34);
    game::UIOption::useStoneIntKey = 0;
}

TEST_F(ItemSettingGuideTest, TheFoodGuideOpensTheItemSettingsAndTheFirstFoodsDetails) {
    StartService();
    game::Player* tamer = EnterPlay("Food1");
    ASSERT_TRUE(tamer);
    game::UIOption::useFoodIntKey = 0;
    GameUIManager* ui = GameUIManager::Instance();
    Guide().SetUIControllerType(static_cast<int32_t>(game::GuideType::AttachFood), false);

    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_07_01"));
    ASSERT_TRUE(TapPointed(SettingButton()));
    EXPECT_TRUE(Settings().IsShow());
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_07_04"));
    engine::ui::Button* detail = Settings().GetFoodFirstItemDetailButton();
    ASSERT_TRUE(detail) << "the food tab lists every food";
    ASSERT_TRUE(StepUntil([] { return PointedCopy() != nullptr; }, 2));
    EXPECT_EQ(MessageShown(), game::GameUtil::GetLocalizedText("UIGuidQuest_07_05"));
    ASSERT_TRUE(TapPointed(detail->gameObject()));
    EXPECT_TRUE(ui->skillItemDetailPopup->IsShow()) << "the copied detail button shows the food's details";
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_07_08"));
    EXPECT_TRUE(StepUntil([] { return !Guide().isGuideActive; }, 2));
    EXPECT_FALSE(Guide().isLocked);
}

}  // namespace
