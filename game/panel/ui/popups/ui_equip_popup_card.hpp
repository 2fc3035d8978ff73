#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/observer/observer_messages.hpp"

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
class UISpritePivotSetter;

// One of the two card slots of the shown equipment: the attached card or the empty look.
class UIEquipPopup_cardSlot : public engine::Component {
public:
    engine::Ref<engine::GameObject> obj_has;
    engine::Ref<engine::GameObject> obj_empty;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Image> img_preview;
    engine::Ref<UISpritePivotSetter> preview_pivotSetter;
    int32_t cardSlotIndex = 0;
    const MonsterInfo* monsterInfo = nullptr;
    const EquipInfo* equipInfo = nullptr;
    std::function<void(int32_t, const EquipInfo*)> onChangeCard;

    void RefreshCard(int32_t slotIndex, const MonsterInfo* monster, const EquipInfo* equip,
                     std::function<void(int32_t, const EquipInfo*)> onChange);
    void OnClickChangeCard();
    void OnClickDetail();

    static UIEquipPopup_cardSlot* Create(engine::Transform* parent, const char* name);
};

// A cell of the card chooser.
class UIEquipPopup_cardListSlot : public engine::Component {
public:
    engine::Ref<engine::GameObject> obj_hasSlot;
    engine::Ref<engine::GameObject> obj_emptySlot;
    engine::Ref<engine::ui::Text> txt_monsterName;
    engine::Ref<engine::ui::Text> txt_amount;
    int32_t monsterKey = 0;
    std::function<void(int32_t)> onClick;

    void SetSlot(int32_t key, std::function<void(int32_t)> handler);
    void OnClickSlot();
    void VisitFields(engine::FieldVisitor& v) override;
};

// The card chooser over the card tab: every monster card the player holds, in rows of six.
class UIEquipPopup_cardList : public engine::Component {
public:
    static constexpr int32_t SlotsPerRow = 6;
    static constexpr int32_t MinSlotCount = 30;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> obj_hasItems;
    engine::Ref<engine::GameObject> obj_empty;
    engine::Ref<engine::Transform> content;
    engine::Ref<UIEquipPopup_cardListSlot> originalSlot;
    const EquipInfo* equipInfo = nullptr;
    int32_t cardSlotIndex = 0;

    void InitializeObserver();
    void Open(int32_t slotIndex, const EquipInfo* equip);
    void Close();
    void RefreshEquipPopupMonsterCard(const MonsterCardMessage& message);
    void OnClickSlot(int32_t monsterKey);
    // Cells for n cards: whole rows of six, at least one empty cell after the cards, never fewer than 30.
    static int32_t CellCount(int32_t n);

    static UIEquipPopup_cardList* Create(engine::Transform* parent);

private:
    void RefreshCardList();
};

}  // namespace game
