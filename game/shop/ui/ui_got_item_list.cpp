/*
 * Keeps a running tally of drops and kills and draws it in a panel. Drop and kill messages update
 * gotItemInfos and the kill count at once, but the widgets are touched only while isShow is set,
 * and Open redraws everything to catch up. Slots are matched to rows by position, so child i of
 * itemContent shows row i. Once the time limit has passed, messages are ignored until OnClickClear
 * resets the data and the start time.
 */
#include "game/shop/ui/ui_got_item_list.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/text.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/ui/button_click_event.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;

// Kinds outside this list give null, which SetSlot turns into a null sprite.
ItemInfoPtr GotItemRow::GetItemInfo() const {
    switch (itemType) {
        case ItemType::content:
        case ItemType::weapon:
        case ItemType::armor:
        case ItemType::costume:
        case ItemType::monster:
        case ItemType::shop:
        case ItemType::monsterCard:
        case ItemType::monsterPortal:
            return GameUtil::GetItemInfo(itemType, index);
        default:
            return nullptr;
    }
}

void UIGotItemList_Slot::SetSlot(const GotItemRow& row) {
    // Create leaves the template slot inactive, so a slot made from it has to be switched on here.
    gameObject()->SetActive(true);
    // The kind and index must be stored before SetAmount runs, because it picks the number format
    // from them.
    itemType = row.itemType;
    index = row.index;
    if (img_icon) {
        // info stays in scope across the ShowSprite call, since the address of its image is
        // passed.
        ItemInfoPtr info = row.GetItemInfo();
        widgets::ShowSprite(img_icon, info ? &info->image : nullptr);
    }
    SetAmount(row.amount);
}

// Gold goes through NumberText. Other items are cut to whole units first, because the format alone
// would round: 12.9 shows as 12, not 13. An infinite or NaN amount shows as 0.
void UIGotItemList_Slot::SetAmount(double amount) {
    if (!txt_amount) return;
    if (itemType == ItemType::content && index == ScriptableContents::GoldIndex) {
        txt_amount->SetText(NumberText::Format(amount));
        return;
    }
    const double whole = std::trunc(amount);
    txt_amount->SetText(fmt::format("{:.0f}", std::isfinite(whole) ? whole : 0.0));
}

void UIGotItemList_Slot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("img_icon", img_icon);
    v.Field("txt_amount", txt_amount);
}

void UIGotItemList::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("txt_killMonster", txt_killMonster);
    v.Field("txt_time", txt_time);
    v.Field("itemContent", itemContent);
    v.Field("originalSlot", originalSlot);
}

int64_t UIGotItemList::ElapsedWholeSeconds() const {
    const double seconds = std::nearbyint(GameUtil::GetElapsedSeconds() - startTime);
    // Converting a NaN or infinite double to an integer is undefined, so such a value counts as
    // zero seconds.
    return std::isfinite(seconds) ? static_cast<int64_t>(seconds) : 0;
}

bool UIGotItemList::IsTimeOver() {
    // The comparison is strict and works on rounded seconds: 36000.4 rounds to 36000 and still
    // counts, while 36000.6 rounds to 36001 and sets the flag. The flag then stays set until
    // OnClickClear.
    if (static_cast<double>(ElapsedWholeSeconds()) > maxTime) {
        isTimeOver = true;
        return true;
    }
    return false;
}

void UIGotItemList::Initialize() { WriteKillCount(); }

void UIGotItemList::InitializeObserver() {
    // A repeated call returns here, before the callbacks are added a second time.
    if (observing_) return;
    observing_ = true;
    ObserverManager& hub = ObserverManager::Instance();
    hub.AddObserver<KillMonsterCountMessage>(ObserverCallback(this, &UIGotItemList::AddKillMonsterCount));
    // AddDropItem is overloaded, so the typed pointer is needed to select the version that takes a
    // message.
    void (UIGotItemList::*onDrop)(const DropItemMessage&) = &UIGotItemList::AddDropItem;
    hub.AddObserver<DropItemMessage>(ObserverCallback(this, onDrop));
}

