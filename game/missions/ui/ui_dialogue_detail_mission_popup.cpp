/*
 * Shows mission details over a dialogue by looking up a mission item and passing it to an embedded
 * UIMissionPopup_detail view. Open picks between the item that follows an outcome and the item
 * itself, then raises the panel; Close lowers it. Create builds the tree once, hidden, and binds
 * the close button to Close by its registered name.
 */
#include "game/missions/ui/ui_dialogue_detail_mission_popup.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/missions/tables/scriptable_mission_item.hpp"
#include "game/missions/ui/ui_mission_popup_detail.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;

void DialogueDetailMissionPopup::Open(int32_t missionItemKey, int32_t resultIndex) {
    const ScriptableMissionItem& items = ScriptableMissionItem::Instance();
    const BaseMissionItemInfo* item = items.Find(missionItemKey);
    if (!item || !missionPopup_detail) return;
    const bool inResults = resultIndex >= 0 && static_cast<size_t>(resultIndex) < item->results.size();
    // A positive nextIntKey means the outcome leads on to another item. If results[1] holds key
    // 40, index 1 opens item 40; if it holds 0, the item itself is shown with index 1. A negative
    // index or one past the end takes the second way too.
    if (inResults && item->results[static_cast<size_t>(resultIndex)].nextIntKey > 0) {
        const BaseMissionItemInfo* next = items.Find(item->results[static_cast<size_t>(resultIndex)].nextIntKey);
        // An unknown key returns before the panel is touched, so a failed lookup does not bring up
        // an empty window.
        if (!next) return;
        if (panel) panel->SetActive(true);
        missionPopup_detail->RefreshDetail(*next, 0, 0, false);
        return;
    }
    if (panel) panel->SetActive(true);
    missionPopup_detail->RefreshDetail(*item, 0, resultIndex, true);
}

void DialogueDetailMissionPopup::Close() {
    if (panel) panel->SetActive(false);
}

void DialogueDetailMissionPopup::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("missionPopup_detail", missionPopup_detail);
}

DialogueDetailMissionPopup* DialogueDetailMissionPopup::Create(engine::Transform* parent) {
    engine::MethodRegistry::Register<DialogueDetailMissionPopup>("Close", &DialogueDetailMissionPopup::Close);
    engine::GameObject* root = PanelLayout::Fill(parent, "DialogueDetailMissionPopup");
    auto* popup = root->AddComponent<DialogueDetailMissionPopup>();
    engine::ui::Image* shade = PanelLayout::Panel(root->transform(), "panel", engine::Color(0, 0, 0, 0.6f));
    popup->panel = shade->gameObject();
    engine::ui::Image* window = Controls::CreateImage(shade->transform(), "window", PanelLayout::Frame);
    Controls::Place(window->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {640, 560});
    // Inside the 640 by 560 window this leaves 608 by 464, set 16 above the bottom; the 80 free at
    // the top hold the close button.
    engine::GameObject* area =
        widgets::Area(window->transform(), "detailArea", {0, 0}, {1, 1}, {0.5f, 0}, {-32, -96}, {0, 16});
    popup->missionPopup_detail = UIMissionPopup_detail::Create(area->transform());
    engine::ui::Button* close = PanelLayout::Button(window->transform(), "btn_close", "X", popup, "Close", 26);
    Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {64, 52}, {-10, -10});
    popup->panel->SetActive(false);
    return popup;
}

}  // namespace game
