/*
 * Builds a popup from a JSON template, copies it twice, and checks that a click in one copy
 * reaches that copy's own panel. The fixture registers the component type and method that the
 * template refers to by name, so it has to run before the template is read and the button clicked.
 * ClosablePanel counts its calls, which shows which of the two copies responded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/game_object_template.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_dump.hpp"
#include "engine/ui/ui_registry.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;

struct ClosablePanel : Component {
    int closed = 0;
    void Close() { ++closed; }
};

class UiTemplateTest : public ui_test::UiFixture {
protected:
    // Both names must match the strings in the template, "ClosablePanel" as a type and "Close" as
    // a method. The component registry outlives a single fixture, so the check avoids a second
    // registration of the same name.
    UiTemplateTest() {
        RegisterUiComponents();
        if (!ComponentRegistry::IsRegistered("ClosablePanel"))
            ComponentRegistry::Register<ClosablePanel>("ClosablePanel");
        MethodRegistry::Register<ClosablePanel>("Close", &ClosablePanel::Close);
    }
};

// The label is stretched over the whole button, and turning off its raycastTarget keeps it from
// taking the button's clicks.
const char* const kPopupTemplate = R"({
  "name": "Popup",
  "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "ClosablePanel"}
  ],
  "children": [
    {"name": "btn_close",
     "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [120, 40], "anchoredPosition": [0, -100]}},
       {"type": "Image", "fields": {"color": "#3366CC"}},
       {"type": "Button", "fields": {"targetGraphic": "btn_close", "onClick": [{"target": "", "method": "Close"}]}}
     ],
     "children": [
       {"name": "Text", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
         {"type": "Text", "fields": {"text": "닫기", "fontSize": 20, "alignment": 4, "raycastTarget": false}}
       ]}
     ]}
  ]
})";

TEST_F(UiTemplateTest, TemplateBuiltUiWorksWhenCopiedAndKeepsItsAuthoredClick) {
    std::vector<std::string> errors;
    auto tmpl = GameObjectTemplate::FromText(kPopupTemplate, "Popup.json", errors, true);
    // If reading fails, the first collected error is printed with the failure.
    ASSERT_TRUE(tmpl) << (errors.empty() ? "" : errors.front());
    GameObject* a = Instantiate(*tmpl, root());
    GameObject* b = Instantiate(*tmpl, root());
    auto* panelA = a->GetComponent<ClosablePanel>();
    auto* panelB = b->GetComponent<ClosablePanel>();
    Transform* buttonB = b->transform()->Find("btn_close");
    ASSERT_NE(buttonB, nullptr);
    // The template gives targetGraphic as an object name. In a copy it must lead to that copy's
    // own Image, not to the template's or the other copy's.
    EXPECT_EQ(buttonB->gameObject()->GetComponent<Button>()->targetGraphic.get(),
              buttonB->gameObject()->GetComponent<Image>());
    // The later copy is on top; its button takes the click and closes its own panel.
    Click(buttonB->gameObject());
    EXPECT_EQ(panelB->closed, 1);
    // Both copies cover the same area, so this also shows that the click stopped at the top one.
    EXPECT_EQ(panelA->closed, 0);
    // The dump prints the copy's changed root name, while children keep theirs. The root's panel
    // component and the button's image leave no mark in it.
    EXPECT_EQ(DumpUi(*a),
              "Popup(Clone)\n"
              "  btn_close button\n"
              "    Text text=\"닫기\"\n");
    // Placed from the template's fields: 100 below the centre of the 1280x720 canvas.
    EXPECT_EQ(EventSystem::ScreenCenterOf(*RectTransform::Of(buttonB->gameObject())), Vector2(640, 260));
}

}  // namespace
