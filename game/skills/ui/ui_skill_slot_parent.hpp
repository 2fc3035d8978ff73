#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

// One child row of a grouped skill list.
struct ChildSkillEntry {};

// The header row of one group of a grouped skill list: the group's name, description, icon and slot number, with
// its child rows under `content`.
class UISkillSlotParent : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txt_typeName;
    engine::Ref<engine::ui::Text> txt_typeDesc;
    engine::Ref<engine::ui::Image> skillTypeIcon;
    engine::Ref<engine::ui::Text> slotNumber;
    engine::Ref<engine::Transform> content;
    std::vector<ChildSkillEntry> childSkills;
    int32_t order = 0;

    void SetOrder(int32_t value) { order = value; }
    int32_t GetOrder() const { return order; }
    void ClearSkillSlot() { childSkills.clear(); }
    // The rows keep the order they were added in.
    void SortSkillSlot() {}

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
