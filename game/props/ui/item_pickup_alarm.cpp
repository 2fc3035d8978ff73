/*
 * Shows pick-ups as short-lived rows fed from a queue. PickupItem only queues or merges; Update
 * moves one waiting entry per frame into the lowest free row, as long as no window covers the
 * list. Each row is a copy of an inactive template that runs its own timer, fades out, and then
 * calls back to free its place before it is destroyed. The slotInUse array is the link between the
 * two classes: set when a row is made, cleared by that callback.
 */
#include "game/props/ui/item_pickup_alarm.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/ui/sprite_animation.hpp"
#include "game/ui/tween/property_tweens.hpp"

namespace game {

// Prepares a fresh copy for one pick-up. The total and both times are reset before SetAmount,
// which adds to them instead of setting them, and the object is activated last, when its text and
// icon are ready.
void ItemPickupAlarmSlot::Initialize(int32_t row, const PendingPickup& entry, std::function<void(int32_t)> closed) {
    isClosing = false;
    totalAmount = 0;
    rowIndex = row;
    hideTime = 1;
    shownTime = 0;
    kind = entry.kind;
    key = entry.key;
    // The name function is called only now, when the row appears, and an empty function gives an
    // empty name.
    name = entry.name ? entry.name() : std::string();
    onClosed = std::move(closed);
    sprites = entry.sprites;
    if (tween_startAlpha) tween_startAlpha->PlayForward();
    if (tween_startPosition) tween_startPosition->PlayForward();
    if (contentIconAnimation) {
        contentIconAnimation->SetSprites(sprites);
        contentIconAnimation->SetPlayTime(0.5f);
        if (contentIconAnimation->imageComponent)
            contentIconAnimation->imageComponent->gameObject()->SetActive(!sprites.empty());
    }
    SetAmount(entry.amount);
    gameObject()->SetActive(true);
}

void ItemPickupAlarmSlot::SetAmount(double amount) {
    totalAmount += amount;
    // A total of one or less shows the bare name; above that the amount follows it, as in "Herb x
    // 3".
    text = totalAmount <= 1 ? name : name + " x " + NumberText::Format(totalAmount);
    if (txt_name) txt_name->SetText(text);
    if (txt_name2) txt_name2->SetText(text);
    // Extends the stay by at least its present length. The first call starts from hideTime 1 and
    // shownTime 0, so it gives 1 + max(1, 0.5) = 2 seconds. A second call at shownTime 1 would
    // give 2 + max(2, 1.5) = 4, and maxShowTime still caps the stay.
    hideTime = hideTime + std::max(hideTime, shownTime + 0.5f);
}

void ItemPickupAlarmSlot::Update() {
    // A row that is fading out must not start closing again on the next frame.
    if (isClosing) return;
    shownTime += engine::Time::deltaTime();
    if (shownTime > maxShowTime || shownTime > hideTime) {
        isClosing = true;
        if (tween_disablePosition) tween_disablePosition->PlayForward();
        if (tween_disableAlpha) {
            // The tween's callback runs later, so it holds a Ref and checks it instead of relying
            // on a raw pointer to a row that may be gone by then.
            engine::Ref<ItemPickupAlarmSlot> self(this);
            tween_disableAlpha->onFinished = [self] {
                if (self) self->Close();
            };
            tween_disableAlpha->PlayForward();
        } else {
            Close();
        }
    }
}

// Frees the row number first, then drops the callback, so a repeated call cannot free a row that a
// newer pick-up has taken in the meantime.
void ItemPickupAlarmSlot::Close() {
    if (onClosed) onClosed(rowIndex);
    onClosed = nullptr;
    engine::Object::Destroy(gameObject());
}

// Visits the component references and the time limit; the state of a single pick-up is left out,
// as Initialize sets it for each row.
void ItemPickupAlarmSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("contentIconAnimation", contentIconAnimation);
    v.Field("txt_name", txt_name);
    v.Field("txt_name2", txt_name2);
    v.Field("tween_startAlpha", tween_startAlpha);
    v.Field("tween_startPosition", tween_startPosition);
    v.Field("tween_disableAlpha", tween_disableAlpha);
    v.Field("tween_disablePosition", tween_disablePosition);
    v.Field("maxShowTime", maxShowTime);
}

void ItemPickupAlarm::PickupItem(PickupKind kind, int32_t key, PickupName name,
                                 const std::vector<const engine::Sprite*>& sprites, double amount) {
    // Merging looks only at waiting entries, matched by kind and key, and keeps the name and
    // sprites of the first. Two waiting herbs plus three more become one entry of 5, while a herb
    // already on screen gets a second row.
    for (PendingPickup& p : pendingPickups)
        if (p.kind == kind && p.key == key) {
            p.amount += amount;
            return;
        }
    pendingPickups.push_back({kind, key, std::move(name), sprites, amount});
}

