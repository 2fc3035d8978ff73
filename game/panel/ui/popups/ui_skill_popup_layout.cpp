/*
 * Builds the skill popup's object tree in code and binds its buttons to handlers by name. Create
 * registers the handlers, makes a full-size root carrying the popup component, then hangs a
 * dimming shade, the window and its contents beneath it, storing references in the component's
 * fields as it goes. Rows that repeat come from hidden templates parked outside the columns they
 * are meant for. The tree is returned closed, with texts empty, to be filled by the popup's own
 * methods.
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
#include "game/panel/ui/popups/ui_skill_popup.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/ui/text_controls.hpp"
#include "game/ui/widget_kit.hpp"

// How the skill popup is laid out on the portrait screen.

namespace game {

using engine::ui::Controls;
using engine::ui::TextAnchor;

namespace {

// A column of rows under `parent` that keep their own heights.
engine::Transform* Column(engine::GameObject* box, float spacing) {
    auto* layout = box->AddComponent<engine::ui::VerticalLayoutGroup>();
    // Height control and forced expansion stay off so that the group does not resize or spread its
    // rows. An effect row relies on this, since its height differs between folded and unfolded.
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    layout->spacing = spacing;
    return box->transform();
}

// The template of one info line, hidden.
UITextSlot* TextSlotTemplate(engine::Transform* parent, const char* name, float height, int32_t fontSize) {
    engine::GameObject* row = widgets::Area(parent, name, {0, 1}, {1, 1}, {0.5f, 1}, {0, height});
    auto* slot = row->AddComponent<UITextSlot>();
    slot->txt_message = PanelLayout::Label(row->transform(), "txt_message", "", fontSize);
    // The label stretches over the whole row and is 12 units narrower, which leaves 6 on either
    // side.
    Controls::Place(slot->txt_message->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-12, 0});
    row->SetActive(false);
    return slot;
}

}  // namespace

// The strings have to match the names given to PanelLayout::Button below, letter for letter;
// renaming a handler means changing both places. The effect row's handler is registered here too,
// because its CreateTemplate does not do it.
void UISkillPopup::RegisterMethods() {
    using engine::MethodRegistry;
    MethodRegistry::Register<UISkillPopup>("OnClickLeft", &UISkillPopup::OnClickLeft);
    MethodRegistry::Register<UISkillPopup>("OnClickRight", &UISkillPopup::OnClickRight);
    MethodRegistry::Register<UISkillPopup>("OnClickClose", &UISkillPopup::OnClickClose);
    MethodRegistry::Register<UISkillPopup_EffectSlot>("OnClickSlot", &UISkillPopup_EffectSlot::OnClickSlot);
}

// Expects RegisterMethods to have run, as Create ensures. The header button is pinned to the top
// at FoldedHeight, so it keeps its size and stays clickable when the row grows.
UISkillPopup_EffectSlot* UISkillPopup_EffectSlot::CreateTemplate(engine::Transform* parent) {
    engine::GameObject* row = widgets::Area(parent, "originalEffectSlot", {0, 1}, {1, 1}, {0.5f, 1}, {0, FoldedHeight});
    auto* slot = row->AddComponent<UISkillPopup_EffectSlot>();
    slot->trans_slot = engine::ui::RectTransform::Of(row);
    engine::ui::Image* back = PanelLayout::Panel(row->transform(), "back", PanelLayout::Row);
    // The backdrop must not catch clicks; folding belongs to the header button.
    back->raycastTarget = false;
    engine::ui::Button* header = PanelLayout::Button(row->transform(), "btn_slot", "", slot, "OnClickSlot");
    Controls::Place(header->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, FoldedHeight});
    if (auto* image = header->gameObject()->GetComponent<engine::ui::Image>()) image->color = PanelLayout::Frame;
    slot->txt_name = PanelLayout::Label(header->transform(), "txt_name", "", 20);
    Controls::Place(slot->txt_name->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-24, 0});
    engine::ui::Text* fold =
        PanelLayout::Label(header->transform(), "txt_fold", "v", 18, TextAnchor::MiddleRight, PanelLayout::SubText);
    Controls::Place(fold->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-24, 0});
    // The detail area follows the row's height, less 46 in all: the 40 of the header and the 6 of
    // OpenExtra, split as 3 above and 3 below. A row 76 high therefore leaves 30, exactly one info
    // line. At the folded height nothing is left, so the area is hidden then.
    engine::GameObject* detail = widgets::Area(row->transform(), "obj_detail", {0, 0}, {1, 1}, {0.5f, 1},
                                               {0, -FoldedHeight - OpenExtra}, {0, -FoldedHeight - OpenExtra / 2});
    slot->obj_detail = detail;
    slot->content = Column(PanelLayout::Fill(detail->transform(), "content"), LineSpacing);
    // The line template hangs on the row and not in the content column, so the column's children
    // do not include it.
    slot->originalSlot = TextSlotTemplate(row->transform(), "originalSlot", LineHeight, 17);
    detail->SetActive(false);
    row->SetActive(false);
    return slot;
}

UISkillPopup* UISkillPopup::Create(engine::Transform* parent) {
    // Runs before any button is made, so the handler names exist by the time buttons refer to
    // them.
    RegisterMethods();
    engine::GameObject* root = PanelLayout::Fill(parent, "UISkillPopup");
    auto* popup = root->AddComponent<UISkillPopup>();
    engine::ui::Image* shade = PanelLayout::Panel(root->transform(), "panel", engine::Color(0, 0, 0, 0.6f));
    // Showing and hiding works on the shade, which takes the window with it, while the root and
    // the popup component stay active.
    popup->panel = shade->gameObject();
    engine::ui::Image* window = Controls::CreateImage(shade->transform(), "trans_popup", PanelLayout::Frame);
    Controls::Place(window->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {620, HeightAlone}, {0, 40});
    popup->trans_popup = engine::ui::RectTransform::Of(window->gameObject());
    engine::Transform* w = window->transform();

    popup->txt_name = PanelLayout::Label(w, "txt_name", "", 26, TextAnchor::MiddleCenter);
    // The title gives up 260 of the window's 620 units and so sits centred in 360, clear of the
    // left arrow.
    Controls::Place(popup->txt_name->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-260, 48}, {0, -8});
    engine::ui::Button* left = PanelLayout::Button(w, "btn_left", "<", popup, "OnClickLeft", 26);
    Controls::Place(left->gameObject(), {0, 1}, {0, 1}, {0, 1}, {56, 48}, {10, -8});
    engine::ui::Button* right = PanelLayout::Button(w, "btn_right", ">", popup, "OnClickRight", 26);
    // Offset by 76 from the right edge to make room for the close button, which takes 56 plus a
    // margin of 10, with 10 more between the two.
    Controls::Place(right->gameObject(), {1, 1}, {1, 1}, {1, 1}, {56, 48}, {-76, -8});
    engine::ui::Button* close = PanelLayout::Button(w, "btn_close", "X", popup, "OnClickClose", 24);
    Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {56, 48}, {-10, -8});

    // The shown skill keeps the top of the frame; the frame grows downwards over the rows of further skills.
    engine::GameObject* block = widgets::Area(w, "skillSlot", {0, 1}, {1, 1}, {0.5f, 1}, {-24, 330}, {0, -64});
    auto* slot = block->AddComponent<UISkillPopup_Slot>();
    popup->skillSlot = slot;
    slot->img_skill = Controls::CreateImage(block->transform(), "img_skill", engine::Color(1, 1, 1, 1));
    Controls::Place(slot->img_skill->gameObject(), {0, 1}, {0, 1}, {0, 1}, {80, 80}, {0, 0});
    slot->img_skill->raycastTarget = false;
    slot->txt_skillName =
        PanelLayout::Label(block->transform(), "txt_skillName", "", 22, TextAnchor::MiddleLeft, PanelLayout::Accent);
    Controls::Place(slot->txt_skillName->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-96, 30}, {96, 0});
    slot->txt_skillDesc =
        PanelLayout::Label(block->transform(), "txt_skillDesc", "", 17, TextAnchor::UpperLeft, PanelLayout::SubText);
    Controls::Place(slot->txt_skillDesc->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-96, 50}, {96, -32});
    engine::ui::Image* lines = Controls::CreateImage(block->transform(), "lines", PanelLayout::Row);
    // Begins 92 below the block's top, under the description that ends at 82, and takes the
    // remaining 238 of the block's 330.
    Controls::Place(lines->gameObject(), {0, 0}, {1, 1}, {0.5f, 1}, {0, -92}, {0, -92});
    lines->raycastTarget = false;
    slot->content = Column(PanelLayout::Fill(lines->transform(), "content", 6), 0);
    slot->originalTextSlot = TextSlotTemplate(root->transform(), "originalTextSlot", 26, 17);

    // Anchored to the bottom edge of the window, so it moves with the frame's height. At
    // HeightWithEffects its top lies 640 - 12 - 226 = 402 down, just below the skill block's end
    // at 64 + 330 = 394. At HeightAlone the two would overlap, hence it starts hidden.
    engine::GameObject* effects = widgets::Area(w, "obj_effectContent", {0, 0}, {1, 0}, {0.5f, 0}, {-24, 226}, {0, 12});
    popup->obj_effectContent = effects;
    popup->effectContent = Column(effects, 6);
    popup->originalEffectSlot = UISkillPopup_EffectSlot::CreateTemplate(root->transform());
    effects->SetActive(false);
    shade->gameObject()->SetActive(false);
    return popup;
}

}  // namespace game
