#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/data/equip_info.hpp"
#include "game/panel/ui/util/ui_utility.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class BlackWhiteImage;
class ButtonClickEvent;
class LevelUpIconEvent;
class Player;
class UIContentsResource;
class UIEquipPopup_cardList;
class UIEquipPopup_cardSlot;
class UIPressButton;
struct BaseEquipSlot;
class StatValues;

enum class EquipPopupTab : int32_t { enchant = 0, mix = 1, card = 2 };

// One stat row of a detail popup: the name and value of one stat line.
class UIEquipPopup_enchantStatSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txt_statName;
    engine::Ref<engine::ui::Text> txt_statValue;
    void VisitFields(engine::FieldVisitor& v) override;
    // The template row under `parent`, hidden.
    static UIEquipPopup_enchantStatSlot* CreateTemplate(engine::Transform* parent);
    // Makes `parent` hold one copy of the template per line, each showing its line.
    static void ShowLines(const std::vector<StatLine>& lines, const engine::GameObject* templateRow,
                          engine::Transform* parent);
};

// The detail popup of one weapon or armour definition: enchanting (hold to repeat), resetting the enchantment
// for ruby, wearing and taking off, mixing five copies into the next definition, and the two card slots. Arrows
// step through the type's table. It changes the player only through the player's operations and redraws from the
// hub messages those send.
class UIEquipPopup : public engine::Component {
public:
    static constexpr float AttachCooldownSeconds = 5.0f;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<UIContentsResource> contentsResource;
    engine::Ref<engine::GameObject> obj_LeftArrow, obj_RightArrow;
    engine::Ref<engine::ui::Text> txt_title;
    engine::Ref<engine::GameObject> enchantTabOn, enchantTabOff, mixTabOn, mixTabOff, cardTabOn, cardTabOff;
    engine::Ref<engine::GameObject> obj_enchantPanel, obj_mixPanel, obj_cardPanel;
    engine::Ref<engine::ui::Text> txt_enchantRarity, txt_enchantName;
    engine::Ref<engine::ui::Image> img_enchantIcon;
    engine::Ref<engine::ui::Slider> slider_enchantAmount;
    engine::Ref<engine::ui::Text> txt_enchantAmount;
    engine::Ref<engine::GameObject> originalEnchantSlot;
    engine::Ref<engine::Transform> trans_attach, trans_have;
    engine::Ref<engine::GameObject> obj_attachButton, obj_attaching, obj_disableAttach;
    engine::Ref<engine::GameObject> disableEnchantBtn, obj_enchantDisable;
    engine::Ref<engine::ui::Text> txt_enchantPrice;
    engine::Ref<engine::ui::Image> img_enchantPriceIcon;
    engine::Ref<UIPressButton> pressEnchantButton;
    engine::Ref<LevelUpIconEvent> enchantLevelUpIconEvent;
    engine::Ref<engine::GameObject> obj_enchantResetEquip, obj_enchantResetDisable;
    engine::Ref<engine::ui::Text> txt_resetPrice;
    engine::Ref<engine::ui::Text> txt_mixPrevRarity, txt_mixPrevName, txt_mixPrevAmount;
    engine::Ref<engine::ui::Image> img_mixPrevIcon;
    engine::Ref<engine::ui::Text> txt_mixNextRarity, txt_mixNextName, txt_mixNextAmount;
    engine::Ref<engine::ui::Image> img_mixNextIcon;
    engine::Ref<engine::ui::Text> txt_mixAmount;
    engine::Ref<UIPressButton> pressMixPlusButton, pressMixMinusButton;
    engine::Ref<ButtonClickEvent> btn_mix;
    engine::Ref<engine::GameObject> obj_MixUI;
    engine::Ref<engine::ui::Text> txt_cardRarity, txt_cardName;
    engine::Ref<engine::ui::Image> img_cardIcon;
    engine::Ref<UIEquipPopup_cardSlot> cardSlot1, cardSlot2;
    engine::Ref<UIEquipPopup_cardList> cardList;

    bool isShow = false;
    EquipType equipType = EquipType::weapon;
    int32_t equipIndex = 0;
    const EquipInfo* equipInfo = nullptr;
    EquipPopupTab currentTab = EquipPopupTab::enchant;
    int32_t ownedAmount = 0;
    int32_t nextOwnedAmount = 0;
    int32_t mixCount = 0;
    engine::Ref<BlackWhiteImage> enchantIconBlackWhite, mixPrevIconBlackWhite, mixNextIconBlackWhite,
        cardIconBlackWhite;
    double weaponAttachCooldownEnd = 0;
    double armorAttachCooldownEnd = 0;

    void Initialize();
    void InitializeObserver();
    void Open(EquipType type, int32_t index);
    bool IsShow() const { return isShow; }
    void Close();
    void OnClickClose() { Close(); }
    void OnClickTab(int tab);
    void OnClickLeft();
    void OnClickRight();
    void OnClickResetEquip();
    void OnClickAttachButton();
    // A tap on the cover of the attach button while the definition is not owned: it says why nothing is worn.
    void OnClickDisabledAttach();
    void OnClickDetachButton();
    void OnClickMix();
    bool OnClickEnchantButton();
    bool OnClickPlusMixAmount();
    bool OnClickMinusMixAmount();
    void SetProgress(const EquipInfo* info, int32_t amount);
    void RefreshEquipPopup(const ObserverMessage& message);
    void RefreshEnchantStone(const EnchantStoneMessage& message);

    static UIEquipPopup* Create(engine::Transform* parent);
    static void RegisterMethods();

private:
    void SetTab(EquipPopupTab tab);
    void SetTabButtons(EquipPopupTab tab);
    void Refresh(int32_t index, bool resetMix);
    const EquipInfo* GetEquipInfo(EquipType type, int32_t index, bool* hasPrev = nullptr, bool* hasNext = nullptr);
    BaseEquipSlot* FindRecord(Player& player, const EquipInfo* info) const;
    void RefreshEnchantTab(Player& player, const EquipInfo& info, bool owned, int32_t level, int32_t amount);
    void RefreshEnchantPrice(Player& player, int32_t level, bool owned);
    void RefreshStatList(const EquipInfo& info, int32_t level, bool owned, bool equipped);
    void SetStatList(engine::Transform* parent, const StatValues& current, const StatValues* next, int32_t bonus);
    void RefreshMixTab(const EquipInfo& info, bool owned, int32_t amount, const EquipInfo* next, bool nextOwned,
                       int32_t nextAmount, bool resetMix);
    void RefreshMixAmount();
    void RefreshCardTab(const EquipInfo& info, bool owned, int32_t card1, int32_t card2);
    void OpenCardList(int32_t slotIndex, const EquipInfo* info);
};

}  // namespace game
