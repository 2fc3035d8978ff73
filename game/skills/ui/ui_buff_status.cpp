/*
 * Draws the local player's buffs as a row of slots and also builds the objects it draws with. Each
 * frame Update matches the number of child slots to the buff list, then Refresh writes the icon,
 * the remaining time and the alarm state into each slot. The buff at index i goes to child i, so a
 * slot may show a different buff from one frame to the next, and Refresh therefore sets both
 * states of the alarm. Create assembles the strip while it is inactive and activates it last.
 */
#include "game/skills/ui/ui_buff_status.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "game/core/player/player.hpp"
#include "game/core/skills/buff.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/ui/tween/property_tweens.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

void UIBuffStatusSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("image", image);
    v.Field("progress", progress);
    v.Field("canvasGroup", canvasGroup);
    v.Field("tween_endAlarm", tween_endAlarm);
}

float UIBuffStatus::RemainingShare(const Buff& buff) {
    // Also false for NaN.
    if (!(buff.buffMaxTime > 0)) return 0.0f;
    // With 3 seconds left of 12 the share is 0.25, a quarter of the ring.
    return buff.BuffTimeRemaining() / buff.buffMaxTime;
}

void UIBuffStatus::Update() {
    const engine::GameObject* prefab = slotPrefab ? slotPrefab->gameObject() : nullptr;
    engine::Transform* parent = content.get();
    Player* player = Player::localPlayer.get();
    if (!player) {
        // Without a local player, as before one has spawned, the row is emptied so that no old
        // buffs stay on screen.
        UIUtility::SetChildCount(prefab, 0, parent);
        return;
    }
    const std::vector<Buff>& buffs = player->buffs;
    UIUtility::SetChildCount(prefab, static_cast<int>(buffs.size()), parent);
    // The parent is checked here because the loop below reads its children directly.
    if (!parent) return;
    // Fewer children than buffs only when there is no template to copy.
    const size_t shown = std::min(buffs.size(), static_cast<size_t>(parent->childCount()));
    for (size_t i = 0; i < shown; ++i) {
        auto* slot = parent->GetChild(static_cast<int>(i))->gameObject()->GetComponent<UIBuffStatusSlot>();
        if (slot) Refresh(*slot, buffs[i]);
    }
}

void UIBuffStatus::Refresh(UIBuffStatusSlot& slot, const Buff& buff) {
    if (engine::ui::Image* icon = slot.image.get()) {
        const engine::Sprite* sprite = engine::ui::ResolveUiSprite(buff.image);
        // The sprite is set just when it differs, since this runs for each slot in each frame.
        if (icon->sprite() != sprite) icon->SetSprite(sprite);
    }
    if (slot.progress) slot.progress->fillAmount = RemainingShare(buff);
    TweenCanvasGroupAlpha* alarm = slot.tween_endAlarm.get();
    if (buff.IsEndingSoon()) {
        if (alarm) alarm->SetEnabled(true);
        // Leaving here keeps the opacity under the tween's control; resetting it to 1 would fight
        // the pulse.
        return;
    }
    if (alarm) alarm->SetEnabled(false);
    // Disabling the tween can stop it partway, say at 0.4, so the opacity is put back to full.
    // This also covers a slot that now shows a fresh buff.
    if (slot.canvasGroup && slot.canvasGroup->alpha != 1.0f) slot.canvasGroup->alpha = 1.0f;
}

namespace {

constexpr float kSlotSize = 56;
constexpr float kSlotGap = 8;
const Color kFrameColor(0.10f, 0.11f, 0.14f, 0.85f);
const Color kRingColor(1.0f, 0.82f, 0.30f, 1.0f);

}  // namespace

