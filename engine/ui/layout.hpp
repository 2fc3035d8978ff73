#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {

// Where content sits in a rectangle (text in its box, children in a layout group).
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

class RectTransform;

// What an element asks of the layout around it; negative values mean "no opinion".
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called bottom-up before the values are read: children first, then the element.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1.0f; }
    virtual float preferredWidth() const { return -1.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return -1.0f; }
    virtual float preferredHeight() const { return -1.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    // Among several elements on one object the highest priority answers.
    virtual int layoutPriority() const { return 1; }
};

// Sets sizes and positions: self controllers (content size fitters) size their own rectangle, groups place
// their children. Called top-down, horizontal before vertical.
class ILayoutController {
public:
    // Coming and going changes RectTransform's tree stamp: the layout passes skip the parts of the tree that
    // hold no controller.
    ILayoutController();
    virtual ~ILayoutController();
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};
class ILayoutSelfController : public ILayoutController {};
class ILayoutGroup : public ILayoutController {};

// Excludes its object from the layout of its parent's group.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

struct LayoutUtility {
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
    static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
};

// Runs the layout of a subtree: inputs bottom-up, then controllers top-down, horizontal then vertical.
struct LayoutRebuilder {
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace engine::ui
