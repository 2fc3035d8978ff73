#pragma once

#include <array>
#include <chrono>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/screens/dungeon_status_display.hpp"

namespace engine {
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class OtherPlayer;
class UIStageStatus_damageRace;

// One side of a PvP match as the bar shows it.
struct UIPVPPlayerInfo {
    engine::Ref<engine::ui::Image> img_portrait;
    engine::Ref<engine::ui::Text> txt_playerName;
    engine::Ref<engine::ui::Slider> slider_hp;
};

// The bar over a PvP match: portrait, name and health of both sides, and the seconds left.
class UIStageStatus_pvp : public engine::Component {
public:
    std::array<UIPVPPlayerInfo, 2> pvpPlayerInfos;
    engine::Ref<engine::ui::Text> txt_time;
    std::chrono::system_clock::time_point endTime{};

    void Open(OtherPlayer* opponent, std::chrono::system_clock::time_point end);
    void Close();
    bool IsOpen() const;
    void InitializeObserver();
    void ChangePvpHealth(const PvpHealthMessage& message);
    void Update() override;

    static UIStageStatus_pvp* Create(engine::Transform* parent);
    void VisitFields(engine::FieldVisitor& v) override;
};

// Hands the stage's race and PvP bar requests to the two bars while they exist.
class UIDungeonStatusBars : public engine::Component, public DungeonStatusDisplay {
public:
    engine::Ref<UIStageStatus_damageRace> stageStatus_damageRace;
    engine::Ref<UIStageStatus_pvp> stageStatus_pvp;

    void OpenDamageRace(std::chrono::system_clock::time_point end, const std::vector<RaceOpponentInfo>* users) override;
    void SetDamageRaceFloor(int32_t floor) override;
    void CloseDamageRace() override;
    void OpenPvp(OtherPlayer* opponent, std::chrono::system_clock::time_point end) override;
    void ClosePvp() override;

    // Builds both bars under the parent, subscribes them and installs them for the stage.
    static UIDungeonStatusBars* Create(engine::Transform* parent);
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
