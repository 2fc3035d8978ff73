/*
 * Keeps elements fitted to the screen and shows or hides simple overlay panels. The anchors are
 * recomputed from the percent rectangle each frame, so a resized window is followed, while the
 * sleep overlay toggles a child panel and leaves its own object active.
 */
#include "game/camera/ui/screen_layout.hpp"

#include "engine/app/application.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/ui/tween/tween_animation_group.hpp"

namespace game {

void UICanvasScale::Apply() {
    if (!rectTransform) return;
    engine::Rect r = rect;
    if (screenRatioScale && engine::Screen::height() > 0) {
        r.height =
            r.height * (static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height()));
        // Works on the height scaled above: at 1600x800 a height of 100 becomes 200 and y moves
        // from 0 to -50, so the anchors run from -0.5 to 1.5.
        r.y = r.y + r.height * -0.25f;
    }
    rectTransform->SetAnchorMin({r.x / 100.0f, r.y / 100.0f});
    rectTransform->SetAnchorMax({(r.x + r.width) / 100.0f, (r.y + r.height) / 100.0f});
}

void UICanvasScale::Start() {
    rectTransform = GetComponent<engine::ui::RectTransform>();
    Apply();
}

void UICanvasScale::Update() { Apply(); }

void UICanvasScale::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("screenRatioScale", screenRatioScale);
}

void UICameraOutline::Start() {
    if (panel) panel->SetActive(true);
}

void SleepEffect::Open() {
    if (panel) panel->SetActive(true);
    // The panel is activated first, so the animations restart on an overlay that is already shown.
    if (tweenController) tweenController->DORestart();
}

void SleepEffect::Close() {
    if (panel) panel->SetActive(false);
}

SleepEffect* SleepEffect::Create(engine::Transform* parent) {
    using engine::ui::Controls;
    engine::GameObject* root = Controls::CreateUIObject("SleepEffect", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* sleep = root->AddComponent<SleepEffect>();
    engine::ui::Image* dark = Controls::CreateImage(root->transform(), "panel", engine::Color(0, 0, 0.05f, 0.85f));
    Controls::Place(dark->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    sleep->panel = dark->gameObject();
    sleep->tweenController = root->AddComponent<TweenAnimationGroup>();
    // Hidden until Open; the component sits on the root, which stays active.
    dark->gameObject()->SetActive(false);
    return sleep;
}

}  // namespace game
