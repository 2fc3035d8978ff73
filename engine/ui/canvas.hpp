#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine::ui {

class RectTransform;
class UISystem;

// The root of a UI tree drawn over the world. The canvas sizes its own RectTransform to the screen divided by the
// scale factor, so its children are laid out in canvas units; its Transform carries the scale, so world positions
// of UI elements are screen pixels (origin lower-left, y up). Canvases draw in sortingOrder, later ones on top.
// A canvas below another canvas is part of that canvas's tree.
class Canvas final : public Component {
public:
    Canvas();
    ~Canvas() override;

    int32_t sortingOrder = 0;

    float scaleFactor() const { return scaleFactor_; }
    // Screen pixels covered by the canvas.
    Vector2 screenSize() const { return screenSize_; }
    RectTransform* rectTransform() const;
    bool isRootCanvas() const;

    // Sizes the root to a screen of this many pixels with this scale.
    void ApplyScreen(Vector2 screenPixels, float scale);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

private:
    UISystem* system() const;
    float scaleFactor_ = 1.0f;
    Vector2 screenSize_;
};

// How a canvas maps canvas units to pixels. ScaleWithScreenSize keeps a layout made for referenceResolution
// in proportion on any window: the scale follows the width (match 0), the height (match 1) or a blend of the two
// in log space.
class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;  // ConstantPixelSize
    Vector2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;

    float ComputeScaleFactor(Vector2 screenPixels) const;
    void VisitFields(FieldVisitor& v) override;
};

// Fades and gates everything below it: alpha multiplies every graphic, interactable false makes every selectable
// below non-interactable, blocksRaycasts false lets the pointer through. ignoreParentGroups stops the effect of
// groups above.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void VisitFields(FieldVisitor& v) override;

    // The combined effect of the groups on obj and above it.
    static float GroupAlpha(const GameObject& obj);
    static bool GroupsAllowInteraction(const GameObject& obj);
    static bool GroupsBlockRaycasts(const GameObject& obj);
};

}  // namespace engine::ui
