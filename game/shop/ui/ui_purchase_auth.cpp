/*
 * Holds one purchase back until the player confirms it. Each Open overload wraps its item and
 * callback into the same argument-free pending_ action, so the confirm button needs no knowledge
 * of gems or packages. Confirm runs that action, may store the remember mark and closes; cancel
 * drops the action unrun. Open does not look at the stored setting itself, so a caller that wants
 * to skip the popup asks IsPurchaseAuth first.
 */
#include "game/shop/ui/ui_purchase_auth.hpp"

#include "engine/app/player_prefs.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/shop/scriptable_shop.hpp"
#include "game/shop/ui/shop_ui_build.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;

// A device with no stored value reads 0, so the confirmation counts as still wanted.
bool UIPurchaseAuth::IsPurchaseAuth() { return engine::PlayerPrefs::GetInt("PurchaseAuth", 0) == 1; }

void UIPurchaseAuth::Open(const ShopGemInfo* gem, std::function<void(const ShopGemInfo*)> onConfirm) {
    widgets::Show(panel.get(), true);
    widgets::Show(obj_savePurchaseAuth.get(), savePurchaseAuth);
    // The item is kept as a plain pointer and must stay alive until the popup is confirmed or
    // closed. A second Open replaces an action still waiting.
    pending_ = [gem, onConfirm = std::move(onConfirm)] {
        if (gem && onConfirm) onConfirm(gem);
    };
}

void UIPurchaseAuth::Open(const ShopPackageInfo* package, std::function<void(const ShopPackageInfo*)> onConfirm) {
    widgets::Show(panel.get(), true);
    widgets::Show(obj_savePurchaseAuth.get(), savePurchaseAuth);
    pending_ = [package, onConfirm = std::move(onConfirm)] {
        if (package && onConfirm) onConfirm(package);
    };
}

void UIPurchaseAuth::OnClickConfirm() {
    // The action is moved out and pending_ emptied before the call, so the same purchase cannot
    // run again from pending_ while its callback is at work.
    auto action = std::move(pending_);
    pending_ = nullptr;
    if (action) action();
    // Confirming with the mark off writes nothing and leaves the stored value as it was.
    if (savePurchaseAuth) {
        engine::PlayerPrefs::SetInt("PurchaseAuth", 1);
        engine::PlayerPrefs::Save();
    }
    OnClickClose();
}

void UIPurchaseAuth::OnClickSavePurchaseAuth() {
    savePurchaseAuth = !savePurchaseAuth;
    widgets::Show(obj_savePurchaseAuth.get(), savePurchaseAuth);
}

void UIPurchaseAuth::OnClickClose() {
    pending_ = nullptr;
    widgets::Show(panel.get(), false);
}

bool UIPurchaseAuth::IsShow() const { return panel && panel->activeSelf(); }

UIPurchaseAuth* UIPurchaseAuth::Create(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("UIPurchaseAuth", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* popup = root->AddComponent<UIPurchaseAuth>();
    engine::GameObject* panel = shop_ui::Fill(root->transform(), "panel", shop_ui::kDimColor);
    popup->panel = panel;
    engine::GameObject* frame =
        shop_ui::Box(panel->transform(), "frame", {0.5f, 0.5f}, {560, 380}, {0, 0}, shop_ui::kPanelColor);
    engine::Transform* f = frame->transform();
    shop_ui::Label(f, "txt_title", GameUtil::GetLocalizedText("UIConst_PurchaseAuth_01"), 28, {0.5f, 1}, {520, 50},
                   {0, -16}, shop_ui::kOnColor);
    shop_ui::Label(f, "txt_desc", GameUtil::GetLocalizedText("UIConst_PurchaseAuth_02"), 22, {0.5f, 0.5f}, {500, 120},
                   {0, 40});
    engine::ui::Button* remember =
        shop_ui::Press(f, "btn_savePurchaseAuth", GameUtil::GetLocalizedText("UIConst_PurchaseAuth_03"), {0.5f, 0.5f},
                       {360, 50}, {0, -50}, [popup] { popup->OnClickSavePurchaseAuth(); });
    popup->obj_savePurchaseAuth =
        shop_ui::Box(remember->transform(), "obj_savePurchaseAuth", {0, 0.5f}, {30, 30}, {8, 0}, shop_ui::kOnColor);
    shop_ui::Press(f, "btn_confirm", GameUtil::GetLocalizedText("UIConst_Shop_Confirm"), {0.5f, 0}, {200, 64},
                   {120, 20}, [popup] { popup->OnClickConfirm(); });
    shop_ui::Press(f, "btn_cancel", GameUtil::GetLocalizedText("UIConst_Shop_Close"), {0.5f, 0}, {200, 64}, {-120, 20},
                   [popup] { popup->OnClickClose(); });
    // Just the panel child is hidden; the root that carries the component stays active.
    panel->SetActive(false);
    return popup;
}

}  // namespace game
