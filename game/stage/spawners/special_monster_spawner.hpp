#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace game {

class Monster;
struct CustomMonsterInfo;

// Once an hour, from minute 0 to minute 10 of the server's UTC clock, a special monster stands at a place of the
// open world that the day and hour choose, so that every player meets the same one. It is made only for a player
// who has click-moved or opened the world map in the last two minutes.
class SpecialMonsterSpawner : public engine::Component {
public:
    static constexpr int32_t BaseLevel = 60, LevelSpread = 61, LevelStep = 7, MonsterPickStep = 67, PlacePickStep = 47;
    static constexpr std::array<int32_t, 10> specialMonsterKeys = {237, 238, 239, 240, 241, 242, 243, 244, 245, 246};
    static constexpr double ActiveMoveWindow = 120.0;
    static constexpr float CheckInterval = 10.0f;

    bool messageShown = false;
    double lastClickMoveTime = 0;
    float checkTimer = 0;

    static SpecialMonsterSpawner* Instance();
    bool isActive() const { return active_; }
    Monster* specialMonster() const { return specialMonster_.get(); }

    void RefreshLastClickMoveTime();
    void ActiveSpecialMonster(bool active, int32_t day, int32_t hour);
    void TryShowMessage(int32_t day, int32_t hour);
    static engine::Vector2 GetSpecialMonsterPosition(int32_t day, int32_t hour);
    static int32_t GetSpecialMonsterKey(int32_t day, int32_t hour);
    static int32_t GetSpecialMonsterLevel(int32_t day, int32_t hour);
    // One check against a server time; the frame runs it every ten seconds.
    void Check();

    SpecialMonsterSpawner();
    ~SpecialMonsterSpawner() override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    bool active_ = false;
    engine::Ref<Monster> specialMonster_;
    // The monster reads its record for its whole life.
    std::unique_ptr<CustomMonsterInfo> specialMonsterInfo_;
};

}  // namespace game
