#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/data/equip_info.hpp"
#include "game/panel/ui/equip/ui_bottom_equip_base.hpp"
#include "game/panel/ui/util/ui_utility.hpp"

namespace game {

// Makes `content` hold one copy of the template entry per definition and hands child i definition i and the click
// handler; a child without the entry component is skipped. Answers the entries in definition order.
template <typename T>
const T* RecordOf(const T* record) {
    return record;
}
template <typename T>
const T* RecordOf(const std::shared_ptr<T>& record) {
    return record.get();
}

template <typename Slot, typename Record>
std::vector<engine::Ref<Slot>> BuildEquipSlots(const std::vector<Record>& records, const Slot* templateSlot,
                                               engine::Transform* content,
                                               const std::function<void(const EquipInfo*)>& onClick) {
    std::vector<engine::Ref<Slot>> slots;
    UIUtility::SetChildCount(templateSlot ? templateSlot->gameObject() : nullptr, static_cast<int>(records.size()),
                             content);
    for (int i = 0; content && i < content->childCount() && i < static_cast<int>(records.size()); ++i) {
        auto* slot = content->GetChild(i)->gameObject()->template GetComponent<Slot>();
        if (!slot) continue;
        slot->Initalize(RecordOf(records[static_cast<size_t>(i)]), onClick);
        slots.emplace_back(slot);
    }
    return slots;
}

// What every equipment list tab does alike: its entries are made from the template entry on the first refresh that
// finds the tab shown, one per definition it lists, and every refresh then shows the player's records on them.
template <typename Slot>
class UIBottomEquipList : public UIBottomEquip_base {
public:
    engine::Ref<Slot> originalSlot;
    engine::Ref<engine::Transform> content;
    EquipType equipType = EquipType::weapon;
    std::vector<engine::Ref<Slot>> slots;

    void Open() override {
        UIBottomEquip_base::Open();
        RefreshList();
    }
    void RefreshList() override {
        if (!CanRefresh() || !Lists()) return;
        if (!isSlotCreated) {
            isSlotCreated = true;
            CreateSlots();
        }
        RefreshSlots();
    }
    void Refresh(const ObserverMessage&) { RefreshList(); }
    virtual void OnClickSlot(const EquipInfo* info) = 0;

protected:
    // Whether the tab has anything to list.
    virtual bool Lists() const = 0;
    virtual void CreateSlots() = 0;
    virtual void RefreshSlots() = 0;

    template <typename Record>
    void CreateSlotsFor(const std::vector<Record>& records) {
        engine::Ref<UIBottomEquipList> self(this);
        slots = BuildEquipSlots(records, originalSlot.get(), content.get(), [self](const EquipInfo* info) {
            if (self) self->OnClickSlot(info);
        });
    }
    template <typename Message>
    void RefreshOn() {
        ObserverManager::Instance().AddObserver<Message>(ObserverCallback(this, &UIBottomEquipList::Refresh));
    }
};

// Opens the equipment popup on the definition's position in its family's table; nothing when it is not there.
void OpenEquipPopupOn(EquipType type, const EquipInfo* info);

}  // namespace game
