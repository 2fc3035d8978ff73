/*
 * Declares the gacha tab, its product slots and its detail window, along with the groups that tie
 * them together. The tab owns the list of groups and passes one to the detail window, which keeps
 * a copy and finds its variants there by tab index.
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

class UIContentsResource;

// A gacha group: what it draws and its products, in the order of the detail page's tabs.
struct GachaItemInfo {
    EquipType gachaType = EquipType::weapon;
    // Keys of ShopGachaInfo records. The position is the tab index, so reordering the list
    // reorders the tabs.
    std::vector<int32_t> gachaIndexes;
};

// A slot is built with its key only and stays without a record until Initialize runs.
class UIShopPopup_gachaItem : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::GameObject> obj_sale;
    engine::Ref<engine::ui::Text> txt_sale;
    engine::Ref<engine::ui::Text> txt_price;
    int32_t gachaIndex = 0;
    // Set by Initialize; null means that the key has no record and the slot is hidden.
    const ShopGachaInfo* gachaInfo = nullptr;
    std::function<void(const ShopGachaInfo*)> onClick;

    void Initialize(std::function<void(const ShopGachaInfo*)> handler);
    void OnClickSlot();
};

// The widgets of one variant tab. SetOn keeps exactly one of the two bars visible.
struct GachaDetailTabInfo {
    std::vector<engine::Ref<engine::ui::Text>> txt_tabNames;
    engine::Ref<engine::GameObject> obj_tabOn;
    engine::Ref<engine::GameObject> obj_tabOff;
    void SetOn(bool on) const;
};

// One group's products: the variant tabs, the selected variant's texts and price, the gems, buying, and the
// probability table level by level.
class UIShopPopup_gachaDetail : public engine::Component {
public:
    // The part that Open and Close switch; the component's own object is a level above it.
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> txt_title;
    std::vector<GachaDetailTabInfo> tabInfos;
    engine::Ref<UIContentsResource> contentsResource;
    engine::Ref<engine::ui::Text> txt_gachaAmount;
    engine::Ref<engine::ui::Text> txt_gachaName;
    engine::Ref<engine::ui::Image> img_gachaIcon;
    engine::Ref<engine::ui::Text> txt_gachaDesc;
    engine::Ref<engine::ui::Text> txt_gachaPrice;
    engine::Ref<engine::GameObject> probTableSlot;
    engine::Ref<engine::GameObject> probTablePanel;
    engine::Ref<engine::Transform> probTableContents;
    engine::Ref<engine::ui::Text> probTableTierText;
    engine::Ref<engine::ui::Text> probTableGachaLevelText;
    // Counts from 1, one more than the matching table row, and is held between 1 and the highest
    // level by the arrow buttons.
    int32_t showGachaLevel = 1;

    bool isShow = false;
    int32_t selectedTab = 0;
    // A copy taken in Open, which stays in place after Close.
    GachaItemInfo gachaItemInfo;
    // Answers whether the tab behind the window is shown; empty until the first Open.
    ShownCheck shownCheck;
    // The selected variant, which is also what the buy button hands to the player. It changes with
    // the tabs.
    const ShopGachaInfo* gachaInfo = nullptr;

    void Open(const ShopGachaInfo* product, const GachaItemInfo& group, ShownCheck check);
    void Close();
    void InitializeObserver();
    bool IsRefreshable() const;
    void RefreshTabButtons(int32_t tab);
    void RefreshInfo();
    const ShopGachaInfo* GetGachaInfo(EquipType type, int32_t tab) const;
    void OnClickTab(int32_t tab);
    void OnClickBuy();
    void OpenProbTable();
    void CloseProbTable();
    void ProbTableLeftButton();
    void ProbTableRightButton();
    void RefreshProbTable();
    void RefreshTierText();

    static UIShopPopup_gachaDetail* Create(engine::Transform* parent);
};

// Holds the groups and routes clicks and draw results to the group of the matching type.
class UIShopPopup_gacha : public UIShopPopup_base {
public:
    std::vector<engine::Ref<UIShopPopup_gachaItem>> items;
    engine::Ref<UIShopPopup_gachaDetail> gachaDetail;
    std::vector<GachaItemInfo> gachaItemInfos;

    void Open() override;
    void InitializeObserver() override;
    void OnClickSlot(const ShopGachaInfo* product);
    void OpenGachaResult(const std::vector<Player::GachaResult>& results, EquipType type, int32_t gachaLevel,
                         int32_t gachaExp);
};

// parent receives the page with its slots, popupRoot the detail window.
UIShopPopup_gacha* CreateGachaTab(engine::Transform* parent, engine::Transform* popupRoot);

}  // namespace game
