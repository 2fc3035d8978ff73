/*
 * Shows one shop package: its icon, name, sale text, price and a scrolling list of contents, and
 * starts its purchase. Create builds the hidden window and one row template; Open stores the
 * package and hands its entries to the recycling list, which fills each row through
 * UpdateScrollObject. A row keeps its item so that a tap on the icon can open the item's details
 * with the amount the player holds. The buy button passes the stored package on, through the
 * confirmation window when one is needed, to BuyPackage and the local player.
 */
#include "game/shop/ui/ui_package_detail.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/data/costume_info.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_content_item_detail_popup.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/shop_ui_build.hpp"
#include "game/shop/ui/ui_purchase_auth.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;

// Runs each time the list gives this row an entry, so a row may go from an ordinary item to a
// season pass or back; both fill methods therefore set or clear itemInfo.
void UIShopPopup_packageDetailItem::UpdateScrollObject(const ScriptableItemAndAmount& entry, int32_t index) {
    ScrollEntry::UpdateScrollObject(entry, index);
    // Each row is a copy of the template: its icon button must call this row.
    if (btn_icon) {
        engine::Ref<UIShopPopup_packageDetailItem> self(this);
        // Clearing first keeps one listener per row; without it a reused row would gain another at
        // each update and one tap would call OnClickIcon several times.
        btn_icon->onClick.RemoveAllListeners();
        btn_icon->onClick.AddListener([self] {
            if (self) self->OnClickIcon();
        });
    }
    ItemInfoPtr info = entry.itemInfo();
    // An entry that resolves to no item also gives null here and goes on to Initialize, which
    // handles it.
    if (auto* pass = dynamic_cast<const ShopSeasonPassInfo*>(info.get()))
        InitializeSeasonPass(*pass);
    else
        Initialize(entry);
}

void UIShopPopup_packageDetailItem::Initialize(const ScriptableItemAndAmount& entry) {
    // The template is inactive, so the row has to be switched on before it can be seen.
    widgets::Show(gameObject(), true);
    itemInfo = entry.itemInfo();
    if (!itemInfo) {
        if (txt_name) txt_name->SetText("");
        return;
    }
    // A costume's row is filled in only while there is a local player; other kinds of item do not
    // need one.
    if (dynamic_cast<const CostumeInfo*>(itemInfo.get()) && !Player::localPlayer) {
        if (txt_name) txt_name->SetText("");
        return;
    }
    widgets::ShowSprite(img_icon.get(), itemInfo->image);
    // An item named "Potion" with amount 3 reads "Potion X 3".
    if (txt_name) txt_name->SetText(engine::Format("{0} X {1}", itemInfo->GetName(), entry.amount));
    if (txt_desc) txt_desc->SetText(itemInfo->GetDescription());
}

void UIShopPopup_packageDetailItem::InitializeSeasonPass(const ShopSeasonPassInfo& pass) {
    widgets::Show(gameObject(), true);
    widgets::ShowSprite(img_icon.get(), pass.packageIconImage);
    if (txt_name) txt_name->SetText(pass.GetName());
    if (txt_desc) txt_desc->SetText(pass.GetDescription());
    // A season pass has no item detail to open: with itemInfo empty, OnClickIcon returns at once.
    // Clearing it also drops the item a reused row showed before.
    itemInfo.reset();
}

// itemInfo is left out, as each update of the row sets or clears it anew.
void UIShopPopup_packageDetailItem::VisitFields(engine::FieldVisitor& v) {
    ScrollEntry::VisitFields(v);
    v.Field("btn_icon", btn_icon);
    v.Field("img_icon", img_icon);
    v.Field("txt_name", txt_name);
    v.Field("txt_desc", txt_desc);
}

void UIShopPopup_packageDetailItem::OnClickIcon() {
    Player* player = Player::localPlayer.get();
    GameUIManager* ui = GameUIManager::Instance();
    if (!itemInfo || !player || !ui || !PanelScreens::Of(*ui).contentItemDetailPopup) return;
    // The amount held is read by key as for content resources, whatever the entry's kind.
    int64_t held = 0;
    switch (itemInfo->intKey) {
        case ScriptableContents::GoldIndex:
            // The gold amount is brought into the int64_t range that held and the detail popup
            // work with.
            held = engine::SaturateToInt64(player->gold);
            break;
        case ScriptableContents::RubyIndex:
            held = player->ruby;
            break;
        case ScriptableContents::GemIndex:
            held = player->gem();
            break;
        case ScriptableContents::EnchantStoneIndex:
            held = player->enchantStone;
            break;
        default:
            held = player->GetContentResourceAmount(itemInfo->intKey);
            break;
    }
    PanelScreens::Of(*ui).contentItemDetailPopup->Open(itemInfo.get(), held);
}

