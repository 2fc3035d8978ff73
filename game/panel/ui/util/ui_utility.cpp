/*
 * Sizes a parent's child list to a count, and swaps an item's image for a grey copy while the item
 * is unowned. SetOwnedImage gets that copy from CreateBlackWhiteImage and keeps it in the caller's
 * Ref, so later calls only toggle the two.
 */
#include "game/panel/ui/util/ui_utility.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image.hpp"
#include "game/camera/ui/black_white_image.hpp"

namespace game {

void UIUtility::SetChildCount(const engine::GameObject* templateObject, int count, engine::Transform* parent) {
    if (!parent) return;
    int n = parent->childCount();
    // A null template adds nothing, yet surplus children are still removed below.
    while (templateObject && n < count) {
        engine::Instantiate(templateObject, parent);
        ++n;
    }
    // Taken off the parent at once, so the count is right for the caller in this frame; destroyed at frame end.
    for (int i = parent->childCount() - 1; i >= count && i >= 0; --i) {
        // Going from the last index down keeps the lower indices valid: with 5 children and a
        // count of 3, indices 4 and 3 go.
        engine::GameObject* child = parent->GetChild(i)->gameObject();
        child->SetActive(false);
        child->transform()->SetParent(nullptr);
        engine::Object::Destroy(child);
    }
}

void UIUtility::SetOwnedImage(bool owned, engine::ui::Image* image, engine::Ref<BlackWhiteImage>& copy) {
    if (!image) {
        engine::Log::Error("img_parent == null");
        return;
    }
    image->SetEnabled(owned);
    // An image that has been owned from the start never gets a copy.
    if (!owned && !copy) copy = CreateBlackWhiteImage(image);
    if (copy) copy->SetActive(!owned);
}

BlackWhiteImage* UIUtility::CreateBlackWhiteImage(engine::ui::Image* image) {
    if (!image) return nullptr;
    BlackWhiteImage* copy = BlackWhiteImage::CreateCover(image->transform());
    if (copy) copy->SetTargetImage(image);
    return copy;
}

}  // namespace game
