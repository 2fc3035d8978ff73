#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/anchored_component.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class ILayoutController;
class ILayoutElement;
class ILayoutIgnorer;
class RectMask2D;

// The UI components of one object sorted by role, so that the per-frame passes (layout, drawing, pointer hits)
// need no type tests. Rebuilt whenever the object's components change; entries may be disabled (check before use).
struct UiParts {
    struct Element {
        Component* component;
        ILayoutElement* element;
    };
    struct Controller {
        Component* component;
        ILayoutController* controller;
        bool self;  // sizes its own rectangle (a content size fitter)
    };
    struct Ignorer {
        Component* component;
        ILayoutIgnorer* ignorer;
    };
    std::vector<Element> layoutElements;
    std::vector<Controller> controllers;
    std::vector<Ignorer> ignorers;
    std::vector<Graphic*> graphics;
    std::vector<CanvasGroup*> groups;
    std::vector<RectMask2D*> masks;
    Canvas* canvas = nullptr;
};

// The rectangle of a UI element, laid out against its parent's rectangle. Anchors (fractions of the parent's
// rectangle) fix the reference the element hangs from; sizeDelta is the size beyond the anchors' spread;
// anchoredPosition places the pivot relative to the anchor reference. The object's Transform localPosition is
// kept equal to that pivot in the parent's local space, so Transform maths, scale and rotation apply unchanged.
// Units are canvas units with y up.
class RectTransform final : public AnchoredComponent {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform();
    ~RectTransform() override;

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const override;

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v) override;

    // Lower-left and upper-right corners relative to the anchors' corners.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in local space: position is the lower-left corner relative to the pivot. Kept until this
    // element's anchors, pivot or size change (which also drops the kept rectangles of the elements below it),
    // until any object is reparented or until a RectTransform comes or goes.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }

    // Keeps the anchors and makes the rectangle this wide or tall.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the element to one edge of the parent, inset from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Anchors and offsets that make the element fill its parent.
    void Stretch();

    // World (screen for a canvas) corners: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The smallest upright rectangle around the world corners (the screen area it spans, on a canvas).
    Rect GetWorldBounds() const;
    std::array<Vector3, 4> GetLocalCorners() const;

    // The RectTransform of the parent object, or null at the top of a UI tree.
    RectTransform* parentRect() const;
    // The UI components on this object.
    const UiParts& parts() const;
    // Whether this object or one below it (through objects with RectTransforms) has a layout controller, enabled
    // or not. Kept under the tree stamp.
    bool HasLayoutControllerBelow() const;
    // The RectTransform of a child or any object, or null (answered from the parts cache of UI objects).
    static RectTransform* Of(const GameObject* go);

    // Writes the Transform from the stored values and refreshes the children whose rectangles depend on this one.
    void ForceUpdateRectTransforms();

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

    // Grows whenever the tree of UI objects may have changed shape (an object reparented, a RectTransform or a
    // canvas added or removed, stored fields written): values kept under an older stamp must be worked out again.
    static uint64_t TreeStamp();
    static void TreeChanged() { ++structureVersion_; }

private:
    Vector2 AnchorReference(const RectTransform* parent) const;
    // Picks up a localPosition written straight to the Transform (tweens, SetParent).
    void SyncFromTransform() const;
    void Apply(bool sizeChanged);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    mutable Vector2 anchoredPosition_;

    // What Apply last wrote and against which parent, to tell outside writes apart.
    mutable Vector2 writtenLocal_;
    mutable Vector2 writtenReference_;
    mutable int writtenParentId_ = 0;
    mutable bool applied_ = false;

    // The last rectangle worked out, and the tree stamp it was worked out under (0: none kept).
    mutable Rect rect_;
    mutable uint64_t rectStamp_ = 0;
    // The answer of HasLayoutControllerBelow and its tree stamp (0: not worked out).
    mutable bool controllersBelow_ = true;
    mutable uint64_t controllersStamp_ = 0;
    static inline uint64_t structureVersion_ = 1;

    // The parent's RectTransform, for the parent it was looked up under.
    mutable Ref<RectTransform> parentRect_;
    mutable int parentRectFor_ = -1;
    // The parts of this object and the component list they were sorted from (count, newest component's id).
    mutable UiParts parts_;
    mutable size_t partsCount_ = 0;
    mutable int partsLastId_ = 0;
    mutable bool partsValid_ = false;
};

// Screen points (pixels, origin lower-left) against UI rectangles, for controls that follow a touch.
struct RectTransformUtility {
    // The point in the rectangle's local space (relative to its pivot); false when the rectangle's transform
    // cannot be inverted (a zero scale).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
};

}  // namespace engine::ui
