#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/data/sprite_ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

// A small panel that explains one element: its name and icon, what it does in attack and in defence.
class UISummonPopup_Elemental : public engine::Component {
public:
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::ui::Text> AttackDesc;
    engine::Ref<engine::ui::Text> DefenseDesc;
    engine::Ref<engine::ui::Text> NameText;
    engine::Ref<engine::ui::Image> Icon;
    // Icons by element value.
    std::vector<SpriteRef> elementalSprite;

    void OpenPanel(int32_t elementType);
    void ClosePanel();
    void VisitFields(engine::FieldVisitor& v) override;

    // The panel over `parent`, hidden.
    static UISummonPopup_Elemental* Create(engine::Transform* parent);
};

// A row of icons of which the first `count` show.
class UISummonPopup_FloorIcons : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> icons;

    void SetIcons(int count);
    void VisitFields(engine::FieldVisitor& v) override;
    static void Register();
};

}  // namespace game
