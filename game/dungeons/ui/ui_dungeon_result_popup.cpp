/*
 * Shows the outcome of a dungeon run in a popup built once and reused. Create builds the frame, an
 * inactive template row and an empty notice, and leaves the panel closed. Open sets the icon and
 * text, then either shows the notice or sizes the row list and fills each row through SetSlot.
 * Opening and closing switch only the inner panel, so the popup's root object stays as it is.
 */
#include "game/dungeons/ui/ui_dungeon_result_popup.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/data/item_info.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/dungeons/tables/scriptable_dungeon_base.hpp"
#include "game/dungeons/ui/dungeon_ui_build.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

// The amount arrives as finished text. A layout without txt_amount gets it joined to the name, and
// without txt_name only the icon is updated.
void UIDungeonResultPopupSlot::SetSlot(const DungeonResultLine& line) {
    widgets::ShowSprite(img_icon.get(), line.lineIcon);
    if (!txt_name) return;
    if (txt_amount) {
        txt_name->SetText(line.lineName);
        txt_amount->SetText(line.lineAmount);
    } else {
        txt_name->SetText(line.lineName + " " + line.lineAmount);
    }
}

// Takes the amount as a number. With txt_amount set, the name and "x 5" go into separate texts;
// without it they are joined as "name x 5", and an amount of 0 or less then leaves just the name.
// numberText selects NumberText::Format over the plain digits.
void UIDungeonResultPopupSlot::SetSlot(const SpriteRef& picture, const std::string& name, int64_t amount,
                                       bool numberText) {
    widgets::ShowSprite(img_icon.get(), picture);
    if (!txt_name) return;
    const double value = static_cast<double>(amount);
    if (numberText) {
        if (amount > 0 && !txt_amount) {
            txt_name->SetText(name + " x " + NumberText::Format(value));
            return;
        }
        txt_name->SetText(name);
        if (txt_amount) txt_amount->SetText("x " + NumberText::Format(value));
        return;
    }
    // For whole numbers this is the same limit as the amount > 0 test above, so both formats drop
    // the amount in the same cases.
    if (amount >= 1 && !txt_amount) {
        txt_name->SetText(engine::Format("{0} x {1}", name, amount));
        return;
    }
    txt_name->SetText(name);
    if (txt_amount) txt_amount->SetText(engine::Format("x {0}", amount));
}

void UIDungeonResultPopupSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("img_icon", img_icon);
    v.Field("txt_name", txt_name);
    v.Field("txt_amount", txt_amount);
}

void UIDungeonResultPopup::Open(const ScriptableDungeonBase& dungeon, const std::vector<DungeonResultLine>* lines,
                                const std::string& resultText) {
    if (panel) panel->SetActive(true);
    widgets::ShowSprite(img_resultIcon.get(), dungeon.rewardIcon);
    if (txt_result) txt_result->SetText(resultText);
    // Null alone selects the empty notice. A list that is present but has no lines still shows the
    // reward area, with no rows filled.
    if (!lines) {
        if (obj_reward) obj_reward->SetActive(false);
        if (obj_empty) obj_empty->SetActive(true);
        return;
    }
    if (obj_reward) obj_reward->SetActive(true);
    if (obj_empty) obj_empty->SetActive(false);
    // Called even when content is unset, so the check for it follows; the loop is bounded by the
    // children really present as well as by the lines.
    UIUtility::SetChildCount(originalSlot.get(), static_cast<int>(lines->size()), content.get());
    if (!content) return;
    for (size_t i = 0; i < lines->size() && static_cast<int>(i) < content->childCount(); ++i) {
        engine::GameObject* child = content->GetChild(static_cast<int>(i))->gameObject();
        // The template row is kept inactive, so each row in use is switched on here.
        child->SetActive(true);
        if (auto* slot = child->GetComponent<UIDungeonResultPopupSlot>()) slot->SetSlot((*lines)[i]);
    }
}

