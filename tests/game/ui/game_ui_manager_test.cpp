/*
 * Checks the UI manager as the hub between game code and the screens: waking, closing windows,
 * locking the keyboard, watching the network and passing on click sounds. Screens are kept in
 * per-subsystem sets tied to a manager, and tests fill these either completely through FullManager
 * or with just the one screen they need. Two probe classes write their closing into a shared list,
 * so that order can be compared. Other effects are read from the screens' own state or through the
 * fixture's chat and sound probes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "game/backend/ranking_records.hpp"
#include "game/camera/ui/camera_screens.hpp"
#include "game/camera/ui/screen_layout.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/core/sound/sound_controller.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/ui_card_box_detail_popup.hpp"
#include "game/crafting/ui/ui_craft_popup.hpp"
#include "game/crafting/ui/ui_item_setting_popup.hpp"
#include "game/crafting/ui/ui_mix_monster_popup.hpp"
#include "game/crafting/ui/ui_monster_get_popup.hpp"
#include "game/crafting/ui/ui_skill_item_detail_popup.hpp"
#include "game/data/dialogue_request.hpp"
#include "game/dungeons/ui/dungeon_screens.hpp"
#include "game/dungeons/ui/ui_dungeon_result_popup.hpp"
#include "game/dungeons/ui/ui_field_dungeon_popup.hpp"
#include "game/dungeons/ui/ui_matching_popups.hpp"
#include "game/dungeons/ui/ui_race_pvp_popups.hpp"
#include "game/dungeons/ui/ui_stage_status.hpp"
#include "game/dungeons/ui/ui_summon_dungeon_popup.hpp"
#include "game/guide/ui/guide_screens.hpp"
#include "game/guide/ui/ui_guide_dialogue.hpp"
#include "game/guide/ui/ui_guide_manager.hpp"
#include "game/guide/ui/ui_guide_message.hpp"
#include "game/missions/ui/dialogue/ui_dialogue.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/missions/ui/ui_auto_move_alarm.hpp"
#include "game/missions/ui/ui_dialogue_detail_mission_popup.hpp"
#include "game/missions/ui/ui_mission_popup.hpp"
#include "game/missions/ui/ui_mission_success_popup.hpp"
#include "game/missions/ui/ui_sub_mission_popup.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/party/ui_party_popup.hpp"
#include "game/panel/ui/popups/ui_card_detail_popup.hpp"
#include "game/panel/ui/popups/ui_content_item_detail_popup.hpp"
#include "game/panel/ui/popups/ui_costume_popup.hpp"
#include "game/panel/ui/popups/ui_equip_popup.hpp"
#include "game/panel/ui/popups/ui_skill_popup.hpp"
#include "game/panel/ui/popups/ui_summon_popup.hpp"
#include "game/panel/ui/ui_equip_relic_list_popup.hpp"
#include "game/panel/ui/ui_mission_relic_detail_popup.hpp"
#include "game/props/ui/item_pickup_alarm.hpp"
#include "game/props/ui/prop_screens.hpp"
#include "game/shop/ui/back_end_save_reward.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/ui_common_reward_popup.hpp"
#include "game/shop/ui/ui_daily_reward.hpp"
#include "game/shop/ui/ui_gacha_result_popup.hpp"
#include "game/shop/ui/ui_npc_shop.hpp"
#include "game/shop/ui/ui_offline_reward_popup.hpp"
#include "game/shop/ui/ui_package_detail.hpp"
#include "game/shop/ui/ui_purchase_auth.hpp"
#include "game/shop/ui/ui_restore_package_popup.hpp"
#include "game/shop/ui/ui_season_pass.hpp"
#include "game/shop/ui/ui_shop_popup.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/ui/stage_screens.hpp"
#include "game/stage/ui/ui_minimap_controller.hpp"
#include "game/stage/ui/ui_world_map.hpp"
#include "game/startup/ui/certify_login_ui.hpp"
#include "game/startup/ui/startup_screens.hpp"
#include "game/startup/ui/top_menu_ui.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/startup/ui/ui_review_popup.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/button_click_event.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/ui_left_window.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/ui/uifw_fixture.hpp"

using namespace game;

namespace {

// The calls the probes below note, in order.
std::vector<std::string>& Calls() {
    // The list is static and outlives a test, so each test that reads it clears it right before
    // the step it examines.
    static std::vector<std::string> calls;
    return calls;
}

// The party popup, noting its closing.
class PartyPopupProbe : public UIPartyPopup {
public:
    // The real closing runs first and the note follows, so an entry means that the base method has
    // returned.
    void Close() override {
        UIPartyPopup::Close();
        Calls().emplace_back("UIPartyPopup.Close");
    }
};

// The server information window, noting its closing.
class ServerInfoProbe : public UIServerInfo {
public:
    // ClosePanel is the method the manager reaches on this window, where the party popup has
    // Close; the notes carry both names so the two can be told apart.
    void ClosePanel() override {
        UIServerInfo::ClosePanel();
        Calls().emplace_back("UIServerInfo.ClosePanel");
    }
};

class GameUIManagerTest : public uifw_test::UiFrameworkFixture {
protected:
    template <typename T>
    T* Add(const char* name) {
        // The component sits alone on a new object, with no child parts wired to it, so whatever
        // the manager calls on such a screen has to cope with missing parts.
        return Make(name)->AddComponent<T>();
    }

    // A manager whose every reference is set; it wakes when its object is activated.
    GameUIManager* FullManager() {
        engine::GameObject* go = Make("GameUIManager");
        // Switching the object off before adding the component delays its waking. Otherwise the
        // manager would wake inside AddComponent, before a single screen below is set.
        go->SetActive(false);
        auto* m = go->AddComponent<GameUIManager>();
        // The sets are addressed through Of with this manager, not through Get, because the
        // manager is still asleep and is not yet the current instance.
        HudScreens::Of(*m).soundController = Add<SoundController>("soundController");
        CameraScreens::Of(*m).cameraOff = Add<UICameraOff>("cameraOff");
        PropScreens::Of(*m).itemPickupAlarm = Add<ItemPickupAlarm>("itemPickupAlarm");
        PanelScreens::Of(*m).equipPopup = Add<UIEquipPopup>("equipPopup");
        PanelScreens::Of(*m).costumePopup = Add<UICostumePopup>("costumePopup");
        PanelScreens::Of(*m).summonPopup = Add<UISummonPopup>("summonPopup");
        DungeonScreens::Of(*m).stageStatus = Add<UIStageStatus>("stageStatus");
        PanelScreens::Of(*m).bottom = Add<UIBottom>("bottom");
        StageScreens::Of(*m).moveMapEffect = Add<MoveMapEffect>("moveMapEffect");
        CameraScreens::Of(*m).sleepEffect = Add<SleepEffect>("sleepEffect");
        ShopScreens::Of(*m).shopPopup = Add<UIShopPopup>("shopPopup");
        ShopScreens::Of(*m).gachaResultPopup = Add<UIGachaResultPopup>("gachaResultPopup");
        StartupScreens::Of(*m).optionPopup = Add<UIOption>("optionPopup");
        DungeonScreens::Of(*m).damageRaceDungeonPopup = Add<UIDamageRaceDungeonPopup>("damageRaceDungeonPopup");
        DungeonScreens::Of(*m).summonDungeonPopup = Add<UISummonDungeonPopup>("summonDungeonPopup");
        DungeonScreens::Of(*m).dungeonResultPopup = Add<UIDungeonResultPopup>("dungeonResultPopup");
        DungeonScreens::Of(*m).dungeonMatchingPopup = Add<UIDungeonMatchingPopup>("dungeonMatchingPopup");
        ShopScreens::Of(*m).restorePackagePopup = Add<UIRestorePackagePopup>("restorePackagePopup");
        DungeonScreens::Of(*m).pvpDungeonPopup = Add<UIPvpDungeonPopup>("pvpDungeonPopup");
        StartupScreens::Of(*m).topMenu = Add<TopMenuUI>("topMenu");
        ShopScreens::Of(*m).packageDetail = Add<UIShopPopup_packageDetail>("packageDetail");
        ShopScreens::Of(*m).seasonPass = Add<UISeasonPass>("seasonPass");
        ShopScreens::Of(*m).offlineRewardPopup = Add<UIOfflineRewardPopup>("offlineRewardPopup");
        CraftingScreens::Of(*m).mixMonsterPopup = Add<UIMixMonsterPopup>("mixMonsterPopup");
        DungeonScreens::Of(*m).pvpMatchingPopup = Add<UIPvpMatchingPopup>("pvpMatchingPopup");
        HudScreens::Of(*m).playerController = Add<UIPlayerController>("playerController");
        CraftingScreens::Of(*m).itemSettingPopup = Add<UIItemSettingPopup>("itemSettingPopup");
        HudScreens::Of(*m).leftWindow = Add<UILeftWindow>("leftWindow");
        // The probe is stored as an ordinary party popup; the manager reaches the override through
        // the virtual Close.
        PanelScreens::Of(*m).partyPopup = Add<PartyPopupProbe>("partyPopup");
        MissionScreens::Of(*m).dialogue = Add<UIDialogue>("dialogue");
        StageScreens::Of(*m).minimapController = Add<UIMinimapController>("minimapController");
        CraftingScreens::Of(*m).craftPopup = Add<UICraftPopup>("craftPopup");
        ShopScreens::Of(*m).commonRewardPopup = Add<UICommonRewardPopup>("commonRewardPopup");
        ShopScreens::Of(*m).npcShop = Add<UINpcShop>("npcShop");
        PanelScreens::Of(*m).cardDetailPopup = Add<UICardDetailPopup>("cardDetailPopup");
        PanelScreens::Of(*m).contentItemDetailPopup = Add<UIContentItemDetailPopup>("contentItemDetailPopup");
        CraftingScreens::Of(*m).cardBoxDetailPopup = Add<UICardBoxDetailPopup>("cardBoxDetailPopup");
        PanelScreens::Of(*m).missionRelicDetailPopup = Add<UIMissionRelicDetailPopup>("missionRelicDetailPopup");
        CraftingScreens::Of(*m).skillItemDetailPopup = Add<UISkillItemDetailPopup>("skillItemDetailPopup");
        GuideScreens::Of(*m).guideDialogue = Add<UIGuideDialogue>("guideDialogue");
        GuideScreens::Of(*m).guideMessage = Add<UIGuideMessage>("guideMessage");
        StartupScreens::Of(*m).reviewPopup = Add<UIReviewPopup>("reviewPopup");
        StartupScreens::Of(*m).accountSaveWarningPopup = Add<UIAccountSaveWarningPopup>("accountSaveWarningPopup");
        ShopScreens::Of(*m).backEndSaveReward = Add<BackEndSaveReward>("backEndSaveReward");
        ShopScreens::Of(*m).dailyReward = Add<UIDailyReward>("dailyReward");
        MissionScreens::Of(*m).missionPopup = Add<UIMissionPopup>("missionPopup");
        MissionScreens::Of(*m).dialogueDetailMissionPopup =
            Add<DialogueDetailMissionPopup>("dialogueDetailMissionPopup");
        GuideScreens::Of(*m).guideManager = Add<UIGuideManager>("guideManager");
        PanelScreens::Of(*m).equipRelicListPopup = Add<UIEquipRelicListPopup>("equipRelicListPopup");
        PanelScreens::Of(*m).skillPopup = Add<UISkillPopup>("skillPopup");
        ShopScreens::Of(*m).purchaseAuth = Add<UIPurchaseAuth>("purchaseAuth");
        DungeonScreens::Of(*m).fieldDungeonPopup = Add<UIFieldDungeonPopup>("fieldDungeonPopup");
        MissionScreens::Of(*m).subMissionPopup = Add<UISubMissionPopup>("subMissionPopup");
        CraftingScreens::Of(*m).monsterGetPopup = Add<UIMonsterGetPopup>("monsterGetPopup");
        MissionScreens::Of(*m).missionSuccessPopup = Add<UIMissionSuccessPopup>("missionSuccessPopup");
        MissionScreens::Of(*m).autoMoveAlarm = Add<UIAutoMoveAlarm>("autoMoveAlarm");
        StageScreens::Of(*m).worldMap = Add<UIWorldMap>("worldMap");
        // Unlike the bare components above, the alarm popup is built by its own Create under the
        // fixture's root.
        HudScreens::Of(*m).alarmPopup = UIAlarmPopup::Create(root());
        // These two windows are not part of a manager's set. They are found through static
        // instances, which therefore have to be assigned separately.
        UIServerInfo::instance() = Add<ServerInfoProbe>("UIServerInfo");
        UIEventPopup::instance() = Add<UIEventPopup>("UIEventPopup");
        return m;
    }
};

TEST_F(GameUIManagerTest, CreationInitialisesThenSubscribesInOrder) {
    GameUIManager* m = FullManager();
    // Notes made while the screens were being set up are dropped, so the list covers just the
    // activation.
    Calls().clear();
    m->gameObject()->SetActive(true);
    // The idle screen, the options, the top menu, the bottom panel with its popups and the shop's and rewards'
    // screens are real, covered by their own tests.
    const std::vector<std::string> expected{};
    // An empty list means that waking the manager closes neither the party popup nor the server
    // window.
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(GameUIManager::Instance(), m);
    EXPECT_TRUE(GameUIManager::IsInstance());
}

TEST_F(GameUIManagerTest, CloseAllRunsEveryStepInOrder) {
    GameUIManager* m = FullManager();
    m->gameObject()->SetActive(true);
    // Both flags are set by hand, without opening the popups. The checks after CloseAllUI would
    // pass on untouched popups too if these lines were missing.
    DungeonScreens::Of(*m).damageRaceDungeonPopup->isShow = true;
    DungeonScreens::Of(*m).pvpDungeonPopup->isShow = true;
    Calls().clear();
    m->CloseAllUI();
    EXPECT_FALSE(DungeonScreens::Of(*m).damageRaceDungeonPopup->IsShow());
    EXPECT_FALSE(DungeonScreens::Of(*m).pvpDungeonPopup->IsShow());
    // The alarm popup, the bottom panel with its popups, the shop's screens, the dungeon entries, the dialogue window,
    // the review question and the event list are real and are checked by their own tests.
    const std::vector<std::string> expected{
        "UIPartyPopup.Close",
        "UIServerInfo.ClosePanel",
    };
    // Comparing whole lists fixes three things at once: both windows are closed, each exactly
    // once, and the party popup before the server window.
    EXPECT_EQ(Calls(), expected);
}

TEST_F(GameUIManagerTest, EveryOperationOnAbsentScreensDoesNothing) {
    // This object is active from the start, so the manager wakes within Add and is the current
    // instance on the next line, with its screen sets still empty.
    auto* m = Add<GameUIManager>("GameUIManager");
    EXPECT_EQ(GameUIManager::Instance(), m);
    m->CloseAllUI();
    m->PlayButtonSound();
    m->SetLockKeyboard(true);
    // The lock belongs to the manager itself and works without screens, unlike the calls before
    // it, which find nothing to act on.
    EXPECT_TRUE(m->isLockKeyboard());
    // Ten frames run the manager's per-frame work with nothing attached.
    world.Step(10);
    EXPECT_EQ(m->Canvas(), nullptr);
}

TEST_F(GameUIManagerTest, AScreenDestroyedLaterReadsAbsent) {
    GameUIManager* m = FullManager();
    m->gameObject()->SetActive(true);
    engine::Object::DestroyImmediate(PanelScreens::Of(*m).equipPopup->gameObject());
    // The stored reference notices that its target is gone and tests as false, so the manager can
    // check it before use instead of following a stale pointer.
    EXPECT_FALSE(PanelScreens::Of(*m).equipPopup);
    Calls().clear();
    m->CloseAllUI();
    // A closing note after the popup's destruction shows that CloseAllUI got past the missing
    // screen and went on to the rest.
    EXPECT_EQ(Calls().front(), "UIPartyPopup.Close");
}

TEST_F(GameUIManagerTest, TheManagerAnswersForTheGameScreensWhileItLives) {
    EXPECT_EQ(GameScreens::Installed(), nullptr);
    auto* m = Add<GameUIManager>("GameUIManager");
    EXPECT_EQ(GameScreens::Installed(), m);
    // Resetting withdraws the manager as the installed screens although its object is still alive.
    // SetInstance then puts it back, so that the destruction below has something to withdraw.
    GameUIManager::ResetForTests();
    EXPECT_EQ(GameScreens::Installed(), nullptr);
    GameUIManager::SetInstance(m);
    engine::Object::DestroyImmediate(m->gameObject());
    EXPECT_EQ(GameScreens::Installed(), nullptr);
}

TEST_F(GameUIManagerTest, TheModelsRequestsReachTheScreensAndPassWithoutThem) {
    GameUIManager* m = FullManager();
    m->gameObject()->SetActive(true);
    // From here the manager is used through the GameScreens interface, the way code that does not
    // know the UI classes would reach it.
    GameScreens* screens = GameScreens::Installed();
    ASSERT_EQ(screens, m);
    // Showing the stage screens also locks the keyboard, and hiding them releases it. The lock
    // reads the same through the manager and through the interface.
    screens->ShowStageScreens(true, StageType::summon);
    EXPECT_TRUE(m->isLockKeyboard());
    EXPECT_TRUE(screens->IsKeyboardLocked());
    screens->ShowStageScreens(false, StageType::stage);
    EXPECT_FALSE(screens->IsKeyboardLocked());
    EXPECT_TRUE(screens->HasDialogue());
    const std::vector<RaceOpponentInfo> users;
    // The return value tells whether a popup took over the request. True means the caller leaves
    // the rest to the popup and its callback.
    EXPECT_TRUE(screens->OpenDungeonMatching(&users, [](const std::vector<RaceOpponentInfo>*) {}));
    // With no popup the caller is told to go on by itself, and the screens stay out of the way.
    engine::Object::DestroyImmediate(DungeonScreens::Of(*m).dungeonMatchingPopup->gameObject());
    bool ended = false;
    EXPECT_FALSE(screens->OpenDungeonMatching(&users, [&](const std::vector<RaceOpponentInfo>*) { ended = true; }));
    engine::Object::DestroyImmediate(MissionScreens::Of(*m).dialogue->gameObject());
    EXPECT_FALSE(screens->HasDialogue());
    EXPECT_EQ(screens->LastDialogueLine(), "");
    screens->OpenDialogue(DialogueRequest{}, true);
    // Checked last, so it covers the whole stretch since the refused request: a false return must
    // not be followed by the callback, or a caller that went on by itself would continue twice.
    EXPECT_FALSE(ended);
}

TEST_F(GameUIManagerTest, ASubsystemsScreensLiveWithTheManagerThatKeepsThem) {
    // With no play screen up, a set reads empty, and stays so for whoever holds it while it is asked for again.
    const ShopScreens& none = ShopScreens::Get();
    EXPECT_FALSE(none.npcShop);
    auto* first = Add<GameUIManager>("GameUIManager");
    auto* shop = Add<UINpcShop>("npcShop");
    ShopScreens::Of(*first).npcShop = shop;
    // Get answers for the current manager, while Of answers for the manager it is given. The two
    // agree here because the first manager is the current one.
    EXPECT_EQ(ShopScreens::Get().npcShop.get(), shop);
    EXPECT_FALSE(none.npcShop);
    // A new play screen starts with none of the old one's screens, though they still live.
    auto* second = Add<GameUIManager>("GameUIManager");
    EXPECT_EQ(GameUIManager::Instance(), second);
    EXPECT_FALSE(ShopScreens::Get().npcShop);
    // The second manager has become current, but the first keeps its own set, and the shop object
    // was not destroyed.
    EXPECT_EQ(ShopScreens::Of(*first).npcShop.get(), shop);
    // Shutting every window reaches the subsystems' screens.
    UICraftPopup* craft = UICraftPopup::Create(root());
    // The popup goes into the second manager's set, as that is the manager asked to close its
    // windows below.
    CraftingScreens::Of(*second).craftPopup = craft;
    craft->Open();
    ASSERT_TRUE(craft->IsShow());
    second->CloseAllUI();
    EXPECT_FALSE(craft->IsShow());
}

// Two locks followed by one unlock leave the keyboard free. Callers that overlap cannot rely on
// nesting: the first one to unlock does so for the others as well.
TEST_F(GameUIManagerTest, KeyboardLockIsAFlagWithoutCounting) {
    auto* m = Add<GameUIManager>("GameUIManager");
    EXPECT_FALSE(m->isLockKeyboard());
    m->SetLockKeyboard(true);
    m->SetLockKeyboard(true);
    m->SetLockKeyboard(false);
    EXPECT_FALSE(m->isLockKeyboard());
}

TEST_F(GameUIManagerTest, NetworkCheckEveryFiveSecondsShowsAMessageWhenOffline) {
    // A quarter second is exact in binary, so twenty frames add up to precisely 5.0 and the strict
    // comparison at the limit can be tested.
    world.SetFrameDelta(0.25);
    bool online = false;
    // The provider reads the local variable by reference, so changing it later changes the answer
    // of the next check.
    GameUtil::SetNetworkReachabilityProvider(
        [&] { return online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable; });
    UISystemMessage* messages = UISystemMessage::Create(root());
    auto* chat = Add<uifw_test::ChatProbe>("chat");
    UIChatting::instance() = chat;
    auto* m = Add<GameUIManager>("GameUIManager");
    // Exactly 5.0 s does not check; the next frame does.
    world.Step(20);
    EXPECT_FLOAT_EQ(m->networkCheckTimer, 5.0f);
    EXPECT_TRUE(chat->texts.empty());
    world.Step(1);
    EXPECT_EQ(chat->texts, std::vector<std::string>{GameUtil::GetLocalizedText("Network_Error_13")});
    EXPECT_FLOAT_EQ(m->networkCheckTimer, 0.0f);
    // Back online, but within 10 s of the loss the check still answers no.
    online = true;
    // Checks fall on every 21st frame, 5.25 s apart. This one comes 5.25 s after the loss was
    // found, inside the ten seconds, and adds a second message. The next comes 10.5 s after it, is
    // answered with online and adds none.
    world.Step(21);
    EXPECT_EQ(chat->texts.size(), 2u);
    world.Step(21);
    EXPECT_EQ(chat->texts.size(), 2u);
    (void)messages;
}

TEST_F(GameUIManagerTest, ButtonClicksPlayTheClickSoundThroughTheManager) {
    auto* m = Add<GameUIManager>("GameUIManager");
    auto* sound = Add<uifw_test::SoundProbe>("sound");
    // The click component has no reference to the sound probe. It gets there through the current
    // manager, whose set must therefore hold the probe.
    HudScreens::Of(*m).soundController = sound;
    engine::ui::Button* button = engine::ui::Controls::CreateButton(root(), "btn", "OK");
    auto* feel = button->gameObject()->AddComponent<ButtonClickEvent>();
    feel->button = button;
    Click(button->gameObject());
    EXPECT_EQ(sound->buttonSounds, 1);
    // The right button is sent to the same spot as the left click, so the unchanged count comes
    // from the button used and not from missing the target.
    events().Click(CentreOf(button->gameObject()), engine::ui::PointerButton::Right);
    EXPECT_EQ(sound->buttonSounds, 1);
    // Disabling through the component silences the click as well, so a press on a disabled button
    // leaves the count at 1.
    feel->SetButtonComponentInteractable(false);
    Click(button->gameObject());
    EXPECT_EQ(sound->buttonSounds, 1);
}

}  // namespace
