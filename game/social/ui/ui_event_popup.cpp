/*
 * Shows the service's announced events as a list of rows. OpenPanel takes the events already held
 * by BackEndServerManager, keeps those IsListedEvent accepts, and fills a row for each with its
 * title, description, icon and remaining time. The rows are filled on opening and don't count down
 * while the panel stays open. Create builds the widgets and the icon table, and Awake makes the
 * popup reachable through instance().
 */
#include "game/social/ui/ui_event_popup.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/data/game_util.hpp"
#include "game/dungeons/tables/scriptable_dungeon_base.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/social/ui/social_layout.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

// Reports the row's widget references by field name, after those of the base class. A reference
// added to the row has to be added here too, or visitors won't see it.
void UIEventPopupSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("TitleText", TitleText);
    v.Field("MsgText", MsgText);
    v.Field("TimeText", TimeText);
    v.Field("IconImage", IconImage);
}

namespace ui = social_ui;

// The function's own static is made at the first call, so it doesn't depend on the order in which
// other statics are set up. It is empty until a popup wakes.
engine::Ref<UIEventPopup>& UIEventPopup::instance() {
    static engine::Ref<UIEventPopup> one;
    return one;
}

void UIEventPopup::Awake() { instance() = this; }

void UIEventPopup::OnDestroy() {
    // Cleared only by the popup that is registered: if a newer one has taken the place, destroying
    // the old one must not remove it.
    if (instance().get() == this) instance() = nullptr;
}

int64_t UIEventPopup::RatePercent(double rate) {
    const double percent = std::nearbyint((rate - 1.0) * 100.0);
    // Converting a double outside the range of int64_t is undefined, so the value is clamped
    // before the cast. Infinity and NaN become 0.
    return std::isfinite(percent) ? static_cast<int64_t>(std::clamp(percent, -1e15, 1e15)) : 0;
}

// Picks the text by event kind and fills it with the values that kind uses: a percentage for 1 and
// 3, a dungeon name and a number for 2, a dungeon name alone for 5. Other kinds, a null detail and
// an unknown dungeon get the default text.
std::string UIEventPopup::GetEventDescText(const ServerEventDetailInfo* detail) {
    const std::string fallback = GameUtil::GetLocalizedText("UIConstEventDesc_Default");
    if (!detail) return fallback;
    const std::string term = GameUtil::GetLocalizedText(engine::Format("UIConstEventDesc_{0}", detail->Index));
    switch (detail->Index) {
        case 1:
        case 3:
            return engine::Format(term, RatePercent(detail->ValueDouble_1));
        case 2:
        case 5: {
            const ScriptableDungeonBase* dungeon = ScriptableDungeonBase::Find(detail->ValueInt_1);
            if (!dungeon) return fallback;
            return detail->Index == 2 ? engine::Format(term, dungeon->GetName(), detail->ValueInt_2)
                                      : engine::Format(term, dungeon->GetName());
        }
        default:
            return fallback;
    }
}

// The first entry for a kind wins if the table holds it twice. The reference points into this
// component, so it is good only while the popup lives and its icon table is left unchanged.
const SpriteRef& UIEventPopup::GetEventIconImage(const ServerEventDetailInfo* detail) const {
    if (!detail) return DefaultIconImage;
    for (const UIEventIconInfo& icon : UIEventImages)
        if (icon.EventIndex == detail->Index) return icon.IconImage;
    return DefaultIconImage;
}

// An event without detail has no kind to judge and is left out. Kinds are hidden by list, not
// shown by list: 4 is dropped, while an unknown kind such as 20 is shown with the default text and
// icon.
bool UIEventPopup::IsListedEvent(const ServerEventInfo& event) {
    if (!event.detail) return false;
    return std::find(hiddenEventKinds.begin(), hiddenEventKinds.end(), event.detail->Index) == hiddenEventKinds.end();
}

bool UIEventPopup::IsOpen() const { return EventPanel && EventPanel->activeSelf(); }

