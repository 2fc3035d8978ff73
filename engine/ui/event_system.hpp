#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/ui_events.hpp"

namespace engine {
class GameObject;
class Component;
}  // namespace engine

namespace engine::ui {

class RectTransform;
class UISystem;

struct RaycastResult {
    Ref<GameObject> gameObject;
    int depth = 0;  // drawing order: higher is on top
};

// Routes pointer, key and text input to the widgets of the scene's canvases. A pointer goes to the topmost
// graphic under it that takes raycasts (an object covering others hides them from the pointer); from there the
// handler is the first object up the hierarchy with an active, enabled component that implements it. A press
// followed by a release on the same handler is a click, unless a drag took over in between.
// Positions are screen pixels with the origin at the lower-left corner, y up.
class EventSystem {
public:
    explicit EventSystem(UISystem& ui);
    ~EventSystem();

    // Pixels the pointer must travel from the press before a drag begins.
    float dragThreshold = 10.0f;
    // Presses this close together on the same object count as one more click.
    double multiClickSeconds = 0.3;

    void PointerMove(Vector2 position, int pointerId = 0);
    void PointerDown(Vector2 position, PointerButton button = PointerButton::Left, int pointerId = 0);
    void PointerUp(Vector2 position, PointerButton button = PointerButton::Left, int pointerId = 0);
    void Scroll(Vector2 position, Vector2 delta, int pointerId = 0);

    // Down and up at one point.
    void Click(Vector2 position, PointerButton button = PointerButton::Left);
    // Down at from, moves in steps, up at to.
    void Drag(Vector2 from, Vector2 to, int steps = 10);

    // Text, IME composition and keys go to the selected object.
    void TextInput(const std::string& utf8);
    void TextEditing(const std::string& composition, int cursor);
    void KeyDown(const KeyEventData& key);

    GameObject* currentSelectedGameObject() const;
    void SetSelectedGameObject(GameObject* go);

    // Every graphic under the point that takes raycasts, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 position) const;
    GameObject* RaycastTop(Vector2 position) const;
    // Whether the pointer is over a UI object (so a tap should not reach the world).
    bool IsPointerOverGameObject(int pointerId = 0) const;

    // Screen position of the centre of a UI element, for tests and tools that press it.
    static Vector2 ScreenCenterOf(const RectTransform& rect);

    // The objects a handler interface applies to, for components that forward events (a scroll view inside a
    // list row passes drags on to its parent).
    template <typename Handler>
    static GameObject* GetEventHandler(GameObject* start);
    template <typename Handler>
    static bool Execute(GameObject* target, const std::function<void(Handler&)>& call);
    template <typename Handler>
    static GameObject* ExecuteHierarchy(GameObject* start, const std::function<void(Handler&)>& call);

    const PointerEventData* pointer(int pointerId) const;

private:
    PointerEventData& Pointer(int pointerId);
    void UpdateHover(PointerEventData& data, GameObject* over);
    void ProcessDrag(PointerEventData& data);
    void DeselectIfSelectionChanged(GameObject* over);

    UISystem& ui_;
    std::map<int, PointerEventData> pointers_;
    std::map<int, bool> pressed_;
    Ref<GameObject> selected_;
    Ref<GameObject> lastPress_;
    bool selecting_ = false;
};

// Handler lookups shared by the template functions.
namespace detail {
// Active and enabled components of obj that cast to the handler type, as Refs.
std::vector<Ref<Component>> HandlerComponents(GameObject* obj, void* (*cast)(Component*));
}  // namespace detail

template <typename Handler>
GameObject* EventSystem::GetEventHandler(GameObject* start) {
    auto cast = [](Component* c) -> void* { return dynamic_cast<Handler*>(c); };
    for (GameObject* go = start; go;) {
        if (!detail::HandlerComponents(go, cast).empty()) return go;
        auto* t = go->transform()->parent();
        go = t ? t->gameObject() : nullptr;
    }
    return nullptr;
}

template <typename Handler>
bool EventSystem::Execute(GameObject* target, const std::function<void(Handler&)>& call) {
    if (!target) return false;
    auto cast = [](Component* c) -> void* { return dynamic_cast<Handler*>(c); };
    auto handlers = detail::HandlerComponents(target, cast);
    for (Ref<Component>& ref : handlers) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<Handler*>(c)) call(*h);
    }
    return !handlers.empty();
}

template <typename Handler>
GameObject* EventSystem::ExecuteHierarchy(GameObject* start, const std::function<void(Handler&)>& call) {
    GameObject* target = GetEventHandler<Handler>(start);
    if (target) Execute<Handler>(target, call);
    return target;
}

}  // namespace engine::ui
