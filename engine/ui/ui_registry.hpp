#pragma once

namespace engine::ui {

// Registers the UI component types by name (their class names: "RectTransform", "Image", "Button"...), so that
// templates can create them and dumps name them. Safe to call more than once.
void RegisterUiComponents();

}  // namespace engine::ui
