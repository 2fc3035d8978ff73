/*
 * Builds a small strip and keeps its two labels in step with the device's clock and battery level.
 * Create assembles the objects while the strip is inactive, and the activation at its end leads to
 * OnEnable, which fills both labels at once. After that Update adds the frame time to two
 * independent timers and refreshes a label when its interval is reached. Each refresh resets its
 * own timer, so a direct call also restarts that interval.
 */
#include "game/ui/ui_top_bar.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/app/device.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace game {

std::string UITopBar::FormatTime(int hour, int minute) { return fmt::format("{:02} : {:02}", hour, minute); }

std::string UITopBar::FormatBattery(float level) {
    // Written as a negated test so that NaN also becomes 0; it would pass `level <= 0` unnoticed
    // and reach the integer cast.
    if (!(level > 0.0f)) level = 0.0f;
    if (level > 1.0f) level = 1.0f;
    // Rounding down keeps 100% for a full level: 0.999 gives 99.9 and shows as 99%.
    return fmt::format("{}%", static_cast<int>(std::floor(level * 100.0f)));
}

void UITopBar::RefreshTime() {
    // Set to zero, not lowered by the interval, so a frame of 3.2 seconds causes one refresh and
    // no catching up.
    timeTimer = 0.0f;
    const engine::DateTime now = engine::Clock::LocalNow();
    if (txt_time) txt_time->SetText(FormatTime(now.hour, now.minute));
}

void UITopBar::RefreshBattery() {
    batteryTimer = 0.0f;
    if (txt_battery) txt_battery->SetText(FormatBattery(engine::Device::batteryLevel()));
}

void UITopBar::OnEnable() {
    RefreshTime();
    RefreshBattery();
}

void UITopBar::Update() {
    const float dt = engine::Time::deltaTime();
    timeTimer += dt;
    if (timeTimer >= TimeInterval) RefreshTime();
    batteryTimer += dt;
    if (batteryTimer >= BatteryInterval) RefreshBattery();
}

void UITopBar::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("txt_time", txt_time);
    v.Field("txt_battery", txt_battery);
    v.Field("batteryTimer", batteryTimer);
    v.Field("timeTimer", timeTimer);
}

UITopBar* UITopBar::Create(engine::Transform* parent) {
    using engine::ui::Controls;
    engine::GameObject* root = Controls::CreateUIObject("UITopBar", parent);
    // At the right edge under the menu button, clear of the menu's rows when it unfolds.
    Controls::Place(root, {1, 1}, {1, 1}, {1, 1}, {160, 30}, {-10, -72});
    // Inactive until both labels are assigned, so that OnEnable has something to fill.
    root->SetActive(false);
    engine::ui::Image* back = root->AddComponent<engine::ui::Image>();
    back->color = engine::Color(0, 0, 0, 0.45f);
    back->raycastTarget = false;
    auto* bar = root->AddComponent<UITopBar>();
    engine::ui::Text* time = Controls::CreateText(root->transform(), "txt_time", "", 20, engine::Color::white());
    // The clock takes the left 60% of the strip (96 of 160 units) and the battery the rest.
    Controls::Place(time->gameObject(), {0, 0}, {0.6f, 1}, {0, 0.5f}, {0, 0});
    time->raycastTarget = false;
    engine::ui::Text* battery = Controls::CreateText(root->transform(), "txt_battery", "", 20, engine::Color::white());
    Controls::Place(battery->gameObject(), {0.6f, 0}, {1, 1}, {0, 0.5f}, {0, 0});
    battery->raycastTarget = false;
    bar->txt_time = time;
    bar->txt_battery = battery;
    root->SetActive(true);
    return bar;
}

}  // namespace game
