#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/data/stage_type.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

class TweenScale;

// The map-name bar of the ordinary stage and the fields.
class UIStageStatus : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> txt_StageName;

    void Open();
    void Close();
    bool IsOpen() const;
    void SetMapName(const std::string& text);
    std::string mapName() const;

    static UIStageStatus* Create(engine::Transform* parent);
    void VisitFields(engine::FieldVisitor& v) override;
};

// The boss bar of the summon and trainer dungeons: the opponent's name, the opponents' remaining health and the
// remaining time as two shrinking bars, and the exit that abandons the fight after its first seconds.
class UIStageStatus_boss : public engine::Component {
public:
    static constexpr double exitDelaySeconds = 5;

    engine::Ref<engine::Transform> trans_bossTimeBar;
    engine::Ref<engine::Transform> trans_bossHealthBar;
    engine::Ref<engine::ui::Text> txt_bossName;
    engine::Ref<TweenScale> tween_bossName;

    DungeonType dungeonType = DungeonType::None;
    std::chrono::system_clock::time_point endTime{};
    std::chrono::system_clock::time_point exitEnableTime{};
    double totalTime = 60;

    void InitializeObserver();
    void StartDungeonStage(DungeonType kind, std::chrono::system_clock::time_point end, int32_t index);
    void StartSummonStage(std::chrono::system_clock::time_point end, int32_t floor);
    void ChangeDungeonHealth(const DungeonHealthMessage& message);
    void ChangeSummonDungeonHealth(const SummonDungeonHealthMessage& message);
    void SetExitEnableTime();
    void OnClickExit();
    void ExitDungeon();
    void Close();
    bool IsOpen() const;

    void Update() override;

    static UIStageStatus_boss* Create(engine::Transform* parent);
    static void RegisterMethods();
    void VisitFields(engine::FieldVisitor& v) override;

private:
    static void SetBar(engine::Transform* bar, float x);
};

}  // namespace game
