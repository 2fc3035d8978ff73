/*
 * Shows a small notice with the distance from the local player to a target and hides it again
 * after ShownSeconds. Show fills in the text, raises the panel and restarts both the timer and the
 * animation; Update counts the time and calls Close. The component sits on the root and only the
 * child panel is switched, so hiding the notice does not switch off the component itself.
 */
#include "game/missions/ui/ui_auto_move_alarm.hpp"

#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/core/tween/tween_controller.hpp"

namespace game {

void UIAutoMoveAlarm::Show(engine::Vector2 target) {
    Player* player = Player::localPlayer.get();
    // Without a local player there is nothing to measure from, and a notice already up is left as
    // it is.
    if (!player) return;
    const engine::Vector2 here(player->transform()->position());
    const float distance = engine::Vector2::Distance(target, here);
    // Rounded down to whole units, so 12.9 reads 12M.
    if (txt_distance) txt_distance->SetText(engine::Format("{0}M", static_cast<int64_t>(std::floor(distance))));
    if (panel) panel->SetActive(true);
    // A second call while the notice is up gives it the full time again instead of closing at the
    // first call's end.
    shownFor_ = 0;
    if (tweenController) {
        tweenController->ResetToBeginning();
        tweenController->PlayForward();
    }
}

void UIAutoMoveAlarm::Close() {
    if (panel) panel->SetActive(false);
}

void UIAutoMoveAlarm::Update() {
    if (!panel || !panel->activeSelf()) return;
    shownFor_ += engine::Time::deltaTime();
    if (shownFor_ >= ShownSeconds) Close();
}

void UIAutoMoveAlarm::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("txt_distance", txt_distance);
    v.Field("tweenController", tweenController);
}

UIAutoMoveAlarm* UIAutoMoveAlarm::Create(engine::Transform* parent) {
    using engine::ui::Controls;
    engine::GameObject* root = Controls::CreateUIObject("UIAutoMoveAlarm", parent);
    Controls::Place(root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {260, 56}, {0, -220});
    auto* alarm = root->AddComponent<UIAutoMoveAlarm>();
    engine::GameObject* panel = Controls::CreateUIObject("panel", root->transform());
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    panel->AddComponent<engine::ui::Image>()->color = engine::Color(0, 0, 0, 0.6f);
    engine::ui::Text* text = Controls::CreateText(panel->transform(), "txt_distance", "", 26, engine::Color::white());
    Controls::Place(text->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    alarm->panel = panel;
    alarm->txt_distance = text;
    alarm->tweenController = panel->AddComponent<TweensController>();
    panel->SetActive(false);
    return alarm;
}

}  // namespace game
