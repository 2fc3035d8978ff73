/*
 * Puts the UI component types into ComponentRegistry under their class names, then registers the
 * tween bindings for UI properties. RegisterUiComponents runs the types one by one through Add,
 * which checks the name first, so a name already taken keeps its earlier entry. The list is
 * written out by hand, so a new UI component needs its own line.
 */
#include "engine/ui/ui_registry.hpp"

#include "engine/core/component_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_tweens.hpp"

namespace engine::ui {

namespace {
template <typename T>
void Add(const char* name) {
    // Nothing ties the name to the type, so a mistyped name still compiles and registers T under
    // that text.
    if (!ComponentRegistry::IsRegistered(name)) ComponentRegistry::Register<T>(name);
}
}  // namespace

void RegisterUiComponents() {
    Add<RectTransform>("RectTransform");
    Add<Canvas>("Canvas");
    Add<CanvasScaler>("CanvasScaler");
    Add<CanvasGroup>("CanvasGroup");
    Add<RectMask2D>("RectMask2D");
    Add<Image>("Image");
    Add<Text>("Text");
    Add<Button>("Button");
    Add<Toggle>("Toggle");
    Add<ToggleGroup>("ToggleGroup");
    Add<Slider>("Slider");
    Add<InputField>("InputField");
    Add<Dropdown>("Dropdown");
    Add<ScrollRect>("ScrollRect");
    Add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    Add<VerticalLayoutGroup>("VerticalLayoutGroup");
    Add<GridLayoutGroup>("GridLayoutGroup");
    Add<ContentSizeFitter>("ContentSizeFitter");
    Add<LayoutElement>("LayoutElement");
    RegisterUiTweenBindings();
}

}  // namespace engine::ui
