#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/ui_events.hpp"
#include "game/core/player/player.hpp"

namespace engine {
class GameObject;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class UISkillbar;
class UISkillSlotPressButton;

// One button of the skill bar: the icon, and a cooldown overlay with a radial fill and the seconds left. Every
// part but the icon may be missing; a button without an overlay shows no cooldown.
class UISkillbarSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<UISkillSlotPressButton> pressSkilSlot;
    engine::Ref<engine::GameObject> cooldownOverlay;
    engine::Ref<engine::ui::Text> cooldownText;
    engine::Ref<engine::ui::Image> cooldownCircle;

    void VisitFields(engine::FieldVisitor& v) override;
};

// A quick-item button: the chosen skill item, potion or summon stone, with the amount held.
class UISkillbarItemSlot : public UISkillbarSlot {
public:
    MonsterItemSlotType monsterItemType = MonsterItemSlotType::skillItem;
    engine::Ref<engine::ui::Text> txt_amount;

    void VisitFields(engine::FieldVisitor& v) override;
};

// Holding a bar button down: the bar fires the button at once and then at each of its refresh ticks until the
// pointer goes up.
class UISkillSlotPressButton : public engine::Component,
                               public engine::ui::IPointerDownHandler,
                               public engine::ui::IPointerUpHandler {
public:
    engine::Ref<UISkillbar> skillbar;
    int32_t slotIndex = 0;
    bool isSkill = false;

    void SetUISkillbar(UISkillbar* bar, int32_t index, bool skill);
    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
