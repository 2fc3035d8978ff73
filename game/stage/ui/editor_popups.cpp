/*
 * Ties the editor popup components to the names by which scene and template files refer to them.
 * Registration has to come before a file that uses these names is loaded. Only the list entry has
 * fields to visit; the other types are empty.
 */
#include "game/stage/ui/editor_popups.hpp"

#include "engine/core/component_registry.hpp"
#include "engine/core/fields.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace game {

// The base class visits its own fields first, then the three references are offered under their
// member names.
void UIEditorPopupSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("ItemIcon", ItemIcon);
    v.Field("ItemName", ItemName);
    v.Field("selectButton", selectButton);
}

void RegisterEditorPopupComponents() {
    using engine::ComponentRegistry;
    // Each string has to stay equal to the name used in the files, even if the class is renamed.
    ComponentRegistry::RegisterOnce<UIEditorPopup>("UIEditorPopup");
    ComponentRegistry::RegisterOnce<UIEditorPopup_Spawner>("UIEditorPopup_Spawner");
    ComponentRegistry::RegisterOnce<UIEditorPopup_SpawnerSlot>("UIEditorPopup_SpawnerSlot");
    ComponentRegistry::RegisterOnce<UIEditorPopup_Spawner_MonsterInfo>("UIEditorPopup_Spawner_MonsterInfo");
    ComponentRegistry::RegisterOnce<UIEditorPopup_Spawner_MonsterList>("UIEditorPopup_Spawner_MonsterList");
    ComponentRegistry::RegisterOnce<UIEditorPopup_Spawner_MonsterListSlot>("UIEditorPopup_Spawner_MonsterListSlot");
    ComponentRegistry::RegisterOnce<UIEditorPopup_Spawner_NewMonsterList>("UIEditorPopup_Spawner_NewMonsterList");
    ComponentRegistry::RegisterOnce<UIEditorPopup_Spawner_NewMonsterListSlot>(
        "UIEditorPopup_Spawner_NewMonsterListSlot");
    ComponentRegistry::RegisterOnce<UIEditorPopupSlot>("UIEditorPopupSlot");
}

}  // namespace game
