/*
 * Builds the dialogue window as a tree of UI objects and gives the window component references to
 * the parts it drives later. UIDialogue::Create registers the click methods by name, adds the
 * component on a root that stays active, and puts the visible parts under a panel that starts
 * hidden. Siblings stack in the order they are made, so that order decides what covers what and
 * which control gets a tap. CreateSlotTemplate makes one inactive choice row with two faces, a
 * plain button and a button paired with a detail button.
 */
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/missions/ui/dialogue/ui_dialogue.hpp"
#include "game/startup/ui/ui_sprite_pivot_setter.hpp"

// The dialogue window's tree: a box at the bottom of the screen with the title, the portrait above its left edge,
// the typed message and a skip area over it, the close button, and the choice column above its right side.

namespace game {

using engine::Color;
using engine::ui::Controls;

namespace {

constexpr float kSlotWidth = 420, kSlotHeight = 64;

// Makes a button with an empty caption and hands its label back through the reference, so the
// caller can keep it and fill it later. The label is looked up as a child named Text and comes
// back null when there is none.
engine::ui::Button* SlotButton(engine::Transform* parent, const char* name, const engine::ui::ControlStyle& style,
                               engine::ui::Text*& label) {
    engine::ui::Button* b = Controls::CreateButton(parent, name, "", style);
    label = b->transform()->Find("Text") ? b->transform()->Find("Text")->gameObject()->GetComponent<engine::ui::Text>()
                                         : nullptr;
    if (label) {
        label->fontSize = 24;
        label->alignment = engine::ui::TextAnchor::MiddleCenter;
    }
    return b;
}

// Both faces call OnClickSlot, so a choice answers the same way whichever is up; the detail face
// adds OnClickDetail. obj_detail starts inactive inside the template, so a copy shows the plain
// face until that is switched.
UIDialogueSlot* CreateSlotTemplate(engine::Transform* parent) {
    engine::ui::ControlStyle style;
    style.button = Color(0.93f, 0.86f, 0.66f, 1);
    style.text = Color(0.20f, 0.14f, 0.08f, 1);
    engine::GameObject* root = Controls::CreateUIObject("UIDialogueSlot", parent);
    Controls::Place(root, {0, 1}, {0, 1}, {0, 1}, {kSlotWidth, kSlotHeight});
    auto* slot = root->AddComponent<UIDialogueSlot>();

    engine::ui::Text* label = nullptr;
    engine::ui::Button* plain = SlotButton(root->transform(), "obj_default", style, label);
    // Stretched anchors make the size an offset from the parent: 64 high less 8 leaves a button 56
    // high, with 4 free above and below it.
    Controls::Place(plain->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -8});
    plain->onClick.AddPersistentListener(slot, "OnClickSlot");
    slot->obj_default = plain->gameObject();
    slot->txt_default = label;
    slot->btn_default = plain;

    engine::GameObject* detail = Controls::CreateUIObject("obj_detail", root->transform());
    Controls::Place(detail, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -8});
    // label is overwritten here, so the plain face's text has to be stored in txt_default before
    // this call.
    engine::ui::Button* choose = SlotButton(detail->transform(), "btn_select", style, label);
    // Pinned to the left edge and 72 narrower than the row, it spans 348 of 420; the detail
    // button, 64 wide at the right, leaves a gap of 8.
    Controls::Place(choose->gameObject(), {0, 0}, {1, 1}, {0, 0.5f}, {-72, 0});
    choose->onClick.AddPersistentListener(slot, "OnClickSlot");
    slot->obj_detail = detail;
    slot->txt_detail = label;
    engine::ui::ControlStyle detailStyle = style;
    detailStyle.button = Color(0.55f, 0.78f, 0.95f, 1);
    engine::ui::Text* mark = nullptr;
    engine::ui::Button* info = SlotButton(detail->transform(), "btn_detail", detailStyle, mark);
    Controls::Place(info->gameObject(), {1, 0}, {1, 1}, {1, 0.5f}, {64, 0});
    if (mark) mark->SetText("?");
    info->onClick.AddPersistentListener(slot, "OnClickDetail");
    detail->SetActive(false);
    root->SetActive(false);
    return slot;
}

}  // namespace

