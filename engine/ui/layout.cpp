#include "engine/ui/layout.hpp"

#include <algorithm>
#include <climits>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scratch_list.hpp"

namespace engine::ui {

namespace {
bool Live(const void* iface, const Component* c) { return iface && c && c->isActiveAndEnabled(); }

template <typename F>
float GetLayoutProperty(const RectTransform& rect, F&& property, float defaultValue) {
    float value = defaultValue;
    int maxPriority = INT_MIN;
    for (const UiParts::Element& part : rect.parts().layoutElements) {
        ILayoutElement* e = part.element;
        if (!Live(e, part.component)) continue;
        int priority = e->layoutPriority();
        if (priority < maxPriority) continue;
        float prop = property(*e);
        if (prop < 0.0f) continue;
        if (priority > maxPriority) {
            value = prop;
            maxPriority = priority;
        } else if (prop > value) {
            value = prop;
        }
    }
    return value;
}

RectTransform* RectOf(Transform* t) { return RectTransform::Of(t->gameObject()); }

void Calculate(RectTransform& rect, int axis) {
    GameObject* go = rect.gameObject();
    if (!go->activeInHierarchy()) return;
    // The inputs of the elements below are read only by controllers above them within this subtree (a group reads
    // its children, a fitter its own object); with none there, nothing below needs them. This element's own
    // inputs may still be read by its parent's group.
    if (rect.HasLayoutControllerBelow())
        for (Transform* child : rect.transform()->children())
            if (RectTransform* rt = RectOf(child)) Calculate(*rt, axis);
    // Copied: a calculation may add components (and so rebuild the parts).
    const ScratchList<UiParts::Element> elements(rect.parts().layoutElements);
    for (const UiParts::Element& part : elements) {
        if (!Live(part.element, part.component)) continue;
        if (axis == 0)
            part.element->CalculateLayoutInputHorizontal();
        else
            part.element->CalculateLayoutInputVertical();
    }
}

void Control(RectTransform& rect, int axis) {
    GameObject* go = rect.gameObject();
    if (!go->activeInHierarchy() || !rect.HasLayoutControllerBelow()) return;
    // Self controllers size the rectangle before groups place children inside it.
    const ScratchList<UiParts::Controller> controllers(rect.parts().controllers);
    for (int pass = 0; pass < 2; ++pass) {
        for (const UiParts::Controller& part : controllers) {
            if (part.self != (pass == 0) || !Live(part.controller, part.component)) continue;
            if (axis == 0)
                part.controller->SetLayoutHorizontal();
            else
                part.controller->SetLayoutVertical();
        }
    }
    // Children may be added or removed by a controller; walk a copy.
    const ScratchList<Transform*> children(rect.transform()->children());
    for (Transform* child : children)
        if (RectTransform* rt = RectOf(child)) Control(*rt, axis);
}
}  // namespace

ILayoutController::ILayoutController() { RectTransform::TreeChanged(); }

ILayoutController::~ILayoutController() { RectTransform::TreeChanged(); }

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return GetLayoutProperty(
        rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.minWidth() : e.minHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float preferred = GetLayoutProperty(
        rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.preferredWidth() : e.preferredHeight(); }, 0.0f);
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return GetLayoutProperty(
        rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.flexibleWidth() : e.flexibleHeight(); }, 0.0f);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    for (int axis = 0; axis < 2; ++axis) {
        Calculate(root, axis);
        Control(root, axis);
    }
}

}  // namespace engine::ui
