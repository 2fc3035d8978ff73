/*
 * Moves the local player between the open world and field maps and keeps the state of the current
 * stage. An entry checks its conditions, then SetStage resets the run and clears the spawns of the
 * stage being left, LoadFieldMap prepares the new map, and Player::EnterMap moves the player last.
 * That order matters, because the type being left must be saved before SetStage overwrites it.
 * Each frame Update drives the chat players and the dungeon clock, and OnDeath passes a death to
 * the rules of the current stage type.
 */
#include "game/stage/stage_manager.hpp"

#include <memory>

#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/log/log.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/core/player/player.hpp"
#include "game/core/player/player_control_state.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/stage_link_answer.hpp"

namespace game {

namespace {
engine::Ref<StageManager>& Current() {
    static engine::Ref<StageManager> instance;
    return instance;
}
std::unique_ptr<StageManager>& Detached() {
    static std::unique_ptr<StageManager> detached;
    return detached;
}
// The actors below the stage ask it through the link from the start of the program.
[[maybe_unused]] const bool linked = (StageLink::Install(&StageLinkAnswer()), true);
}  // namespace

// The detached manager is made at the first need and kept. What is written to it does not carry
// over to a manager that awakes later, so a reference should not be held across that moment.
StageManager& StageManager::Instance() {
    if (Current()) return *Current();
    // Without one in the world (tests, tear-down) a detached manager answers; it belongs to no scene.
    if (!Detached()) Detached() = std::make_unique<StageManager>();
    return *Detached();
}

bool StageManager::IsInstance() { return static_cast<bool>(Current()); }
void StageManager::ResetForTests() {
    Current() = nullptr;
    Detached().reset();
}
void StageManager::Awake() { Current() = this; }
// If another manager has already taken over in Awake, the old one must not wipe out that
// registration when it goes.
void StageManager::OnDestroy() {
    if (Current().get() == this) Current() = nullptr;
}

void StageManager::SetStage(int32_t index, StageType type) {
    dungeonMonsters.clear();
    dungeonMonsterKillCount = 0;
    dungeonMonsterHealthMax = 0;
    localPlayerDamage = 0;
    dungeonEnded = false;
    stageStartTime = engine::Clock::UtcNow();
    // Both old values are read before they are overwritten: the index is needed for the clearing
    // below, the type to decide whether to clear at all.
    const int32_t previousIndex = stageIndex;
    const StageType previousType = currentStageType;
    stageIndex = index;
    currentStageType = type;
    // Leaving the open world skips the clearing, so its spawns are not removed here.
    if (previousType != StageType::stage) ClearStageSpawnObjects(previousIndex);
    PlayerControlState::CancelAutoMode();
    if (GameScreens* screens = GameScreens::Installed()) screens->PlayWarpEffect();
}

void StageManager::ClearStageSpawnObjects(int32_t index) {
    for (MapInfo& info : MapCustomColliderController::Instance().FieldMapInfos)
        if (info.mapEvent && info.mapEvent->MapIndex == index) info.mapEvent->ClearSpawnObjects();
}

void StageManager::LoadFieldMap(const StageFieldInfo* field, StageType type) {
    MapCustomColliderController& maps = MapCustomColliderController::Instance();
    maps.ClearFieldMap();
    // The open world has no field of its own: the previous field map is already cleared, and both
    // permissions are switched on.
    if (!field || type == StageType::stage) {
        dropSummonStoneField = true;
        useChatPlayerField = true;
        return;
    }
    // Set before the map lookup, so the field's permissions apply even when its map is not found.
    dropSummonStoneField = field->dropSummonStone;
    useChatPlayerField = field->useChatPlayerField;
    MapInfo* info = maps.GetFieldMapInfo(field->mapIndex);
    if (!info) {
        engine::Log::Error("fieldMapInfo is Null - {}", field->mapIndex);
        return;
    }
    maps.EnterFieldMap(*info);
    // A PvP room is entered like other field maps but gets no portals and no spawns from the
    // field's data.
    if (type != StageType::pvp && info->mapEvent) {
        info->mapEvent->SetFieldPortals(*field);
        info->mapEvent->TrySpawnObjects(*field, type, {});
    }
}

// All refusals come before SetStage, so a refused move leaves the current stage untouched. The
// force flag skips the warp check but not the test that the position lies on the stage map.
bool StageManager::EnterStageField(engine::Vector3 position, bool force) {
    Player* player = Player::localPlayer.get();
    if (!player) return false;
    if (!force && !player->EnableUseWarp()) return false;
    if (!MapCustomColliderController::Instance().IsStageMap(position)) return false;
    const StageType previous = currentStageType;
    localPlayerDamage = 0;
    SetStage(0, StageType::stage);
    LoadFieldMap(nullptr, StageType::stage);
    player->EnterMap(previous, StageType::stage, position);
    return true;
}

bool StageManager::EnterDefaultField(int32_t fieldKey, bool force, bool showMessage) {
    Player* player = Player::localPlayer.get();
    if (!player) return false;
    if (!force && !player->EnableUseWarp()) return false;
    const std::optional<StageFieldInfo> field = ScriptableStage::Instance().GetFieldInfo(fieldKey);
    // Entry conditions hold even for a forced move; force lifts just the warp check above.
    if (!player->EnableEnterField(field ? &*field : nullptr, showMessage)) return false;
    return EnterField(*field, force);
}

// Unlike the overload taking a key, this one does not ask EnableEnterField, so a caller that needs
// the entry conditions must check them first.
bool StageManager::EnterDefaultField(const StageFieldInfo& field, bool force, bool) {
    Player* player = Player::localPlayer.get();
    if (!player) return false;
    if (!force && !player->EnableUseWarp()) return false;
    return EnterField(field, force);
}

// Uses the player without a check, so the caller must have made sure there is one, as both
// EnterDefaultField overloads do. A field of type stage is a point in the open world and takes
// that route instead.
bool StageManager::EnterField(const StageFieldInfo& field, bool force) {
    Player* player = Player::localPlayer.get();
    if (field.stageType == StageType::stage) return EnterStageField({field.stagePos.x, field.stagePos.y, 0}, force);
    const StageType previous = currentStageType;
    localPlayerDamage = 0;
    SetStage(field.intKey, field.stageType);
    LoadFieldMap(&field, field.stageType);
    MapInfo* info = MapCustomColliderController::Instance().GetFieldMapInfo(field.mapIndex);
    if (!info || !info->mapEvent) return false;
    const engine::Vector2 at = info->mapEvent->SpawnPosition;
    player->EnterMap(previous, field.stageType, {at.x, at.y, 0});
    return true;
}

// Runs the same checks as entering by key without moving the player; showMessage is passed on, so
// a mere query should give false.
bool StageManager::EnableEnterDefaultField(int32_t fieldKey, bool force, bool showMessage) {
    Player* player = Player::localPlayer.get();
    if (!player) return false;
    if (!force && !player->EnableUseWarp()) return false;
    const std::optional<StageFieldInfo> field = ScriptableStage::Instance().GetFieldInfo(fieldKey);
    return player->EnableEnterField(field ? &*field : nullptr, showMessage);
}

// A portal with usePosition leads to a point in the open world, any other to a field by key.
// Neither is forced, so the warp check applies.
bool StageManager::UseDefaultPortal(const PortalInfo& portal) {
    if (!portal.usePosition) return EnterDefaultField(portal.targetFieldIntKey, false, true);
    return EnterStageField({portal.targetPos.x, portal.targetPos.y, 0}, false);
}

void StageManager::Update() {
    if (!Player::localPlayer) return;
    if (IsDefaultMode()) SpawnChatPlayer();
    // Runs in every stage type, so the chat records are looked after even while no chat players
    // are being spawned.
    UpdateChatPlayerCache();
    if (IsAutoModeStage()) CheckDungeonTime();
}

// In a damage race any reported death ends the run, whoever died; the other dungeon types look at
// the entity. In the remaining stage types a death changes nothing here.
void StageManager::OnDeath(Entity* entity) {
    switch (currentStageType) {
        case StageType::damage_race:
            EndDamageRaceDungeon();
            break;
        case StageType::pvp:
            OnDeathPvp(entity);
            break;
        case StageType::summon:
            OnDeathSummon(entity);
            break;
        case StageType::trainer:
            OnDeathTrainer(entity);
            break;
        default:
            break;
    }
}

}  // namespace game
