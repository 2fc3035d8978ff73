#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Transform;
}
namespace engine::ui {
class Text;
}

namespace game {

// The strip at the top of the play screen with the device's clock and battery level.
class UITopBar : public engine::Component {
public:
    static constexpr float TimeInterval = 1.0f;
    static constexpr float BatteryInterval = 5.0f;

    engine::Ref<engine::ui::Text> txt_time;
    engine::Ref<engine::ui::Text> txt_battery;
    float batteryTimer = 0.0f;
    float timeTimer = 0.0f;

    // "09 : 05": hour and minute of the local time, two digits each.
    static std::string FormatTime(int hour, int minute);
    // "99%": the level in 0..1 (negative when unknown, read as 0) times 100, rounded down.
    static std::string FormatBattery(float level);

    void RefreshTime();
    void RefreshBattery();

    void OnEnable() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

    static UITopBar* Create(engine::Transform* parent);
};

}  // namespace game
