#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/ui/press_button.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class CardBoxContentItem;
struct MonsterInfo;

// The page where the number of cards of one monster is chosen and taken from a card box.
class UICardBoxDetailPopupDetail : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> txt_title;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_amount;
    engine::Ref<engine::ui::Image> img_priceIcon;
    engine::Ref<engine::ui::Text> txt_price;
    engine::Ref<UIPressButton> press_left;
    engine::Ref<UIPressButton> press_right;
    int32_t amount = 1;
    int32_t maxAmount = 0;
    const CardBoxContentItem* cardBoxItem = nullptr;
    const MonsterInfo* monsterInfo = nullptr;
    std::function<void()> onBuy;

    void Initialize(std::function<void()> callback);
    void Open(const CardBoxContentItem& box, const MonsterInfo& monster);
    void Close();
    bool IsShow() const;
    bool OnClickPlusAmount();
    bool OnClickMinusAmount();
    void OnClickBuy();
    void OnClickItemDetail();
    void RefreshAmount(int32_t n);

    static UICardBoxDetailPopupDetail* Create(engine::Transform* parent);
};

// One monster of a card box's band: its card's name and the boxes held against one card's price.
class UICardBoxDetailPopupSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txt_cardName;
    engine::Ref<engine::ui::Image> img_amount;
    engine::Ref<engine::ui::Text> txt_amount;
    engine::Ref<engine::GameObject> obj_diable;
    const MonsterInfo* monsterInfo = nullptr;
    std::function<void(const MonsterInfo&)> onClickDetailSlot;
    std::function<void(const MonsterInfo&)> onClickCardInfo;

    void SetClickDetailSlotDelegate(const MonsterInfo& monster, std::function<void(const MonsterInfo&)> cardInfo,
                                    std::function<void(const MonsterInfo&)> detail);
    void OnClickCardInfo();
    void OnClickDetailSlot();

    static UICardBoxDetailPopupSlot* CreateTemplate(engine::Transform* parent);
};

// What a card box can be traded for: every summonable monster of its band with the boxes held against the price.
class UICardBoxDetailPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<UICardBoxDetailPopupSlot> originalSlot;
    engine::Ref<engine::Transform> content;
    engine::Ref<UICardBoxDetailPopupDetail> detailPopup;
    const CardBoxContentItem* currentItem = nullptr;

    void Initialize();
    void Open(const CardBoxContentItem* box);
    void Close();
    bool IsShow() const;
    void OnClickBuyItem();
    void OnClickCardInfo(const MonsterInfo& monster);
    void OnClickUse(const MonsterInfo& monster);
    void RefreshCardList();

    static UICardBoxDetailPopup* Create(engine::Transform* parent);
    static void RegisterMethods();
};

}  // namespace game
