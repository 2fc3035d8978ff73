/*
 * Builds and runs the shop's gacha page: a grid of product slots, a detail window with variant
 * tabs, and a probability table laid over that window. CreateGachaTab sorts the catalogue into
 * groups and builds the widgets, and opening the tab then binds each slot to its record. A slot
 * click goes through the tab to the group of the product's type, which the detail window copies
 * and uses for its tabs. Buying closes the window and hands the selected record to the local
 * player. Refreshes of the window depend on its shown flag and on a check supplied by the tab, so
 * both must be set first.
 */
#include "game/shop/ui/ui_shop_gacha.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/shop/gacha/scriptable_gacha_prob.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/shop_ui_build.hpp"
#include "game/shop/ui/ui_contents_resource.hpp"
#include "game/shop/ui/ui_gacha_result_popup.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;

// Finds the record by gachaIndex on each call, so gachaIndex must be set beforehand. A missing
// record hides the slot, and a later call that finds one shows it again.
void UIShopPopup_gachaItem::Initialize(std::function<void(const ShopGachaInfo*)> handler) {
    onClick = std::move(handler);
    gachaInfo = ScriptableShop::Instance().Find<ShopGachaInfo>(gachaIndex);
    widgets::Show(gameObject(), gachaInfo != nullptr);
    if (!gachaInfo) return;
    if (txt_name) txt_name->SetText(gachaInfo->GetName());
    widgets::ShowSprite(img_icon.get(), gachaInfo->image);
    // salePercent is the share of the price that remains, not the reduction: 0.8 gives (1 - 0.8) *
    // 100 and the badge reads 20. A value of 1 or more hides the badge.
    const bool sale = gachaInfo->salePercent < 1.0f;
    widgets::Show(obj_sale.get(), sale);
    if (sale && txt_sale) {
        const float percent = (1.0f - gachaInfo->salePercent) * 100.0f;
        txt_sale->SetText(
            engine::Format(GameUtil::GetLocalizedText("UIConst_Shop_SalePercent"), engine::Format("{0:F0}", percent)));
    }
    if (txt_price) txt_price->SetText(std::to_string(gachaInfo->shopPrice));
}

// gachaInfo is null if Initialize found no record; the tab's own OnClickSlot drops a null product.
void UIShopPopup_gachaItem::OnClickSlot() {
    if (onClick) onClick(gachaInfo);
}

void GachaDetailTabInfo::SetOn(bool on) const {
    widgets::Show(obj_tabOn.get(), on);
    widgets::Show(obj_tabOff.get(), !on);
}

// The order matters: group, check, isShow and gachaInfo are all stored before RefreshInfo at the
// end, which returns without drawing if one of them is not in place. The group is copied, so the
// tabs work on this window's own list.
void UIShopPopup_gachaDetail::Open(const ShopGachaInfo* product, const GachaItemInfo& group, ShownCheck check) {
    gachaItemInfo = group;
    shownCheck = std::move(check);
    widgets::Show(panel.get(), true);
    if (contentsResource) contentsResource->Open(3);
    isShow = true;
    gachaInfo = product;
    // The tab to light is the product's position in the group: with keys 11, 12, 13 and product 12
    // it is tab 1. A product that is not in the group falls back to tab 0.
    int32_t tab = 0;
    for (size_t i = 0; product && i < group.gachaIndexes.size(); ++i)
        if (group.gachaIndexes[i] == product->intKey) {
            tab = static_cast<int32_t>(i);
            break;
        }
    if (product && txt_title) {
        if (product->gachaType == EquipType::weapon) txt_title->SetText(GameUtil::GetLocalizedText("UIConst_Shop_5"));
        if (product->gachaType == EquipType::armor) txt_title->SetText(GameUtil::GetLocalizedText("UIConst_Shop_7"));
    }
    // Stops at the shorter of the two lists, because the number of tabs is fixed in Create while
    // the group can have any length. A key without a record leaves its tab's label as it was.
    for (size_t i = 0; i < group.gachaIndexes.size() && i < tabInfos.size(); ++i) {
        const auto* record = ScriptableShop::Instance().Find<ShopGachaInfo>(group.gachaIndexes[i]);
        if (!record) continue;
        for (auto& label : tabInfos[i].txt_tabNames)
            if (label) label->SetText(record->GetAmountText());
    }
    RefreshTabButtons(tab);
    RefreshInfo();
}

