#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/shop/scriptable_shop.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

// One content row of a package.
class UIShopPopup_packageDetailItem : public engine::Component {
public:
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_desc;
    ItemInfoPtr itemInfo;

    void UpdateScrollObject(const ScriptableItemAndAmount& entry, int32_t index);
    void Initialize(const ScriptableItemAndAmount& entry);
    void InitializeSeasonPass(const ShopSeasonPassInfo& pass);
    void OnClickIcon();
};

// One package with its contents and its price; buying goes through the purchase confirmation.
class UIShopPopup_packageDetail : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> txt_packageName;
    engine::Ref<engine::ui::Image> img_packageIcon;
    engine::Ref<engine::GameObject> obj_packageSaleDesc;
    engine::Ref<engine::ui::Text> txt_packageSaleDesc;
    engine::Ref<engine::GameObject> originalItem;
    engine::Ref<engine::Transform> itemContent;
    engine::Ref<engine::ui::Text> txt_price;
    const ShopPackageInfo* packageInfo = nullptr;

    void Open(const ShopPackageInfo* package);
    void OnClickBuy();
    void Close();
    bool IsShow() const;
    static void BuyPackage(const ShopPackageInfo* package);

    static UIShopPopup_packageDetail* Create(engine::Transform* parent);
};

}  // namespace game
