/*
 * Exposes a group header's labels, icon, content root and order to the engine's field visitor; the
 * list of child rows is not visited.
 */
#include "game/skills/ui/ui_skill_slot_parent.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace game {

void UISkillSlotParent::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("txt_typeName", txt_typeName);
    v.Field("txt_typeDesc", txt_typeDesc);
    v.Field("skillTypeIcon", skillTypeIcon);
    v.Field("slotNumber", slotNumber);
    v.Field("content", content);
    v.Field("order", order);
}

}  // namespace game