// Keeps gachaInfo and the copied group; OnClickBuy relies on that, since it closes the window
// before it uses gachaInfo.
void UIShopPopup_gachaDetail::Close() {
    widgets::Show(panel.get(), false);
    isShow = false;
}

// Hands over a check to call later instead of a value, so the answer follows the window as it
// opens and closes.
void UIShopPopup_gachaDetail::InitializeObserver() {
    if (contentsResource) contentsResource->InitializeObserver([this] { return IsRefreshable(); });
}

// Needs both this window and its tab to be shown. Before the first Open shownCheck is empty, so it
// is tested before it is called.
bool UIShopPopup_gachaDetail::IsRefreshable() const { return isShow && shownCheck && shownCheck(); }

// Lights the one tab whose index matches and darkens the rest; an index outside the list darkens
// them all.
void UIShopPopup_gachaDetail::RefreshTabButtons(int32_t tab) {
    selectedTab = tab;
    for (size_t i = 0; i < tabInfos.size(); ++i) tabInfos[i].SetOn(static_cast<int32_t>(i) == tab);
}

// Draws from gachaInfo alone, so callers change that field first and then call this.
void UIShopPopup_gachaDetail::RefreshInfo() {
    if (!IsRefreshable() || !gachaInfo) return;
    if (txt_gachaAmount) txt_gachaAmount->SetText(gachaInfo->GetAmountText());
    if (txt_gachaName) txt_gachaName->SetText(gachaInfo->GetName());
    if (txt_gachaDesc) txt_gachaDesc->SetText(gachaInfo->GetDescription());
    widgets::ShowSprite(img_gachaIcon.get(), gachaInfo->image);
    if (txt_gachaPrice) txt_gachaPrice->SetText(std::to_string(gachaInfo->shopPrice));
}

// The lookup goes by tab within the copied group. The window can have more tab buttons than the
// group has products: with three products, tab 3 gives null.
const ShopGachaInfo* UIShopPopup_gachaDetail::GetGachaInfo(EquipType, int32_t tab) const {
    if (tab < 0 || static_cast<size_t>(tab) >= gachaItemInfo.gachaIndexes.size()) return nullptr;
    return ScriptableShop::Instance().Find<ShopGachaInfo>(gachaItemInfo.gachaIndexes[static_cast<size_t>(tab)]);
}

// The record is fetched before anything changes, so a click on a tab without a product leaves the
// selection and the texts as they are.
void UIShopPopup_gachaDetail::OnClickTab(int32_t tab) {
    if (!IsRefreshable()) return;
    const ShopGachaInfo* record = GetGachaInfo(gachaItemInfo.gachaType, tab);
    if (!record) return;
    RefreshTabButtons(tab);
    gachaInfo = record;
    RefreshInfo();
}

// Without a local player the window stays open and nothing is bought.
void UIShopPopup_gachaDetail::OnClickBuy() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    Close();
    player->OnClickGacha(gachaInfo);
}

// The table covers weapons and armor; another type gets a message instead. The level is set before
// the refresh, which reads it, and the table starts at the highest level rather than at the
// player's.
void UIShopPopup_gachaDetail::OpenProbTable() {
    if (gachaItemInfo.gachaType != EquipType::weapon && gachaItemInfo.gachaType != EquipType::armor) {
        if (UISystemMessage* messages = UISystemMessage::Instance())
            messages->CreateMessagePopup(GameUtil::GetLocalizedText("UIConst_Shop_15"));
        return;
    }
    showGachaLevel = ScriptableGachaProb::GachaMaxLevel();
    RefreshProbTable();
    widgets::Show(probTablePanel.get(), true);
}

