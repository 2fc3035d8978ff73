/*
 * Runs the shop where the summon dungeon's Score is spent on items. Open reads the balance, shows
 * it and fills one row per shop offer, giving each row a callback that opens the popup again.
 * OnClickBuy in a row takes the price from the player's slot, adds the item and runs that
 * callback, so the balance and all the rows are redrawn after a purchase. The balance is kept in
 * the player's DungeonSlot; the popup holds no copy of its own.
 */
#include "game/dungeons/ui/ui_dungeon_shop_popup.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/term_message.hpp"
#include "game/data/game_util.hpp"
#include "game/dungeons/ui/dungeon_ui_build.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

namespace {
// A player who has no summon dungeon slot yet has a balance of 0.
int32_t Balance(const Player& player) {
    const DungeonSlot* slot = player.GetDungeonSlot(Player::summonDungeonIndex);
    return slot ? slot->Score : 0;
}
}  // namespace

// Fills one row and stores what a later click needs: the offer and the callback. The balance is
// used for display only, and OnClickBuy reads the current one again.
void UIDungeonShopPopupSlot::SetSlot(const DungeonShopInfo& info, int32_t balance, std::function<void()> callback) {
    gameObject()->SetActive(true);
    onBuy = std::move(callback);
    shopInfo = info;
    // Every item type other than content uses the equipment frame. Exactly one of the two frames
    // is on, and the picture goes into that one.
    const bool equip = info.item.itemType != ItemType::content;
    if (obj_equipIcon) obj_equipIcon->SetActive(equip);
    if (obj_etcIcon) obj_etcIcon->SetActive(!equip);
    ItemInfoPtr item = info.item.itemInfo();
    // An item that cannot be found gets an empty sprite and, below, an empty name, so a reused row
    // does not keep those of its previous offer.
    widgets::ShowSprite(equip ? img_equipIcon.get() : img_etcIcon.get(), item ? item->image : SpriteRef{});
    if (txt_amount) txt_amount->SetText(std::to_string(info.item.amount));
    if (txt_name) txt_name->SetText(item ? item->GetName() : std::string());
    const ScriptableDungeonSummon* table = ScriptableDungeonSummon::Instance();
    widgets::ShowSprite(img_resourceIcon.get(), table ? table->summonDungeonItemIcon : SpriteRef{});
    // A balance equal to the price is enough. With a balance of 30 and a price of 50 the row is
    // covered and reads "30 / 50" with the price in grey; with 50 and 50 it is not covered and the
    // price is in the other colour.
    const bool short_ = balance < info.price;
    if (obj_disableButton) obj_disableButton->SetActive(short_);
    if (txt_resourceAmount)
        txt_resourceAmount->SetText(engine::Format(
            short_ ? "{0} / <Color=#9E9E9E>{1}</Color>" : "{0} / <Color=#3DB7CC>{1}</Color>", balance, info.price));
}

// Checks the price against the slot itself, because the row may have been drawn with an older
// balance. A missing slot counts as too little and gives the same message.
void UIDungeonShopPopupSlot::OnClickBuy() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    DungeonSlot* slot = player->GetDungeonSlot(Player::summonDungeonIndex);
    if (!slot || slot->Score < shopInfo.price) {
        ShowTermMessage("UIConst_Common_1");
        return;
    }
    // The price is taken before the callback runs, so the redrawn rows already compare against the
    // reduced balance.
    slot->Score -= shopInfo.price;
    ItemInfoPtr item = shopInfo.item.itemInfo();
    player->AddItem(item.get(), shopInfo.item.amount, false, true);
    // A copy: the rebuild it runs may replace this row's callback.
    if (onBuy) {
        // Works on the copy to the end, even though Open calls SetSlot on this same row and
        // assigns onBuy while the call is still running.
        auto rebuild = onBuy;
        rebuild();
    }
}

// shopInfo and onBuy are not visited; SetSlot provides them on each fill.
void UIDungeonShopPopupSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("obj_equipIcon", obj_equipIcon);
    v.Field("img_equipIcon", img_equipIcon);
    v.Field("obj_etcIcon", obj_etcIcon);
    v.Field("img_etcIcon", img_etcIcon);
    v.Field("txt_amount", txt_amount);
    v.Field("txt_name", txt_name);
    v.Field("img_resourceIcon", img_resourceIcon);
    v.Field("txt_resourceAmount", txt_resourceAmount);
    v.Field("obj_disableButton", obj_disableButton);
}

// Serves both as the way in and as the redraw after a purchase, so it has to work on a panel that
// is already open. Without a local player it leaves everything as it was.
void UIDungeonShopPopup::Open() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    const ScriptableDungeonSummon* table = ScriptableDungeonSummon::Instance();
    // Without the summon table the icon is cleared with an empty sprite, and the rest of the popup
    // is still filled.
    widgets::ShowSprite(img_resourceIcon.get(), table ? table->summonDungeonItemIcon : SpriteRef{});
    if (txt_resourceName) txt_resourceName->SetText(ScriptableDungeonSummon::GetDungeonItemName());
    const int32_t balance = Balance(*player);
    if (txt_resourceAmount) txt_resourceAmount->SetText(std::to_string(balance));
    if (panel) panel->SetActive(true);
    const auto& infos = ScriptableDungeonSummon::dungeonShopInfos();
    UIUtility::SetChildCount(originalSlot.get(), static_cast<int>(infos.size()), content.get());
    // The rows keep this callback beyond the call, so it holds a Ref and tests it when run instead
    // of relying on a raw this pointer.
    engine::Ref<UIDungeonShopPopup> self(this);
    // The loop stops at the smaller of the offer and child counts, and does nothing when content
    // is unset.
    for (size_t i = 0; i < infos.size() && content && static_cast<int>(i) < content->childCount(); ++i) {
        engine::GameObject* child = content->GetChild(static_cast<int>(i))->gameObject();
        if (auto* slot = child->GetComponent<UIDungeonShopPopupSlot>())
            slot->SetSlot(infos[i], balance, [self] {
                if (self) self->Open();
            });
    }
}

