#pragma once

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/ui/layout.hpp"

namespace engine {
class GameObject;
class Scene;
class Transform;
struct Sprite;
}  // namespace engine

namespace engine::ui {

class Button;
class Canvas;
class Dropdown;
class Image;
class InputField;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Toggle;

// Colours and sizes the standard controls are built with.
struct ControlStyle {
    Color panel{0.16f, 0.18f, 0.22f, 0.96f};
    Color button{0.30f, 0.46f, 0.72f, 1.0f};
    Color field{0.95f, 0.95f, 0.95f, 1.0f};
    Color text{0.95f, 0.95f, 0.95f, 1.0f};
    Color fieldText{0.12f, 0.12f, 0.12f, 1.0f};
    Color placeholderText{0.45f, 0.45f, 0.45f, 1.0f};
    Color accent{1.0f, 0.73f, 0.0f, 1.0f};
    int32_t fontSize = 20;
    const Sprite* buttonSprite = nullptr;  // sliced when it has a border
};

// Builders of UI trees in code: each makes the objects of a standard control under a parent, wired together,
// and answers the control. Sub-objects have fixed names ("Text", "Label", "Checkmark", "Fill", "Handle",
// "Placeholder", "Template", "Viewport", "Content"...) that transform()->Find reaches.
struct Controls {
    // A UI object: a GameObject with a RectTransform.
    static GameObject* CreateUIObject(std::string name, Transform* parent);
    // A root canvas of a scene, scaled from a reference resolution.
    static Canvas* CreateCanvas(Scene& scene, std::string name, Vector2 referenceResolution = {1280.0f, 720.0f},
                                float matchWidthOrHeight = 0.5f);
    // Places an element: anchors, pivot, size and anchored position.
    static RectTransform* Place(GameObject* go, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size,
                                Vector2 position = {});

    static Image* CreateImage(Transform* parent, std::string name, Color color, const Sprite* sprite = nullptr);
    static Text* CreateText(Transform* parent, std::string name, std::string text, int32_t fontSize, Color color,
                            TextAnchor alignment = TextAnchor::MiddleCenter);
    static Button* CreateButton(Transform* parent, std::string name, std::string label, const ControlStyle& style = {});
    static Toggle* CreateToggle(Transform* parent, std::string name, std::string label, const ControlStyle& style = {});
    static Slider* CreateSlider(Transform* parent, std::string name, const ControlStyle& style = {});
    static InputField* CreateInputField(Transform* parent, std::string name, std::string placeholder,
                                        const ControlStyle& style = {});
    static Dropdown* CreateDropdown(Transform* parent, std::string name, const std::vector<std::string>& options,
                                    const ControlStyle& style = {});
    // A vertical scroll view; its content is empty and sized by the code that fills it.
    static ScrollRect* CreateScrollView(Transform* parent, std::string name, const ControlStyle& style = {});
};

}  // namespace engine::ui