// Persistent listeners name their method as a string, so each name here has to match the one given
// to AddPersistentListener. Renaming one side alone cuts the button off from its method.
void UIDialogue::RegisterMethods() {
    engine::MethodRegistry::Register<UIDialogue>("OnClickSkip", &UIDialogue::OnClickSkip);
    engine::MethodRegistry::Register<UIDialogue>("ExitButtonClose", &UIDialogue::ExitButtonClose);
    engine::MethodRegistry::Register<UIDialogueSlot>("OnClickSlot", &UIDialogueSlot::OnClickSlot);
    engine::MethodRegistry::Register<UIDialogueSlot>("OnClickDetail", &UIDialogueSlot::OnClickDetail);
}

UIDialogue* UIDialogue::Create(engine::Transform* parent) {
    RegisterMethods();
    engine::GameObject* root = Controls::CreateUIObject("UIDialogue", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* window = root->AddComponent<UIDialogue>();

    engine::GameObject* panel = Controls::CreateUIObject("panel", root->transform());
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // Taps outside the window do not reach the play screen while a conversation runs.
    panel->AddComponent<engine::ui::Image>()->color = Color(0, 0, 0, 0.25f);
    window->panel = panel;

    engine::ui::Image* box = Controls::CreateImage(panel->transform(), "box", Color(0.10f, 0.09f, 0.12f, 1));
    // Anchored along the bottom edge with 12 free at each side, 360 high and raised by 24, so its
    // top is at 384. The portrait and the choice column are children of the panel, not of the box,
    // and their offsets of 380 and 396 rely on that figure.
    Controls::Place(box->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-24, 360}, {0, 24});
    engine::Transform* b = box->transform();

    engine::GameObject* preview = Controls::CreateUIObject("obj_preview", panel->transform());
    Controls::Place(preview, {0, 0}, {0, 0}, {0, 0}, {200, 200}, {28, 380});
    engine::ui::Image* portrait = preview->AddComponent<engine::ui::Image>();
    portrait->preserveAspect = true;
    window->obj_preview = preview;
    window->img_preview = portrait;
    // Character frames are 32 texels: a frame of that size fills the portrait's square.
    window->pivotSetter = preview->AddComponent<UISpritePivotSetter>();
    window->pivotSetter->defaultSize = 32;

    engine::ui::Text* title = Controls::CreateText(b, "txt_title", "", 30, Color::FromRGBA32(0xFF, 0xBB, 0x00));
    Controls::Place(title->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-120, 48}, {28, -18});
    window->txt_title = title;

    engine::ui::Text* message = Controls::CreateText(b, "txt_message", "", 27, Color(0.96f, 0.96f, 0.96f, 1));
    Controls::Place(message->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-56, -110}, {0, -24});
    window->txt_message = message;

    // The whole box is the skip area; the close button sits above it.
    engine::ui::ControlStyle clear;
    clear.button = Color(0, 0, 0, 0);
    // Made after the title and message so that it covers them and takes taps on the text; fully
    // transparent so they show through.
    engine::ui::Button* skip = Controls::CreateButton(b, "obj_skipButton", "", clear);
    Controls::Place(skip->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    skip->onClick.AddPersistentListener(window, "OnClickSkip");
    window->obj_skipButton = skip->gameObject();

    engine::ui::ControlStyle closeStyle;
    closeStyle.button = Color(0.65f, 0.20f, 0.20f, 1);
    engine::ui::Button* close = Controls::CreateButton(b, "obj_closeButton", "X", closeStyle);
    Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {64, 64}, {-12, -12});
    close->onClick.AddPersistentListener(window, "ExitButtonClose");
    window->obj_closeButton = close->gameObject();

    engine::GameObject* content = Controls::CreateUIObject("slotContent", panel->transform());
    // Room for seven choices: 7 rows of 64 and 6 gaps of 10 take 508 of the 520.
    Controls::Place(content, {1, 0}, {1, 0}, {1, 0}, {kSlotWidth, 520}, {-24, 396});
    auto* column = content->AddComponent<engine::ui::VerticalLayoutGroup>();
    column->spacing = 10;
    // Choices gather at the bottom, so a short list sits right above the box.
    column->childAlignment = engine::ui::TextAnchor::LowerRight;
    // The group only positions the slots; they keep the template's 420 by 64.
    column->childControlWidth = column->childControlHeight = false;
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    window->slotContent = content->transform();
    // Parented to the root rather than slotContent, so the template takes no place among the
    // choices.
    window->originalSlot = CreateSlotTemplate(root->transform());

    panel->SetActive(false);
    return window;
}

}  // namespace game