void ItemPickupAlarm::PickupItem(PickupKind kind, int32_t key, const std::string& name,
                                 const std::vector<const engine::Sprite*>& sprites, double amount) {
    // The lambda captures its own copy of the string, because it is called only when the row
    // appears, after the caller's string may be gone.
    PickupItem(kind, key, PickupName([name] { return name; }), sprites, amount);
}

void ItemPickupAlarm::Update() {
    if (pendingPickups.empty()) return;
    // With all four rows taken the queue simply waits. The cheap tests come first, so the raycasts
    // in Covered run only when a row could really be shown.
    if (std::find(slotInUse.begin(), slotInUse.end(), false) == slotInUse.end()) return;
    // Under an open window the list would not be read: what is picked up meanwhile waits until it closes.
    if (Covered()) return;
    ShowNextPickup();
}

bool ItemPickupAlarm::Covered() const {
    engine::ui::UISystem* ui = engine::ui::UISystem::Of(gameObject()->scene());
    const engine::ui::RectTransform* rect = trans_alarm ? trans_alarm.get() : GetComponent<engine::ui::RectTransform>();
    const engine::Transform* root = transform()->parent();
    const auto* rootRect = root ? root->gameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
    // Without a UI system or the needed rectangles nothing can be tested, so the list counts as
    // uncovered and pick-ups are still shown.
    if (!ui || !rect || !rootRect) return false;
    // Whether what a tap at the point finds is drawn later than the list, at the level where the two branches part.
    auto later = [this](const engine::GameObject* top) {
        if (!top || top->transform()->IsChildOf(transform())) return false;
        // Climbs from the list until an ancestor also contains the hit object, then finds that
        // ancestor's child on the hit's side. Later siblings are drawn on top, so with the list's
        // branch at index 2 and the hit's branch at index 5 the hit lies above the list.
        for (const engine::Transform* mine = transform(); mine->parent(); mine = mine->parent()) {
            const engine::Transform* parent = mine->parent();
            if (!top->transform()->IsChildOf(parent)) continue;
            for (const engine::Transform* theirs = top->transform(); theirs; theirs = theirs->parent())
                if (theirs->parent() == parent) return theirs->GetSiblingIndex() > mine->GetSiblingIndex();
            return false;
        }
        return false;
    };
    // A window lies over the list's place and over the middle of the screen, which the play controls leave to the
    // field (the minimap beside the list does not count).
    const engine::ui::EventSystem& events = ui->eventSystem();
    return later(events.RaycastTop(engine::ui::EventSystem::ScreenCenterOf(*rect))) &&
           later(events.RaycastTop(engine::ui::EventSystem::ScreenCenterOf(*rootRect)));
}

void ItemPickupAlarm::ShowNextPickup() {
    // The lowest free row is taken, so when row 1 of three closes, the next pick-up fills that gap
    // and the other rows do not move.
    size_t row = 0;
    while (row < slotInUse.size() && slotInUse[row]) ++row;
    if (row == slotInUse.size() || pendingPickups.empty() || !originalSlot) return;
    PendingPickup entry = std::move(pendingPickups.front());
    pendingPickups.pop_front();
    engine::Transform* parent = slotParent ? slotParent.get() : transform();
    // The copy comes from the inactive template and stays hidden until Initialize activates it.
    engine::GameObject* copy = engine::Instantiate(originalSlot->gameObject(), parent);
    // The row's place is its anchored position: the layout would put a local position back where the copy was.
    if (auto* placed = copy->GetComponent<engine::ui::RectTransform>())
        placed->SetAnchoredPosition({0, slotSpacing * static_cast<float>(row)});
    else
        copy->transform()->SetLocalPosition({0, slotSpacing * static_cast<float>(row), 0});
    auto* slot = copy->GetComponent<ItemPickupAlarmSlot>();
    engine::Ref<ItemPickupAlarm> self(this);
    // The row may outlive the list, so the callback checks its Ref to the list, and the index
    // range, before it clears the flag.
    slot->Initialize(static_cast<int32_t>(row), entry, [self](int32_t i) {
        if (self && i >= 0 && i < slotCount) self->slotInUse[static_cast<size_t>(i)] = false;
    });
    slotInUse[row] = true;
}

// Leaves out the template, which sits under the same parent, and rows already fading. A fading row
// still holds its place in slotInUse until its fade ends, so this list can be shorter than the
// number of rows taken.
std::vector<ItemPickupAlarmSlot*> ItemPickupAlarm::ShownSlots() const {
    std::vector<ItemPickupAlarmSlot*> out;
    engine::Transform* parent = slotParent ? slotParent.get() : transform();
    for (ItemPickupAlarmSlot* s : parent->gameObject()->GetComponentsInChildren<ItemPickupAlarmSlot>())
        if (s != originalSlot.get() && !s->isClosing) out.push_back(s);
    // Rows are reused as they come free, so the order of the children is not the order on screen;
    // the row index is.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->rowIndex < b->rowIndex; });
    return out;
}

