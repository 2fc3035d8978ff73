#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/bounds.hpp"
#include "game/data/sound_types.hpp"
#include "game/stage/color_fade.hpp"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace game {

class ClientMapEvent;
class Entity;

class Player;

// One map chunk of the open world or one field map.
struct MapInfo {
    bool EnableMap = false;
    engine::Ref<engine::GameObject> MapCustomObject;
    engine::Ref<ClientMapEvent> mapEvent;
    // Game-clock time at which a neighbour's delayed switch-on is due.
    double delayTime = 0;
    bool isMain = false;
    // The four light chunks of the map chunk, found when it is first switched on.
    std::vector<int32_t> childLightChunks;
    // A switched-off chunk keeps its placed props and NPCs until the game clock passes destroyDelayTime.
    bool isDespawnDelay = false;
    double destroyDelayTime = 0;

    // Switches the map's objects and its map event on or off; a map becoming the main one shows its name. Switching
    // off starts the countdown of its props and NPCs, switching on drops it.
    void SetEnable(bool enable, bool main);
    void StartDespawnDelay();
    bool IsDelayOver(double now) const { return now >= delayTime; }
};

// One lamp of a light chunk: what is copied onto a pooled light.
struct LightInfo {
    engine::Vector3 position;
    engine::Color color{1, 1, 1, 1};
    float size = 5;
    float coreSize = 0.5f;
    float spotAngle = 360;
    float outerAngle = 15;
    float maskTranslucency = 0;
    float maskTranslucencyIntensity = 1;
};

// The lamps of one light chunk, taken from the pool while the chunk is near the player.
struct MapLightInfo {
    static constexpr const char* lightItemPath = "MapLights/MapLightItem";
    std::vector<LightInfo> lightInfos;
    bool EnableMap = false;
    bool IsInitialize = false;
    bool isSpawn = false;
    std::vector<engine::Ref<engine::GameObject>> obj_lights;
    engine::Ref<engine::GameObject> lightItemPrefab;

    void SetEnable(bool enable);
    void Initialize();
    void SpawnLights();
    void DespawnLights();
};

// A placed prop's template: builds the prop's object under the parent at a point.
using PropTemplate = engine::GameObject* (*)(engine::Scene& scene, engine::Transform* parent, engine::Vector2 at);

struct MapPropBoxInfo {
    PropTemplate propPrefab = nullptr;
    int32_t dataIntKey = 0;
    engine::Vector3 position;
    std::string stringValue;
    int32_t intValue = 0;
};

// The boxes, signs and stands placed in one light chunk; made when the chunk comes near the player and destroyed
// when its map chunk has been away long enough.
struct MapPropBoxInfos {
    int32_t lightChunkIndex = 0;
    std::vector<MapPropBoxInfo> infos;
    bool isSpawn = false;
    // One slot per placement, made on first spawn.
    std::vector<engine::Ref<engine::GameObject>> spawnObjects;

    void Spawn(engine::Transform* parent);
    void Despawn();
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
    // Each placement's NPC from the NPC table's templates (the battle one for an NPC with skills) under the parent;
    // a key the table does not know leaves its slot empty.
    void Spawn(engine::Transform* parent);
    void Despawn();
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

    // One entry per map chunk, indexed by chunk; a chunk without a map has an empty entry.
    std::vector<MapInfo> MapInfos;
    std::vector<MapInfo> FieldMapInfos;
    // One entry per light chunk.
    std::vector<MapLightInfo> mapLightInfos;
    std::vector<MapRouteInfo> mapRouteInfos;
    // By light chunk; shorter lists mean no content for the chunks past their end.
    std::vector<MapPropBoxInfos> mapPropBoxInfos;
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

    // The map chunks switched on around the player, the one under it first, and the neighbours waiting for their
    // delayed switch-on.
    std::vector<int32_t> currentMapChunks;
    std::vector<int32_t> pendingMapChunks;
    std::vector<int32_t> currentLightChunks;
    // The field map last entered; none at start.
    MapInfo* currentFieldMapInfo = nullptr;
    // Full refreshes done (after the local player's start and its warps).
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
    // Full refresh after the local player starts or warps: every chunk around it switched on at once (the one under
    // it becomes the main one and its name shows in the stage bar) and the music of the cell under it plays.
    void ResetAllMapInfo();

    // Chunk streaming: the map chunks and light chunks around the local player switched on, the others off.
    void RefreshMapChunks(bool force);
    void ChangeMapChunks(Player* player, const std::vector<int32_t>& list, bool force);
    void RefreshLightChunks(bool force);
    void ChangeLightChunks(Player* player, const std::vector<int32_t>& list, bool force);
    // The prop-item groups, placed props and NPCs of the light chunks left and entered.
    void ChangePropItemChunks(const std::vector<int32_t>& oldList, const std::vector<int32_t>& newList);
    // Destroys the placed props and NPCs of the chunks whose countdown ran out.
    void DespawnExpiredMaps();
    // The light the map lamps are copied from (kept hidden under the controller).
    engine::GameObject* MapLightItem();
    // Plays the music of the open world's cell under the local player; outside the grid, or on a cell without
    // music, the classic field music.
    void RefreshBGM();
    // The music type of the cell at a position; the classic field music where there is none.
    MapBGMType BGMTypeAt(engine::Vector3 position) const;
    // Sets the music of every cell whose centre lies in the rectangle (cells outside the grid are skipped).
    void SetBGMCells(const engine::Rect& area, MapBGMType type);
    // In the open world with a local player: the delayed neighbours that are due switched on; every 0.3 seconds the
    // chunk refreshes and the music again once a click-move has started since the last look; the lighting fades.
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
    // How the weather reaches the follow camera, which stands above the stage and installs it; none while the
    // program has no follow camera.
    static inline void (*playWeatherEffects)(int32_t weatherType) = nullptr;
    // The map chunk under the position when a map lies there; -1 otherwise.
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
    engine::Ref<engine::GameObject> mapLightItem;
};

}  // namespace game
