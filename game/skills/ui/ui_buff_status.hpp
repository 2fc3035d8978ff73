#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Transform;
}  // namespace engine
namespace engine::ui {
class CanvasGroup;
class Image;
}  // namespace engine::ui

namespace game {

class Buff;
class TweenCanvasGroupAlpha;

// One icon of the buff strip: the buff's icon, a fill of the share of its duration left, and the alarm that pulses
// the slot's opacity while the buff is about to end (on while the tween is enabled).
class UIBuffStatusSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::Image> progress;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<TweenCanvasGroupAlpha> tween_endAlarm;

    void VisitFields(engine::FieldVisitor& v) override;
};

// The strip of the local player's active buffs, one slot per buff in the order of the player's buff list. It keeps
// no state: every frame it sizes `content` to the number of buffs and rewrites each slot from its buff.
class UIBuffStatus : public engine::Component {
public:
    engine::Ref<UIBuffStatusSlot> slotPrefab;
    engine::Ref<engine::Transform> content;

    void Update() override;

    // The share of the buff's full duration that is left; 0 for a buff without a positive duration.
    static float RemainingShare(const Buff& buff);

    // Builds the strip at the top left of a canvas: a row of slots and, out of sight, the slot template.
    static UIBuffStatus* Create(engine::Transform* parent);
    // Builds one slot under a parent: frame, fill ring, icon, canvas group and a disabled ping-pong alarm.
    static UIBuffStatusSlot* CreateSlot(engine::Transform* parent);

    void VisitFields(engine::FieldVisitor& v) override;

private:
    static void Refresh(UIBuffStatusSlot& slot, const Buff& buff);
};

}  // namespace game
