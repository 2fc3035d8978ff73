#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/bounds.hpp"
#include "game/camera/sound_controller.hpp"
#include "game/stage/color_fade.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ClientMapEvent;
class Entity;

// One map chunk of the open world or one field map.
struct MapInfo {
    bool EnableMap = false;
    engine::Ref<engine::GameObject> MapCustomObject;
    engine::Ref<ClientMapEvent> mapEvent;
    double delayTime = 0;
    bool isMain = false;
    std::vector<int32_t> childLightChunks;
    bool isDespawnDelay = false;
    double destroyDelayTime = 0;

    // Switches the map's objects and its map event on or off; a main map shows its name.
    void SetEnable(bool enable, bool main);
};

struct ChunkRouteInfo {
    bool enableChunk = false;
    engine::Vector3 point;
};

struct MapRouteInfo {
    std::vector<engine::Vector3> routeInfos;
};

struct MapNpcInfo {
    int32_t npcIntKey = 0;
    engine::Vector3 position;
};

struct MapNpcInfos {
    int32_t lightChunkIndex = 0;
    std::vector<MapNpcInfo> infos;
    bool isSpawn = false;
    // One slot per placement, made on first spawn.
    std::vector<engine::Ref<Entity>> spawnObjects;
    // The first spawned, still existing NPC placed with the key; null when none.
    Entity* GetSpawnedNpc(int32_t npcIntKey) const;
};

struct MonsterSpawnPointInfos {
    int32_t customMonsterIntKey = 0;
    std::vector<engine::Vector3> posInfos;
};

// The music of the 10-unit cells of one light chunk, indexed by cell (column + 5 x row).
struct MapBGMInfo {
    int32_t slotIndex = 0;
    MapBGMType mapBGMType = MapBGMType::none;
};

struct MapBGMInfos {
    int32_t lightChunkIndex = 0;
    std::vector<MapBGMInfo> infos;
};

class MoveMissionPoint;
class MovePositionMissionItemInfo;

// A move item in progress with the bit set of the points it has reached.
struct MoveMissionProgress {
    const MovePositionMissionItemInfo* item = nullptr;
    int32_t progress = 0;
};

struct NpcSpawnPointInfo {
    int32_t npcIntKey = 0;
    engine::Vector3 point;
};

// The authored layout of the world: the open world's square stage area with its grids, the field maps outside
// it, and the spawn points that missions, the guide, NPCs and props look up.
class MapCustomColliderController : public engine::Component {
public:
    static constexpr float chunkMapWidth = 100, chunkMapHeight = 100;
    static constexpr int32_t chunkMapWidthMax = 10, chunkMapHeightMax = 10;
    static constexpr double chunkMapDelayTime = 5;
    static constexpr float chunkLightWidth = 50, chunkLightHeight = 50;
    static constexpr int32_t chunkLightWidthMax = 20, chunkLightHeightMax = 20;
    static constexpr float chunkPropWidth = 10, chunkPropHeight = 10;
    static constexpr int32_t chunkPropWidthMax = 5, chunkPropHeightMax = 5;
    static constexpr double DespawnDelayTime = 120;
    static constexpr engine::Vector3 startChunkPos{-750, -250, 0};
    static engine::Bounds stageBounds();

    std::vector<MapInfo> MapInfos;
    std::vector<MapInfo> FieldMapInfos;
    std::vector<MapRouteInfo> mapRouteInfos;
    std::vector<MapNpcInfos> mapNpcInfos;
    std::vector<MapBGMInfos> mapBGMInfos;
    int32_t mapRouteCount = 0;
    std::vector<ChunkRouteInfo> chunkRouteInfos;
    std::vector<engine::Ref<engine::GameObject>> OnOff_MapObjects;
    std::vector<engine::Ref<engine::GameObject>> OnOff_MapParticles;
    engine::Ref<engine::Transform> trans_lightParent;
    engine::Ref<engine::Transform> trans_moveMissionPointParent;
    engine::Ref<engine::Transform> trans_routeParent;
    std::vector<MonsterSpawnPointInfos> monsterSpawnPointInfoList;
    std::vector<NpcSpawnPointInfo> npcSpawnPointInfoList;
    std::vector<int32_t> enableSpawnSpecialMonsterIndexes;

    std::vector<int32_t> currentMapChunks;
    std::vector<int32_t> currentLightChunks;
    // The field map last entered; none at start.
    MapInfo* currentFieldMapInfo = nullptr;
    // Full refreshes asked for (the chunk streaming that acts on them is not part of this controller).
    int resetCount = 0;

    // The controller of the loaded world; without one, a new object carrying a fresh controller is made.
    static MapCustomColliderController& Instance();
    static bool IsInstance();
    static void ResetForTests();
    void Awake() override;
    void OnDestroy() override;

