// Chunk streaming of the open world: only the map chunks and light chunks around the local player are switched on,
// with their lamps, gatherable props, placed props and NPCs.
#include <algorithm>

#include "engine/assets/game_object_template.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/lighting.hpp"
#include "game/core/objects/game_object_pool.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/props/prop.hpp"
#include "game/props/prop_looks.hpp"
#include "game/props/prop_sign.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/spawners/uce_area_prop_spawner.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/town/npc.hpp"
#include "game/town/scriptable_npc.hpp"

namespace game {

namespace {

bool Contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Gives null for a negative index and for one past the end, so a list shorter than its grid simply
// has no content there. The pointer goes into the vector and is lost once the vector grows.
template <typename T>
T* At(std::vector<T>& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

void MapInfo::SetEnable(bool enable, bool main) {
    // Becoming the main map names it, whether or not it was already switched on; switching on or off again what
    // already is leaves its spawners alone.
    const bool becomesMain = main && !isMain;
    isMain = main;
    if (becomesMain && mapEvent) mapEvent->SetMainMap();
    // A chunk that is already on and becomes main, or stops being main, ends here: isMain has been
    // updated above, while its objects and any running countdown are left as they are.
    if (EnableMap == enable) return;
    EnableMap = enable;
    if (MapCustomObject) MapCustomObject->SetActive(enable);
    if (!enable) {
        if (mapEvent) mapEvent->ExitMap();
        StartDespawnDelay();
        return;
    }
    if (mapEvent) mapEvent->EnterMap();
    // Light chunks lie 20 to a row and a map chunk covers two columns and two rows of them, hence
    // 40 per row of maps and 2 per column. MapIndex 23 gives 40 * 2 + 2 * 3 = 86, so the list
    // becomes 86, 87, 106 and 107. GetPropItemChunkIndex does the reverse and leads each of them
    // back to 23.
    if (childLightChunks.empty() && mapEvent) {
        const int32_t m = mapEvent->MapIndex;
        const int32_t first = 40 * (m / 10) + 2 * (m % 10);
        childLightChunks = {first, first + 1, first + 20, first + 21};
    }
    // Coming back before the countdown ends keeps the placed props and NPCs; their isSpawn is
    // still set, so the next Spawn returns at once instead of making doubles.
    isDespawnDelay = false;
}

// A countdown that is already running is not extended. A chunk switched off at game-clock second
// 300 is due once the clock has passed 420.
void MapInfo::StartDespawnDelay() {
    if (isDespawnDelay) return;
    isDespawnDelay = true;
    destroyDelayTime = GameUtil::GetElapsedSeconds() + MapCustomColliderController::DespawnDelayTime;
}

void MapLightInfo::SetEnable(bool enable) {
    // Has to come before the comparison, because the first Initialize resets EnableMap and sizes
    // the lamp slots.
    Initialize();
    if (EnableMap == enable) return;
    EnableMap = enable;
    if (enable)
        SpawnLights();
    else
        DespawnLights();
}

void MapLightInfo::Initialize() {
    if (IsInitialize) return;
    IsInitialize = true;
    // One slot per lamp, sized a single time. SpawnLights uses the same index for both lists, so
    // lightInfos must be complete before the chunk is first switched on.
    obj_lights.assign(lightInfos.size(), nullptr);
    isSpawn = false;
    EnableMap = false;
    lightItemPrefab = MapCustomColliderController::Instance().MapLightItem();
}

void MapLightInfo::SpawnLights() {
    if (isSpawn) return;
    engine::Transform* parent = MapCustomColliderController::Instance().trans_lightParent.get();
    // Without a template the loop does not run, yet the chunk still counts as spawned until
    // DespawnLights clears the flag.
    for (size_t i = 0; i < lightInfos.size() && lightItemPrefab; ++i) {
        engine::GameObject* go = GameObjectPool::Instance()->Spawn(lightItemPrefab.get(), parent);
        if (!go) continue;
        // A first copy of the hidden template comes out hidden too.
        go->SetActive(true);
        const LightInfo& info = lightInfos[i];
        go->transform()->SetPosition(info.position);
        if (auto* light = go->GetComponent<engine::Light2D>()) {
            light->color = info.color;
            light->size = info.size;
            light->coreSize = info.coreSize;
            light->spotAngle = info.spotAngle;
            light->outerAngle = info.outerAngle;
            light->maskTranslucency = info.maskTranslucency;
            light->maskTranslucencyIntensity = info.maskTranslucencyIntensity;
        }
        // Lamp i stays in slot i; when the pool gives nothing the slot remains empty and
        // DespawnLights passes over it.
        obj_lights[i] = go;
    }
    isSpawn = true;
}

void MapLightInfo::DespawnLights() {
    if (!isSpawn) return;
    for (engine::Ref<engine::GameObject>& slot : obj_lights) {
        // The lamp goes back to the pool under the template's name, so that name must not change
        // while lamps are out.
        if (slot && lightItemPrefab) GameObjectPool::Instance()->Despawn(lightItemPrefab->name, slot.get());
        slot = nullptr;
    }
    isSpawn = false;
}

void MapNpcInfos::Spawn(engine::Transform* parent) {
    if (isSpawn) return;
    isSpawn = true;
    // The slots are made once and reused by later spawns. Both sizes are checked in the loop,
    // since infos may have changed length since then.
    if (spawnObjects.empty()) spawnObjects.assign(infos.size(), nullptr);
    const ScriptableNpc& table = ScriptableNpc::Instance();
    for (size_t i = 0; i < infos.size() && i < spawnObjects.size(); ++i) {
        if (spawnObjects[i]) continue;
        const NpcInfo* definition = table.FindNpcInfo(infos[i].npcIntKey);
        if (!definition) continue;
        // An NPC without skills is built from the plain template, one with at least one skill from
        // the battle template.
        const engine::GameObjectTemplate* tmpl = definition->skillInfos.empty() ? table.baseNpc : table.battleNpc;
        if (!tmpl) continue;
        engine::GameObject* go = engine::Instantiate(*tmpl, infos[i].position, parent);
        Npc* npc = go ? go->GetComponent<Npc>() : nullptr;
        // An object without an Npc component could not be tracked in the slots and Despawn would
        // never reach it, so it is destroyed right away.
        if (!npc) {
            if (go) engine::Object::Destroy(go);
            continue;
        }
        npc->Initalize();
        npc->InitNpcInfo(*definition, {infos[i].position.x, infos[i].position.y});
        spawnObjects[i] = npc;
    }
}

// Empties the slots but keeps their number; with the flag cleared and the slots empty, the next
// Spawn builds each NPC anew at its placement.
void MapNpcInfos::Despawn() {
    if (!isSpawn) return;
    isSpawn = false;
    for (engine::Ref<Entity>& slot : spawnObjects) {
        if (slot) slot->DestroyObject();
        slot = nullptr;
    }
}

void MapPropBoxInfos::Spawn(engine::Transform* parent) {
    if (isSpawn) return;
    isSpawn = true;
    if (spawnObjects.empty()) spawnObjects.assign(infos.size(), nullptr);
    // The scene comes from the parent's object, or from the controller's when the light chunk has
    // no prop-item node. If neither gives a scene, nothing is built, and isSpawn stays set until
    // Despawn.
    engine::GameObject* owner = parent ? parent->gameObject() : MapCustomColliderController::Instance().gameObject();
    engine::Scene* scene = owner ? owner->scene() : nullptr;
    if (!scene) return;
    for (size_t i = 0; i < infos.size() && i < spawnObjects.size(); ++i) {
        const MapPropBoxInfo& info = infos[i];
        // Item props come from their spawners, never from a placement.
        if (spawnObjects[i] || !info.propPrefab || info.propPrefab == &BuildPropItemObject) continue;
        engine::GameObject* go = info.propPrefab(*scene, parent, engine::Vector2(info.position));
        if (!go) continue;
        // The template receives a two-dimensional point, so the full position is set again here to
        // bring back the z of the placement.
        go->transform()->SetPosition(info.position);
        if (auto* prop = go->GetComponent<Prop>()) prop->PropIntKey = info.dataIntKey;
        if (auto* sign = go->GetComponent<PropSign>()) sign->messageKey = info.stringValue;
        spawnObjects[i] = go;
    }
}

void MapPropBoxInfos::Despawn() {
    if (!isSpawn) return;
    isSpawn = false;
    for (engine::Ref<engine::GameObject>& slot : spawnObjects) {
        if (slot) engine::Object::Destroy(slot.get());
        slot = nullptr;
    }
}

// The template is made at the first request and kept. MapLightInfo takes it in Initialize, and
// SpawnLights copies it through the pool.
engine::GameObject* MapCustomColliderController::MapLightItem() {
    if (!mapLightItem) {
        engine::GameObject* go = gameObject()->scene()->CreateGameObject("MapLightItem", transform());
        go->AddComponent<engine::Light2D>();
        go->SetActive(false);
        mapLightItem = go;
    }
    return mapLightItem.get();
}

void MapCustomColliderController::Update() {
    Player* player = Player::localPlayer.get();
    if (!player || !StageManager::IsInstance() || !StageManager::Instance().IsStageMode()) return;
    if (!pendingMapChunks.empty()) {
        const double now = GameUtil::GetElapsedSeconds();
        // Runs from the back so that erasing an entry does not shift those still to be visited. An
        // index without a map entry is dropped without waiting.
        for (size_t i = pendingMapChunks.size(); i-- > 0;) {
            MapInfo* info = At(MapInfos, pendingMapChunks[i]);
            if (info && !info->IsDelayOver(now)) continue;
            if (info) info->SetEnable(true, false);
            pendingMapChunks.erase(pendingMapChunks.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // The frame that refreshes does not add its own time, so the interval is somewhat longer than
    // 0.3 seconds. With frames of 0.2 seconds the timer goes 0, 0.2, 0.4 and the third frame
    // refreshes.
    if (refreshTimer < 0.3f) {
        refreshTimer += engine::Time::deltaTime();
    } else {
        refreshTimer = 0;
        RefreshMapChunks(false);
        RefreshLightChunks(false);
        if (player->isMovedPlayer_RefreshBGM) {
            player->isMovedPlayer_RefreshBGM = false;
            RefreshBGM();
        }
    }
    // Runs each frame, outside the timer, because colours stepped at the refresh interval would
    // visibly jump.
    UpdateLightingFade();
}

void MapCustomColliderController::RefreshMapChunks(bool force) {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    ChangeMapChunks(player,
                    GetNearChunkIndex(player->transform()->position(), chunkMapWidth, chunkMapHeight, chunkMapWidthMax,
                                      chunkMapHeightMax),
                    force);
    // Comes after the change so that the chunk the player has just re-entered has already dropped
    // its countdown and keeps its props.
    DespawnExpiredMaps();
}

// The first entry of the list becomes the main map and is switched on at once. The others wait in
// pendingMapChunks for Update, unless force switches them on here. An empty list with force turns
// the whole open world off.
void MapCustomColliderController::ChangeMapChunks(Player* player, const std::vector<int32_t>& list, bool force) {
    if (force) {
        pendingMapChunks.clear();
    } else {
        // A neighbour the player moved away from before its delay ended is no longer wanted and
        // must not be switched on later by Update.
        for (size_t i = pendingMapChunks.size(); i-- > 0;)
            if (!Contains(list, pendingMapChunks[i]))
                pendingMapChunks.erase(pendingMapChunks.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // A chunk that was still waiting is already off, so SetEnable changes nothing for it; one that
    // was on starts its despawn countdown.
    for (int32_t m : currentMapChunks)
        if (MapInfo* info = At(MapInfos, m); info && !Contains(list, m)) info->SetEnable(false, false);
    const double now = GameUtil::GetElapsedSeconds();
    for (size_t i = 0; i < list.size(); ++i) {
        const int32_t m = list[i];
        MapInfo* info = At(MapInfos, m);
        if (!info) continue;
        if (i == 0) {
            ChangeMapLighting(m);
            info->SetEnable(true, true);
        } else if (force) {
            info->SetEnable(true, false);
        } else if (!Contains(pendingMapChunks, m)) {
            // The due time is set when the neighbour is queued and not renewed by later refreshes,
            // otherwise it would never come. A neighbour that is already on is queued too: its
            // switch-on then clears isMain if it was the main map before, and otherwise does
            // nothing.
            info->delayTime = now + chunkMapDelayTime;
            pendingMapChunks.push_back(m);
        }
    }
    if (player) player->SetCurrentChunkIndexes(list);
    currentMapChunks = list;
}

// Goes through the open world's maps, not the field maps. Lamps are not touched here, since they
// went back to the pool as soon as their light chunk was left.
void MapCustomColliderController::DespawnExpiredMaps() {
    const double now = GameUtil::GetElapsedSeconds();
    for (MapInfo& info : MapInfos) {
        if (!info.isDespawnDelay || info.destroyDelayTime >= now) continue;
        info.isDespawnDelay = false;
        for (int32_t light : info.childLightChunks) {
            if (MapPropBoxInfos* props = At(mapPropBoxInfos, light)) props->Despawn();
            if (MapNpcInfos* npcs = At(mapNpcInfos, light)) npcs->Despawn();
        }
    }
}

void MapCustomColliderController::RefreshLightChunks(bool force) {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    ChangeLightChunks(player,
                      GetNearChunkIndex(player->transform()->position(), chunkLightWidth, chunkLightHeight,
                                        chunkLightWidthMax, chunkLightHeightMax),
                      force);
}

// Lamps have no delay in either direction; force matters solely to the chat player call. Both that
// call and ChangePropItemChunks compare the old list with the new one, so currentLightChunks is
// replaced last.
void MapCustomColliderController::ChangeLightChunks(Player*, const std::vector<int32_t>& list, bool force) {
    if (StageManager::IsInstance())
        StageManager::Instance().ChangeLightChunk_ChatPlayer(list, currentLightChunks, force);
    for (int32_t light : currentLightChunks)
        if (MapLightInfo* info = At(mapLightInfos, light); info && !Contains(list, light)) info->SetEnable(false);
    for (int32_t light : list)
        if (MapLightInfo* info = At(mapLightInfos, light)) info->SetEnable(true);
    ChangePropItemChunks(currentLightChunks, list);
    currentLightChunks = list;
}

void MapCustomColliderController::ChangePropItemChunks(const std::vector<int32_t>& oldList,
                                                       const std::vector<int32_t>& newList) {
    if (!Player::localPlayer) return;
    auto group = [this](int32_t light) -> MapPropItemInfo* {
        int32_t m = -1, g = -1;
        // Light chunk 106 is column 6, row 5, which gives map 23 and group 2. A map without an
        // event, or with fewer groups, has no group for the chunk.
        GetPropItemChunkIndex(light, m, g);
        MapInfo* info = At(MapInfos, m);
        return info && info->mapEvent ? At(info->mapEvent->mapPropItemInfos, g) : nullptr;
    };
    for (int32_t light : oldList) {
        if (Contains(newList, light)) continue;
        MapPropItemInfo* items = group(light);
        if (!items) continue;
        // Placed props and NPCs of the chunk hang under this node, so they are hidden with it and
        // kept until DespawnExpiredMaps destroys them.
        if (items->parent && items->parent->activeInHierarchy()) items->parent->SetActive(false);
        for (const auto& spawner : items->spanwers)
            if (spawner) spawner->OnExit();
    }
    // Covers the chunks that stay as well as those just entered, so OnEnter is called again at
    // each refresh, while Spawn returns early for what is already there.
    for (int32_t light : newList) {
        MapPropItemInfo* items = group(light);
        engine::Transform* node = nullptr;
        if (items) {
            if (items->parent && !items->parent->activeInHierarchy()) items->parent->SetActive(true);
            for (const auto& spawner : items->spanwers)
                if (spawner) spawner->OnEnter();
            if (items->parent) node = items->parent->transform();
        }
        // The node has been switched on above before anything is placed under it. Without a group
        // it is null, and the props then take the controller's scene.
        if (MapPropBoxInfos* props = At(mapPropBoxInfos, light)) props->Spawn(node);
        if (MapNpcInfos* npcs = At(mapNpcInfos, light)) npcs->Spawn(node);
    }
}

}  // namespace game
