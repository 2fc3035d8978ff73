/*
 * Checks toggles, sliders and buttons through simulated pointer input, and then a whole popup that
 * is built in code, cloned and dumped as text. Pointer actions go through the fixture's event
 * system at screen positions, so layout and stacking order decide which widget responds. The popup
 * tests share SamplePopup, whose Build makes the tree and whose VisitFields exposes its parts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_dump.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

class WidgetTest : public ui_test::UiFixture {};

TEST_F(WidgetTest, ToggleGroupKeepsExactlyOneOn) {
    GameObject* groupObject = Make("Tabs");
    auto* group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        Toggle* t = Controls::CreateToggle(groupObject->transform(), "Tab" + std::to_string(i), "tab");
        // Centres at -120, 0 and 120 with a width of 100 leave gaps of 20, so a click hits one
        // toggle only.
        Controls::Place(t->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 30}, {i * 120.0f - 120, 0});
        t->SetGroup(group);
        // Added after SetGroup, so the log starts empty of anything that joining the group may
        // have triggered. i is captured by value because the loop changes it.
        t->onValueChanged.AddListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    toggles[0]->SetIsOn(true);
    Click(toggles[2]->gameObject());
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    // The order matters: the toggle going off reports before the one coming on, so listeners see
    // "0-" and then "2+".
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "0-", "2+"}));
    // The last one on cannot be switched off...
    Click(toggles[2]->gameObject());
    EXPECT_TRUE(toggles[2]->isOn());
    // ...unless the group allows it.
    group->allowSwitchOff = true;
    Click(toggles[2]->gameObject());
    EXPECT_FALSE(group->AnyTogglesOn());
    // The checkmark is read after a frame has run, not straight after the click.
    world.Step();
    EXPECT_FALSE(toggles[2]->graphic->enabled());
}

TEST_F(WidgetTest, SliderFollowsThePointerWithinItsRange) {
    Slider* slider = Controls::CreateSlider(root(), "Volume");
    Controls::Place(slider->gameObject(), {0, 0}, {0, 0}, {0, 0}, {220, 20}, {100, 100});
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // The handle area is inset 10 on both sides: 200 wide from x = 110.
    events().Click({110 + 150, 110});
    // The click lands 150 into the 200-wide area: 0.75 of the range 0 to 10.
    EXPECT_NEAR(slider->value(), 7.5f, 1e-3f);
    slider->SetWholeNumbers(true);
    // Switching to whole numbers rounds the current value at once, 7.5 to 8, without waiting for
    // the next input.
    EXPECT_EQ(slider->value(), 8.0f);
    events().Drag({110 + 150, 110}, {500, 110}, 4);
    // The pointer ends at x = 500, well past the area's right end at 310, and the value stops at
    // the maximum.
    EXPECT_EQ(slider->value(), 10.0f);
    EXPECT_EQ(values.back(), 10.0f);
    // The fill and the handle are placed by their anchors, which run from 0 to 1 along the range.
    EXPECT_NEAR(slider->fillRect->anchorMax().x, 1.0f, 1e-4f);
    slider->SetValue(-3);
    EXPECT_EQ(slider->value(), 0.0f);
    EXPECT_NEAR(slider->handleRect->anchorMin().x, 0.0f, 1e-4f);
    slider->SetInteractable(false);
    // This click would give 5 on an active slider. The value staying at 0 shows that the input was
    // ignored.
    events().Click({110 + 100, 110});
    EXPECT_EQ(slider->value(), 0.0f);
}

TEST_F(WidgetTest, ButtonTintFollowsItsState) {
    Button* button = Controls::CreateButton(root(), "Tinted", "t");
    // With no fade the tint changes at once, so each state can be checked right after the event
    // with no world step in between.
    button->colors.fadeDuration = 0.0f;
    Graphic* g = button->targetGraphic.get();
    ASSERT_NE(g, nullptr);
    Vector2 p = CentreOf(button->gameObject());
    EXPECT_EQ(g->tintColor(), button->colors.normalColor);
    events().PointerMove(p);
    EXPECT_EQ(g->tintColor(), button->colors.highlightedColor);
    events().PointerDown(p);
    EXPECT_EQ(g->tintColor(), button->colors.pressedColor);
    events().PointerUp(p);
    // Pressed last, the button is now the selected object.
    EXPECT_EQ(g->tintColor(), button->colors.selectedColor);
    // Disabled wins over the selected state, although the pointer still rests on the button.
    button->SetInteractable(false);
    EXPECT_EQ(g->tintColor(), button->colors.disabledColor);
    // The tint is multiplied into the graphic's own colour only for drawing; color itself is left
    // as it was.
    EXPECT_EQ(g->drawColor(), button->GetComponent<Graphic>()->color * button->colors.disabledColor);
}

// A popup as a screen builds it: the tree made in code, typed members for its parts, its button bound to a
// method of its own.
class SamplePopup : public Component {
public:
    Ref<GameObject> panel;
    Ref<Text> txt_title;
    Ref<Button> btn_ok;
    int32_t okCount = 0;

    // Bound by its name as a string in Build, so renaming it means changing that string and the
    // registration in the test as well.
    void OnClickOk() { ++okCount; }

    static SamplePopup* Build(Transform* parent) {
        GameObject* root = Controls::CreateUIObject("SamplePopup", parent);
        auto* popup = root->AddComponent<SamplePopup>();
        GameObject* panel = Controls::CreateUIObject("panel", root->transform());
        popup->panel = panel;
        popup->txt_title = Controls::CreateText(panel->transform(), "txt_title", "제목", 24, Color::white());
        popup->btn_ok = Controls::CreateButton(panel->transform(), "btn_ok", "확인");
        // Stored as a target and a method name rather than as a callable, which is what lets a
        // clone point the click at itself.
        popup->btn_ok->onClick.AddPersistentListener(popup, "OnClickOk");
        return popup;
    }

    // These entries are how a copy gets its members: each Ref to a part of the popup is turned
    // towards the matching part of the clone. A new member has to be added here too.
    void VisitFields(FieldVisitor& v) override {
        Component::VisitFields(v);
        v.Field("panel", panel);
        v.Field("txt_title", txt_title);
        v.Field("btn_ok", btn_ok);
        v.Field("okCount", okCount);
    }
};

TEST_F(WidgetTest, ClonedPopupKeepsItsAuthoredClickBoundToTheClone) {
    // The click looks the method up by name, so it must be registered before the first click.
    MethodRegistry::Register<SamplePopup>("OnClickOk", &SamplePopup::OnClickOk);
    SamplePopup* original = SamplePopup::Build(root());
    int codeClicks = 0;
    // A listener added from code belongs to the original alone; the clone is made afterwards and
    // still does not receive it.
    original->btn_ok->onClick.AddListener([&] { ++codeClicks; });

    GameObject* copyObject = Instantiate(original->gameObject(), root());
    auto* copy = copyObject->GetComponent<SamplePopup>();
    ASSERT_NE(copy, nullptr);
    // Stops the test before the reference is used below, in case it did not survive the copy.
    ASSERT_TRUE(copy->btn_ok);
    EXPECT_NE(copy->btn_ok.get(), original->btn_ok.get());
    EXPECT_TRUE(copy->btn_ok->transform()->IsChildOf(copyObject->transform()));
    EXPECT_EQ(copy->txt_title->text(), "제목");

    // The copy sits on top of the original; its button takes the click.
    Click(copy->btn_ok->gameObject());
    EXPECT_EQ(copy->okCount, 1);
    EXPECT_EQ(original->okCount, 0);
    EXPECT_EQ(codeClicks, 0);

    // The clone covers the original, so it has to be hidden before a click can reach the button
    // underneath.
    copyObject->SetActive(false);
    Click(original->btn_ok->gameObject());
    EXPECT_EQ(original->okCount, 1);
    // One click on the original runs both its stored listener and the one added from code.
    EXPECT_EQ(codeClicks, 1);
}

TEST_F(WidgetTest, TreeDumpShowsNamesActivityTextsAndStates) {
    SamplePopup* popup = SamplePopup::Build(root());
    Toggle* toggle = Controls::CreateToggle(popup->panel->transform(), "tg_sound", "소리");
    toggle->SetIsOn(true);
    popup->btn_ok->SetInteractable(false);
    popup->txt_title->SetText("<color=#FFBB00>\"보상\"</color>");
    // An inactive object still appears in the dump, marked "off".
    toggle->transform()->Find("Label")->gameObject()->SetActive(false);
    // Each level is indented by two spaces. Text is written raw, with its colour tags, and quotes
    // inside it are escaped.
    const std::string expected =
        "SamplePopup\n"
        "  panel\n"
        "    txt_title text=\"<color=#FFBB00>\\\"보상\\\"</color>\"\n"
        "    btn_ok button not-interactable\n"
        "      Text text=\"확인\"\n"
        "    tg_sound toggle=on\n"
        "      Background\n"
        "        Checkmark\n"
        "      Label off text=\"소리\"\n";
    EXPECT_EQ(DumpUi(*popup->gameObject()), expected);
    std::string copyDump = DumpUi(*Instantiate(popup->gameObject(), root()));
    // The first lines differ because the clone's root gets a new name, so both strings are
    // compared from the first line break on. The rest must match, including the toggle's state and
    // the hidden label.
    EXPECT_EQ(copyDump.substr(copyDump.find('\n')), expected.substr(expected.find('\n')));
}

}  // namespace
