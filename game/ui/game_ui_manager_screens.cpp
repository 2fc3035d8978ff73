/*
 * Turns requests from the game model into calls on single screens. Most methods look the screen up
 * anew in a feature's screen set, test it and forward their arguments, so no screen pointer is
 * kept here between calls. Requests that answer something return false or an empty string when the
 * screen is missing, which lets the caller carry on alone. ShowStageScreens is the one that
 * switches several screens together, and it has to run before StartBossStage. The last two methods
 * work on the UI root's rectangle instead: one tests whether something covers it, the other sizes
 * it to the canvas.
 */
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/camera/ui/camera_screens.hpp"
#include "game/camera/ui/screen_layout.hpp"
#include "game/core/sound/sound_controller.hpp"
#include "game/dungeons/ui/dungeon_screens.hpp"
#include "game/dungeons/ui/ui_dungeon_result_popup.hpp"
#include "game/dungeons/ui/ui_field_dungeon_popup.hpp"
#include "game/dungeons/ui/ui_matching_popups.hpp"
#include "game/dungeons/ui/ui_stage_status.hpp"
#include "game/guide/ui/guide_screens.hpp"
#include "game/guide/ui/ui_guide_manager.hpp"
#include "game/missions/ui/dialogue/ui_dialogue.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/missions/ui/ui_auto_move_alarm.hpp"
#include "game/missions/ui/ui_dialogue_detail_mission_popup.hpp"
#include "game/missions/ui/ui_mission_success_popup.hpp"
#include "game/missions/ui/ui_sub_mission_popup.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/party/ui_party_popup.hpp"
#include "game/props/ui/item_pickup_alarm.hpp"
#include "game/props/ui/prop_screens.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/ui_common_reward_popup.hpp"
#include "game/shop/ui/ui_npc_shop.hpp"
#include "game/shop/ui/ui_shop_popup.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/ui/stage_screens.hpp"
#include "game/stage/ui/ui_minimap_controller.hpp"
#include "game/stage/ui/ui_world_map.hpp"
#include "game/startup/ui/startup_screens.hpp"
#include "game/startup/ui/top_menu_ui.hpp"
#include "game/town/npc.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/ui_left_window.hpp"
#include "game/ui/ui_player_controller.hpp"

// What the model asks of the game screen, answered by the screens the manager holds; a screen that is not there
// lets its request pass.

