#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/town/npc_shop_item.hpp"
#include "game/ui/tab_info.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class Pedlar;
class Player;
class UIContentsResource;
class UIPressButton;

// One row of goods.
class UINpcShop_Slot : public engine::Component {
public:
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_amount;
    engine::Ref<engine::ui::Image> img_price;
    engine::Ref<engine::ui::Text> txt_price;
    engine::Ref<engine::ui::Text> txt_button;
    engine::Ref<engine::GameObject> obj_soldOut;
    engine::Ref<engine::GameObject> obj_undetect;
    ItemInfoPtr itemInfo;
    int32_t slotIndex = 0;
    std::function<void(int32_t)> onClick;

    void SetSlot(const Player& player, const NpcShopItem& item, int32_t index, bool isBuyTab,
                 std::function<void(int32_t)> handler);
    void OnClickSelect();
};

// The amount popup of a trade.
class UINpcShop_BuyPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> txt_title;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_desc;
    engine::Ref<engine::ui::Text> txt_amount;
    engine::Ref<engine::ui::Text> txt_priceButton;
    engine::Ref<engine::ui::Image> img_priceIcon;
    engine::Ref<engine::ui::Text> txt_price;
    engine::Ref<UIPressButton> press_left;
    engine::Ref<UIPressButton> press_right;

    int32_t slotIndex = 0;
    NpcShopItem shopItem;
    int32_t amount = 1;
    int32_t maxAmount = 0;
    std::function<void(int32_t, int32_t)> onBuy;
    bool isBuy = true;

    void Initialize(std::function<void(int32_t, int32_t)> handler);
    void Open(bool buy, int32_t index, const NpcShopItem& item);
    bool OnClickMinusAmount();
    bool OnClickPlusAmount();
    void OnClickBuy();
    void Close();
    bool IsShow() const;
    void RefreshAmount(int32_t n);

    static UINpcShop_BuyPopup* Create(engine::Transform* parent);
};

// The trading window of a town NPC (goods to buy, and what the player can sell) or of a pedlar (its goods only).
class UINpcShop : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    std::vector<TabInfo> tabInfos;
    engine::Ref<UIContentsResource> contentsResource;
    engine::Ref<engine::GameObject> obj_hasItem;
    engine::Ref<engine::GameObject> obj_emptyItem;
    engine::Ref<engine::Transform> content;
    engine::Ref<engine::GameObject> originalSlot;
    engine::Ref<UINpcShop_BuyPopup> buyPopup;
    engine::Ref<engine::ui::Text> txt_empty;

    bool isShow = false;
    bool isPedlarShop = false;
    engine::Ref<Pedlar> pedlar;
    int32_t shopIndex = 0;
    bool isBuyTab = true;

    void Initialize();
    void Open(int32_t index);
    void Open(Pedlar* shown);
    void OnClickTab(int32_t tab);
    void OnRefresh();
    void OnClickSlot(int32_t index);
    void OnClickBuyItem(int32_t index, int32_t amount);
    bool IsShow() const { return isShow; }
    void Close();
    // The pedlar is going: when the window shows its goods, it says so and closes.
    void DespawnPedlarShop(Pedlar* going);
    std::vector<NpcShopItem> GetCurrentItemList() const;

    // What an NPC's shop job opens: the window on the first of the NPC's job values (0 when it has none).
    static void OpenForNpc(const std::vector<int32_t>& jobValues);

    static UINpcShop* Create(engine::Transform* parent);
};

}  // namespace game
