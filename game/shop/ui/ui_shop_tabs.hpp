/*
 * Declares three shop tabs built on UIShopPopup_base, together with the slot components they fill.
 * A slot holds references to its widgets, what it needs to find its record, and a callback set by
 * its tab; a click calls that callback, and the tab decides what follows. The Create functions
 * attach the components and wire the widgets, so they come before any Open.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/ref.hpp"
#include "game/shop/scriptable_shop.hpp"
#include "game/shop/ui/ui_shop_popup.hpp"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class PackageShowListMessage;
class UINpcShop_BuyPopup;

// One gem product, bound to a catalogue index.
class UIShopPopup_gemItem : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::GameObject> obj_sale;
    engine::Ref<engine::ui::Text> txt_sale;
    engine::Ref<engine::ui::Text> txt_price;
    // The intKey of the gem record, set by CreateGemTab; Initialize looks the record up by it.
    int32_t gemInex = 0;
    // Not owned; null until Initialize finds a record.
    const ShopGemInfo* gemInfo = nullptr;
    std::function<void(const ShopGemInfo*)> onClick;

    void Initialize(std::function<void(const ShopGemInfo*)> handler);
    void OnClickSlot();
};

// Sends a clicked gem through the purchase check, when one is needed, before it is bought.
class UIShopPopup_gem : public UIShopPopup_base {
public:
    std::vector<engine::Ref<UIShopPopup_gemItem>> items;

    void Open() override;
    void OnClickSlot(const ShopGemInfo* info);
    void BuyGemProduct(const ShopGemInfo* info);
};

// One etc product, bound to a catalogue index.
class UIShopPopup_etcItem : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_price;
    engine::Ref<engine::ui::Image> img_price;
    int32_t infoIntKey = 0;
    // Place in the tab's items, passed to onClick so the tab can find the slot again.
    int32_t slotIndex = 0;
    std::function<void(int32_t)> onClick;

    void Initialize(int32_t position, std::function<void(int32_t)> handler);
    void OnClickSlot();
};

// Opens a buy popup for the clicked product instead of buying it directly.
class UIShopPopup_etc : public UIShopPopup_base {
public:
    std::vector<engine::Ref<UIShopPopup_etcItem>> items;
    // Created under a separate popup root, so it does not hide along with the page.
    engine::Ref<UINpcShop_BuyPopup> rubyPopup;

    void Initialize(ShownCheck check) override;
    void Open() override;
    void OnClickSlot(int32_t position);
    void OnClickBuyItem(int32_t position, int32_t amount);
};

// One of today's package offers, with the time left of the offers' day.
class UIShopPopup_packageItem : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::GameObject> obj_sale;
    engine::Ref<engine::ui::Text> txt_sale;
    engine::Ref<engine::ui::Text> txt_price;
    engine::Ref<engine::ui::Text> txt_time;
    const ShopPackageInfo* packageInfo = nullptr;
    std::function<void(const ShopPackageInfo*)> onClickSlot;
    // Marks the one row that announces the end of the day for the whole list.
    bool isFirstItem = false;
    int64_t offerDayStart = 0;  // UTC seconds of 00:00 of the day the item was filled
    // Seconds since the countdown text was last refreshed.
    float refreshTimer = 0;

    void Initialize(const ShopPackageInfo* package, bool first, std::function<void(const ShopPackageInfo*)> onClick);
    void RefreshTime();
    void OnClickSlot();
    void Update() override;
};

// Rebuilds its rows from the player's offers on each Open, and again when a PackageShowListMessage
// arrives while it is shown.
class UIShopPopup_package : public UIShopPopup_base {
public:
    engine::Ref<engine::GameObject> obj_hasItem;
    engine::Ref<engine::GameObject> obj_empty;
    engine::Ref<engine::GameObject> originalItem;
    // Parent of the offer rows; the same object as obj_hasItem.
    engine::Ref<engine::Transform> content;

    void Open() override;
    void InitializeObserver() override;
    void RefreshPackageShowList(const PackageShowListMessage& message);
    void OnClickSlot(const ShopPackageInfo* package);
};

// Builders of the pages, each under the popup's page area.
UIShopPopup_gem* CreateGemTab(engine::Transform* parent);
// popupRoot becomes the parent of the buy popup, while the page itself goes under parent.
UIShopPopup_etc* CreateEtcTab(engine::Transform* parent, engine::Transform* popupRoot);
UIShopPopup_package* CreatePackageTab(engine::Transform* parent);

}  // namespace game
