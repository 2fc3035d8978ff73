/*
 * Builds the popup's widget tree and leaves it hidden. Create stores the widgets in the
 * component's fields, and buttons reach the component through method names, which RegisterMethods
 * puts in the registry beforehand. The panel field is the dimming shade, parent of the whole
 * window, so switching that one object shows or hides everything while the root and its component
 * stay active.
 */
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/popups/ui_content_item_detail_popup.hpp"
#include "game/panel/ui/util/panel_layout.hpp"

// How the content item detail popup is laid out on the portrait screen.

namespace game {

using engine::ui::Controls;
using engine::ui::TextAnchor;

void UIContentItemDetailPopup::RegisterMethods() {
    engine::MethodRegistry::Register<UIContentItemDetailPopup>("OnClickAttach",
                                                               &UIContentItemDetailPopup::OnClickAttach);
    engine::MethodRegistry::Register<UIContentItemDetailPopup>("Close", &UIContentItemDetailPopup::Close);
}

UIContentItemDetailPopup* UIContentItemDetailPopup::Create(engine::Transform* parent) {
    RegisterMethods();
    engine::GameObject* root = PanelLayout::Fill(parent, "UIContentItemDetailPopup");
    auto* popup = root->AddComponent<UIContentItemDetailPopup>();
    engine::ui::Image* shade = PanelLayout::Panel(root->transform(), "panel", engine::Color(0, 0, 0, 0.6f));
    popup->panel = shade->gameObject();
    engine::ui::Image* window = Controls::CreateImage(shade->transform(), "window", PanelLayout::Frame);
    Controls::Place(window->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 480}, {0, 40});
    engine::Transform* w = window->transform();

    popup->txt_name = PanelLayout::Label(w, "txt_name", "", 26, TextAnchor::MiddleCenter, PanelLayout::Accent);
    // The title is 460 wide in the 600-wide window, leaving 70 on each side, enough for the close
    // button, which takes 66 from the right edge.
    Controls::Place(popup->txt_name->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-140, 48}, {0, -12});
    engine::ui::Button* close = PanelLayout::Button(w, "btn_close", "X", popup, "Close", 24);
    Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {56, 48}, {-10, -10});

    engine::ui::Image* frame = Controls::CreateImage(w, "iconFrame", PanelLayout::Row);
    Controls::Place(frame->gameObject(), {0, 1}, {0, 1}, {0, 1}, {140, 140}, {24, -76});
    frame->raycastTarget = false;
    engine::ui::Image* icon = Controls::CreateImage(frame->transform(), "img_icon", engine::Color(1, 1, 1, 1));
    Controls::Place(icon->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {112, 112});
    icon->raycastTarget = false;
    // One icon, one amount text and one slider share index 0, as ShowAmount pairs them by index.
    popup->img_icon.emplace_back(icon);
    engine::ui::Text* amount =
        PanelLayout::Label(w, "txt_amount", "", 22, TextAnchor::MiddleRight, PanelLayout::TextColor);
    // Starts 24 past the icon frame, which ends at 24 + 140 = 164, and is 388 wide, keeping a
    // margin of 24 on the right. The bar below uses the same edges.
    Controls::Place(amount->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-212, 32}, {188, -160});
    popup->txt_amount.emplace_back(amount);
    engine::ui::Slider* bar = PanelLayout::Bar(w, "slider_amount", PanelLayout::Accent);
    Controls::Place(bar->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-212, 14}, {188, -200});
    popup->slider_amount.emplace_back(bar);
    popup->txt_desc = PanelLayout::Label(w, "txt_desc", "", 20, TextAnchor::UpperLeft, PanelLayout::SubText);
    // Starts 236 down and is 140 high, ending at 376; the buttons begin at 392.
    Controls::Place(popup->txt_desc->gameObject(), {0, 0}, {1, 1}, {0.5f, 1}, {-48, -340}, {0, -236});

    engine::ui::Button* ok =
        PanelLayout::Button(w, "obj_etc", GameUtil::GetLocalizedText("UIConst_Button_Confirm"), popup, "Close", 22);
    Controls::Place(ok->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {260, 64}, {0, 24});
    popup->obj_etc = ok->gameObject();
    engine::ui::Button* action = PanelLayout::Button(w, "obj_potion", "", popup, "OnClickAttach", 22);
    // Same rectangle as the confirm button, so only one of the two may be active; the opening
    // methods switch them in opposite directions.
    Controls::Place(action->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {260, 64}, {0, 24});
    popup->obj_potion = action->gameObject();
    // The caption is filled at opening, hence the empty string above; this line needs the button
    // to own a child named Text.
    popup->txt_button = action->transform()->Find("Text")->gameObject()->GetComponent<engine::ui::Text>();
    engine::ui::Text* attaching =
        PanelLayout::Label(w, "obj_attaching", GameUtil::GetLocalizedText("UIConst_ContentItemDetail_InUse"), 18,
                           TextAnchor::MiddleLeft, PanelLayout::Accent);
    // The action button ends 130 right of centre and the label starts at 140, just beside it.
    Controls::Place(attaching->gameObject(), {0.5f, 0}, {1, 0}, {0, 0}, {-140, 64}, {140, 24});
    popup->obj_attaching = attaching->gameObject();
    action->gameObject()->SetActive(false);
    attaching->gameObject()->SetActive(false);
    // With the shade off, IsShow answers false until an opening method runs.
    shade->gameObject()->SetActive(false);
    return popup;
}

}  // namespace game