    static int32_t GetChunkIndex(int32_t x, int32_t y, int32_t maxX, int32_t maxY);
    static engine::Vector2 GetChunkPosition(int32_t index, int32_t maxX, engine::Vector3 origin, float width,
                                            float height);
    static engine::Vector2 GetLightChunkPosition(int32_t lightChunkIndex);
    static engine::Vector2 GetPropItemChunkLocalPosition(int32_t cellIndex);
    static void GetPropItemChunkIndex(int32_t lightChunkIndex, int32_t& mapIndex, int32_t& propItemIndex);
    static std::vector<int32_t> GetNearChunkIndex(engine::Vector3 position, float width, float height, int32_t maxX,
                                                  int32_t maxY);

    int32_t GetChunkIndexToPosition(engine::Vector3 position) const;
    int32_t GetChunkIndexToPosition(engine::Vector2 position, int32_t width, int32_t height, int32_t maxX,
                                    int32_t maxY) const;
    int32_t GetLightChunkIndexToPosition(engine::Vector3 position) const;
    static int32_t GetMapChunkIndex(int32_t x, int32_t y) { return GetChunkIndex(x, y, 10, 10); }
    bool ContainCurrentLightChunkIndexe(int32_t lightChunkIndex) const;

    bool IsStageMap(engine::Vector3 position) const;
    int32_t GetFieldMap(engine::Vector3 position) const;
    MapInfo* GetFieldMapInfo(int32_t mapIndex);
    void EnterFieldMap(MapInfo& info);
    void ClearFieldMap();

    bool TryGetNpcPosition(int32_t npcIntKey, engine::Vector3& position) const;
    bool TryGetNearMonsterPosition(engine::Vector3 position, int32_t customMonsterIntKey,
                                   engine::Vector3& result) const;

    std::vector<engine::Vector3> GetRouteInfos(engine::Vector2 position) const;
    engine::Vector3 GetRandomRoutePosition() const;
    int32_t GetNearChunkGoalIndex(engine::Vector3 position, int32_t excludeIndex) const;
    bool IsRouteGoalChunk(int32_t k, int32_t excludeIndex) const;

    void SetActiveLightParent(bool active);
    void SetActiveOnOffers(bool) {}
    void SetActiveMapCustomObjects(bool active);
    void EnterMap(int32_t, int32_t, engine::Vector2) {}
    // Full refresh after the local player starts or warps: the open-world map under it becomes the main one (its
    // name shows in the stage bar) and the music of the cell under it plays.
    void ResetAllMapInfo();
    // Marks the open-world map whose bounds hold the position as the main map and every other one as not main; the
    // open world's maps all stay switched on.
    void SetMainMapAt(engine::Vector3 position);
    // Plays the music of the open world's cell under the local player; outside the grid, or on a cell without
    // music, the classic field music.
    void RefreshBGM();
    // The music type of the cell at a position; the classic field music where there is none.
    MapBGMType BGMTypeAt(engine::Vector3 position) const;
    // Sets the music of every cell whose centre lies in the rectangle (cells outside the grid are skipped).
    void SetBGMCells(const engine::Rect& area, MapBGMType type);
    // Every 0.3 seconds: the lighting of the open-world map under the player, and the music again once a
    // click-move has started since the last look. Every frame in the open world: the lighting fades.
    void Update() override;

    // Lighting and weather of the area the player stands in.
    ColorFade darknessFade;
    ColorFade playerLightFade;
    // The open-world map whose colours were last applied; -1 none.
    int32_t lightingMapIndex = -1;
    // The weather last switched to; a follow camera made later starts with it.
    int32_t currentWeatherType = 0;
    // Fades the darkness and the player's light to the map's colours over two seconds and switches its weather;
    // nothing when lighting is off, the index is outside the maps or the map's colours already apply.
    void ChangeMapLighting(int32_t mapIndex);
    void UpdateLightingFade();
    // Plays the follow camera's effect of the weather type and stops the others.
    void RefreshWeahter(int32_t weatherType);
    // The open-world map whose area holds the position; -1 outside them.
    int32_t GetStageMapIndex(engine::Vector3 position) const;

private:
    float refreshTimer = 0;

public:
    // Markers of the move points not reached yet (game/missions/model/move_mission_point.cpp).
    std::vector<engine::Ref<MoveMissionPoint>> moveMissionPoints;
    // Brings the markers in line with the move items in progress: new ones for points not reached, unwanted ones
    // back to the pool, the rest left where they are.
    void RefreshMoveMissionPoints(const std::vector<MoveMissionProgress>& list);
    // A marker for every item of the point set with the child index, from the pool.
    void SpawnMoveMissionPoints(int32_t groupIndex, int32_t childIndex);
    // The marker at a place of the list back to the pool.
    void DespawnMoveMissionPoints(int32_t index);
    // Every marker of one point back to the pool.
    void DespawnMoveMissionPoints(int32_t groupIndex, int32_t childIndex);
    void ClearMoveMissionPoints();

private:
    // The marker the pool copies, kept hidden under the controller.
    engine::GameObject* MoveMissionPointOriginal();
    engine::Ref<engine::GameObject> moveMissionPointOriginal;
};

}  // namespace game