// Builds from back to front: frame, ring, backing, icon. The references are handed to the slot
// component at the end, once the parts exist. The slot is returned under the given parent, which
// Create uses to make the template.
UIBuffStatusSlot* UIBuffStatus::CreateSlot(engine::Transform* parent) {
    engine::ui::Image* frame = Controls::CreateImage(parent, "UIBuffStatusSlot", kFrameColor);
    Controls::Place(frame->gameObject(), {0, 1}, {0, 1}, {0, 1}, {kSlotSize, kSlotSize});
    frame->raycastTarget = false;
    engine::GameObject* go = frame->gameObject();
    engine::Transform* t = frame->transform();

    // The ring around the icon runs down clockwise from the top as the buff's time passes.
    engine::ui::Image* ring = Controls::CreateImage(t, "progress", kRingColor);
    // With stretched anchors the size is relative to the parent, so the ring measures 56 - 4 = 52
    // units a side.
    Controls::Place(ring->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-4, -4});
    ring->type = engine::ui::Image::Type::Filled;
    ring->fillMethod = engine::ui::Image::FillMethod::Radial360;
    ring->fillOrigin = static_cast<int32_t>(engine::ui::Image::Origin360::Top);
    ring->fillClockwise = true;
    ring->fillAmount = 1;
    ring->raycastTarget = false;

    // The backing covers the middle of the ring. At 56 - 12 = 44 units a side it leaves a band of
    // 4 units visible around it, and the icon fits inside at 42.
    engine::ui::Image* backing = Controls::CreateImage(t, "backing", kFrameColor);
    Controls::Place(backing->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-12, -12});
    backing->raycastTarget = false;

    engine::ui::Image* icon = Controls::CreateImage(t, "image", Color::white());
    Controls::Place(icon->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-14, -14});
    icon->preserveAspect = true;
    icon->raycastTarget = false;

    auto* group = go->AddComponent<engine::ui::CanvasGroup>();
    // The strip is display only, so neither the group nor its images take pointer input.
    group->interactable = false;
    group->blocksRaycasts = false;

    // The alarm fades the whole slot in and out; it stays off until the strip turns it on.
    auto* alarm = go->AddComponent<TweenCanvasGroupAlpha>();
    alarm->from = 1.0f;
    alarm->to = 0.25f;
    alarm->duration = 0.4f;
    // One sweep from 1 to 0.25 takes 0.4 seconds and the way back as long, so a full pulse lasts
    // 0.8 seconds.
    alarm->style = TweenStyle::PingPong;
    alarm->cachedCanvasGroup = group;
    alarm->SetEnabled(false);

    auto* slot = go->AddComponent<UIBuffStatusSlot>();
    slot->image = icon;
    slot->progress = ring;
    slot->canvasGroup = group;
    slot->tween_endAlarm = alarm;
    return slot;
}

UIBuffStatus* UIBuffStatus::Create(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("UIBuffStatus", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // Built inactive so that the strip wakes once its parts are in place.
    root->SetActive(false);
    auto* strip = root->AddComponent<UIBuffStatus>();

    // The slots run in a row from the top left corner.
    engine::GameObject* row = Controls::CreateUIObject("content", root->transform());
    // The row is 48 units narrower than its parent and starts 24 units in, which leaves a margin
    // of 24 on both sides.
    Controls::Place(row, {0, 1}, {1, 1}, {0, 1}, {-48, kSlotSize}, {24, -24});
    auto* layout = row->AddComponent<engine::ui::HorizontalLayoutGroup>();
    layout->spacing = kSlotGap;
    layout->childAlignment = engine::ui::TextAnchor::UpperLeft;
    // The layout places the slots without resizing them, so each keeps its 56 units and neighbours
    // start 56 + 8 = 64 units apart.
    layout->childControlWidth = layout->childControlHeight = false;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    strip->content = row->transform();

    // The template lies under an inactive holder, so it never shows while its copies are active.
    engine::GameObject* templates = Controls::CreateUIObject("templates", root->transform());
    templates->SetActive(false);
    // The template must be set before the root is activated, because Update copies it to fill the
    // row.
    strip->slotPrefab = CreateSlot(templates->transform());

    root->SetActive(true);
    return strip;
}

void UIBuffStatus::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("slotPrefab", slotPrefab);
    v.Field("content", content);
}

}  // namespace game