namespace game {

// The entity is passed on as it came; the test here is for the controller, not for a null entity.
void GameUIManager::AddMinimapItem(Entity* entity) {
    if (auto* minimapController = StageScreens::Of(*this).minimapController.get()) minimapController->OnAddItem(entity);
}

void GameUIManager::RemoveMinimapItem(Entity* entity) {
    if (auto* minimapController = StageScreens::Of(*this).minimapController.get())
        minimapController->OnRemoveItem(entity);
}

void GameUIManager::RefreshMinimapIconColor(Entity* entity) {
    if (auto* minimapController = StageScreens::Of(*this).minimapController.get())
        minimapController->RefreshMinimapIconColor(entity);
}

// The callback is moved into the popup. Without a popup it is destroyed unrun, so a caller must
// not rely on it for work that has to happen.
void GameUIManager::OpenAlarm(const std::string& text, bool closable, std::function<void()> callback) {
    if (auto* alarmPopup = HudScreens::Of(*this).alarmPopup.get())
        alarmPopup->Open(text, closable, std::move(callback));
}

void GameUIManager::OpenPlayerControls() {
    if (auto* playerController = HudScreens::Of(*this).playerController.get()) playerController->Open();
}

void GameUIManager::EnterPropCollider(Prop* prop, bool useTalk, bool useAttack, const std::string& talkText) {
    if (auto* playerController = HudScreens::Of(*this).playerController.get())
        playerController->EnterPropCollider(prop, useTalk, useAttack, talkText);
}

void GameUIManager::ExitPropCollider(Prop* prop) {
    if (auto* playerController = HudScreens::Of(*this).playerController.get()) playerController->ExitPropCollider(prop);
}

void GameUIManager::EnterNpcCollider(Npc* npc) {
    if (auto* playerController = HudScreens::Of(*this).playerController.get()) playerController->EnterNpcCollider(npc);
}

void GameUIManager::ExitNpcCollider(Npc* npc) {
    if (auto* playerController = HudScreens::Of(*this).playerController.get()) playerController->ExitNpcCollider(npc);
}

// Walks the controller's cached collisions and compares NPCs by address, so two NPCs of the same
// kind stay distinct. A null argument would match an entry that holds no NPC, so the question only
// has meaning for a real one.
bool GameUIManager::OffersNpc(const Npc* npc) const {
    // Get() takes no manager, so this reads the set it returns rather than one picked by `this`.
    const UIPlayerController* playerController = HudScreens::Get().playerController.get();
    if (!playerController) return false;
    for (const UIPlayerController::CollisionInfo& c : playerController->cachedCollisions())
        if (c.npc.get() == npc) return true;
    return false;
}

void GameUIManager::RemoveCachedCollisionInfo(Npc* npc) {
    if (auto* playerController = HudScreens::Of(*this).playerController.get())
        playerController->RemoveCachedCollisionInfo(npc);
}

void GameUIManager::ClearCachedCollisions() {
    if (auto* playerController = HudScreens::Of(*this).playerController.get())
        playerController->ClearCachedCollisions();
}

// A missing controller counts as no attack prop, so callers need no test of their own.
bool GameUIManager::UsesAttackProp() const {
    const UIPlayerController* playerController = HudScreens::Get().playerController.get();
    return playerController && playerController->useAttackProp();
}

// Runs the controller's own click handler. Whether an attack is possible at this moment is not
// checked here.
void GameUIManager::PressAttack() {
    if (auto* playerController = HudScreens::Of(*this).playerController.get()) playerController->OnClickAttack();
}

// With autoMode true this locks the keyboard and the bottom view and closes the top menu, the left
// window and the stage status; with false it undoes all of these. Each screen is tested by itself,
// so a missing left window does not keep the stage status from changing. The boss bar closes in
// both cases, so StartBossStage has to be called after this method, or the bar it started is
// closed again.
void GameUIManager::ShowStageScreens(bool autoMode, StageType stage) {
    SetLockKeyboard(autoMode);
    if (auto* bottom = PanelScreens::Of(*this).bottom.get()) bottom->SetActiveLockBottom(autoMode, stage);
    // The top menu closed for a dungeon comes back with the open world; nothing else closes its panel.
    SetTopMenuOpen(!autoMode);
    if (UILeftWindow* leftWindow = HudScreens::Of(*this).leftWindow.get())
        autoMode ? leftWindow->Close() : leftWindow->Open();
    if (DungeonScreens::Of(*this).stageStatus)
        autoMode ? DungeonScreens::Of(*this).stageStatus->Close() : DungeonScreens::Of(*this).stageStatus->Open();
    // The boss bar goes with the locked bottom view; a dungeon's start shows it again.
    if (auto* stageStatus_boss = DungeonScreens::Of(*this).stageStatus_boss.get()) stageStatus_boss->Close();
}

// Acts on the menu's panel alone. The menu stays in its set, so SetPostAlarm still reaches it
// while the panel is closed.
void GameUIManager::SetTopMenuOpen(bool open) {
    TopMenuUI* topMenu = StartupScreens::Of(*this).topMenu.get();
    if (!topMenu) return;
    if (open)
        topMenu->OpenPanel();
    else
        topMenu->ClosePanel();
}

// The name is handed over whether the status panel is open or closed, so it can be set before the
// panel is shown.
void GameUIManager::SetMapName(const std::string& name) {
    if (auto* stageStatus = DungeonScreens::Of(*this).stageStatus.get()) stageStatus->SetMapName(name);
}

void GameUIManager::PlayWarpEffect() {
    if (auto* moveMapEffect = StageScreens::Of(*this).moveMapEffect.get()) moveMapEffect->WarpedPlayer();
}

void GameUIManager::OpenSleepEffect() {
    if (auto* sleepEffect = CameraScreens::Of(*this).sleepEffect.get()) sleepEffect->Open();
}

// The end is a moment on the system clock, not a length of time, so the time left has to be
// measured against that same clock.
void GameUIManager::StartBossStage(DungeonType kind, std::chrono::system_clock::time_point end, int32_t floor) {
    if (auto* stageStatus_boss = DungeonScreens::Of(*this).stageStatus_boss.get())
        stageStatus_boss->StartDungeonStage(kind, end, floor);
}

// The lines come by pointer and are passed on untested, so null reaches the popup as null.
void GameUIManager::OpenDungeonResult(const ScriptableDungeonBase& dungeon, const std::vector<DungeonResultLine>* lines,
                                      const std::string& text) {
    if (auto* dungeonResultPopup = DungeonScreens::Of(*this).dungeonResultPopup.get())
        dungeonResultPopup->Open(dungeon, lines, text);
}

// True means the popup was told to open and now holds the callback. False means there is no popup
// and onEnd will not run, so the caller has to do itself what it had left to the callback.
bool GameUIManager::OpenDungeonMatching(const std::vector<RaceOpponentInfo>* users,
                                        std::function<void(const std::vector<RaceOpponentInfo>*)> onEnd) {
    if (!DungeonScreens::Of(*this).dungeonMatchingPopup) return false;
    DungeonScreens::Of(*this).dungeonMatchingPopup->Open(users, std::move(onEnd));
    return true;
}

// Keeps the same contract as OpenDungeonMatching: on false the callback has not run and will not,
// and the caller goes on without it.
bool GameUIManager::OpenPvpMatching(const PvpOpponentInfo& opponent, int32_t myRank,
                                    std::function<void(const PvpOpponentInfo&)> onEnd) {
    if (!DungeonScreens::Of(*this).pvpMatchingPopup) return false;
    DungeonScreens::Of(*this).pvpMatchingPopup->Open(opponent, myRank, std::move(onEnd));
    return true;
}

void GameUIManager::OpenFieldDungeon() {
    if (auto* fieldDungeonPopup = DungeonScreens::Of(*this).fieldDungeonPopup.get()) fieldDungeonPopup->Open();
}

void GameUIManager::AddRewardInfo(const ItemInfo* item, int32_t amount) {
    if (UICommonRewardPopup* rewards = ShopScreens::Of(*this).commonRewardPopup)
        rewards->AddCommonRewardInfo(item, amount);
}

// Takes an icon and a finished text where the overload above takes an item and a number, for
// rewards that have no ItemInfo to point to.
void GameUIManager::AddRewardInfo(const SpriteRef& icon, const std::string& amountText) {
    // The entry is built with braces first and then placed in the shared object, because
    // make_shared passes its arguments in parentheses, which could not fill a plain aggregate
    // before C++20.
    if (UICommonRewardPopup* rewards = ShopScreens::Of(*this).commonRewardPopup)
        rewards->AddCommonRewardInfo(std::make_shared<UICommonRewardPopup::CommonRewardInfo>(
            UICommonRewardPopup::CommonRewardInfo{icon, amountText}));
}

void GameUIManager::AddLevelUpInfo(int32_t level, int32_t levelCount) {
    if (UICommonRewardPopup* rewards = ShopScreens::Of(*this).commonRewardPopup)
        rewards->AddLevelUpInfo(level, levelCount);
}

void GameUIManager::OpenGachaResult(const std::vector<Player::GachaResult>& results, EquipType type, int32_t gachaLevel,
                                    int32_t gachaExp) {
    if (UIShopPopup* shop = ShopScreens::Of(*this).shopPopup)
        shop->OpenGachaResult(results, type, gachaLevel, gachaExp);
}

// The name is a function that yields the text, so no text is built here, and none at all when the
// alarm is missing. Whatever the function captures must stay valid for as long as the alarm may
// still call it.
void GameUIManager::PickupItem(PickupKind kind, int32_t key, std::function<std::string()> name,
                               const std::vector<const engine::Sprite*>& sprites, double amount) {
    if (auto* itemPickupAlarm = PropScreens::Of(*this).itemPickupAlarm.get())
        itemPickupAlarm->PickupItem(kind, key, std::move(name), sprites, amount);
}

void GameUIManager::PlayGetGoldSound() {
    if (auto* soundController = HudScreens::Of(*this).soundController.get()) soundController->PlayGetGoldSound();
}

void GameUIManager::OpenMissionSuccess(const std::string& missionName) {
    if (auto* missionSuccessPopup = MissionScreens::Of(*this).missionSuccessPopup.get())
        missionSuccessPopup->Open(missionName);
}

void GameUIManager::OpenDialogueDetailMission(int32_t missionItemKey, int32_t rewardIndex) {
    if (auto* dialogueDetailMissionPopup = MissionScreens::Of(*this).dialogueDetailMissionPopup.get())
        dialogueDetailMissionPopup->Open(missionItemKey, rewardIndex);
}

void GameUIManager::OpenSubMission(int32_t missionKey, Npc* npc) {
    if (auto* subMissionPopup = MissionScreens::Of(*this).subMissionPopup.get()) subMissionPopup->Open(missionKey, npc);
}

void GameUIManager::CompleteNpcTalkGuide(int32_t guideType, int32_t eventIndex) {
    if (auto* guideManager = GuideScreens::Of(*this).guideManager.get())
        guideManager->CompleteNpcTalkGuide(guideType, eventIndex);
}

void GameUIManager::SetPostAlarm(bool on) {
    if (auto* topMenu = StartupScreens::Of(*this).topMenu.get()) topMenu->SetPostAlarm(on);
}

// Sets the target on the world map only. ShowAutoMoveAlarm reaches a different screen and neither
// calls the other, so a caller that wants both has to make both calls with the same target.
void GameUIManager::SetAutoMovePos(engine::Vector2 target) {
    if (auto* worldMap = StageScreens::Of(*this).worldMap.get()) worldMap->SetAutoMovePos(target);
}

void GameUIManager::ShowAutoMoveAlarm(engine::Vector2 target) {
    if (auto* autoMoveAlarm = MissionScreens::Of(*this).autoMoveAlarm.get()) autoMoveAlarm->Show(target);
}

// Goes through a static function of the shop class, while the two pedlar requests below use the
// shop held in the set. There is therefore no test for a missing shop at this point.
void GameUIManager::OpenNpcShop(const std::vector<int32_t>& jobValues) { UINpcShop::OpenForNpc(jobValues); }

void GameUIManager::OpenPedlarShop(Pedlar* pedlar) {
    if (UINpcShop* shop = ShopScreens::Of(*this).npcShop) shop->Open(pedlar);
}

// Whether the shop is open, or was opened for this pedlar, is not tested here; the pedlar is
// passed along as it came.
void GameUIManager::DespawnPedlarShop(Pedlar* pedlar) {
    if (UINpcShop* shop = ShopScreens::Of(*this).npcShop) shop->DespawnPedlarShop(pedlar);
}

void GameUIManager::RefreshParty() { UIPartyPopup::TryRefreshInstance(); }

// The request and the portrait are taken by value and moved on, so a caller that moves them in
// pays for no copy. The portrait list holds plain pointers: the list changes hands, but the
// sprites do not and must be kept alive elsewhere.
void GameUIManager::OpenNpcDialogue(const std::string& title, DialogueRequest request,
                                    std::vector<const engine::Sprite*> portrait, float idleTime, bool canClose,
                                    bool typing) {
    if (auto* dialogue = MissionScreens::Get().dialogue.get())
        dialogue->OpenNpc(title, std::move(request), std::move(portrait), idleTime, canClose, typing);
}

void GameUIManager::OpenPropDialogue(const std::string& title, DialogueRequest request, bool canClose) {
    if (auto* dialogue = MissionScreens::Get().dialogue.get()) dialogue->OpenProp(title, std::move(request), canClose);
}

// All three openers lead to the same dialogue object; this one is for a request with neither a
// title nor a speaker.
void GameUIManager::OpenDialogue(DialogueRequest request, bool canClose) {
    if (auto* dialogue = MissionScreens::Get().dialogue.get()) dialogue->OpenEmpty(std::move(request), canClose);
}

// Tells whether the dialogue screen exists, not whether it is open at the moment.
bool GameUIManager::HasDialogue() const { return static_cast<bool>(MissionScreens::Get().dialogue); }

// Returns a copy, so the result stays valid when the dialogue moves on. With no dialogue screen it
// is an empty string, which a caller cannot tell from an empty key.
std::string GameUIManager::LastDialogueLine() const {
    return MissionScreens::Get().dialogue ? MissionScreens::Get().dialogue->lastStringKey : std::string();
}

// The same hits that keep a tap from the world: one that spans the whole play area takes every tap on it.
bool GameUIManager::IsPlayAreaCovered() const {
    engine::ui::RectTransform* area = UIRootTransform();
    engine::ui::UISystem* ui = engine::ui::UISystem::Of(scene());
    // Without a root or a UI system there is nothing to measure, and the play area counts as
    // uncovered.
    if (!area || !ui) return false;
    const engine::Rect play = area->GetWorldBounds();
    // Half a pixel of slack for rounding in the corners of nested rectangles.
    constexpr float slack = 0.5f;
    // One probe at the centre is enough, because a rectangle that spans the area must contain its
    // centre. RaycastAll returns the hits beneath the top one too, so a small button in the middle
    // does not hide a full cover below it. Several smaller rectangles that only cover the area
    // together do not count.
    for (const engine::ui::RaycastResult& hit : ui->eventSystem().RaycastAll(play.center())) {
        const auto* rect = hit.gameObject ? engine::ui::RectTransform::Of(hit.gameObject.get()) : nullptr;
        // A hit without an object or without a rectangle has no bounds to compare, so the search
        // goes on with the next one.
        if (!rect) continue;
        const engine::Rect r = rect->GetWorldBounds();
        // All four sides must reach the edges of the play area. For an area from 0 to 800 across,
        // a hit from 0.4 to 799.6 passes, while one that starts at 0.6 fails.
        if (r.xMin() <= play.xMin() + slack && r.yMin() <= play.yMin() + slack && r.xMax() >= play.xMax() - slack &&
            r.yMax() >= play.yMax() - slack)
            return true;
    }
    return false;
}

// A positive aspect gives the root the full canvas height and a width in proportion: a canvas 1000
// high with an aspect of 0.5 gives 500 by 1000. Zero or a negative value makes the root as large
// as the canvas. The width is not held to the canvas, so a large aspect makes the root wider than
// it.
void GameUIManager::FitUIRoot(float stripAspect) {
    engine::ui::RectTransform* root = UIRootTransform();
    engine::ui::RectTransform* canvas = CanvasTransform();
    if (!root || !canvas) return;
    const float h = canvas->rect().height;
    const engine::Vector2 size = stripAspect > 0.0f ? engine::Vector2{h * stripAspect, h} : canvas->rect().size();
    root->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, size.x);
    root->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, size.y);
}

}  // namespace game