// Fills the rows first and shows the panel last. The collected pointers refer to elements of
// SeverEventList, so that list must not change during the call.
void UIEventPopup::OpenPanel() {
    std::vector<const ServerEventInfo*> listed;
    for (const ServerEventInfo& event : BackEndServerManager::SeverEventList)
        if (IsListedEvent(event)) listed.push_back(&event);
    if (EmptyEventPanel) EmptyEventPanel->SetActive(listed.empty());
    // Event dates are compared on a clock nine hours ahead of UTC: 15:30 UTC counts as 00:30 of
    // the next day. Both sides of the comparison have to be on that clock.
    const auto now = engine::Clock::UtcNow() + std::chrono::hours(9);
    if (content)
        UIUtility::SetChildCount(eventSlotPrefab ? eventSlotPrefab->gameObject() : nullptr,
                                 static_cast<int>(listed.size()), content.get());
    // The number of children is checked as well as the number of events, so a column with fewer
    // rows than asked for is not read past its end.
    for (int i = 0; content && i < static_cast<int>(listed.size()) && i < content->childCount(); ++i) {
        auto* slot = content->GetChild(i)->gameObject()->GetComponent<UIEventPopupSlot>();
        if (!slot) continue;
        const ServerEventInfo& event = *listed[static_cast<size_t>(i)];
        // For an event from 10:00 to 12:00, the row at 09:00 shows one hour until the start. At
        // 10:00 exactly it already counts the two hours to the end.
        const bool upcoming = now < event.startDate;
        const std::string span = UIUtility::GetTimeSpanText(now, upcoming ? event.startDate : event.endDate, true);
        if (slot->TimeText)
            slot->TimeText->SetText(engine::Format(
                GameUtil::GetLocalizedText(upcoming ? "UIConst_Event_StartsIn" : "UIConst_Event_EndsIn"), span));
        if (slot->TitleText) slot->TitleText->SetText(event.title);
        if (slot->MsgText) slot->MsgText->SetText(GetEventDescText(event.detail ? &*event.detail : nullptr));
        if (slot->IconImage)
            widgets::ShowSprite(slot->IconImage, GetEventIconImage(event.detail ? &*event.detail : nullptr));
        // The row template is inactive, so a row is switched on once its contents are set.
        slot->gameObject()->SetActive(true);
    }
    if (EventPanel) EventPanel->SetActive(true);
}

void UIEventPopup::ClosePanel() {
    if (EventPanel) EventPanel->SetActive(false);
}

UIEventPopup* UIEventPopup::Create(engine::Transform* parent) {
    using engine::ui::Controls;
    engine::GameObject* root = Controls::CreateUIObject("UIEventPopup", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* popup = root->AddComponent<UIEventPopup>();
    // The close handler keeps a Ref and tests it, so a click after the popup is gone does nothing.
    engine::Ref<UIEventPopup> self(popup);
    popup->EventPanel = ui::Window(root->transform(), "EventPanel", {680, 1000},
                                   GameUtil::GetLocalizedText("UIConst_EventPopup_Title"), [self] {
                                       if (self) self->ClosePanel();
                                   });
    engine::Transform* p = popup->EventPanel->transform();
    engine::GameObject* list = Controls::CreateUIObject("content", p);
    Controls::Place(list, {0, 1}, {0, 1}, {0, 1}, {640, 900}, {20, -80});
    auto* column = list->AddComponent<engine::ui::VerticalLayoutGroup>();
    column->spacing = 8;
    column->childControlWidth = column->childControlHeight = false;
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    popup->content = list->transform();

    // The text lines share x 110, to the right of the icon that ends at 94, and stack from y 8 to
    // 112 in a row 120 high.
    engine::GameObject* row = ui::RowTemplate(p, "eventSlotPrefab", {640, 120});
    auto* slot = row->AddComponent<UIEventPopupSlot>();
    engine::Transform* t = row->transform();
    slot->IconImage = ui::TopLeftImage(t, "IconImage", engine::Color::white(), {14, 20}, {80, 80});
    slot->TitleText = ui::TopLeftLabel(t, "TitleText", "", 24, {110, 8}, {516, 36});
    slot->TitleText->color = ui::kTitle;
    slot->MsgText = ui::TopLeftLabel(t, "MsgText", "", 20, {110, 46}, {516, 34});
    slot->TimeText = ui::TopLeftLabel(t, "TimeText", "", 18, {110, 82}, {516, 30});
    popup->eventSlotPrefab = slot;

    engine::ui::Text* empty = ui::TopLeftLabel(
        p, "EmptyEventPanel", GameUtil::GetLocalizedText("UIConst_EventPopup_Empty"), 24, {20, 460}, {640, 60});
    empty->alignment = engine::ui::TextAnchor::MiddleCenter;
    popup->EmptyEventPanel = empty->gameObject();
    popup->EmptyEventPanel->SetActive(false);

    // These are the kinds GetEventDescText has its own text for. A new kind needs an entry here
    // and a case there, or it falls back to the default icon or text.
    popup->UIEventImages = {{1, {"sprites/items#gold"}},
                            {2, {"sprites/common#portal"}},
                            {3, {"sprites/items#gem"}},
                            {5, {"sprites/common#gate"}}};
    popup->DefaultIconImage = {"sprites/common#glow"};
    return popup;
}

}  // namespace game