void UIShopPopup_packageDetail::Open(const ShopPackageInfo* package) {
    packageInfo = package;
    widgets::Show(panel.get(), true);
    if (!package) return;
    if (txt_packageName) txt_packageName->SetText(package->GetName());
    widgets::ShowSprite(img_packageIcon.get(), package->image);
    widgets::Show(obj_packageSaleDesc.get(), package->showSaleDesc);
    if (package->showSaleDesc && txt_packageSaleDesc) txt_packageSaleDesc->SetText(package->GetSaleDescText());
    std::vector<ScriptableItemAndAmount> entries;
    // A season pass is listed as a single row standing for itself: one shop entry with its own key
    // and amount 1, which UpdateScrollObject resolves back to the pass. Other packages list the
    // contents they carry.
    if (dynamic_cast<const ShopSeasonPassInfo*>(package))
        entries.emplace_back(ItemType::shop, package->intKey, 1);
    else
        entries = package->packageSlotItemInfos;
    // The list is set up once and later openings just replace its entries. If the scroll view or
    // the template is missing, the flag stays false and the next Open tries again.
    if (isScrollInitiated) {
        itemScroll.ChangeList(std::move(entries), 0, true);
    } else if (dynamicScrollRect && originalItem) {
        itemScroll.spacing = 5;
        itemScroll.Initiate(dynamicScrollRect.get(), std::move(entries), 0, originalItem->gameObject(), true);
        isScrollInitiated = true;
    }
    if (txt_price) txt_price->SetText(package->GetPriceText());
}

// Buys at once when the confirmation is already given or no confirmation window exists; otherwise
// that window receives the package and the function to call.
void UIShopPopup_packageDetail::OnClickBuy() {
    if (UIPurchaseAuth::IsPurchaseAuth() || !ShopScreens::Get().purchaseAuth)
        BuyPackage(packageInfo);
    else
        ShopScreens::Get().purchaseAuth->Open(packageInfo, [](const ShopPackageInfo* p) { BuyPackage(p); });
    Close();
}

void UIShopPopup_packageDetail::Close() { widgets::Show(panel.get(), false); }

bool UIShopPopup_packageDetail::IsShow() const { return panel && panel->activeSelf(); }

// Static, so the confirmation can call it without a popup. With no local player nothing is bought.
void UIShopPopup_packageDetail::BuyPackage(const ShopPackageInfo* package) {
    if (Player* player = Player::localPlayer.get()) player->BuyPackageProduct(package);
}

namespace {

// The row template of the contents list: icon button, name and description; kept hidden, the list copies it.
UIShopPopup_packageDetailItem* BuildItemRow(engine::Transform* parent) {
    engine::GameObject* row = shop_ui::Box(parent, "originalItem", {0.5f, 1}, {600, 110}, {0, 0}, shop_ui::kSlotColor);
    auto* item = row->AddComponent<UIShopPopup_packageDetailItem>();
    // No click handler is given here, since UpdateScrollObject binds one for each row.
    item->btn_icon = shop_ui::Press(row->transform(), "btn_icon", "", {0, 0.5f}, {90, 90}, {10, 0}, {});
    item->img_icon = widgets::Icon(item->btn_icon->transform(), "img_icon", {0.5f, 0.5f}, {80, 80}, {0, 0});
    item->txt_name = shop_ui::Label(row->transform(), "txt_name", "", 24, {0, 1}, {470, 40}, {115, -8});
    item->txt_desc =
        shop_ui::Label(row->transform(), "txt_desc", "", 18, {0, 0}, {470, 50}, {115, 6}, {0.8f, 0.8f, 0.8f, 1});
    row->SetActive(false);
    return item;
}

}  // namespace

// The window starts hidden and without package data; Open supplies the texts, icon and rows.
UIShopPopup_packageDetail* UIShopPopup_packageDetail::Create(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("UIShopPopup_packageDetail", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* popup = root->AddComponent<UIShopPopup_packageDetail>();
    engine::GameObject* panel = shop_ui::Fill(root->transform(), "panel", shop_ui::kDimColor);
    popup->panel = panel;
    engine::GameObject* frame =
        shop_ui::Box(panel->transform(), "frame", {0.5f, 0.5f}, {660, 900}, {0, 40}, shop_ui::kPanelColor);
    engine::Transform* f = frame->transform();
    popup->img_packageIcon = widgets::Icon(f, "img_packageIcon", {0.5f, 1}, {140, 140}, {0, -20});
    popup->txt_packageName = shop_ui::Label(f, "txt_packageName", "", 30, {0.5f, 1}, {600, 50}, {0, -170});
    popup->obj_packageSaleDesc =
        shop_ui::Box(f, "obj_packageSaleDesc", {0.5f, 1}, {600, 40}, {0, -225}, {0, 0, 0, 0.35f});
    // A child of the sale bar, so hiding the bar for a package without a sale text hides this
    // label too.
    popup->txt_packageSaleDesc = shop_ui::Label(popup->obj_packageSaleDesc->transform(), "txt_packageSaleDesc", "", 22,
                                                {0.5f, 0.5f}, {600, 40}, {0, 0}, shop_ui::kOnColor);
    engine::ui::ScrollRect* scroll = Controls::CreateScrollView(f, "dynamicScrollRect");
    Controls::Place(scroll->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {600, 480}, {0, -280});
    popup->dynamicScrollRect = scroll;
    popup->originalItem = BuildItemRow(f);
    shop_ui::Press(f, "btn_close", "X", {1, 1}, {64, 56}, {-10, -10}, [popup] { popup->Close(); });
    engine::ui::Button* buy =
        shop_ui::Press(f, "btn_buy", "", {0.5f, 0}, {320, 90}, {0, 30}, [popup] { popup->OnClickBuy(); });
    // The buy button is made without a caption because its label serves as the price text that
    // Open writes.
    popup->txt_price = widgets::ButtonLabel(buy);
    panel->SetActive(false);
    return popup;
}

}  // namespace game
