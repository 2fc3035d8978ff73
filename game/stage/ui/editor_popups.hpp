#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

// The spawner popup of the map-editing scenes and its parts. Play never opens them; the editing scenes lay them
// out, and they hold nothing of their own.
class UIEditorPopup : public engine::Component {};
class UIEditorPopup_Spawner : public engine::Component {};
class UIEditorPopup_SpawnerSlot : public engine::Component {};
class UIEditorPopup_Spawner_MonsterInfo : public engine::Component {};
class UIEditorPopup_Spawner_MonsterList : public engine::Component {};
class UIEditorPopup_Spawner_MonsterListSlot : public engine::Component {};
class UIEditorPopup_Spawner_NewMonsterList : public engine::Component {};
class UIEditorPopup_Spawner_NewMonsterListSlot : public engine::Component {};

// One entry of an editor popup's list: its icon, its name and the button that picks it.
class UIEditorPopupSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Image> ItemIcon;
    engine::Ref<engine::ui::Text> ItemName;
    engine::Ref<engine::ui::Button> selectButton;

    void VisitFields(engine::FieldVisitor& v) override;
};

// Makes the editor popups known to scene and template files.
void RegisterEditorPopupComponents();

}  // namespace game
