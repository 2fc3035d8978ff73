#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class EquipInfo;
struct MonsterInfo;

// Which action the card popup offers.
enum class CardDetailMode : int32_t { division = 0, attach = 1, detach = 2, disable = 3 };

// One monster card: its portrait and name, the bonus it gives in a weapon or in armour (two tabs), the bonus of
// owning it, and the one action its opener chose: attach to a card slot, detach from it, divide into a card box,
// or none. Every action is confirmed first and carried out by the local player.
class UICardDetailPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Image> img_icon;
    engine::Ref<engine::ui::Text> txt_name;
    // How many of the card the player holds.
    engine::Ref<engine::ui::Text> txt_amount;
    engine::Ref<engine::GameObject> tab_weapon_on, tab_weapon_off, tab_armor_on, tab_armor_off;
    engine::Ref<engine::GameObject> originalEnchantSlot;
    engine::Ref<engine::Transform> trans_attach;
    engine::Ref<engine::Transform> trans_have;
    engine::Ref<engine::GameObject> obj_attachButton, obj_detachButton, obj_divisionButton, obj_disableButton;
    engine::Ref<engine::ui::Image> img_divisionButton;
    engine::Ref<engine::ui::Text> txt_divisionButton;
    engine::Ref<engine::GameObject> dropInfoPanel;

    const MonsterInfo* monsterInfo = nullptr;
    const EquipInfo* equipInfo = nullptr;
    int32_t cardSlotIndex = 0;
    CardDetailMode mode = CardDetailMode::disable;
    bool isWeaponTab = true;

    // A card alone; division allowed or the disabled button only.
    void Open(const MonsterInfo* monster, bool divisionMode);
    // A card against a card slot of a weapon or armour.
    void Open(const MonsterInfo* monster, const EquipInfo* equip, int32_t cardSlot, CardDetailMode openMode);
    void Close();
    bool IsShow() const;
    void OnClickTab(int tab);
    void OnClickAttach();
    void OnClickDettach();
    void OnClickDivision();
    void OpenDropInfo();
    void CloseDropInfo();

    void VisitFields(engine::FieldVisitor& v) override;
    static UICardDetailPopup* Create(engine::Transform* parent);
    static void RegisterMethods();

private:
    void Refresh(const MonsterInfo* monster, CardDetailMode openMode);
    void SetTab(bool weapon);
    void DivideCard();
    // Asks to attach (with the card) or detach (without) and, confirmed, lets the player do it.
    void ConfirmCardSlot(const char* term, bool withCard);
};

}  // namespace game
