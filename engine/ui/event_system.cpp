/*
 * Turns pointer, text and key input into calls on the handlers of UI objects. Each pointer event
 * finds the topmost graphic under the position, updates hover, and then drives a per-pointer state
 * from press through an optional drag to release and click. PointerDown picks the objects that
 * later moves and the release are sent to, so PointerUp without an earlier press is ignored. Text
 * and keys go to the one selected object, which all pointers share.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {

namespace detail {
// Gives an empty list for a null, destroyed or inactive object. cast answers null for a component
// that lacks the wanted handler interface, which filters it out.
std::vector<Ref<Component>> HandlerComponents(GameObject* obj, void* (*cast)(Component*)) {
    std::vector<Ref<Component>> out;
    if (!obj || obj->IsDestroyed() || !obj->activeInHierarchy()) return out;
    for (size_t i = 0; i < obj->componentCount(); ++i) {
        Component* c = obj->GetComponentAt(i);
        if (c && !c->IsDestroyed() && c->isActiveAndEnabled() && cast(c)) out.emplace_back(c);
    }
    return out;
}
}  // namespace detail

namespace {
// Visits parents before children, so hits are gathered from back to front. blocks is passed by
// value: a group's setting reaches its descendants but not its siblings.
void CollectHits(Transform* t, Vector2 pos, bool blocks, std::vector<RaycastResult>& out, int& order) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    RectTransform* self = RectTransform::Of(go);
    if (!self) return;
    const UiParts& parts = self->parts();
    for (CanvasGroup* g : parts.groups) {
        if (!g->enabled()) continue;
        // Normally one non-blocking group switches off everything below it. A group with
        // ignoreParentGroups starts afresh, so it can block again inside a parent that does not.
        blocks = g->ignoreParentGroups ? g->blocksRaycasts : (blocks && g->blocksRaycasts);
    }
    for (RectMask2D* m : parts.masks) {
        if (!m->enabled()) continue;
        Rect r = m->ScreenRect();
        // Outside a mask the whole subtree is skipped, children included, since nothing of it
        // shows there. The edges themselves count as inside.
        if (!(pos.x >= r.xMin() && pos.x <= r.xMax() && pos.y >= r.yMin() && pos.y <= r.yMax())) return;
    }
    if (blocks) {
        for (Graphic* g : parts.graphics) {
            if (!g->enabled() || !g->raycastTarget) continue;
            // Testing in local space keeps the rectangle test right for rotated or scaled
            // elements.
            Vector3 local = t->InverseTransformPoint(Vector3(pos.x, pos.y, 0.0f));
            Rect r = self->rect();
            if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() || local.y > r.yMax()) continue;
            if (!g->IsRaycastLocationValid(pos)) continue;
            out.push_back(RaycastResult{Ref<GameObject>(go), order});
            // One hit per object is enough, however many graphics it carries.
            break;
        }
    }
    ++order;
    std::vector<Transform*> children = t->children();
    for (Transform* child : children) CollectHits(child, pos, blocks, out, order);
}
}  // namespace

EventSystem::EventSystem(UISystem& ui) : ui_(ui) {}
EventSystem::~EventSystem() = default;

PointerEventData& EventSystem::Pointer(int pointerId) {
    PointerEventData& d = pointers_[pointerId];
    d.pointerId = pointerId;
    d.eventSystem = this;
    return d;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 position) const {
    std::vector<RaycastResult> hits;
    int order = 0;
    for (Canvas* canvas : ui_.RootCanvasesInOrder()) CollectHits(canvas->transform(), position, true, hits, order);
    // Hits come in drawing order, so reversing puts the topmost first: orders 0, 1, 3 become 3, 1,
    // 0.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* EventSystem::RaycastTop(Vector2 position) const {
    auto hits = RaycastAll(position);
    return hits.empty() ? nullptr : hits.front().gameObject.get();
}

// Answers from the last hover update and casts no new ray, so objects that moved since the
// pointer's last event are not noticed.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* d = pointer(pointerId);
    return d && d->pointerEnter;
}

Vector2 EventSystem::ScreenCenterOf(const RectTransform& rect) {
    auto c = rect.GetWorldCorners();
    return Vector2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
}

// Exits run from the inside out and enters from the outside in. Moving from Panel/A/Icon to
// Panel/B exits Icon, then A, and enters B; Panel hears nothing.
void EventSystem::UpdateHover(PointerEventData& data, GameObject* over) {
    GameObject* previous = data.pointerEnter.get();
    if (previous == over) return;
    // Exit the objects that the pointer left, up to the first common ancestor; enter the new ones below it.
    GameObject* common = nullptr;
    if (previous && over) {
        for (Transform* a = previous->transform(); a && !common; a = a->parent())
            if (over->transform()->IsChildOf(a)) common = a->gameObject();
    }
    for (Transform* t = previous ? previous->transform() : nullptr; t; t = t->parent()) {
        if (common && t->gameObject() == common) break;
        Execute<IPointerExitHandler>(t->gameObject(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    // Changed between the two passes, so exit handlers still see the old object and enter handlers
    // the new one.
    data.pointerEnter = over;
    std::vector<GameObject*> entered;
    for (Transform* t = over ? over->transform() : nullptr; t; t = t->parent()) {
        if (common && t->gameObject() == common) break;
        entered.push_back(t->gameObject());
    }
    for (auto it = entered.rbegin(); it != entered.rend(); ++it)
        Execute<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

// Only clears the selection; choosing a new one is left to the handlers. A press on a child of the
// selected object keeps it, as long as the nearest select handler is that object.
void EventSystem::DeselectIfSelectionChanged(GameObject* over) {
    GameObject* selectHandler = GetEventHandler<ISelectHandler>(over);
    if (selectHandler != selected_.get()) SetSelectedGameObject(nullptr);
}

void EventSystem::PointerMove(Vector2 position, int pointerId) {
    PointerEventData& data = Pointer(pointerId);
    // The delta needs the old position, so it is taken before position is overwritten.
    data.delta = position - data.position;
    data.position = position;
    UpdateHover(data, RaycastTop(position));
    if (pressed_[pointerId]) ProcessDrag(data);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (!data.pointerDrag) return;
    if (!data.dragging) {
        // Compares squares to avoid a root. With a dragThreshold of 10, a move of (6, 8) gives 100
        // >= 100 and starts the drag.
        bool far = (data.pressPosition - data.position).sqrMagnitude() >= dragThreshold * dragThreshold;
        if (data.useDragThreshold && !far) return;
        data.dragging = true;
        Execute<IBeginDragHandler>(data.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    }
    // The drag takes over from the press: the pressed object is released and no click follows.
    if (data.pointerPress && data.pointerPress != data.pointerDrag) {
        Execute<IPointerUpHandler>(data.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    // Checked again because the handlers above may have destroyed the dragged object or cleared
    // the reference.
    if (data.pointerDrag) Execute<IDragHandler>(data.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::PointerDown(Vector2 position, PointerButton button, int pointerId) {
    PointerEventData& data = Pointer(pointerId);
    data.delta = position - data.position;
    data.position = position;
    data.button = button;
    GameObject* over = RaycastTop(position);
    UpdateHover(data, over);
    pressed_[pointerId] = true;
    data.eligibleForClick = true;
    // The hover handlers above saw the real movement; the press handlers below see none.
    data.delta = Vector2::zero();
    data.dragging = false;
    // Set before any press handler runs, so that OnInitializePotentialDrag can turn it off and let
    // the drag begin with the first move.
    data.useDragThreshold = true;
    data.pressPosition = position;
    data.pointerPressRaycast = over;
    data.used = false;

    // Must come before the press handlers: one that selects its object in OnPointerDown would
    // otherwise lose the selection again.
    DeselectIfSelectionChanged(over);

    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // An object that handles clicks but not presses still becomes the pressed object, or it could
    // never match in PointerUp.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(over);

    double now = Time::unscaledTime();
    // Each press is timed against the one before it. With multiClickSeconds at 0.3, presses on one
    // object at 1.0, 1.2 and 1.4 count 1, 2 and 3, although the third is 0.4 after the first.
    if (pressed && pressed == lastPress_.get() && now - data.clickTime < multiClickSeconds)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;
    lastPress_ = pressed;

    data.pointerPress = pressed;
    data.rawPointerPress = over;
    // Looked up separately from the press, so a button inside a scroll view can take the press
    // while the view takes the drag.
    data.pointerDrag = GetEventHandler<IDragHandler>(over);
    if (data.pointerDrag)
        Execute<IInitializePotentialDragHandler>(
            data.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::PointerUp(Vector2 position, PointerButton button, int pointerId) {
    PointerEventData& data = Pointer(pointerId);
    if (!pressed_[pointerId]) return;
    // A release somewhere new first counts as a move, so a drag receives its final position before
    // it ends.
    if (!(position == data.position)) PointerMove(position, pointerId);
    data.button = button;
    GameObject* over = RaycastTop(position);

    if (data.pointerPress)
        Execute<IPointerUpHandler>(data.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
    // A click needs the release to land on the same handler as the press. Sliding off a button and
    // letting go gives it OnPointerUp but no click.
    if (data.pointerPress && data.pointerPress.get() == clickHandler && data.eligibleForClick)
        Execute<IPointerClickHandler>(clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });

    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    if (data.pointerDrag && data.dragging)
        Execute<IEndDragHandler>(data.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.dragging = false;
    data.pointerDrag = nullptr;
    pressed_[pointerId] = false;
    // The handlers may have hidden or moved objects, as a closing dropdown list does, so hover is
    // worked out again.
    UpdateHover(data, RaycastTop(position));
}

void EventSystem::Scroll(Vector2 position, Vector2 delta, int pointerId) {
    PointerEventData& data = Pointer(pointerId);
    data.position = position;
    data.scrollDelta = delta;
    GameObject* over = RaycastTop(position);
    UpdateHover(data, over);
    ExecuteHierarchy<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(data); });
}

void EventSystem::Click(Vector2 position, PointerButton button) {
    PointerMove(position);
    PointerDown(position, button);
    PointerUp(position, button);
}

// Goes through the same path as real input. With 4 steps from (0, 0) to (100, 0) the moves land on
// x = 25, 50, 75 and 100; at least one step is made, which also avoids dividing by zero.
void EventSystem::Drag(Vector2 from, Vector2 to, int steps) {
    PointerMove(from);
    PointerDown(from);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) PointerMove(Vector2::LerpUnclamped(from, to, static_cast<float>(i) / steps));
    PointerUp(to);
}

GameObject* EventSystem::currentSelectedGameObject() const { return selected_.get(); }

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // A deselect handler that selects something else must not recurse without end.
    if (selecting_ || go == selected_.get()) return;
    selecting_ = true;
    if (GameObject* old = selected_.get()) {
        // Cleared before the call, so a deselect handler that asks finds nothing selected.
        selected_ = nullptr;
        Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    }
    selected_ = go;
    if (go) Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

void EventSystem::TextInput(const std::string& utf8) {
    TextEventData data;
    data.text = utf8;
    Execute<ITextInputHandler>(selected_.get(), [&](ITextInputHandler& h) { h.OnTextInput(data); });
}

// Unfinished input goes through OnTextInput as well, but fills composition and leaves text empty,
// which is how a handler tells it from committed text.
void EventSystem::TextEditing(const std::string& composition, int cursor) {
    TextEventData data;
    data.composition = composition;
    data.compositionCursor = cursor;
    Execute<ITextInputHandler>(selected_.get(), [&](ITextInputHandler& h) { h.OnTextInput(data); });
}

void EventSystem::KeyDown(const KeyEventData& key) {
    Execute<ITextInputHandler>(selected_.get(), [&](ITextInputHandler& h) { h.OnKey(key); });
}

}  // namespace engine::ui
