#pragma once

#include <string>

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {

// A text picture of a UI subtree for tests and debugging, one object per line, indented by depth: the name, "off"
// when the object itself is inactive, then what the widgets on it show: texts (as written), whether buttons and
// other selectables are interactable, toggle states, slider values, input texts, drop-down choices and canvas
// groups.
//   Popup
//     Title text="제목"
//     Ok button
//     Cancel off button not-interactable
std::string DumpUi(const GameObject& root);

}  // namespace engine::ui
