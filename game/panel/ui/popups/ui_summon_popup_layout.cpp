/*
 * Builds the widget tree of the summon popup in code and wires it to the component. Create
 * registers the click handlers by name, adds the component to a full-size root, then hangs a
 * shade, a window and the window's contents below it, storing in the component the widgets that
 * will change later. Texts that vary start empty, while fixed captions are localised on the spot.
 * The shade is switched off at the end, so the popup comes back hidden.
 */
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/popups/ui_summon_info_slot.hpp"
#include "game/panel/ui/popups/ui_summon_popup.hpp"
#include "game/panel/ui/popups/ui_summon_popup_parts.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/startup/ui/ui_sprite_pivot_setter.hpp"
#include "game/ui/widget_kit.hpp"

// How the summon popup is laid out on the portrait screen.

namespace game {

using engine::ui::Controls;
using engine::ui::TextAnchor;

namespace {

// Looks up a localised string once, at build time, so a caption set through it keeps that text
// until something sets it again.
std::string T(const char* term) { return GameUtil::GetLocalizedText(term); }

// Makes an empty label and places it in one call. Where the anchors differ on an axis, sizeDelta
// is added to the span between them: {0, 1} to {1, 1} with -140 in the 680 wide window gives a
// width of 540. The caller either keeps the pointer or sets a fixed caption on it.
engine::ui::Text* At(engine::Transform* parent, const char* name, int32_t size, engine::Vector2 anchorMin,
                     engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 sizeDelta, engine::Vector2 pos,
                     TextAnchor align = TextAnchor::MiddleLeft, engine::Color color = PanelLayout::TextColor) {
    engine::ui::Text* text = PanelLayout::Label(parent, name, "", size, align, color);
    Controls::Place(text->gameObject(), anchorMin, anchorMax, pivot, sizeDelta, pos);
    return text;
}

}  // namespace

// Binds handler names to methods. The strings must match those that Create passes to
// PanelLayout::Button, because a button is given its handler as a name and the compiler cannot
// check the pair.
void UISummonPopup::RegisterMethods() {
    using engine::MethodRegistry;
    MethodRegistry::Register<UISummonPopup>("OnClickClose", &UISummonPopup::OnClickClose);
    MethodRegistry::Register<UISummonPopup>("OnClickPrev", &UISummonPopup::OnClickPrev);
    MethodRegistry::Register<UISummonPopup>("OnClickNext", &UISummonPopup::OnClickNext);
    MethodRegistry::Register<UISummonPopup>("OnClickAttach", &UISummonPopup::OnClickAttach);
    MethodRegistry::Register<UISummonPopup>("OnLevelBuyButton", &UISummonPopup::OnLevelBuyButton);
    MethodRegistry::Register<UISummonPopup>("OpenElementalAttackInfo", &UISummonPopup::OpenElementalAttackInfo);
    MethodRegistry::Register<UISummonPopup>("OpenElementalDefenseInfo", &UISummonPopup::OpenElementalDefenseInfo);
    UISummonPopup_FloorIcons::Register();
}

UISummonPopup* UISummonPopup::Create(engine::Transform* parent) {
    // Runs before any button is made, so that the handler names exist by the time a button refers
    // to them.
    RegisterMethods();
    engine::GameObject* root = PanelLayout::Fill(parent, "UISummonPopup");
    // The component sits on the root, while hiding the popup switches off the shade below it. The
    // component's own object therefore stays active when nothing is on screen.
    auto* popup = root->AddComponent<UISummonPopup>();
    engine::ui::Image* shade = PanelLayout::Panel(root->transform(), "panel", engine::Color(0, 0, 0, 0.6f));
    popup->panel = shade->gameObject();
    engine::ui::Image* window = Controls::CreateImage(shade->transform(), "window", PanelLayout::Frame);
    Controls::Place(window->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {680, 1060}, {0, 20});
    engine::Transform* w = window->transform();

    popup->txt_skillName =
        At(w, "txt_skillName", 28, {0, 1}, {1, 1}, {0.5f, 1}, {-140, 44}, {0, -14}, TextAnchor::MiddleCenter);
    engine::ui::Button* close = PanelLayout::Button(w, "btn_close", "X", popup, "OnClickClose", 26);
    Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {64, 52}, {-10, -10});
    popup->img_icon = Controls::CreateImage(w, "img_icon", engine::Color(1, 1, 1, 1));
    Controls::Place(popup->img_icon->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {180, 180}, {0, -170});
    // The picture is only for show, so it is kept from taking pointer input.
    popup->img_icon->raycastTarget = false;
    // Character frames are 32 texels: a frame of that size fills the picture.
    popup->previewPivotSetter = popup->img_icon->gameObject()->AddComponent<UISpritePivotSetter>();
    popup->previewPivotSetter->defaultSize = 32;
    // Both arrows are 110 high and start 116 below the top edge, which puts their middle at 171,
    // level with the picture's centre at 170.
    engine::ui::Button* prev = PanelLayout::Button(w, "obj_arrowL", "<", popup, "OnClickPrev", 30);
    Controls::Place(prev->gameObject(), {0, 1}, {0, 1}, {0, 1}, {64, 110}, {16, -116});
    popup->obj_arrowL = prev->gameObject();
    engine::ui::Button* next = PanelLayout::Button(w, "obj_arrowR", ">", popup, "OnClickNext", 30);
    Controls::Place(next->gameObject(), {1, 1}, {1, 1}, {1, 1}, {64, 110}, {-16, -116});
    popup->obj_arrowR = next->gameObject();
    // Each element's name is a button that opens its explanation.
    engine::ui::Button* atk = PanelLayout::Button(w, "btn_atkElement", "", popup, "OpenElementalAttackInfo", 20);
    // Each element button spans half of the 680 wide window less 40, which is 300, and its centred
    // pivot leaves 20 free on both sides.
    Controls::Place(atk->gameObject(), {0, 1}, {0.5f, 1}, {0.5f, 1}, {-40, 34}, {0, -268});
    // The caption is the button's child named "Text". Find is not checked for null here, so the
    // name has to agree with what PanelLayout::Button creates.
    popup->txt_atkElement = atk->transform()->Find("Text")->gameObject()->GetComponent<engine::ui::Text>();
    engine::ui::Button* def = PanelLayout::Button(w, "btn_defElement", "", popup, "OpenElementalDefenseInfo", 20);
    Controls::Place(def->gameObject(), {0.5f, 1}, {1, 1}, {0.5f, 1}, {-40, 34}, {0, -268});
    popup->txt_defElement = def->transform()->Find("Text")->gameObject()->GetComponent<engine::ui::Text>();

