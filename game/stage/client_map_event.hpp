#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/data/stage_type.hpp"

namespace engine {
class GameObject;
}

namespace game {

class PropPortal;
class UCE_Area_PropSpawner;
class UCE_Area_Spawner;
struct StageFieldInfo;

// The gatherable props of one light chunk of an open-world map: the group's object, which the placed props and NPCs
// of the light chunk also hang under, and its prop spawners.
struct MapPropItemInfo {
    engine::Ref<engine::GameObject> parent;
    std::vector<engine::Ref<UCE_Area_PropSpawner>> spanwers;
};

enum class WeatherType : int32_t { none = 0, rain_1 = 1, rain_2 = 2, snow_1 = 3, snow_2 = 4 };

// A map's identity and settings (index, start point, lighting, weather, camera bounds, spawners, portals) and
// what runs when the map is switched on or off, becomes the main map or receives a stage to play.
class ClientMapEvent : public engine::Component {
public:
    int32_t MapIndex = 0;
    bool isSpawnPosition = false;
    engine::Vector2 SpawnPosition;
    engine::Color darknessColor{0.2343f, 0.2343f, 0.2343f, 0.6289f};
    engine::Color playerLightColor{0, 0, 0, 0};
    WeatherType weatherType = WeatherType::none;
    std::vector<engine::Ref<UCE_Area_Spawner>> spawners;
    engine::Rect mapBounds;
    std::vector<engine::Ref<PropPortal>> fieldPortals;
    bool ignoreCameraBound = false;
    bool isFieldMap = false;
    // An open-world map's four prop-item groups, one per light chunk (lower left, lower right, upper left, upper
    // right).
    std::vector<MapPropItemInfo> mapPropItemInfos;

    void EnterMap();
    void ExitMap();
    void ClearSpawnObjects() { ExitMap(); }
    void SetMainMap();
    // The map-name text shown when the map becomes the main one.
    std::string GetMapName() const;
    void SetFieldPortals(const StageFieldInfo& field);
    void TrySpawnObjects(const StageFieldInfo& field, StageType type, engine::Vector2 offset);
    engine::Color GetDarknessColor() const { return darknessColor; }
    engine::Color GetPlayerLightColor() const { return playerLightColor; }

    void SpawnDamageRaceBoss();
    void SpawnSummonDungeonMonster();
    void SpawnTrainerMonsters();
};

// The full-screen effect shown when the player is moved to another map.
class MoveMapEffect : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    int warpCount = 0;

    void WarpedPlayer();
    void Close();
};

}  // namespace game
