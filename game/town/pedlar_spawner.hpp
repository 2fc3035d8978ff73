#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace game {

class Pedlar;
class Player;

// Decides when and where pedlars come: one slot per pedlar kind with the game time of its next attempt, so that at
// most one pedlar of a kind lives at a time. A due attempt succeeds with a chance falling with the kind's grade and
// puts the pedlar on a route point near the player, more than 25 units away and where no other pedlar stands. The
// server's switch turns every pedlar off.
class PedlarSpawner : public engine::Component {
public:
    static inline engine::Ref<PedlarSpawner> Instance;
    static constexpr double noAttempt = 1.7976931348623157e308;
    static constexpr double attemptDelay = 600;
    static constexpr int attemptSpread = 600;
    static constexpr float nearestPlace = 25.0f;

    std::map<int32_t, engine::Ref<Pedlar>> pedlars;
    bool isEventOff = false;
    std::optional<std::vector<double>> spawnTimes;
    bool isInitialized = false;

    void Awake() override;
    void Update() override;
    // Runs the leave timers of the pedlars far from the player, which the frame's late step passes over.
    void LateUpdate() override;
    // Removes the live pedlar of a kind and schedules the kind's next attempt.
    void DestroyPedlar(int32_t index);
    bool HasPedlarAt(engine::Vector2 point) const;

private:
    void ScheduleSpawn(int32_t index, double now);
    void TrySpawn(const Player& player, int32_t index, double now);
    void SpawnPedlar(int32_t index, engine::Vector2 point);
    void RefreshEventState();
};

}  // namespace game
