#pragma once

#include <functional>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "game/data/equip_info.hpp"
#include "game/panel/ui/util/ui_utility.hpp"

namespace game {

// Makes `content` hold one copy of the template entry per definition and hands child i definition i and the click
// handler; a child without the entry component is skipped. Answers the entries in definition order.
template <typename Slot>
std::vector<engine::Ref<Slot>> BuildEquipSlots(const std::vector<const EquipInfo*>& records, const Slot* templateSlot,
                                               engine::Transform* content,
                                               const std::function<void(const EquipInfo*)>& onClick) {
    std::vector<engine::Ref<Slot>> slots;
    UIUtility::SetChildCount(templateSlot ? templateSlot->gameObject() : nullptr, static_cast<int>(records.size()),
                             content);
    for (int i = 0; content && i < content->childCount() && i < static_cast<int>(records.size()); ++i) {
        auto* slot = content->GetChild(i)->gameObject()->template GetComponent<Slot>();
        if (!slot) continue;
        slot->Initalize(records[static_cast<size_t>(i)], onClick);
        slots.emplace_back(slot);
    }
    return slots;
}

// Opens the equipment popup on the definition's position in its family's table; nothing when it is not there.
void OpenEquipPopupOn(EquipType type, const EquipInfo* info);

}  // namespace game
