#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace game {

class Entity;
class Player;

// The kind of the current stage; stage and field are the open world, the others dungeons.
enum class StageType : int32_t { stage = 0, field = 1, damage_race = 2, pvp = 3, summon = 4, trainer = 5 };

// Stand-in for the stage manager until stage loading lands: the current stage kind and a record of the field
// entries asked for.
class StageManager {
public:
    StageType currentStageType = StageType::field;
    int initializeCount = 0;
    int dungeonHealthRefreshes = 0;
    struct Entry {
        bool stageField = false;
        int32_t fieldIntKey = 0;
        engine::Vector3 position;
        bool forced = false;
        bool showMessage = false;
    };
    std::optional<Entry> lastEntry;
    // Other people's characters the stage shows, and those met through chat by name.
    std::vector<engine::Ref<Player>> otherPlayers;
    std::map<std::string, engine::Ref<Player>> chatPlayers;

    static StageManager& Instance();
    static void ResetForTests();

    bool IsDamageRaceMode() const { return currentStageType == StageType::damage_race; }
    bool IsPvpMode() const { return currentStageType == StageType::pvp; }
    bool IsDefaultMode() const { return currentStageType == StageType::stage || currentStageType == StageType::field; }
    bool IsStageMode() const { return currentStageType == StageType::stage; }
    bool IsAutoModeStage() const { return !IsDefaultMode(); }
    void Initialize() { ++initializeCount; }
    double localPlayerDamage = 0;
    double damageRaceMonsterDamage = 0;
    int deathCount = 0;
    void AddLocalPlayerDamage(Entity*, double amount) { localPlayerDamage += amount; }
    void AddDamageRaceMonsterDamage(double amount) { damageRaceMonsterDamage += amount; }
    void OnDeath(Entity*) { ++deathCount; }
    void RefreshDungeonMonsterHealth() { ++dungeonHealthRefreshes; }
    // Whether the player was moved.
    bool EnterStageField(engine::Vector3 position, bool forced);
    bool EnterDefaultField(int32_t fieldIntKey, bool forced, bool showMessage);
};

// What the camera reads of a field map's event: the area the view stays inside, unless told to ignore it.
struct ClientMapEvent {
    int32_t MapIndex = 0;
    engine::Rect mapBounds;
    bool ignoreCameraBound = false;
};

struct FieldMapInfo {
    std::optional<ClientMapEvent> mapEvent;
};

// Stand-in for the map collider controller: which points lie on the stage map (a rectangle set by tests) and the
// field map the player is on.
class MapCustomColliderController {
public:
    engine::Rect stageMapArea;
    std::optional<FieldMapInfo> currentFieldMapInfo;
    int resetCount = 0;

    static MapCustomColliderController& Instance();
    static void ResetForTests();

    // Route points near a position; here every point set by tests counts as near.
    std::vector<engine::Vector3> routeInfos;
    std::vector<engine::Vector3> GetRouteInfos(engine::Vector2) const { return routeInfos; }

    bool IsStageMap(engine::Vector3 position) const { return stageMapArea.Contains(engine::Vector2(position)); }
    void ResetAllMapInfo() { ++resetCount; }
};

}  // namespace game
