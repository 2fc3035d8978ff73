/*
 * Links a bottom panel page to the shop popup: the page is an empty stretched object, and Open and
 * Close run the base class first, then pass the call on to the popup.
 */
#include "game/shop/ui/ui_bottom_shop.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/controls.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/ui_shop_popup.hpp"

namespace game {

void UIBottomShop::Open() {
    UIBottomBase::Open();
    // The popup is looked up at each call and skipped while ShopScreens holds none.
    if (auto* shopPopup = ShopScreens::Get().shopPopup.get()) shopPopup->Open();
}

void UIBottomShop::Close() {
    UIBottomBase::Close();
    if (auto* shopPopup = ShopScreens::Get().shopPopup.get()) shopPopup->Close();
}

UIBottomShop* UIBottomShop::Create(engine::Transform* parent) {
    engine::GameObject* page = engine::ui::Controls::CreateUIObject("UIBottomShop", parent);
    engine::ui::Controls::Place(page, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* shop = page->AddComponent<UIBottomShop>();
    page->SetActive(false);
    return shop;
}

}  // namespace game
