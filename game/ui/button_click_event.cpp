/*
 * Reacts to presses on a button with a change of scale and a sound, and covers it in grey while it
 * is switched off. Awake records the resting scale and settles which rectangle is scaled; the
 * pointer handlers then move between that scale and the pressed one. Code that enables or disables
 * the button has to go through SetButtonComponentInteractable, or the cover will not follow.
 */
#include "game/ui/button_click_event.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/camera/ui/black_white_image.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace game {

using engine::Vector2;
using engine::ui::RectTransform;

void ButtonClickEvent::RecenterPivot(RectTransform& rect) {
    Vector2 pivot = rect.pivot();
    if (pivot == CenterPivot) return;
    Vector2 position = rect.anchoredPosition();
    Vector2 size = rect.sizeDelta();
    // The anchored position is that of the pivot, so it moves by the pivot's distance from the
    // centre. With pivot (0, 1), size 200 by 64 and position (10, 20), x becomes 10 + 100 = 110
    // and y becomes 20 - 32 = -12.
    if (pivot.x != 0.5f) position.x -= (pivot.x - 0.5f) * size.x;
    if (pivot.y != 0.5f) position.y -= (pivot.y - 0.5f) * size.y;
    rect.SetAnchoredPosition(position);
    rect.SetPivot(CenterPivot);
}

void ButtonClickEvent::Awake() {
    const engine::Vector3& scale = transform()->localScale();
    originalScale = {scale.x, scale.y};
    // A target assigned beforehand is kept with its pivot as it is. Otherwise the object's own
    // rectangle is used, recentred so that it grows evenly on all sides.
    if (!scaleTarget) {
        if (auto* own = GetComponent<RectTransform>()) {
            scaleTarget = own;
            RecenterPivot(*own);
        }
    }
    if (obj_disable) obj_disable->SetActive(false);
}

// With no button assigned the answer is yes, so the component also works on plain clickable
// objects.
bool ButtonClickEvent::ButtonAllows() const { return !button || button->IsInteractable(); }

void ButtonClickEvent::SetTargetScale(Vector2 scale) {
    if (!scaleTarget) return;
    engine::Transform* t = scaleTarget->transform();
    const engine::Vector3& current = t->localScale();
    t->SetLocalScale({scale.x, scale.y, current.z});
}

void ButtonClickEvent::OnPointerDown(engine::ui::PointerEventData&) {
    if (isScaleChange && ButtonAllows()) SetTargetScale(scaleChangeSize);
}

void ButtonClickEvent::OnPointerUp(engine::ui::PointerEventData&) {
    // Not gated on ButtonAllows as the press is: a button switched off while held down would
    // otherwise stay enlarged.
    if (isScaleChange) SetTargetScale(originalScale);
}

void ButtonClickEvent::OnPointerClick(engine::ui::PointerEventData& data) {
    if (!isPlaySound || data.button != engine::ui::PointerButton::Left) return;
    GameUIManager* ui = GameUIManager::Instance();
    if (ui && ButtonAllows()) ui->PlayButtonSound();
}

void ButtonClickEvent::CreateDisabledCover() {
    // Relies on the caller having checked button. A button without an Image gets no cover.
    auto* image = button->GetComponent<engine::ui::Image>();
    if (!image) return;
    BlackWhiteImage* cover = BlackWhiteImage::CreateCover(button->transform());
    if (!cover) return;
    engine::ui::Image* coverImage = cover->img_image.get();
    coverImage->SetSprite(engine::ui::GraySpriteOf(image->sprite()));
    // With no sprite there is no picture to turn grey, so a translucent grey tint stands in for
    // it.
    if (!image->sprite()) coverImage->color = engine::Color(0.35f, 0.35f, 0.35f, 0.75f);
    obj_disable = cover->gameObject();
}

void ButtonClickEvent::SetButtonComponentInteractable(bool interactable) {
    if (!button) return;
    if (button->interactable() == interactable) return;
    button->SetInteractable(interactable);
    // The cover is built at the first real change of state and reused afterwards. Creation can
    // leave obj_disable null, hence the second test.
    if (!obj_disable) CreateDisabledCover();
    if (obj_disable) obj_disable->SetActive(!interactable);
}

void ButtonClickEvent::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("isPlaySound", isPlaySound);
    v.Field("isScaleChange", isScaleChange);
    v.Field("scaleTarget", scaleTarget);
    v.Field("scaleChangeSize", scaleChangeSize);
    v.Field("button", button);
    v.Field("obj_disable", obj_disable);
    v.Field("originalScale", originalScale);
}

engine::ui::Button* ButtonClickEvent::CreateButton(engine::Transform* parent, const std::string& name,
                                                   const std::string& label, engine::Object* target, const char* method,
                                                   const engine::MethodArgument& argument, int32_t fontSize) {
    engine::ui::ControlStyle style;
    style.fontSize = fontSize;
    engine::ui::Button* b = engine::ui::Controls::CreateButton(parent, name, label, style);
    b->onClick.AddPersistentListener(target, method, argument);
    b->gameObject()->AddComponent<ButtonClickEvent>()->button = b;
    return b;
}

}  // namespace game