void UIGotItemList::AddDropItem(const DropItemMessage& message) {
    if (OverTheLimit()) return;
    // Portals are all filed under index 1 whatever their key, so drops with keys 3 and 7 add up in
    // one row.
    const int32_t rowIndex = message.itemKind == ItemType::monsterPortal ? 1 : message.itemKey;
    AddDropItem(message.itemKind, rowIndex, message.amount);
}

// Adds to the row with the same kind and index, or appends one, so a pair has a single row: 5 and
// then 7 of one item give 12. The time limit is not tested here; the message overload does that
// before calling.
void UIGotItemList::AddDropItem(ItemType itemType, int32_t index, double amount) {
    for (size_t i = 0; i < gotItemInfos.size(); ++i) {
        GotItemInfo& row = gotItemInfos[i];
        if (row.itemType != itemType || row.index != index) continue;
        row.amount += amount;
        if (!isShow) return;
        // The single slot is updated in place only when the child count equals the row count.
        // Otherwise position i may not belong to row i, and all slots are rebuilt.
        if (itemContent && static_cast<size_t>(itemContent->childCount()) == gotItemInfos.size()) {
            auto* slot = itemContent->GetChild(static_cast<int>(i))->gameObject()->GetComponent<UIGotItemList_Slot>();
            if (slot) slot->SetAmount(row.amount);
        } else {
            ResetItemSlot();
        }
        return;
    }
    gotItemInfos.push_back({itemType, index, amount});
    if (isShow) ResetItemSlot();
}

// The message content is not used; each message that arrives within the limit counts as one kill.
void UIGotItemList::AddKillMonsterCount(const KillMonsterCountMessage&) {
    if (OverTheLimit()) return;
    ++killMonsterCount;
    if (isShow) WriteKillCount();
}

void UIGotItemList::WriteKillCount() {
    if (txt_killMonster)
        txt_killMonster->SetText(engine::Format(GameUtil::GetLocalizedText("UIConst_LeftWindow_03"), killMonsterCount));
}

void UIGotItemList::ResetItemSlot() {
    if (!itemContent) return;
    UIUtility::SetChildCount(originalSlot ? originalSlot->gameObject() : nullptr, static_cast<int>(gotItemInfos.size()),
                             itemContent.get());
    // Bounded by both counts, so neither a missing child nor a surplus one leads to an access past
    // the end.
    for (int i = 0; i < itemContent->childCount() && i < static_cast<int>(gotItemInfos.size()); ++i)
        if (auto* slot = itemContent->GetChild(i)->gameObject()->GetComponent<UIGotItemList_Slot>())
            slot->SetSlot(gotItemInfos[static_cast<size_t>(i)]);
}

void UIGotItemList::RefreshTimeText() {
    if (OverTheLimit()) {
        // 600:00 is the 36000-second limit in minutes. Minutes are not carried into hours, so 3725
        // seconds shows as 62:05.
        if (txt_time) txt_time->SetText("<color=red>600:00</color>");
        return;
    }
    refreshTimer = 0.0f;
    const int64_t s = ElapsedWholeSeconds();
    if (txt_time) txt_time->SetText(fmt::format("{:02}:{:02}", s / 60, s % 60));
}

void UIGotItemList::Update() {
    refreshTimer += engine::Time::deltaTime();
    // Below the limit RefreshTimeText zeroes the timer, so the text is rewritten about once a
    // second and not every frame.
    if (refreshTimer >= 1.0f) RefreshTimeText();
}

void UIGotItemList::Open() {
    if (panel) panel->SetActive(true);
    isShow = true;
    ResetItemSlot();
    RefreshTimeText();
    WriteKillCount();
}

void UIGotItemList::Close() {
    if (panel) panel->SetActive(false);
    isShow = false;
}