    // In the 680 by 1060 window this area is 640 by 640. It starts 306 from the top, just under
    // the element buttons that end at 302, and ends at 946. The bottom buttons start at 964, so 18
    // stay free.
    engine::GameObject* has = widgets::Area(w, "obj_has", {0, 0}, {1, 1}, {0.5f, 1}, {-40, -420}, {0, -306});
    popup->obj_has = has;
    engine::Transform* h = has->transform();
    popup->portraitImage = Controls::CreateImage(h, "portraitImage", engine::Color(1, 1, 1, 1));
    Controls::Place(popup->portraitImage->gameObject(), {0, 1}, {0, 1}, {0, 1}, {84, 84}, {0, 0});
    popup->portraitImage->raycastTarget = false;
    // The offset of 96 clears the 84 wide portrait and leaves a gap of 12. The experience bar
    // below starts at the same offset.
    popup->txt_Level = At(h, "txt_Level", 24, {0, 1}, {1, 1}, {0, 1}, {-100, 32}, {96, 0});
    popup->txt_ExpPercent = At(h, "txt_ExpPercent", 18, {0, 1}, {1, 1}, {1, 1}, {-100, 26}, {0, -34},
                               TextAnchor::MiddleRight, PanelLayout::Accent);
    popup->expSlider = PanelLayout::Bar(h, "expSlider", PanelLayout::Accent);
    Controls::Place(popup->expSlider->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-100, 12}, {96, -64});
    // Three texts share this line of 640: the value takes 0 to 352, the caption 352 to 544 and the
    // count 552 to 640. Widening one means narrowing another.
    popup->txt_ExpPercentValue = At(h, "txt_ExpPercentValue", 18, {0, 1}, {0.55f, 1}, {0, 1}, {0, 28}, {0, -96});
    // The copies held against the copies the next level takes, under their caption.
    At(h, "txt_ExpSliderTitle", 16, {0.55f, 1}, {1, 1}, {0, 1}, {-96, 28}, {0, -96}, TextAnchor::MiddleRight,
       PanelLayout::SubText)
        ->SetText(T("UIConst_SummonPopup_Copies"));
    popup->txt_ExpSlider =
        At(h, "txt_ExpSlider", 18, {1, 1}, {1, 1}, {1, 1}, {88, 28}, {0, -96}, TextAnchor::MiddleRight);
    popup->expAmountSlider = PanelLayout::Bar(h, "expAmountSlider", engine::Color(0.4f, 0.8f, 1, 1));
    Controls::Place(popup->expAmountSlider->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 12}, {0, -128});
    At(h, "txt_healthTitle", 18, {0, 1}, {0, 1}, {0, 1}, {150, 30}, {0, -150}, TextAnchor::MiddleLeft,
       PanelLayout::SubText)
        ->SetText(T("StatName_healthMax"));
    popup->txt_health = At(h, "txt_health", 20, {0, 1}, {0.6f, 1}, {0, 1}, {-156, 30}, {156, -150});
    popup->txt_levelUnlock =
        At(h, "txt_levelUnlock", 18, {0, 1}, {1, 1}, {0.5f, 1}, {0, 28}, {0, -180}, TextAnchor::MiddleLeft);
    // The list starts at 214 and is 640 - 220 = 420 high, so it ends at 634, just inside the area.
    // Moving the rows above it means changing both numbers.
    engine::ui::Image* list = Controls::CreateImage(h, "skills", PanelLayout::Row);
    Controls::Place(list->gameObject(), {0, 0}, {1, 1}, {0.5f, 1}, {0, -220}, {0, -214});
    engine::GameObject* rows = PanelLayout::Fill(list->transform(), "summonInfoContent", 8);
    auto* layout = rows->AddComponent<engine::ui::VerticalLayoutGroup>();
    // The layout group stacks the rows but leaves their heights alone, so a row keeps the height
    // it was made with and a short list is not stretched to fill the space.
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    layout->spacing = 6;
    popup->summonInfoContent = rows->transform();
    // The template hangs from the root and not from the rows, so the layout group does not count
    // it as a row.
    popup->originalSummonInfoSlot = UISummonPopup_SummonInfoSlot::CreateTemplate(root->transform())->gameObject();

    // Placed on the window, not inside obj_has, so that it can show while obj_has is off.
    engine::ui::Text* empty = At(w, "obj_empty", 22, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -500}, {0, -60},
                                 TextAnchor::MiddleCenter, PanelLayout::SubText);
    empty->SetText(T("UIConst_SummonPopup_NotOwned"));
    popup->obj_empty = empty->gameObject();

    engine::ui::Button* levelUp =
        PanelLayout::Button(w, "btn_levelUp", T("UIConst_SummonPopup_LevelUp"), popup, "OnLevelBuyButton", 22);
    Controls::Place(levelUp->gameObject(), {0, 0}, {0, 0}, {0, 0}, {300, 72}, {24, 24});
    engine::ui::Button* attach = PanelLayout::Button(w, "btn_attachButton", "", popup, "OnClickAttach", 22);
    Controls::Place(attach->gameObject(), {1, 0}, {1, 0}, {1, 0}, {300, 72}, {-24, 24});
    popup->btn_attachButton = attach;
    // The caption is created empty and kept, since it changes with the monster's attach state.
    popup->txt_attachButton = attach->transform()->Find("Text")->gameObject()->GetComponent<engine::ui::Text>();
    // A child of the attach button that covers it with a dim panel when it is switched on.
    popup->disableEquipBtn = PanelLayout::Panel(attach->transform(), "disableEquipBtn", PanelLayout::Dim)->gameObject();
    // A child of the shade, so it disappears together with the popup, and created after the
    // window, so it comes later in the child order.
    popup->elementalPopup = UISummonPopup_Elemental::Create(shade->transform());
    // Switched off last, once the whole tree hangs below it. From here on the panel reference is
    // what shows or hides the popup.
    shade->gameObject()->SetActive(false);
    return popup;
}

}  // namespace game
