/*
 * Keeps the screen sets in one list and drives them as a group: screens first, then observers, and
 * closing on request. Awake publishes the manager before touching the sets, so their setup code
 * can already reach it through Instance. Each frame feeds the network timer, and damage-number
 * controllers are lent out from the object pool using one cached template.
 */
#include "game/ui/game_ui_manager.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/camera/camera_mmo2d.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/chat/ui/ui_detail_chatting.hpp"
#include "game/core/objects/game_object_pool.hpp"
#include "game/core/resource_cache.hpp"
#include "game/core/sound/sound_controller.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/skills/ui/display/combat_display_components.hpp"
#include "game/skills/ui/display/ui_damage_text_controller.hpp"
#include "game/social/ui/ui_event_popup.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/startup/ui/ui_server_info.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/system_message.hpp"

namespace game {

namespace {
// A function-local static is built on first use, so it does not depend on the initialisation order
// of other globals.
engine::Ref<GameUIManager>& InstanceSlot() {
    static engine::Ref<GameUIManager> instance;
    return instance;
}
}  // namespace

GameUIManager* GameUIManager::Instance() { return InstanceSlot().get(); }
// The manager in play answers for the game's screens too.
void GameUIManager::SetInstance(GameUIManager* manager) {
    InstanceSlot() = manager;
    GameScreens::Install(manager, manager);
}

engine::ui::Canvas* GameUIManager::Canvas() const { return canvas.get(); }
engine::ui::RectTransform* GameUIManager::CanvasTransform() const { return canvasTransform.get(); }
engine::ui::RectTransform* GameUIManager::UIRootTransform() const { return uirootTransform.get(); }

void GameUIManager::SetRoots(engine::ui::Canvas* canvas_, engine::ui::RectTransform* canvasTransform_,
                             engine::ui::RectTransform* uirootTransform_) {
    canvas = canvas_;
    canvasTransform = canvasTransform_;
    uirootTransform = uirootTransform_;
}

void GameUIManager::Awake() {
    SetInstance(this);
    // Every set finishes its screens before any set starts on observers, so an observer can count
    // on screens that belong to another set.
    InitializePopups();
    InitializeObservers();
}

void GameUIManager::InitializePopups() {
    for (auto& entry : screenSets_) entry.second->InitializeScreens();
}

void GameUIManager::InitializeObservers() {
    for (auto& entry : screenSets_) entry.second->InitializeObservers();
}

ScreenSet& GameUIManager::FindScreenSet(std::type_index kind, std::unique_ptr<ScreenSet> (*make)()) {
    for (auto& [k, set] : screenSets_)
        if (k == kind) return *set;
    // Sets are held by pointer, so a returned reference stays valid when the vector grows.
    // Appending also preserves creation order, which CloseAllUI follows.
    return *screenSets_.emplace_back(kind, make()).second;
}

void GameUIManager::CloseAllUI() {
    for (auto& entry : screenSets_) entry.second->CloseAll();
    // These two windows live outside the screen sets and are closed separately, each only if it
    // exists.
    if (UIServerInfo* info = UIServerInfo::instance().get()) info->ClosePanel();
    if (UIEventPopup* events = UIEventPopup::instance().get()) events->ClosePanel();
}

void GameUIManager::RefreshCameraOffset() {
    UIChatting* chat = UIChatting::instance().get();
    const UIBottom* bottom = PanelScreens::Of(*this).bottom.get();
    // Either window is enough to count as covered, and a missing one counts as closed. The offset
    // is worked out afresh from both, so closing one while the other is open keeps the camera
    // lowered.
    const bool covered = (bottom && bottom->isShow) || (chat && chat->detailChatting && chat->detailChatting->isOpen());
    if (CameraMMO2D* camera = CameraMMO2D::Instance())
        camera->cameraOffset = covered ? CameraMMO2D::CoveredViewOffset : engine::Vector2(0.0f, 0.0f);
}

void GameUIManager::PlayButtonSound() {
    if (SoundController* sound = HudScreens::Of(*this).soundController.get()) sound->PlayButtonSound();
}

const engine::GameObject* GameUIManager::GetDamageTextTemplate() {
    if (!damageTextTemplate) {
        // The component types have to be known before the template that uses them is loaded.
        RegisterCombatDisplayComponents();
        // Only a successful load is cached; after a failure the next request tries again.
        if (auto* found = ResourceCache::Instance().Load<UIDamageTextController>(DamageTextControllerPath))
            damageTextTemplate = found->gameObject();
    }
    return damageTextTemplate.get();
}

DamageTextDisplay* GameUIManager::SpawnDamageTextController(engine::Transform* parent) {
    const engine::GameObject* original = GetDamageTextTemplate();
    if (!original) return nullptr;
    engine::GameObject* object = GameObjectPool::Instance()->Spawn(original, parent);
    if (!object) return nullptr;
    // A pooled object may still hold the position of its last use, so it is put back at the
    // parent's origin.
    object->transform()->SetLocalPosition({0, 0, 0});
    return object->GetComponent<UIDamageTextController>();
}

void GameUIManager::DespawnDamageTextController(DamageTextDisplay* controller) {
    const engine::GameObject* original = GetDamageTextTemplate();
    if (!controller || !original) return;
    // The pool is given the template's name, not the instance's, to identify where the object
    // belongs.
    GameObjectPool::Instance()->Despawn(original->name, controller->gameObject());
}

void GameUIManager::Update() { CheckNetwork(engine::Time::deltaTime()); }

void GameUIManager::CheckNetwork(float deltaTime) {
    networkCheckTimer += deltaTime;
    // The timer must pass the interval, not just reach it. In steps of 0.4 seconds, 4.8 is too
    // early and 5.2 triggers the check; the extra 0.2 is dropped by the reset. Resetting before
    // the test means the message repeats at this pace while the network is down, not every frame.
    if (!(networkCheckTimer > NetworkCheckInterval)) return;
    networkCheckTimer = 0.0f;
    if (GameUtil::IsNetworkReachable()) return;
    if (UISystemMessage* messages = UISystemMessage::Instance())
        messages->CreateMessagePopup(GameUtil::GetLocalizedText("Network_Error_13"));
}

// Only the three root references are visited; the screen sets, keyboard lock and cached template
// are runtime state.
void GameUIManager::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("canvas", canvas);
    v.Field("canvasTransform", canvasTransform);
    v.Field("uirootTransform", uirootTransform);
}

}  // namespace game
