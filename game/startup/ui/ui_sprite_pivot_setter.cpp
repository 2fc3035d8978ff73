/*
 * Fits an image element to its current sprite: the size is scaled by the sprite's pixels over
 * defaultSize, then the position is shifted by its pivot. Both start from the values
 * InitializeOrigin saved on first use, so repeated sprite changes don't add up.
 */
#include "game/startup/ui/ui_sprite_pivot_setter.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

void UISpritePivotSetter::InitializeOrigin() {
    if (isInitialized) return;
    isInitialized = true;
    image = GetComponent<engine::ui::Image>();
    rectTransform = GetComponent<engine::ui::RectTransform>();
    originPosition = transform()->localPosition();
    if (rectTransform) originSize = rectTransform->sizeDelta();
}

void UISpritePivotSetter::ResetSpritePivot() {
    InitializeOrigin();
    const engine::Sprite* sprite = image ? image->sprite() : nullptr;
    if (sprite == currentSprite) return;
    currentSprite = sprite;
    if (!sprite || !rectTransform || defaultSize <= 0) return;
    const float W = sprite->rect.width, H = sprite->rect.height;
    if (W <= 0 || H <= 0) return;
    // At defaultSize 96 an element 100 wide becomes 200 wide for a sprite of 192 pixels. The pivot
    // shift below reads size() afterwards, so it works with the new size.
    rectTransform->SetSizeDelta({originSize.x * W / defaultSize, originSize.y * H / defaultSize});
    const float px = sprite->pivot.x * W, py = sprite->pivot.y * H;
    const engine::Vector2 size = rectTransform->size();
    float dx = (px / W - 0.5f) * size.x;
    if (transform()->localEulerAngles().y == 0) dx = -dx;
    const float dy = py / H * size.y;
    transform()->SetLocalPosition({originPosition.x + dx, originPosition.y - dy, originPosition.z});
}

void UISpritePivotSetter::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("defaultSize", defaultSize);
}

}  // namespace game
