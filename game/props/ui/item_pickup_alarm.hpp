#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/props/item_pickup.hpp"

namespace engine {
class Transform;
struct Sprite;
namespace ui {
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class TweenCanvasGroupAlpha;
class TweenPosition;
class UISpriteAnimation;

// One row of the pick-up list: slides in, stays about two seconds (longer while more of the same arrives) and
// fades out, freeing its row.
class ItemPickupAlarmSlot : public engine::Component {
public:
    engine::Ref<UISpriteAnimation> contentIconAnimation;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_name2;
    engine::Ref<TweenCanvasGroupAlpha> tween_startAlpha;
    engine::Ref<TweenPosition> tween_startPosition;
    engine::Ref<TweenCanvasGroupAlpha> tween_disableAlpha;
    engine::Ref<TweenPosition> tween_disablePosition;
    float maxShowTime = 4;
    float hideTime = 1;
    float shownTime = 0;
    bool isClosing = false;
    std::function<void(int32_t)> onClosed;
    double totalAmount = 0;
    int32_t rowIndex = 0;
    PickupKind kind = PickupKind::Contents;
    int32_t key = 0;
    std::string name;
    std::vector<const engine::Sprite*> sprites;
    // The row's text as both labels show it.
    std::string text;

    void Initialize(int32_t row, const PendingPickup& entry, std::function<void(int32_t)> closed);
    void SetAmount(double amount);
    void Update() override;
    void Close();
    void VisitFields(engine::FieldVisitor& v) override;
};

// The short list at the side of the screen naming what was just picked up: four rows at most, further pick-ups
// waiting in a queue where a repeat of a waiting entry adds to it.
class ItemPickupAlarm : public engine::Component {
public:
    static constexpr int32_t slotCount = 4;
    engine::Ref<engine::ui::RectTransform> trans_alarm;
    engine::Ref<ItemPickupAlarmSlot> originalSlot;
    engine::Ref<engine::Transform> slotParent;
    float slotSpacing = 60;
    std::array<bool, slotCount> slotInUse{};
    std::deque<PendingPickup> pendingPickups;

    // A pick-up waits while a window covers the list (the options among them): its name is written when its row
    // comes, in the language of that moment.
    void PickupItem(PickupKind kind, int32_t key, PickupName name, const std::vector<const engine::Sprite*>& sprites,
                    double amount);
    void PickupItem(PickupKind kind, int32_t key, const std::string& name,
                    const std::vector<const engine::Sprite*>& sprites, double amount);
    void SetBottomUIPosition(bool bottomPanelOpen);
    void Update() override;
    void ShowNextPickup();
    // Whether something drawn later (an open window) lies over the list's place.
    bool Covered() const;
    // The rows on screen, lowest first.
    std::vector<ItemPickupAlarmSlot*> ShownSlots() const;

    // Builds the list in the top-right corner of a UI parent with its row template.
    static ItemPickupAlarm* Create(engine::Transform* parent);
};

}  // namespace game
