#pragma once

namespace engine::ui {

// Registers the UI with the engine at start-up: the component types by name (their class names: "RectTransform",
// "Image", "Button"...), so that templates can create them and dumps name them, and the tween bindings of UI
// properties (RegisterUiTweenBindings). Safe to call more than once.
void RegisterUiComponents();

}  // namespace engine::ui
