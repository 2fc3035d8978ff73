/*
 * Runs a map's spawners and portals when the map is entered, left or given a stage to play.
 * EnterMap initialises the spawners with the map's index and ExitMap clears them. TrySpawnObjects
 * chooses by stage type: damage race, summon and trainer stages place their own monsters through
 * the map's first spawner, while other types hand the stage's monster tables to the mob spawners.
 * Summon and trainer monsters are also registered with StageManager; the damage race boss is not.
 * MoveMapEffect shows or hides a panel and counts warps.
 */
#include "game/stage/client_map_event.hpp"

#include "engine/core/game_object.hpp"
#include "engine/text/format.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/data/game_util.hpp"
#include "game/dungeons/tables/scriptable_dungeon_kinds.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/props/prop_portal.hpp"
#include "game/stage/spawners/uce_area_mob_spawner.hpp"
#include "game/stage/spawners/uce_area_prop_spawner.hpp"
#include "game/stage/stage_manager.hpp"

namespace game {

void ClientMapEvent::EnterMap() {
    for (auto& s : spawners) {
        if (!s) continue;
        s->Initialize(MapIndex);
        // Gatherable props have no area of their own: they start with the map that holds them.
        if (auto* props = dynamic_cast<UCE_Area_PropSpawner*>(s.get())) props->OnEnter();
    }
}

void ClientMapEvent::ExitMap() {
    for (auto& s : spawners)
        if (s) s->Clear();
}

std::string ClientMapEvent::GetMapName() const {
    // The index completes the text key: map 3 looks up Map_FieldName_3 when it is a field map and
    // MapName_3 otherwise.
    const std::string term = std::string(isFieldMap ? "Map_FieldName_" : "MapName_") + std::to_string(MapIndex);
    return GameUtil::GetLocalizedText(term);
}

void ClientMapEvent::SetMainMap() {
    if (GameScreens* screens = GameScreens::Installed()) screens->SetMapName(GetMapName());
}

void ClientMapEvent::SetFieldPortals(const StageFieldInfo& field) {
    if (fieldPortals.empty()) return;
    if (!field.portalInfos.empty()) {
        // A portal without an entry of its own takes the first one: with three portals and two
        // entries, portal 2 gets portalInfos[0]. That entry exists, since the list was just found
        // not to be empty.
        for (size_t i = 0; i < fieldPortals.size(); ++i)
            if (fieldPortals[i])
                fieldPortals[i]->SetPortalInfo(field.portalInfos[i < field.portalInfos.size() ? i : 0]);
        return;
    }
    // A field without portal data turns its portals into ways back to the player's home position.
    // With no local player that position is unknown, and the portals keep what they had.
    Player* player = Player::localPlayer.get();
    if (!player) return;
    PortalInfo home;
    home.useButton = true;
    home.usePosition = true;
    home.targetPos = player->GetHomePosition();
    for (auto& portal : fieldPortals)
        if (portal) portal->SetPortalInfo(home);
}

void ClientMapEvent::TrySpawnObjects(const StageFieldInfo& field, StageType type, engine::Vector2) {
    switch (type) {
        case StageType::damage_race:
            SpawnDamageRaceBoss();
            return;
        case StageType::summon:
            SpawnSummonDungeonMonster();
            return;
        case StageType::trainer:
            SpawnTrainerMonsters();
            return;
        default:
            break;
    }
    for (auto& s : spawners) {
        // dynamic_cast gives null for a null pointer as well as for another kind of spawner, so
        // one test skips empty references and prop spawners alike.
        auto* mob = dynamic_cast<UCE_Area_MobSpawner*>(s.get());
        if (!mob) continue;
        // Boss spawners draw from the field's boss table and follow its prefab setting; the others
        // draw from the ordinary monster table and are never told to use the boss prefab.
        if (mob->isBoss)
            mob->ChangeSpawnerInfo(field.bossInfos, field.bossTotalProb, field.mapIndex, field.disableRespawn,
                                   field.useBossPrefab);
        else
            mob->ChangeSpawnerInfo(field.monsterInfos, field.monsterTotalProb, field.mapIndex, field.disableRespawn,
                                   false);
    }
}

namespace {

// One dungeon monster made by the map's first spawner at a point.
Monster* SpawnDungeonMonster(ClientMapEvent& map, const CustomMonsterInfo& custom, const MonsterInfo& definition,
                             float rate, bool respawn, StageType type, engine::Vector2 at) {
    if (map.spawners.empty() || !map.spawners[0]) return nullptr;
    UCE_Area_Spawner& spawner = *map.spawners[0];
    engine::GameObject* go = spawner.SpawnObject(false);
    Monster* monster = go ? go->GetComponent<Monster>() : nullptr;
    if (!monster) return nullptr;
    // The respawn flag goes in inverted: the damage race boss, made with respawn false, passes
    // true here, and summon and trainer monsters pass false.
    monster->InitStatus(definition, custom, rate, 0, !respawn, type, at);
    return monster;
}

// More than a getter: it initialises the spawner with the map's index before handing it out, so
// callers get it ready for GetSpawnPos. Null when the map has no spawner or its first reference is
// empty.
UCE_Area_Spawner* FirstSpawner(ClientMapEvent& map) {
    if (map.spawners.empty() || !map.spawners[0]) return nullptr;
    map.spawners[0]->Initialize(map.MapIndex);
    return map.spawners[0].get();
}

}  // namespace

void ClientMapEvent::SpawnDamageRaceBoss() {
    // Two tables are chained: the custom entry names its base monster through monsterIntKey, and
    // InitStatus takes both. If either is missing, nothing is spawned.
    const CustomMonsterInfo* custom =
        ScriptableCustomMonster::Instance().GetCustomMonster(ScriptableDungeonDamageRace::monsterCustomKey);
    const MonsterInfo* definition = custom ? ScriptableMonster::Instance().GetMonster(custom->monsterIntKey) : nullptr;
    UCE_Area_Spawner* spawner = FirstSpawner(*this);
    if (!custom || !definition || !spawner) return;
    SpawnDungeonMonster(*this, *custom, *definition, 1, false, StageType::damage_race, spawner->GetSpawnPos());
}

void ClientMapEvent::SpawnSummonDungeonMonster() {
    // The floor held by StageManager selects the monster, so dungeonFloor has to be set before
    // this runs.
    const CustomMonsterInfo* custom =
        ScriptableDungeonSummon::GetFloorCustomMonster(StageManager::Instance().dungeonFloor);
    const MonsterInfo* definition = custom ? ScriptableMonster::Instance().GetMonster(custom->monsterIntKey) : nullptr;
    UCE_Area_Spawner* spawner = FirstSpawner(*this);
    if (!custom || !definition || !spawner) return;
    if (Monster* m =
            SpawnDungeonMonster(*this, *custom, *definition, 1, true, StageType::summon, spawner->GetSpawnPos()))
        StageManager::Instance().AddDungeonMonster(m);
}

void ClientMapEvent::SpawnTrainerMonsters() {
    const ScriptableDungeonTrainer* trainer = ScriptableDungeonTrainer::Instance();
    const DungeonTowerInfo* floor = trainer ? trainer->GetTrainerInfo(StageManager::Instance().dungeonFloor) : nullptr;
    UCE_Area_Spawner* spawner = FirstSpawner(*this);
    if (!floor || !spawner) return;
    // Taken once, so that the offset of each cell is measured from the same point.
    const engine::Vector2 at = spawner->GetSpawnPos();
    for (size_t b = 0; b < floor->groupInfo.size(); ++b) {
        const int32_t key = floor->groupInfo[b];
        // The place in groupInfo is the cell number, and a key of 0 or less leaves that cell
        // empty. Skipped places still count: with keys 5, 0, 7 the last monster stands in cell 2,
        // not cell 1.
        if (key <= 0) continue;
        const CustomMonsterInfo* custom = ScriptableCustomMonster::Instance().GetCustomMonster(key);
        const MonsterInfo* definition =
            custom ? ScriptableMonster::Instance().GetMonster(custom->monsterIntKey) : nullptr;
        if (!custom || !definition) continue;
        const engine::Vector2 offset = ScriptableDungeonTrainer::GetCellOffset(static_cast<int32_t>(b));
        // The floor's power goes in as the rate, where the other two dungeon types pass 1. Only a
        // monster that was really created is registered.
        if (Monster* m =
                SpawnDungeonMonster(*this, *custom, *definition, floor->power, true, StageType::trainer, at + offset))
            StageManager::Instance().AddDungeonMonster(m);
    }
}

void MoveMapEffect::WarpedPlayer() {
    // Counts each call, even when there is no panel to show.
    ++warpCount;
    if (panel) panel->SetActive(true);
}

void MoveMapEffect::Close() {
    if (panel) panel->SetActive(false);
}

}  // namespace game
