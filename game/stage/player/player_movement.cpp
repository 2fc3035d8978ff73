/*
 * Moves the player between maps and decides which fields, portals and prop boxes may be used.
 * EnterMap and WarpPosition change the position themselves, while going home, changing stage and
 * using portal items ask StageManager to do it. Items are used up only after StageManager has
 * accepted the move. The rest answers questions about gates, chunks and the summons' health, and
 * spawns the visible item drops.
 */
#include <algorithm>

#include "engine/assets/game_object_template.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/text/format.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/objects/game_object_pool.hpp"
#include "game/core/options/option_settings.hpp"
#include "game/core/player/player.hpp"
#include "game/core/player/player_control_state.hpp"
#include "game/core/resource_cache.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/core/screens/system_messages.hpp"
#include "game/core/screens/term_message.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/props/item_drop.hpp"
#include "game/props/prop_box.hpp"
#include "game/props/prop_components.hpp"
#include "game/props/scriptable_prop.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/stage_manager.hpp"

namespace game {

// Puts the player on a new map. Target and cast are dropped and the state set to IDLE before the
// position changes, so nothing begun on the old map carries on at the new place.
void Player::EnterMap(StageType from, StageType to, engine::Vector3 position) {
    CmdClearTarget();
    CancelCastSkill();
    stateChange(EntityState::IDLE);
    // Buffs, cooldowns and health carry over only between two default modes. If either side is
    // another mode they are reset, so effects do not pass into or out of it.
    if (!StageManager::IsDefaultMode(from) || !StageManager::IsDefaultMode(to)) {
        ClearBuffs(true);
        ClearCoolDownTime(0);
        ResetHpMp(to);
    }
    WarpPosition(engine::Vector2(position));
    const bool autoMode = StageManager::IsAutoModeStage(to);
    // Automatic play works around this centre; left unchanged it would still point to a place on
    // the previous map.
    if (autoMode && isLocalPlayer()) PlayerControlState::AutoCenter = position;
    if (GameScreens* screens = GameScreens::Installed()) screens->ShowStageScreens(autoMode, to);
    if (isLocalPlayer() && animationController) animationController->ShowShadow();
}

// Moves the player with its summons. Each living reference gets its own random spot around the new
// position, so the summons do not all land on one point.
void Player::WarpPosition(engine::Vector2 position) {
    Entity::WarpPosition(position);
    for (auto& summon : spawnSummons)
        if (summon) summon->WarpPosition(summon->GetRandomOwnerAroundPosition({position.x, position.y, 0}));
    isWarpPosition = true;
    // The camera and the loaded map information follow the local player, so another player's warp
    // must stop here.
    if (!isLocalPlayer()) return;
    // The playing field lies at z = 0, so the camera keeps its distance at z = -10. With z = 0 it
    // would sit in the plane it looks at.
    if (engine::Camera* camera = engine::Camera::main())
        camera->transform()->SetPosition({position.x, position.y, -10});
    MapCustomColliderController::Instance().ResetAllMapInfo();
}

// Limits opening for players whose PropCount has reached the threshold; below it neither the block
// time nor the box count applies. Passing prune as false asks without changing the list.
bool Player::EnablePropBoxOpenDelay(bool prune) {
    const bool veteran = PropCount >= ScriptablePropBox::disableMaxOpenBoxCheckCount;
    if (veteran && propBoxBlockedUntil > GameUtil::GetElapsedSeconds()) return false;
    if (prune) PruneRecentPropBoxes();
    // Boxes still cooling down fill the allowance: with a maxOpenBoxCount of 5, the fifth listed
    // box makes the next one wait until an entry is pruned.
    return !(veteran && static_cast<int32_t>(recentPropBoxes.size()) >= ScriptablePropBox::maxOpenBoxCount);
}

// Also refuses a box that is already listed, and this holds for every player, whatever the
// PropCount.
bool Player::EnablePropBoxOpenDelay(const PropBox* box, bool prune) {
    if (!EnablePropBoxOpenDelay(prune)) return false;
    return std::none_of(recentPropBoxes.begin(), recentPropBoxes.end(),
                        [box](const engine::Ref<PropBox>& r) { return r.get() == box; });
}

bool Player::AddPropBoxOpenDelay(PropBox* box) {
    if (!EnablePropBoxOpenDelay(box != nullptr)) return false;
    if (!box) return false;
    // The cooldown must be running once the box is listed, because pruning drops entries that are
    // not cooling down.
    box->SetCooldown();
    recentPropBoxes.emplace_back(box);
    return true;
}

void Player::PruneRecentPropBoxes() {
    // Runs backwards, so an erase shifts only entries already looked at. The test comes before the
    // decrement takes effect, which ends the loop after index 0 and skips an empty list.
    // References to destroyed boxes go too.
    for (size_t i = recentPropBoxes.size(); i-- > 0;)
        if (!recentPropBoxes[i] || !recentPropBoxes[i]->isCooldown())
            recentPropBoxes.erase(recentPropBoxes.begin() + static_cast<std::ptrdiff_t>(i));
}

bool Player::EnableEnterField(const StageFieldInfo* field, bool showMessage) {
    if (!field) {
        if (showMessage) ShowTermMessage("UIConst_Field_Error_01");
        return false;
    }
    if (level < field->minLevel) {
        if (showMessage) ShowTermMessage("UIConst_Field_Error_02");
        return false;
    }
    return EnableEnterField_onlyMissionKey(*field, showMessage);
}

bool Player::EnableEnterField_onlyMissionKey(const StageFieldInfo& field, bool showMessage) {
    // A mission key below 1 means the field asks for no mission.
    if (field.missionKey < 1) return true;
    for (size_t i = 0; i < progressMissions.size(); ++i) {
        const ProgressMissionSlot& slot = progressMissions[i];
        if (slot.IntKey != field.missionKey) continue;
        const BaseMissionItemInfo* item = slot.MissionItemInfo();
        // The mission must be under way and unfinished: with a goal of 10, progress 9 opens the
        // field and 10 closes it. The first slot with the key decides, hence the break.
        if (item && slot.Progress < item->goal) return true;
        break;
    }
    if (showMessage) ShowTermMessage("UIConst_Field_Error_03");
    return false;
}

// Warping is refused at level 1 and while the main mission's key is 3 or lower. Without missions,
// or without the mission's item, the level alone decides.
bool Player::EnableUseWarp() {
    bool refused = level <= 1;
    if (!refused && !progressMissions.empty()) {
        const BaseMissionItemInfo* item = progressMissions[mainMissionSlotIndex].MissionItemInfo();
        refused = item && item->missionIntKey <= 3;
    }
    if (refused) ShowTermMessage("UIConst_MissionPopup_18");
    return !refused;
}

engine::Vector3 Player::GetFieldStartPosition(int32_t mapIndex) {
    MapInfo* info = MapCustomColliderController::Instance().GetFieldMapInfo(mapIndex);
    // Without a map, an event or a spawn position the result is a default vector, which a caller
    // cannot tell from a real start at that point.
    if (info && info->mapEvent && info->mapEvent->isSpawnPosition)
        return {info->mapEvent->SpawnPosition.x, info->mapEvent->SpawnPosition.y, 0};
    return {};
}

engine::Vector2 Player::GetHomePosition() const {
    // The gate for respawnKey is home; the default position serves only when the gate table is not
    // there.
    if (const ScriptablePropGate* gates = ScriptableProp::gateProp()) return gates->GetRespawnPosition(respawnKey);
    return engine::Vector2(g_DefaultPosition);
}

void Player::GoToHome() {
    const engine::Vector2 home = GetHomePosition();
    StageManager::Instance().EnterStageField({home.x, home.y, 0}, false);
}

void Player::OnChangeStage(engine::Vector3 position, StageType) {
    StageManager::Instance().EnterStageField(position, false);
}

void Player::UseContentItem_Warp(int32_t contentIndex) {
    if (!StageManager::Instance().IsStageMode()) {
        ShowTermMessage("UIConst_PlayerController_31");
        return;
    }
    if (GetContentResourceAmount(contentIndex) <= 0) {
        ShowTermMessage("UIConst_PlayerController_07");
        return;
    }
    // The cast gives null both for an unknown content and for one that is not a warp item, so a
    // single check covers both.
    const auto* warp = dynamic_cast<const WarpContentItem*>(ScriptableContents::GetContentInfo(contentIndex));
    if (!warp || warp->isDungeonWarp) return;
    // The item is taken only after the portal has been used, so a refused warp costs nothing.
    if (!StageManager::Instance().UseDefaultPortal(warp->portalInfo)) return;
    AddContentResource(contentIndex, -1, true, false, false);
    ShowSystemMessage(engine::Format(GameUtil::GetLocalizedText("UIConst_PlayerController_28"), warp->GetName()));
}

void Player::UseContentItem_MonsterPortal(int32_t customMonsterKey) {
    if (!StageManager::Instance().IsStageMode()) {
        ShowTermMessage("UIConst_PlayerController_31");
        return;
    }
    const ContentResourceSlot* held = nullptr;
    // Finds the stack for this monster. The pointer into the list is used for the count alone,
    // before AddMonsterPortal changes the stock.
    for (const ContentResourceSlot& slot : monsterPortalResources)
        if (slot.Index == customMonsterKey) {
            held = &slot;
            break;
        }
    if (!held || held->Amount < 1) {
        ShowTermMessage("UIConst_PlayerController_07");
        return;
    }
    const CustomMonsterInfo* monster = ScriptableCustomMonster::Instance().GetCustomMonsterInfo(customMonsterKey);
    if (!monster) return;
    // A portal that did not take the player anywhere is kept; the refusal has shown its own message.
    if (!StageManager::Instance().EnterDefaultField(ScriptableStage::startMonsterPortalIntKey + customMonsterKey, false,
                                                    true))
        return;
    AddMonsterPortal(customMonsterKey, -1, false);
    ShowSystemMessage(
        engine::Format(GameUtil::GetLocalizedText("UIConst_PlayerController_28"), monster->GetPortalName()));
}

// Gives the first gate in table order within range, not the nearest one; a gate at exactly the
// range counts. When none is found, position is overwritten with a default value.
bool Player::TryGetNearGate(float range, engine::Vector2& position) const {
    if (const ScriptablePropGate* gates = ScriptableProp::gateProp()) {
        const engine::Vector2 here(transform()->position());
        for (const auto& gate : gates->gateInfos) {
            if (engine::Vector2::Distance(here, gate.position) <= range) {
                position = gate.position;
                return true;
            }
        }
    }
    position = {};
    return false;
}

// Until the chunk indexes have been set the answer is no, whatever the list holds.
bool Player::IsInsidePlayerChunk(int32_t chunk) const {
    return hasChunkIndexes &&
           std::find(currentChunkIndexes.begin(), currentChunkIndexes.end(), chunk) != currentChunkIndexes.end();
}

int32_t Player::AreaIndex() const { return StageManager::Instance().stageIndex; }

// One living summon is enough to keep the group alive after the player has fallen. Empty
// references count as dead.
bool Player::IsAllDeath_Health() {
    if (Health > 0) return false;
    for (auto& summon : spawnSummons)
        if (summon && summon->Health > 0) return false;
    return true;
}

// Adds up the summons only; the player's own health is not part of it.
double Player::GetSpawnSummonTotalHealth() const {
    double sum = 0;
    for (const auto& summon : spawnSummons)
        if (summon) sum += summon->Health;
    return sum;
}

double Player::GetSpawnSummonTotalHealthMax() const {
    double sum = 0;
    for (const auto& summon : spawnSummons)
        if (summon) sum += summon->HealthMax();
    return sum;
}

// Shows a drop that flies out of the position. It owns the data, so when drops are switched off or
// the template is missing, the data is simply freed.
void Player::SpawnItemDrop(std::unique_ptr<ItemDropData> dropData, engine::Vector2 position) {
    if (!dropData || OptionSettings::ShowItemDrop == 0) return;
    RegisterPropComponents();
    const auto* tmpl = ResourceCache::Instance().Load<engine::GameObjectTemplate>(ItemDrop::TemplatePath);
    if (!tmpl || !tmpl->root()) return;
    // Normalizing keeps only the random direction, so the target lies 1.5 units away: from (10, 4)
    // with direction (0, 1) it is (10, 5.5). It is set here because the data is moved into the
    // drop below.
    dropData->targetPosition = position + engine::Random::insideUnitCircle().normalized() * 1.5f;
    engine::GameObject* go = GameObjectPool::Instance()->Spawn(tmpl->root(), nullptr);
    if (!go) return;
    go->transform()->SetPosition({position.x, position.y, 0});
    if (ItemDrop* drop = go->GetComponent<ItemDrop>()) drop->Initialize(std::move(dropData));
}

}  // namespace game