void UIDungeonShopPopup::Close() {
    if (panel) panel->SetActive(false);
}

bool UIDungeonShopPopup::IsOpen() const { return panel && panel->activeSelf(); }

// OnClickBuy belongs to the row class, so it is registered under that type; Close is the popup's
// own.
void UIDungeonShopPopup::RegisterMethods() {
    engine::MethodRegistry::Register<UIDungeonShopPopup>("Close", &UIDungeonShopPopup::Close);
    engine::MethodRegistry::Register<UIDungeonShopPopupSlot>("OnClickBuy", &UIDungeonShopPopupSlot::OnClickBuy);
}

UIDungeonShopPopup* UIDungeonShopPopup::Create(engine::Transform* parent) {
    using namespace dungeon_ui;
    RegisterMethods();
    engine::GameObject* root = widgets::Area(parent, "UIDungeonShopPopup", {0.5f, 0.5f}, {720, 1280}, {0, 0});
    auto* popup = root->AddComponent<UIDungeonShopPopup>();
    engine::GameObject* panel = nullptr;
    // The frame carries the widgets, while panel, set through the last argument, is the object
    // that Open and Close switch.
    engine::GameObject* frame = Backdrop(root->transform(), "panel", {660, 1040}, panel);
    popup->panel = panel;
    engine::Transform* f = frame->transform();
    popup->img_resourceIcon = widgets::Icon(f, "img_resourceIcon", {0, 1}, {48, 48}, {20, -16});
    popup->txt_resourceName = Label(f, "txt_resourceName", 24, {0, 1}, {260, 48}, {76, -16}, true);
    popup->txt_resourceAmount = Label(f, "txt_resourceAmount", 26, {0, 1}, {140, 48}, {340, -16});
    widgets::BoundButton(f, "btn_close", GameUtil::GetLocalizedText("UIConst_Button_Close"), popup, "Close", {1, 1},
                         {110, 56}, {-12, -12});

    // The rows go under the transform ScrollList returns. The cell size of 600 by 96 matches the
    // template row below, so keep the two equal.
    popup->content = ScrollList(f, "list", {620, 940}, {0, -84}, {600, 96});

    // Template for the rows, a child of the frame and not of content, so that Open does not count
    // it as an offer.
    engine::GameObject* row = widgets::Area(f, "originalSlot", {0.5f, 0.5f}, {600, 96}, {0, 0});
    engine::ui::Image* back = Controls::CreateImage(row->transform(), "back", Color(0.24f, 0.27f, 0.33f, 1));
    Controls::Place(back->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* slot = row->AddComponent<UIDungeonShopPopupSlot>();
    engine::Transform* r = row->transform();
    // Both icon frames share one place and size, since SetSlot shows only one of them at a time.
    engine::GameObject* equipFrame = widgets::Area(r, "obj_equipIcon", {0, 0.5f}, {80, 80}, {10, 0});
    equipFrame->AddComponent<engine::ui::Image>()->color = Color(0.55f, 0.4f, 0.2f, 1);
    slot->obj_equipIcon = equipFrame;
    slot->img_equipIcon = widgets::Icon(equipFrame->transform(), "img_equipIcon", {0.5f, 0.5f}, {68, 68}, {0, 0});
    engine::GameObject* etcFrame = widgets::Area(r, "obj_etcIcon", {0, 0.5f}, {80, 80}, {10, 0});
    etcFrame->AddComponent<engine::ui::Image>()->color = Color(0.3f, 0.35f, 0.45f, 1);
    slot->obj_etcIcon = etcFrame;
    slot->img_etcIcon = widgets::Icon(etcFrame->transform(), "img_etcIcon", {0.5f, 0.5f}, {68, 68}, {0, 0});
    slot->txt_name = Label(r, "txt_name", 24, {0, 0.5f}, {240, 44}, {100, 16}, true);
    slot->txt_amount = Label(r, "txt_amount", 22, {0, 0.5f}, {240, 40}, {100, -22}, true);
    // The caption is empty because the resource icon and the balance and price text are laid over
    // the button instead.
    engine::ui::Button* buy =
        widgets::BoundButton(r, "btn_buy", "", slot, "OnClickBuy", {1, 0.5f}, {220, 72}, {-10, 0});
    slot->img_resourceIcon = widgets::Icon(buy->transform(), "img_resourceIcon", {0, 0.5f}, {40, 40}, {10, 0});
    slot->txt_resourceAmount = Label(buy->transform(), "txt_resourceAmount", 22, {1, 0.5f}, {160, 60}, {-6, 0});
    // Added after the icon and the text, so it covers them too when the balance is too low.
    slot->obj_disableButton = Cover(buy->transform(), "obj_disableButton");
    // The template stays hidden; SetSlot switches on each row it fills.
    row->SetActive(false);
    popup->originalSlot = row;

    panel->SetActive(false);
    return popup;
}

void UIDungeonShopPopup::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("img_resourceIcon", img_resourceIcon);
    v.Field("txt_resourceName", txt_resourceName);
    v.Field("txt_resourceAmount", txt_resourceAmount);
    v.Field("originalSlot", originalSlot);
    v.Field("content", content);
}

}  // namespace game