void UIGotItemList::OnClickClear() {
    gotItemInfos.clear();
    killMonsterCount = 0;
    // The start time and the flag must be reset before RefreshTimeText, which would otherwise find
    // the limit still passed and draw the red text again.
    startTime = GameUtil::GetElapsedSeconds();
    isTimeOver = false;
    RefreshTimeText();
    ResetItemSlot();
    WriteKillCount();
}

void UIGotItemList::RegisterMethods() {
    engine::MethodRegistry::Register<UIGotItemList>("OnClickClear", &UIGotItemList::OnClickClear);
}

UIGotItemList* UIGotItemList::Create(engine::Transform* parent) {
    // The clear button names its handler by string, so that name is registered before the button
    // is created.
    RegisterMethods();
    engine::GameObject* root = Controls::CreateUIObject("UIGotItemList", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* list = root->AddComponent<UIGotItemList>();
    engine::GameObject* panel = Controls::CreateUIObject("panel", root->transform());
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // The same shade as the mission rows, so the tally reads over any ground.
    panel->AddComponent<engine::ui::Image>()->color = engine::Color(0, 0, 0, 0.88f);
    list->panel = panel;
    engine::Transform* p = panel->transform();
    list->txt_killMonster =
        Controls::CreateText(p, "txt_killMonster", "", 20, engine::Color::white(), engine::ui::TextAnchor::MiddleLeft);
    Controls::Place(list->txt_killMonster->gameObject(), {0, 1}, {0.6f, 1}, {0, 1}, {-8, 32}, {8, -4});
    list->txt_time =
        Controls::CreateText(p, "txt_time", "", 20, engine::Color::white(), engine::ui::TextAnchor::MiddleRight);
    Controls::Place(list->txt_time->gameObject(), {0.6f, 1}, {1, 1}, {1, 1}, {-8, 32}, {-8, -4});
    // The limit text carries a color tag, which would show as plain characters without rich text.
    list->txt_time->supportRichText = true;
    engine::GameObject* content = Controls::CreateUIObject("itemContent", p);
    Controls::Place(content, {0, 0}, {1, 1}, {0.5f, 1}, {-16, -88}, {0, -40});
    auto* grid = content->AddComponent<engine::ui::GridLayoutGroup>();
    grid->cellSize = {64, 64};
    grid->spacing = {6, 6};
    list->itemContent = content->transform();
    engine::ui::Button* clear = ButtonClickEvent::CreateButton(
        p, "btn_clear", GameUtil::GetLocalizedText("UIConst_LeftWindow_Clear"), list, "OnClickClear", {}, 18);
    Controls::Place(clear->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {140, 40}, {0, 4});

    // The template hangs under the panel and not under itemContent, so it is never counted among
    // the rows when children are compared with gotItemInfos.
    engine::GameObject* slot = Controls::CreateUIObject("originalSlot", p);
    Controls::Place(slot, {0, 1}, {0, 1}, {0, 1}, {64, 64});
    slot->AddComponent<engine::ui::Image>()->color = engine::Color(0.2f, 0.23f, 0.28f, 1);
    auto* row = slot->AddComponent<UIGotItemList_Slot>();
    engine::ui::Image* icon = Controls::CreateImage(slot->transform(), "img_icon", engine::Color::white());
    Controls::Place(icon->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-8, -8});
    icon->raycastTarget = false;
    engine::ui::Text* amount = Controls::CreateText(slot->transform(), "txt_amount", "", 16, engine::Color::white(),
                                                    engine::ui::TextAnchor::LowerRight);
    Controls::Place(amount->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-4, 22}, {0, 2});
    amount->raycastTarget = false;
    row->img_icon = icon;
    row->txt_amount = amount;
    list->originalSlot = row;
    slot->SetActive(false);
    // Starts hidden, in line with the default isShow of false.
    panel->SetActive(false);
    return list;
}

}  // namespace game
