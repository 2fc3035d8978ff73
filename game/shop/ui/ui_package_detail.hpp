/*
 * Declares the package window and the row type of its contents list. The window owns the list and
 * feeds it item entries; the list drives the rows through UpdateScrollObject, and the rows handle
 * their own icon taps.
 */
#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/recycling_list.hpp"
#include "game/shop/scriptable_shop.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace engine::ui

namespace game {

// One content row of a package, a row of the detail's recycling list.
class UIShopPopup_packageDetailItem : public engine::ui::ScrollEntry<ScriptableItemAndAmount> {
public:
    engine::Ref<engine::ui::Button> btn_icon;
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_desc;
    // Empty for a season pass or an unresolved entry; the icon then does nothing when tapped.
    ItemInfoPtr itemInfo;

    void UpdateScrollObject(const ScriptableItemAndAmount& entry, int32_t index) override;
    void Initialize(const ScriptableItemAndAmount& entry);
    void InitializeSeasonPass(const ShopSeasonPassInfo& pass);
    void OnClickIcon();
    void VisitFields(engine::FieldVisitor& v) override;
};

// One package with its contents and its price; buying goes through the purchase confirmation.
class UIShopPopup_packageDetail : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> txt_packageName;
    engine::Ref<engine::ui::Image> img_packageIcon;
    engine::Ref<engine::GameObject> obj_packageSaleDesc;
    engine::Ref<engine::ui::Text> txt_packageSaleDesc;
    // The inactive row that the list copies; it must be set before the first Open for the list to
    // be set up.
    engine::Ref<UIShopPopup_packageDetailItem> originalItem;
    engine::Ref<engine::ui::ScrollRect> dynamicScrollRect;
    engine::Ref<engine::ui::Text> txt_price;
    // A plain pointer that this class never frees: the package must outlive its use here and in
    // the confirmation.
    const ShopPackageInfo* packageInfo = nullptr;
    engine::ui::RecyclingScrollList<ScriptableItemAndAmount> itemScroll;
    // Tells Open whether to set up itemScroll or just change its entries.
    bool isScrollInitiated = false;

    void Open(const ShopPackageInfo* package);
    void OnClickBuy();
    void Close();
    bool IsShow() const;
    static void BuyPackage(const ShopPackageInfo* package);

    static UIShopPopup_packageDetail* Create(engine::Transform* parent);
};

}  // namespace game