// Pivot and both anchors move to the same corner, so the offset is measured from that corner: 600
// down from the top right with the panel open, 600 up from the bottom right without it.
void ItemPickupAlarm::SetBottomUIPosition(bool bottomPanelOpen) {
    if (!trans_alarm) return;
    const engine::Vector2 corner = bottomPanelOpen ? engine::Vector2{1, 1} : engine::Vector2{1, 0};
    trans_alarm->SetPivot(corner);
    trans_alarm->SetAnchorMin(corner);
    trans_alarm->SetAnchorMax(corner);
    trans_alarm->SetAnchoredPosition({0, bottomPanelOpen ? -600.0f : 600.0f});
}

namespace {

// How far a row slides in from and out to, to the right of its place.
constexpr float kRowSlide = 160;
constexpr engine::Vector2 kRowSize{360, 56};
constexpr float kRowsAboveLine = 70;

TweenCanvasGroupAlpha* AddFade(engine::GameObject* row, float from, float to, float duration) {
    auto* fade = row->AddComponent<TweenCanvasGroupAlpha>();
    fade->from = from;
    fade->to = to;
    fade->duration = duration;
    // Both kinds of tween are added disabled, so they do not run on their own; Initialize plays
    // the opening pair and Update the closing pair.
    fade->SetEnabled(false);
    return fade;
}

// Slides the content inside the row, not the row itself, whose own position holds its place in the
// stack and would be overwritten by the tween.
TweenPosition* AddSlide(engine::GameObject* content, float fromX, float toX, TweenMethod method) {
    auto* slide = content->AddComponent<TweenPosition>();
    slide->from = {fromX, 0, 0};
    slide->to = {toX, 0, 0};
    slide->duration = 0.25f;
    slide->method = method;
    slide->SetEnabled(false);
    return slide;
}

}  // namespace

ItemPickupAlarm* ItemPickupAlarm::Create(engine::Transform* parent) {
    using engine::ui::Controls;
    // The list is a line at its corner: rows stand on it and stack upwards, so in either corner they stay on the
    // side away from the bottom panel and the chat strip above it.
    engine::GameObject* area = Controls::CreateUIObject("ItemPickupAlarm", parent);
    auto* rect = Controls::Place(area, {1, 0}, {1, 0}, {1, 0}, {kRowSize.x, 0}, {0, 600});
    auto* alarm = area->AddComponent<ItemPickupAlarm>();
    alarm->trans_alarm = rect;
    // The rows stand a little above the line, clear of the automatic-play buttons at the right edge.
    engine::GameObject* slots = Controls::CreateUIObject("slotParent", area->transform());
    Controls::Place(slots, {1, 0}, {1, 0}, {1, 0}, {kRowSize.x, 0}, {0, kRowsAboveLine});
    alarm->slotParent = slots->transform();
    engine::GameObject* row = Controls::CreateUIObject("Slot", slots->transform());
    Controls::Place(row, {1, 0}, {1, 0}, {1, 0}, kRowSize);
    // A new row begins fully transparent and becomes visible through the opening fade.
    row->AddComponent<engine::ui::CanvasGroup>()->alpha = 0;
    auto* slot = row->AddComponent<ItemPickupAlarmSlot>();
    engine::GameObject* content = Controls::CreateUIObject("content", row->transform());
    Controls::Place(content, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    engine::ui::Image* icon = Controls::CreateImage(content->transform(), "img_itemIcon", engine::Color::white());
    Controls::Place(icon->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {48, 48}, {-4, 0});
    // Neither icon nor text catches taps, so a row does not block what lies beneath it.
    icon->raycastTarget = false;
    auto* animation = icon->gameObject()->AddComponent<UISpriteAnimation>();
    animation->imageComponent = icon;
    animation->isStartPlay = true;
    slot->contentIconAnimation = animation;
    slot->txt_name = Controls::CreateText(content->transform(), "Name", "", 30, engine::Color::white());
    Controls::Place(slot->txt_name->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-60, 0}, {-30, 0});
    slot->txt_name->raycastTarget = false;
    slot->txt_name->alignment = engine::ui::TextAnchor::MiddleRight;
    slot->tween_startAlpha = AddFade(row, 0, 1, 0.2f);
    slot->tween_startPosition = AddSlide(content, kRowSlide, 0, TweenMethod::EaseOut);
    // The closing fade lasts 0.3 seconds and the slide 0.25, so the slide is done by the time the
    // end of the fade closes the row.
    slot->tween_disableAlpha = AddFade(row, 1, 0, 0.3f);
    slot->tween_disablePosition = AddSlide(content, 0, kRowSlide, TweenMethod::EaseIn);
    alarm->originalSlot = slot;
    // The template stays inactive, so it is never seen as a row and its timer does not run and
    // destroy it.
    row->SetActive(false);
    return alarm;
}

}  // namespace game