void UIShopPopup_gachaDetail::CloseProbTable() { widgets::Show(probTablePanel.get(), false); }

// Stops at 1, which keeps the row index showGachaLevel - 1 from going below 0.
void UIShopPopup_gachaDetail::ProbTableLeftButton() {
    if (showGachaLevel <= 1) return;
    --showGachaLevel;
    RefreshProbTable();
}

void UIShopPopup_gachaDetail::ProbTableRightButton() {
    if (showGachaLevel >= ScriptableGachaProb::GachaMaxLevel()) return;
    ++showGachaLevel;
    RefreshProbTable();
}

namespace {

// Builder passed to EnsureRows. It leaves the row at the top of its parent; RefreshProbTable
// spaces the rows afterwards.
UIShopPopup_ProbTableSlot* BuildProbRow(engine::Transform* parent) {
    engine::GameObject* row = Controls::CreateUIObject("probTableSlot", parent);
    Controls::Place(row, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {560, 40});
    auto* slot = row->AddComponent<UIShopPopup_ProbTableSlot>();
    slot->GradeText = shop_ui::Label(row->transform(), "GradeText", "", 24, {0, 0.5f}, {260, 40}, {10, 0});
    slot->ProbText = shop_ui::Label(row->transform(), "ProbText", "", 24, {1, 0.5f}, {260, 40}, {-10, 0});
    return slot;
}

}  // namespace

void UIShopPopup_gachaDetail::RefreshProbTable() {
    RefreshTierText();
    const ScriptableGachaProb& table = ScriptableGachaProb::Instance();
    Player* player = Player::localPlayer.get();
    if (!player) {
        CloseProbTable();
        return;
    }
    if ((gachaItemInfo.gachaType == EquipType::weapon || gachaItemInfo.gachaType == EquipType::armor) &&
        probTableGachaLevelText)
        probTableGachaLevelText->SetText(
            engine::Format("{0} {1}", GameUtil::GetLocalizedText("UIConst_Shop_16"), showGachaLevel));
    // Levels on screen count from 1, while table rows and the player's gachaLevel count from 0. A
    // player whose gachaLevel is 4 therefore sees the heading in the highlight color when
    // showGachaLevel is 5.
    const int32_t row = showGachaLevel - 1;
    if (probTableGachaLevelText)
        probTableGachaLevelText->color = row == player->gachaLevel ? engine::Color::FromRGBA32(255, 187, 0, 255)
                                                                   : engine::Color::FromRGBA32(189, 189, 189, 255);
    if (row < 0 || static_cast<size_t>(row) >= table.weaponRarityProbInfos.size()) {
        CloseProbTable();
        return;
    }
    const std::vector<int32_t>& probs = table.weaponRarityProbInfos[static_cast<size_t>(row)].probs;
    // Asks for one row per probability, where the position in probs is also the grade. The loop
    // indexes probs by row without a bound of its own, so rows must not outnumber probs.
    auto rows = shop_ui::EnsureRows<UIShopPopup_ProbTableSlot>(probTableContents.get(), probs.size(), BuildProbRow);
    for (size_t g = 0; g < rows.size(); ++g) {
        const auto grade = static_cast<int32_t>(g);
        // Rows are 40 high and placed 42 apart, which leaves a gap of 2: row 3 sits at y = -126.
        if (auto* rt = rows[g]->GetComponent<engine::ui::RectTransform>())
            rt->SetAnchoredPosition({0, -static_cast<float>(g) * 42.0f});
        if (rows[g]->GradeText) {
            rows[g]->GradeText->SetText(ScriptableEquip::GetGradeText(grade));
            rows[g]->GradeText->color = ScriptableEquip::GetGradeColor(grade);
        }
        // Stored values are whole numbers in units of 1/10000 percent: 25000 shows as 2.500% and
        // 1000000 as 100.000%.
        if (rows[g]->ProbText)
            rows[g]->ProbText->SetText(engine::Format("{0:F3}", static_cast<float>(probs[g]) / 10000.0f) + "%");
    }
}

