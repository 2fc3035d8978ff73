/*
 * Assembles the widgets that the dungeon screens share and handles two of their common actions,
 * replaying a highlight and asking to leave. The builders create objects under a given parent and
 * hand back the part that callers fill. HighlightTweens leaves its tweens disabled, to be started
 * later through Replay.
 */
#include "game/dungeons/ui/dungeon_ui_build.hpp"

#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/tween/property_tweens.hpp"
#include "game/ui/widget_kit.hpp"

namespace game::dungeon_ui {

using engine::Color;
using engine::ui::Controls;

// Two objects come out: panel is the full-screen root and the returned frame is its child. Put
// content in the frame, but show or hide panel, or the dimming stays behind.
engine::GameObject* Backdrop(engine::Transform* parent, const std::string& name, engine::Vector2 frameSize,
                             engine::GameObject*& panel) {
    panel = Controls::CreateUIObject(name, parent);
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    panel->AddComponent<engine::ui::Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.55f);
    engine::ui::ControlStyle style;
    return widgets::Backing(panel->transform(), "frame", style.panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                            frameSize)
        ->gameObject();
}

// One anchor serves as both anchor corners and the pivot, so with (0, 1) the position places the
// label's top left corner relative to the parent's. The text starts empty.
engine::ui::Text* Label(engine::Transform* parent, const std::string& name, int fontSize, engine::Vector2 anchor,
                        engine::Vector2 size, engine::Vector2 position, bool left) {
    engine::ui::ControlStyle style;
    return widgets::Label(parent, name, "", fontSize, style.text,
                          left ? engine::ui::TextAnchor::MiddleLeft : engine::ui::TextAnchor::MiddleCenter, anchor,
                          anchor, anchor, size, position);
}

engine::GameObject* Cover(engine::Transform* over, const std::string& name) {
    return widgets::Backing(over, name, Color(0.25f, 0.25f, 0.25f, 0.85f), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0})
        ->gameObject();
}

engine::Transform* ScrollList(engine::Transform* parent, const std::string& name, engine::Vector2 size,
                              engine::Vector2 position, engine::Vector2 cell) {
    engine::ui::ScrollRect* scroll = Controls::CreateScrollView(parent, name);
    Controls::Place(scroll->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, size, position);
    engine::ui::RectTransform* content = scroll->content.get();
    auto* grid = content->gameObject()->AddComponent<engine::ui::GridLayoutGroup>();
    grid->cellSize = cell;
    grid->spacing = {0, 8};
    auto* fitter = content->gameObject()->AddComponent<engine::ui::ContentSizeFitter>();
    // The content takes its height from the grid, so the scroll range follows the number of rows:
    // three cells 100 high in one column need 3 * 100 + 2 * 8 = 316.
    fitter->verticalFit = engine::ui::ContentSizeFitter::FitMode::PreferredSize;
    return content->transform();
}

void HighlightTweens(engine::GameObject* row, float fromAlpha, float fromScale, float duration,
                     engine::Ref<TweenCanvasGroupAlpha>& alpha, engine::Ref<TweenScale>& scale) {
    // The fade works on a canvas group, so one must exist; a group already on the row is reused.
    if (!row->GetComponent<engine::ui::CanvasGroup>()) row->AddComponent<engine::ui::CanvasGroup>();
    auto* fade = row->AddComponent<TweenCanvasGroupAlpha>();
    fade->from = fromAlpha;
    fade->to = 1;
    fade->duration = duration;
    // Disabled at once so that the row does not animate as soon as it is built.
    fade->SetEnabled(false);
    alpha = fade;
    auto* shrink = row->AddComponent<TweenScale>();
    shrink->from = {fromScale, fromScale, 1};
    shrink->to = {1, 1, 1};
    shrink->duration = duration;
    shrink->SetEnabled(false);
    scale = shrink;
}

// Resetting first makes a finished or half-played tween start from its beginning again; null is
// ignored.
void Replay(BaseUITweener* tween) {
    if (!tween) return;
    tween->ResetToBeginning();
    tween->PlayForward();
}

void AskToLeave(std::chrono::system_clock::time_point exitEnableTime, std::function<void()> leave) {
    // The time is read once, so the test and the remaining seconds agree and the wait shown comes
    // from a positive span.
    const auto now = engine::Clock::UtcNow();
    if (now < exitEnableTime) {
        const double wait = std::chrono::duration<double>(exitEnableTime - now).count();
        if (UISystemMessage* messages = UISystemMessage::Instance())
            messages->CreateMessagePopup(
                engine::Format(GameUtil::GetLocalizedText("UIConst_Dungeon_18"), engine::SaturateToInt32(wait)));
        // During the wait leave is dropped without being run; the player has to ask again later.
        return;
    }
    GameUIManager* ui = GameUIManager::Instance();
    // The callback is handed over to the popup. Without a UI manager or alarm popup nothing opens
    // and leave does not run.
    if (ui && HudScreens::Of(*ui).alarmPopup)
        HudScreens::Of(*ui).alarmPopup->Open(GameUtil::GetLocalizedText("UIConst_Dungeon_19"), true, std::move(leave));
}

}  // namespace game::dungeon_ui
