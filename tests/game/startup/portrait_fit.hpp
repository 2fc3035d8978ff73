#pragma once

#include <gtest/gtest.h>

#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/startup/ui/ui_sprite_pivot_setter.hpp"

namespace portrait_test {

// A portrait whose pivot setter has fitted it to the sprite it shows: the element stands lowered by the sprite's
// pivot height (the character frames' pivot lies on their centre line, so it is not moved sideways).
inline ::testing::AssertionResult FitsItsSprite(const game::UISpritePivotSetter* setter,
                                                const engine::ui::Image* image) {
    if (!setter || !image) return ::testing::AssertionFailure() << "no pivot setter on the portrait";
    const engine::Sprite* sprite = image->sprite();
    if (!sprite) return ::testing::AssertionFailure() << "the portrait shows no sprite";
    if (setter->currentSprite != sprite) return ::testing::AssertionFailure() << "not fitted to the sprite shown";
    const float height = image->GetComponent<engine::ui::RectTransform>()->rect().height;
    const float want = setter->originPosition.y - sprite->pivot.y * height;
    const float y = image->transform()->localPosition().y;
    if (std::abs(y - want) > 0.01f) return ::testing::AssertionFailure() << "stands at " << y << ", not " << want;
    return ::testing::AssertionSuccess();
}

}  // namespace portrait_test