void UIShopPopup_gachaDetail::RefreshTierText() {
    std::string text;
    const size_t n = ScriptableGachaProb::tierProb.size();
    for (size_t i = 0; i < n; ++i) {
        text += ScriptableEquip::GetTierText(static_cast<int32_t>(i)) + " " +
                engine::Format("{0:F3}", ScriptableGachaProb::tierProb[i] * 100.0f) + "%";
        if (i + 1 < n) text += " / ";
        // Breaks the line after entry n / 2: with five tiers, entries 0 to 2 stand on the first
        // line and 3 and 4 on the second.
        if (i == n / 2) text += "\n";
    }
    if (probTableTierText) probTableTierText->SetText(text);
}

// Builds the window once, hidden and without product texts; Open fills it. The button handlers
// hold the plain page pointer, and the buttons themselves sit below the page's own object.
UIShopPopup_gachaDetail* UIShopPopup_gachaDetail::Create(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("UIShopPopup_gachaDetail", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* page = root->AddComponent<UIShopPopup_gachaDetail>();
    // The component lives on root and only this child is shown or hidden, so the component's
    // object stays active while the window is closed.
    engine::GameObject* panel = shop_ui::Fill(root->transform(), "panel", shop_ui::kDimColor);
    page->panel = panel;
    engine::GameObject* frame =
        shop_ui::Box(panel->transform(), "frame", {0.5f, 0.5f}, {680, 960}, {0, 60}, shop_ui::kPanelColor);
    engine::Transform* f = frame->transform();
    page->txt_title = shop_ui::Label(f, "txt_title", "", 32, {0.5f, 1}, {500, 56}, {0, -12}, shop_ui::kOnColor);
    shop_ui::Press(f, "btn_close", "X", {1, 1}, {64, 56}, {-10, -12}, [page] { page->Close(); });
    page->contentsResource = UIContentsResource::Create(f);
    // Seven tabs of width 90, placed 94 apart, fit the 680 wide frame: the last starts at 10 + 6 *
    // 94 = 574 and ends at 664. The index captured here is the position in the group's
    // gachaIndexes.
    for (int i = 0; i < 7; ++i) {
        const float x = 10.0f + static_cast<float>(i) * 94.0f;
        engine::ui::Button* tab = shop_ui::Press(f, "tab_" + std::to_string(i), "", {0, 1}, {90, 56}, {x, -140},
                                                 [page, i] { page->OnClickTab(i); });
        GachaDetailTabInfo info;
        info.txt_tabNames.push_back(widgets::ButtonLabel(tab));
        if (info.txt_tabNames.back()) info.txt_tabNames.back()->fontSize = 18;
        // Both bars take the same place on the button, so SetOn has to show one and hide the
        // other.
        info.obj_tabOn = shop_ui::Box(tab->transform(), "obj_tabOn", {0.5f, 0}, {90, 6}, {0, 0}, shop_ui::kOnColor);
        info.obj_tabOff = shop_ui::Box(tab->transform(), "obj_tabOff", {0.5f, 0}, {90, 6}, {0, 0}, shop_ui::kOffColor);
        page->tabInfos.push_back(info);
    }
    page->img_gachaIcon = widgets::Icon(f, "img_gachaIcon", {0.5f, 1}, {180, 180}, {0, -220});
    page->txt_gachaName = shop_ui::Label(f, "txt_gachaName", "", 30, {0.5f, 1}, {600, 48}, {0, -410});
    page->txt_gachaAmount =
        shop_ui::Label(f, "txt_gachaAmount", "", 26, {0.5f, 1}, {600, 40}, {0, -460}, shop_ui::kOnColor);
    page->txt_gachaDesc = shop_ui::Label(f, "txt_gachaDesc", "", 22, {0.5f, 1}, {600, 120}, {0, -510});
    shop_ui::Press(f, "btn_probTable", GameUtil::GetLocalizedText("UIConst_Shop_17"), {0, 0}, {240, 70}, {40, 40},
                   [page] { page->OpenProbTable(); });
    engine::ui::Button* buy =
        shop_ui::Press(f, "btn_buy", "", {1, 0}, {300, 90}, {-40, 30}, [page] { page->OnClickBuy(); });
    widgets::ShowSprite(widgets::Icon(buy->transform(), "img_gem", {0, 0.5f}, {44, 44}, {14, 0}),
                        SpriteRef{"sprites/items#gem"});
    // The buy button's own label, created empty, serves as the price text.
    page->txt_gachaPrice = widgets::ButtonLabel(buy);

    // The probability table lies over the page, opaque so that the page does not show through its rows.
    engine::GameObject* table =
        shop_ui::Box(f, "probTablePanel", {0.5f, 0.5f}, {640, 760}, {0, 0}, {0.08f, 0.09f, 0.12f, 1.0f});
    page->probTablePanel = table;
    engine::Transform* t = table->transform();
    page->probTableGachaLevelText =
        shop_ui::Label(t, "probTableGachaLevelText", "", 30, {0.5f, 1}, {360, 56}, {0, -14});
    shop_ui::Press(t, "btn_left", "<", {0, 1}, {80, 56}, {20, -14}, [page] { page->ProbTableLeftButton(); });
    shop_ui::Press(t, "btn_right", ">", {1, 1}, {80, 56}, {-20, -14}, [page] { page->ProbTableRightButton(); });
    engine::GameObject* rows = Controls::CreateUIObject("probTableContents", t);
    // A height of 420 holds ten rows at the spacing of 42 used in RefreshProbTable.
    Controls::Place(rows, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {560, 420}, {0, -90});
    page->probTableContents = rows->transform();
    page->probTableTierText = shop_ui::Label(t, "probTableTierText", "", 20, {0.5f, 0}, {600, 100}, {0, 110});
    shop_ui::Press(t, "btn_closeTable", GameUtil::GetLocalizedText("UIConst_Shop_Close"), {0.5f, 0}, {200, 64}, {0, 20},
                   [page] { page->CloseProbTable(); });
    // Both start hidden, in step with isShow, which starts as false.
    table->SetActive(false);
    panel->SetActive(false);
    return page;
}

// The tab.

void UIShopPopup_gacha::Open() {
    // The base call shows the page and sets isShow. The detail window is then closed, so the tab
    // always opens on its grid, and binding the slots again reads names, prices and sales afresh.
    UIShopPopup_base::Open();
    if (gachaDetail) gachaDetail->Close();
    for (auto& item : items)
        if (item) item->Initialize([this](const ShopGachaInfo* p) { OnClickSlot(p); });
}

void UIShopPopup_gacha::InitializeObserver() {
    if (gachaDetail) gachaDetail->InitializeObserver();
}

// Passes the tab's own IsShow as the check, so the detail window stops refreshing once this tab is
// closed. A product whose type has no group opens nothing.
void UIShopPopup_gacha::OnClickSlot(const ShopGachaInfo* product) {
    if (!product || !gachaDetail) return;
    for (const GachaItemInfo& group : gachaItemInfos)
        if (group.gachaType == product->gachaType) gachaDetail->Open(product, group, [this] { return IsShow(); });
}

// Takes the group from the type that was drawn, since the results come without one; a type that
// matches no group shows no popup.
void UIShopPopup_gacha::OpenGachaResult(const std::vector<Player::GachaResult>& results, EquipType type,
                                        int32_t gachaLevel, int32_t gachaExp) {
    if (!ShopScreens::Get().gachaResultPopup) return;
    for (const GachaItemInfo& group : gachaItemInfos)
        if (group.gachaType == type)
            ShopScreens::Get().gachaResultPopup->Open(results, group, type, gachaLevel, gachaExp,
                                                      [this] { return IsShow(); });
}

// Reads the catalogue while building, so ScriptableShop must be loaded before this call. Products
// added later would not appear in the groups.
UIShopPopup_gacha* CreateGachaTab(engine::Transform* parent, engine::Transform* popupRoot) {
    engine::GameObject* page = Controls::CreateUIObject("UIShopPopup_gacha", parent);
    Controls::Place(page, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* tab = page->AddComponent<UIShopPopup_gacha>();
    // One group per equipment kind, its products in catalogue order.
    GachaItemInfo weapons{EquipType::weapon, {}};
    GachaItemInfo armors{EquipType::armor, {}};
    // Armor goes to its own group and everything else to the weapon group.
    for (const auto& g : ScriptableShop::Instance().shopGachaInfos)
        (g->gachaType == EquipType::armor ? armors : weapons).gachaIndexes.push_back(g->intKey);
    tab->gachaItemInfos = {weapons, armors};
    // The tab shows each group's first and second products.
    std::vector<int32_t> shown;
    // Takes at most two keys per group, weapons first. A group with fewer adds fewer, and the
    // following slots move up.
    for (const GachaItemInfo& group : tab->gachaItemInfos)
        for (size_t i = 0; i < group.gachaIndexes.size() && i < 2; ++i) shown.push_back(group.gachaIndexes[i]);
    for (size_t i = 0; i < shown.size(); ++i) {
        // Two columns, with rows 330 apart for slots 310 high: slot 3 lands at x = 170, y = -20 -
        // 1 * 330 = -350.
        const float x = i % 2 == 0 ? -170.0f : 170.0f;
        const float y = -20.0f - static_cast<float>(i / 2) * 330.0f;
        engine::GameObject* slot = shop_ui::Box(page->transform(), "gachaItem_" + std::to_string(i), {0.5f, 1},
                                                {320, 310}, {x, y}, shop_ui::kSlotColor);
        auto* item = slot->AddComponent<UIShopPopup_gachaItem>();
        // Only the key is set here; the slot's texts, icon and record come from Initialize when
        // the tab opens.
        item->gachaIndex = shown[i];
        engine::Transform* s = slot->transform();
        item->txt_name = shop_ui::Label(s, "txt_name", "", 24, {0.5f, 1}, {300, 40}, {0, -8});
        item->img_icon = widgets::Icon(s, "img_icon", {0.5f, 0.5f}, {140, 140}, {0, 20});
        item->obj_sale = shop_ui::Box(s, "obj_sale", {1, 1}, {120, 36}, {-6, -52}, {0.85f, 0.2f, 0.2f, 1});
        item->txt_sale =
            shop_ui::Label(item->obj_sale->transform(), "txt_sale", "", 20, {0.5f, 0.5f}, {120, 36}, {0, 0});
        engine::ui::Button* buy =
            shop_ui::Press(s, "btn_open", "", {0.5f, 0}, {280, 56}, {0, 10}, [item] { item->OnClickSlot(); });
        widgets::ShowSprite(widgets::Icon(buy->transform(), "img_gem", {0, 0.5f}, {36, 36}, {12, 0}),
                            SpriteRef{"sprites/items#gem"});
        item->txt_price = widgets::ButtonLabel(buy);
        tab->items.push_back(item);
    }
    // The window goes under popupRoot and not under the page, so it stretches over the whole popup
    // instead of the page area.
    tab->gachaDetail = UIShopPopup_gachaDetail::Create(popupRoot);
    return tab;
}

}  // namespace game
