/*
 * Lets the player pick a package that was recorded but not granted and ask for it again. Open
 * collects the player's package records with State 0 and fills one row per package found in the
 * shop data. A pressed row passes its package through the callback to the popup, which checks the
 * waiting time and then opens the alarm popup. Only the confirmation there calls RestorePackage,
 * stamps the time and closes the panel. Create builds the widgets and one hidden template row for
 * Open to have copied.
 */
#include "game/shop/ui/ui_restore_package_popup.hpp"

#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/shop/scriptable_shop.hpp"
#include "game/shop/ui/shop_ui_build.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;

// Just the child references are listed; the package and the callback are given to each row by
// Initialize.
void UIRestorePackagePopupSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("txt_name", txt_name);
    v.Field("img_icon", img_icon);
}

void UIRestorePackagePopupSlot::Initialize(const ShopPackageInfo* package,
                                           std::function<void(const ShopPackageInfo*)> callback) {
    packageInfo = package;
    onClick = std::move(callback);
    // Each row is a copy of the template: its button must call this row.
    if (auto* button = GetComponent<engine::ui::Button>()) {
        engine::Ref<UIRestorePackagePopupSlot> self(this);
        // Rows can be filled again on a later opening, so the old listener goes first; otherwise
        // one press would call OnClickSlot several times.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self] {
            if (self) self->OnClickSlot();
        });
    }
    widgets::Show(gameObject(), true);
    if (!package) return;
    if (txt_name) txt_name->SetText(package->GetName());
    widgets::ShowSprite(img_icon.get(), package->image);
}

void UIRestorePackagePopupSlot::OnClickSlot() {
    if (onClick) onClick(packageInfo);
}

void UIRestorePackagePopup::Open() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    widgets::Show(panel.get(), true);
    std::vector<const ShopPackageInfo*> list;
    // A record makes a row only if its Index resolves to a package, so the list may be empty even
    // when State 0 records exist.
    for (const PackageSlot& slot : player->packages)
        if (slot.State == 0)
            if (const auto* package = ScriptableShop::Instance().Find<ShopPackageInfo>(slot.Index))
                list.push_back(package);
    // The rows sit under obj_hasItem, so hiding it also hides those left from an earlier opening.
    if (list.empty()) {
        widgets::Show(obj_hasItem.get(), false);
        widgets::Show(obj_empty.get(), true);
        return;
    }
    widgets::Show(obj_hasItem.get(), true);
    widgets::Show(obj_empty.get(), false);
    UIUtility::SetChildCount(originalSlot.get(), static_cast<int>(list.size()), content.get());
    engine::Ref<UIRestorePackagePopup> self(this);
    // Bounded by the list and by the real child count, so GetChild is not asked for a row that
    // does not exist.
    for (size_t i = 0; content && i < list.size() && static_cast<int>(i) < content->childCount(); ++i)
        if (auto* row = content->GetChild(static_cast<int>(i))->gameObject()->GetComponent<UIRestorePackagePopupSlot>())
            row->Initialize(list[i], [self](const ShopPackageInfo* package) {
                if (self) self->OnClickSlot(package);
            });
}

void UIRestorePackagePopup::OnClickSlot(const ShopPackageInfo* package) {
    if (!package) return;
    const auto now = engine::Clock::UtcNow();
    // Compared this way round, the earliest time the wait starts from does not overflow.
    if (lastRestoreTime > now - std::chrono::minutes(restoreWaitMinutes)) {
        if (UISystemMessage* messages = UISystemMessage::Instance())
            messages->CreateMessagePopup(GameUtil::GetLocalizedText("UIConst_Option_2"));
        return;
    }
    GameUIManager* ui = GameUIManager::Instance();
    if (!ui || !HudScreens::Of(*ui).alarmPopup) return;
    // The answer comes later, so the callback keeps a reference it can test rather than a bare
    // this.
    engine::Ref<UIRestorePackagePopup> self(this);
    HudScreens::Of(*ui).alarmPopup->Open(
        GameUtil::GetLocalizedText("UIConst_Common_3"),
        engine::Format(GameUtil::GetLocalizedText("UIConst_Option_1"), package->GetName()), true, [self, package] {
            // The player is looked up again on confirmation. The restore runs even if this popup
            // is gone by then; the time stamp and the closing are what need it.
            if (Player* player = Player::localPlayer.get()) player->RestorePackage(package);
            if (!self) return;
            // The wait starts at the confirmation, so pressing a row and declining costs no
            // waiting time.
            self->lastRestoreTime = engine::Clock::UtcNow();
            self->Close();
        });
}

void UIRestorePackagePopup::Close() { widgets::Show(panel.get(), false); }

bool UIRestorePackagePopup::IsShow() const { return panel && panel->activeSelf(); }

UIRestorePackagePopup* UIRestorePackagePopup::Create(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("UIRestorePackagePopup", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* popup = root->AddComponent<UIRestorePackagePopup>();
    engine::GameObject* panel = shop_ui::Fill(root->transform(), "panel", shop_ui::kDimColor);
    popup->panel = panel;
    engine::GameObject* frame =
        shop_ui::Box(panel->transform(), "frame", {0.5f, 0.5f}, {620, 760}, {0, 20}, shop_ui::kPanelColor);
    engine::Transform* f = frame->transform();
    shop_ui::Label(f, "txt_title", GameUtil::GetLocalizedText("UIConst_RestorePackage_Title"), 32, {0.5f, 1}, {480, 56},
                   {0, -18}, shop_ui::kOnColor);
    shop_ui::Press(f, "btn_close", "X", {1, 1}, {64, 56}, {-10, -10}, [popup] { popup->Close(); });
    engine::GameObject* has = Controls::CreateUIObject("obj_hasItem", f);
    Controls::Place(has, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {560, 640}, {0, -96});
    popup->obj_hasItem = has;
    engine::GameObject* list = Controls::CreateUIObject("content", has->transform());
    Controls::Place(list, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* grid = list->AddComponent<engine::ui::GridLayoutGroup>();
    // The cell is as wide as the list, which gives a single column. Six rows take 6 x 96 + 5 x 10
    // = 626 of the 640 units of height.
    grid->cellSize = {560, 96};
    grid->spacing = {0, 10};
    popup->content = list->transform();
    // The template hangs on the frame, outside content, so it is not counted as a row. It stays
    // hidden, and Initialize shows each copy.
    engine::GameObject* row = shop_ui::Box(f, "originalSlot", {0.5f, 0.5f}, {560, 96}, {0, 0}, shop_ui::kSlotColor);
    auto* slot = row->AddComponent<UIRestorePackagePopupSlot>();
    row->AddComponent<engine::ui::Button>();
    slot->img_icon = widgets::Icon(row->transform(), "img_icon", {0, 0.5f}, {76, 76}, {10, 0});
    slot->txt_name = shop_ui::Label(row->transform(), "txt_name", "", 26, {0, 0.5f}, {440, 60}, {100, 0});
    row->SetActive(false);
    popup->originalSlot = row;
    popup->obj_empty = shop_ui::Label(f, "obj_empty", GameUtil::GetLocalizedText("UIConst_RestorePackage_Empty"), 26,
                                      {0.5f, 0.5f}, {540, 60}, {0, 0})
                           ->gameObject();
    panel->SetActive(false);
    return popup;
}

}  // namespace game
