/*
 * Implements two small parts of the summon popup: a panel that explains one element, and a row of
 * icons that shows a count. The element panel is built hidden by Create. OpenPanel fills its texts
 * and icon for an element value and then shows it, and ClosePanel, reached by name from two
 * buttons, hides it again. The icon row holds no count of its own and just switches its objects on
 * or off at each call.
 */
#include "game/panel/ui/popups/ui_summon_popup_parts.hpp"

#include "engine/core/component_registry.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/entity/entity_types.hpp"
#include "game/data/game_util.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;
using engine::ui::TextAnchor;

// Fills the panel before showing it, so the previous element is not seen. The element's name
// becomes the ending of three localisation keys, so a renamed element needs matching keys. Each
// widget is optional and is skipped when its reference is empty.
void UISummonPopup_Elemental::OpenPanel(int32_t elementType) {
    const std::string name = MonsterInfo::GetElementTypeName(static_cast<ElementType>(elementType));
    if (AttackDesc) AttackDesc->SetText(GameUtil::GetLocalizedText("UIConst_Elemental_AttackDesc_" + name));
    if (DefenseDesc) DefenseDesc->SetText(GameUtil::GetLocalizedText("UIConst_Elemental_DefenseDesc_" + name));
    if (NameText) NameText->SetText(GameUtil::GetLocalizedText("UIConst_Element_" + name));
    // The value indexes the icon list, so it is checked at both ends first. With four icons, 0 to
    // 3 pick a sprite, while -1 and 4 pass null instead of reading outside the vector.
    const bool known = elementType >= 0 && elementType < static_cast<int32_t>(elementalSprite.size());
    widgets::ShowSprite(Icon, known ? &elementalSprite[static_cast<size_t>(elementType)] : nullptr);
    if (Panel) Panel->SetActive(true);
}

void UISummonPopup_Elemental::ClosePanel() {
    // Hides the child that holds the visuals. The object carrying this component stays active.
    if (Panel) Panel->SetActive(false);
}

void UISummonPopup_Elemental::VisitFields(engine::FieldVisitor& v) {
    // The base class visits its fields first, then the ones added here follow under their own
    // names.
    Component::VisitFields(v);
    v.Field("Panel", Panel);
    v.Field("AttackDesc", AttackDesc);
    v.Field("DefenseDesc", DefenseDesc);
    v.Field("NameText", NameText);
    v.Field("Icon", Icon);
}

UISummonPopup_Elemental* UISummonPopup_Elemental::Create(engine::Transform* parent) {
    // Both close buttons below refer to this method by name, so it is registered before they are
    // made.
    engine::MethodRegistry::Register<UISummonPopup_Elemental>("ClosePanel", &UISummonPopup_Elemental::ClosePanel);
    engine::GameObject* root = PanelLayout::Fill(parent, "elementalPopup");
    auto* panel = root->AddComponent<UISummonPopup_Elemental>();
    // Taken over in the order of the source list, which must follow the element values because
    // OpenPanel uses the value as an index.
    panel->elementalSprite = ScriptableMonster::Instance().elementIcons;
    engine::ui::Image* shade = PanelLayout::Panel(root->transform(), "Panel", engine::Color(0, 0, 0, 0.5f));
    panel->Panel = shade->gameObject();
    // A tap anywhere on the shade closes it.
    engine::ui::Button* closeAll = PanelLayout::Button(shade->transform(), "btn_closeShade", "", panel, "ClosePanel");
    Controls::Place(closeAll->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    if (auto* image = closeAll->gameObject()->GetComponent<engine::ui::Image>())
        image->color = engine::Color(0, 0, 0, 0);
    engine::ui::Image* window = Controls::CreateImage(shade->transform(), "window", PanelLayout::Backdrop);
    Controls::Place(window->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {560, 360});
    engine::Transform* w = window->transform();
    panel->Icon = Controls::CreateImage(w, "Icon", engine::Color(1, 1, 1, 1));
    Controls::Place(panel->Icon->gameObject(), {0, 1}, {0, 1}, {0, 1}, {64, 64}, {24, -20});
    panel->Icon->raycastTarget = false;
    panel->NameText = PanelLayout::Label(w, "NameText", "", 26, TextAnchor::MiddleLeft, PanelLayout::Accent);
    // The name starts 16 after the icon's right edge at 88 and ends at 484. The close button
    // begins at 494, so a long name has its own room.
    Controls::Place(panel->NameText->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-180, 64}, {104, -20});
    engine::ui::Button* close = PanelLayout::Button(w, "btn_close", "X", panel, "ClosePanel", 24);
    Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {56, 48}, {-10, -10});
    panel->AttackDesc = PanelLayout::Label(w, "AttackDesc", "", 20, TextAnchor::UpperLeft);
    // The two descriptions are 110 high each: attack runs from 104 to 214, defence from 226 to
    // 336. That leaves 24 below in the 360 high window, the same as at the sides.
    Controls::Place(panel->AttackDesc->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-48, 110}, {0, -104});
    panel->DefenseDesc = PanelLayout::Label(w, "DefenseDesc", "", 20, TextAnchor::UpperLeft);
    Controls::Place(panel->DefenseDesc->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-48, 110}, {0, -226});
    shade->gameObject()->SetActive(false);
    return panel;
}

// With five icons and a count of 2, icons 0 and 1 go on and 2 to 4 go off. Zero or a negative
// count hides the row, and a count above the size shows it whole. The index is cast to int so that
// a negative count compares as signed. Empty references are skipped but still use up a position.
void UISummonPopup_FloorIcons::SetIcons(int count) {
    for (size_t i = 0; i < icons.size(); ++i)
        if (icons[i]) icons[i]->SetActive(static_cast<int>(i) < count);
}

void UISummonPopup_FloorIcons::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("icons", icons);
}

// Makes the component known by name, and SetIcons callable by name. UISummonPopup::RegisterMethods
// calls this.
void UISummonPopup_FloorIcons::Register() {
    engine::ComponentRegistry::RegisterOnce<UISummonPopup_FloorIcons>("UISummonPopup_FloorIcons");
    engine::MethodRegistry::Register<UISummonPopup_FloorIcons>("SetIcons", &UISummonPopup_FloorIcons::SetIcons);
}

}  // namespace game
