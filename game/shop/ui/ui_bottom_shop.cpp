#include "game/shop/ui/ui_bottom_shop.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/controls.hpp"
#include "game/shop/ui/ui_shop_popup.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace game {

void UIBottomShop::Open() {
    UIBottomBase::Open();
    if (GameUIManager* ui = GameUIManager::Instance(); ui && ui->shopPopup) ui->shopPopup->Open();
}

void UIBottomShop::Close() {
    UIBottomBase::Close();
    if (GameUIManager* ui = GameUIManager::Instance(); ui && ui->shopPopup) ui->shopPopup->Close();
}

UIBottomShop* UIBottomShop::Create(engine::Transform* parent) {
    engine::GameObject* page = engine::ui::Controls::CreateUIObject("UIBottomShop", parent);
    engine::ui::Controls::Place(page, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* shop = page->AddComponent<UIBottomShop>();
    page->SetActive(false);
    return shop;
}

}  // namespace game