void UIDungeonResultPopup::Close() {
    if (panel) panel->SetActive(false);
}

// Tells whether the panel itself is switched on, whatever the state of its parents; a popup
// without a panel counts as closed.
bool UIDungeonResultPopup::IsOpen() const { return panel && panel->activeSelf(); }

void UIDungeonResultPopup::RegisterMethods() {
    engine::MethodRegistry::Register<UIDungeonResultPopup>("Close", &UIDungeonResultPopup::Close);
}

UIDungeonResultPopup* UIDungeonResultPopup::Create(engine::Transform* parent) {
    using namespace dungeon_ui;
    // Comes before the close button is built, which refers to "Close" by name.
    RegisterMethods();
    engine::GameObject* root = widgets::Area(parent, "UIDungeonResultPopup", {0.5f, 0.5f}, {720, 1280}, {0, 0});
    auto* popup = root->AddComponent<UIDungeonResultPopup>();
    engine::GameObject* panel = nullptr;
    // Backdrop returns the frame that holds the content and hands back the outer panel through its
    // last argument. The panel is what Open and Close switch.
    engine::GameObject* frame = Backdrop(root->transform(), "panel", {600, 640}, panel);
    popup->panel = panel;
    engine::Transform* f = frame->transform();

    popup->img_resultIcon = widgets::Icon(f, "img_resultIcon", {0.5f, 1}, {96, 96}, {0, -24});
    engine::ui::Text* result = Label(f, "txt_result", 28, {0.5f, 1}, {540, 80}, {0, -130});
    popup->txt_result = result;

    engine::GameObject* reward = widgets::Area(f, "obj_reward", {0.5f, 0.5f}, {540, 320}, {0, -40});
    popup->obj_reward = reward;
    engine::GameObject* list = widgets::Area(reward->transform(), "content", {0.5f, 1}, {540, 320}, {0, 0});
    auto* grid = list->AddComponent<engine::ui::GridLayoutGroup>();
    // One column of rows as wide as the list. Four rows take 4 * 72 + 3 * 8 = 312 of the 320 units
    // of height.
    grid->cellSize = {540, 72};
    grid->spacing = {0, 8};
    popup->content = list->transform();

    // The template lies beside the list, not inside content, so it is never counted or filled as a
    // result row.
    engine::GameObject* slotObject = widgets::Area(f, "originalSlot", {0.5f, 0.5f}, {540, 72}, {0, 0});
    auto* slot = slotObject->AddComponent<UIDungeonResultPopupSlot>();
    slot->img_icon = widgets::Icon(slotObject->transform(), "img_icon", {0, 0.5f}, {60, 60}, {10, 0});
    slot->txt_name = Label(slotObject->transform(), "txt_name", 24, {0, 0.5f}, {300, 60}, {84, 0}, true);
    slot->txt_amount = Label(slotObject->transform(), "txt_amount", 24, {1, 0.5f}, {140, 60}, {-10, 0});
    slotObject->SetActive(false);
    popup->originalSlot = slotObject;

    engine::ui::Text* empty = Label(f, "obj_empty", 24, {0.5f, 0.5f}, {540, 80}, {0, -40});
    empty->SetText(GameUtil::GetLocalizedText("UIConst_DungeonResult_Empty"));
    popup->obj_empty = empty->gameObject();

    widgets::BoundButton(f, "btn_close", GameUtil::GetLocalizedText("UIConst_Button_Close"), popup, "Close", {0.5f, 0},
                         {220, 64}, {0, 24});
    // Switched off last, so the popup is closed until the first Open.
    panel->SetActive(false);
    return popup;
}

void UIDungeonResultPopup::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("img_resultIcon", img_resultIcon);
    v.Field("txt_result", txt_result);
    v.Field("obj_reward", obj_reward);
    v.Field("obj_empty", obj_empty);
    v.Field("content", content);
    v.Field("originalSlot", originalSlot);
}

}  // namespace game
