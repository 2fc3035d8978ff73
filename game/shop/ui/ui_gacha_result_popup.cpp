/*
 * Plays back the results of a draw as a grid with one cell per different item, and offers further
 * draws below it. Open groups the results by item key and gives the draws timers in their item's
 * cell; the cell's Update runs these down, raises the count and reports each expiry to the popup.
 * The reports move a displayed level and experience on, kept apart from the player's own. The last
 * draw or a skip ends in FinishReveal, which switches to the player's figures.
 */
#include "game/shop/ui/ui_gacha_result_popup.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/shop/gacha/scriptable_gacha_prob.hpp"
#include "game/shop/ui/shop_ui_build.hpp"
#include "game/shop/ui/ui_contents_resource.hpp"
#include "game/ui/tween/property_tweens.hpp"
#include "game/ui/tween/tween_alpha.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;

// Sets a cell up for the first draw of its item and clears what an earlier opening may have left
// in it. Further draws of the same item come in through AddMaxAmount, so this has to run before
// them.
void UIGachaResultPopupItem::InitializeItem(const Player::GachaResult& result, int32_t gridPosition, int32_t drawIndex,
                                            int32_t lastDraw, bool fast, std::function<void(int32_t, bool)> revealed) {
    onRevealed = std::move(revealed);
    lastDrawIndex = lastDraw;
    // A result without equipment gets key 0, the same key Open uses when it groups the results, so
    // such results share one cell.
    itemIntKey = result.equip ? result.equip->intKey : 0;
    grade = result.equip ? result.equip->grade : 0;
    // The two lists run in parallel: entry k of both belongs to the same draw. They must be
    // cleared and filled together.
    drawIndexes.clear();
    revealTimers.clear();
    AddMaxAmount(drawIndex, fast);
    widgets::Show(obj_item.get(), false);
    widgets::Show(obj_empty.get(), false);
    if (result.equip) {
        widgets::ShowSprite(img_icon.get(), result.equip->image);
        widgets::ShowSprite(img_iconEffect.get(), result.equip->image);
    }
    isNew = result.isNew;
    if (txt_rairty) {
        txt_rairty->SetText(ScriptableEquip::GetGradeText(grade));
        txt_rairty->color = ScriptableEquip::GetGradeColor(grade);
    }
    if (txt_amount) txt_amount->SetText("");
    amount = 0;
    // The placeholders appear in grid order, independent of the draws. Position 0 would give a
    // delay of 0, which Update takes for already done, so the minimum keeps it above that.
    emptyDelay = std::max(UIGachaResultPopup::MinimumDelay,
                          static_cast<float>(gridPosition) * UIGachaResultPopup::EmptyDelayStep);
    isRevealed = false;
}

// Adds one more draw of this cell's item. The time follows from the draw's place among all
// results, not within the cell, so cells reveal in the order of the draws. Draw 0 relies on the
// minimum, because Update skips a timer of 0.
void UIGachaResultPopupItem::AddMaxAmount(int32_t drawIndex, bool fast) {
    const float step = fast ? UIGachaResultPopup::FastRevealStep : UIGachaResultPopup::RevealStep;
    revealTimers.push_back(std::max(UIGachaResultPopup::MinimumDelay, static_cast<float>(drawIndex) * step));
    drawIndexes.push_back(drawIndex);
}

namespace {

TweenScale* AddScaleTween(engine::GameObject* go, float from, float to, float duration) {
    auto* tween = go->AddComponent<TweenScale>();
    tween->from = {from, from, 1};
    tween->to = {to, to, 1};
    tween->duration = duration;
    tween->method = TweenMethod::EaseOut;
    // Left disabled so that it does not run on creation; AddAmount starts it with PlayForward.
    tween->SetEnabled(false);
    return tween;
}

}  // namespace

// Counts one draw. InitializeItem sets the amount to 0, so the first call writes "x 1".
void UIGachaResultPopupItem::AddAmount() {
    ++amount;
    if (txt_amount) txt_amount->SetText(engine::Format("x {0}", amount));
    if (tween_amountText) tween_amountText->PlayForward();
    if (tween_amountIcon_1) tween_amountIcon_1->PlayForward();
    if (tween_amountIcon_2) tween_amountIcon_2->PlayForward();
}

// Uncovers the item. With all false it counts just the draw whose timer ran out; with all true, as
// on a skip, it counts the draws still pending.
void UIGachaResultPopupItem::ShowResult(bool all) {
    isRevealed = true;
    widgets::Show(obj_item.get(), true);
    widgets::Show(obj_empty.get(), false);
    // Grade 5 and up get the highlight; grade 4 does not.
    widgets::Show(obj_rareEffect.get(), grade > 4);
    widgets::Show(obj_newEffect.get(), isNew);
    if (!all) {
        AddAmount();
        return;
    }
    // A cell holding draws 0, 4 and 9, skipped after draw 0 was counted, has two timers left and
    // ends at "x 3". Setting them to 0 keeps Update from counting these draws again or reporting
    // them.
    for (float& timer : revealTimers)
        if (timer > 0) {
            AddAmount();
            timer = 0;
        }
}

void UIGachaResultPopupItem::Update() {
    const float dt = engine::Time::deltaTime();
    // Once the item is uncovered the placeholder must not come up over it, even if its delay has
    // not run out.
    if (!isRevealed && emptyDelay > 0) {
        emptyDelay -= dt;
        if (emptyDelay <= 0) widgets::Show(obj_empty.get(), true);
    }
    for (size_t k = 0; k < revealTimers.size(); ++k) {
        // A timer at or below 0 is spent, so each draw is counted only in the frame in which its
        // timer crosses 0.
        if (revealTimers[k] <= 0) continue;
        revealTimers[k] -= dt;
        if (revealTimers[k] > 0) continue;
        // Open adds draws in ascending order, so timer 0 belongs to the item's first draw and is
        // due before the others. It uncovers the item; later ones only raise the count.
        if (k == 0)
            ShowResult(false);
        else
            AddAmount();
        if (onRevealed) {
            // Called through a copy, so the function lives until it returns even if the call leads
            // to onRevealed being replaced.
            auto callback = onRevealed;
            callback(drawIndexes[k], drawIndexes[k] == lastDrawIndex);
        }
    }
}

void UIGachaResultPopup::Open(const std::vector<Player::GachaResult>& results, const GachaItemInfo& group, EquipType,
                              int32_t gachaLevel, int32_t gachaExp, ShownCheck) {
    if (contentsResource) contentsResource->Open(3);
    gachaItemInfo = group;
    isShow = true;
    if (gachaItemContent) gachaItemContent->SetAnchoredPosition({0, 0});
    widgets::Show(panel.get(), true);
    // The starting point of the playback; OnItemRevealed raises these as draws are revealed,
    // without touching the player.
    shownGachaLevel = gachaLevel;
    shownGachaExp = gachaExp;
    ShowGachaLevel(gachaLevel, gachaExp);
    const auto n = static_cast<int32_t>(results.size());
    // From 60 results on, the draws follow each other at the fast step.
    const bool fast = n > 59;
    resultItems.clear();
    // Collects the different keys in order of first appearance, only to know how many cells are
    // needed: draws A, B, A, C need three.
    std::vector<int32_t> keys;
    for (const auto& r : results) {
        const int32_t key = r.equip ? r.equip->intKey : 0;
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    engine::Transform* grid = gachaItemContent ? gachaItemContent->transform() : nullptr;
    auto views = shop_ui::EnsureRows<UIGachaResultPopupItem>(grid, keys.size(), [](engine::Transform* parent) {
        engine::GameObject* cell = Controls::CreateUIObject("gachaItem", parent);
        Controls::Place(cell, {0, 1}, {0, 1}, {0, 1}, {120, 150});
        auto* view = cell->AddComponent<UIGachaResultPopupItem>();
        engine::GameObject* empty = shop_ui::Fill(cell->transform(), "obj_empty", shop_ui::kSlotColor);
        view->obj_empty = empty;
        engine::GameObject* item = shop_ui::Fill(cell->transform(), "obj_item", {0.28f, 0.31f, 0.38f, 1});
        view->obj_item = item;
        engine::Transform* t = item->transform();
        view->obj_rareEffect = shop_ui::Fill(t, "obj_rareEffect", {1.0f, 0.75f, 0.2f, 0.35f});
        view->img_iconEffect = widgets::Icon(t, "img_iconEffect", {0.5f, 0.5f}, {100, 100}, {0, 12});
        // The flash starts invisible; its fade tween takes it from 0.8 back to 0 when a draw is
        // counted.
        view->img_iconEffect->color = {1, 1, 1, 0.0f};
        view->img_icon = widgets::Icon(t, "img_icon", {0.5f, 0.5f}, {84, 84}, {0, 12});
        view->txt_rairty = shop_ui::Label(t, "txt_rairty", "", 18, {0.5f, 1}, {120, 26}, {0, -2});
        view->txt_amount = shop_ui::Label(t, "txt_amount", "", 22, {0.5f, 0}, {120, 30}, {0, 2});
        // Each counted draw: the count pops and a flash of the icon grows and fades behind it.
        engine::GameObject* flash = view->img_iconEffect->gameObject();
        view->tween_amountText = AddScaleTween(view->txt_amount->gameObject(), 1.5f, 1.0f, 0.2f);
        view->tween_amountIcon_1 = AddScaleTween(flash, 1.0f, 1.4f, 0.3f);
        auto* fade = flash->AddComponent<TweenAlpha>();
        fade->from = 0.8f;
        fade->to = 0.0f;
        fade->duration = 0.3f;
        fade->SetEnabled(false);
        view->tween_amountIcon_2 = fade;
        view->obj_newEffect =
            shop_ui::Label(t, "obj_newEffect", "NEW", 18, {0, 1}, {50, 24}, {2, -26}, {0.5f, 1.0f, 0.5f, 1})
                ->gameObject();
        return view;
    });
    // Five cells to a row, 130 apart across and 160 down. Cell 7 lands in column 2 of row 1, at x
    // = 10 + 260 = 270 and y = -160.
    for (size_t i = 0; i < views.size(); ++i)
        if (auto* rt = views[i]->GetComponent<engine::ui::RectTransform>())
            rt->SetAnchoredPosition({10.0f + static_cast<float>(i % 5) * 130.0f, -static_cast<float>(i / 5) * 160.0f});
    // The number of cells in use, which is also the grid position of the next one. For draws A, B,
    // A the first cell gets draws 0 and 2, the second draw 1.
    int32_t p = 0;
    for (int32_t b = 0; b < n; ++b) {
        const int32_t key = results[static_cast<size_t>(b)].equip ? results[static_cast<size_t>(b)].equip->intKey : 0;
        UIGachaResultPopupItem* view = nullptr;
        // Searches only the cells assigned in this opening. A key left in a cell from an earlier
        // opening therefore cannot match.
        for (auto& v : resultItems)
            if (v && v->itemIntKey == key) view = v.get();
        if (!view) {
            if (static_cast<size_t>(p) >= views.size()) break;
            view = views[static_cast<size_t>(p)];
            resultItems.push_back(view);
            widgets::Show(view->gameObject(), true);
            // The index n - 1 lets the cell that holds the final draw recognise it and report it
            // as the last.
            view->InitializeItem(results[static_cast<size_t>(b)], p, b, n - 1, fast,
                                 [this](int32_t index, bool last) { OnItemRevealed(index, last); });
            ++p;
        } else {
            view->AddMaxAmount(b, fast);
        }
    }
    widgets::Show(obj_SkipButton.get(), true);
    RefreshGachaButtons();
}

// Hides the page without finishing the reveal; the next Open starts its own list of cells and
// level figures.
void UIGachaResultPopup::Close() {
    isShow = false;
    widgets::Show(panel.get(), false);
}

// Gives the gem counter this popup's IsShow as its check. The lambda holds the bare pointer, so
// the popup has to exist as long as the counter can call it.
void UIGachaResultPopup::InitializeObserver() {
    if (contentsResource) contentsResource->InitializeObserver([this] { return IsShow(); });
}

// ShowResult(true) silences the remaining timers, so no cell will report the last draw any more.
// FinishReveal has to be called here for that reason.
void UIGachaResultPopup::OnClickSkip() {
    for (auto& view : resultItems)
        if (view) view->ShowResult(true);
    FinishReveal();
}

// Levels count from 0 and are shown from 1. If entry 0 of the table were 120, level 0 with 30
// experience would fill a quarter of the bar and read "Lv.1". A level past the table's end has no
// next step and shows a full bar with MAX.
void UIGachaResultPopup::ShowGachaLevel(int32_t level, int32_t exp) {
    const std::vector<int32_t>& need = ScriptableGachaProb::Instance().GachaNeedExpInfos;
    if (level >= 0 && static_cast<size_t>(level) < need.size()) {
        if (slider_gachaExp)
            slider_gachaExp->SetValue(static_cast<float>(exp) / static_cast<float>(need[static_cast<size_t>(level)]));
        if (txt_gachaLevel) txt_gachaLevel->SetText(engine::Format("Lv.{0}", level + 1));
    } else {
        if (slider_gachaExp) slider_gachaExp->SetValue(1.0f);
        if (txt_gachaLevel) txt_gachaLevel->SetText(engine::Format("MAX (Lv.{0})", level + 1));
    }
}

// Each draw before the last adds one experience to the displayed figures. The last adds nothing,
// since FinishReveal replaces them with the player's.
void UIGachaResultPopup::OnItemRevealed(int32_t, bool isLast) {
    if (isLast) {
        FinishReveal();
        return;
    }
    ++shownGachaExp;
    ApplyGachaLevelUps();
}

// Carries surplus experience over several levels. With needs of 10 and 20, level 0 and 35
// experience become level 1 with 25, then level 2 with 5, where the table ends. The level is
// compared with the table's size before the entry is read, which keeps the index in range.
void UIGachaResultPopup::ApplyGachaLevelUps() {
    const std::vector<int32_t>& need = ScriptableGachaProb::Instance().GachaNeedExpInfos;
    const auto max = static_cast<int32_t>(need.size());
    while (shownGachaLevel >= 0 && shownGachaLevel < max &&
           shownGachaExp >= need[static_cast<size_t>(shownGachaLevel)]) {
        shownGachaExp -= need[static_cast<size_t>(shownGachaLevel)];
        ++shownGachaLevel;
    }
    if (shownGachaLevel > max) shownGachaLevel = max;
    ShowGachaLevel(shownGachaLevel, shownGachaExp);
}

// Reached from the last draw and from a skip. After a skip the displayed figures lack the draws
// not yet reported, so the player's own values are taken; without a player the last display stays.
void UIGachaResultPopup::FinishReveal() {
    widgets::Show(obj_SkipButton.get(), false);
    if (Player* player = Player::localPlayer.get()) ShowGachaLevel(player->gachaLevel, player->gachaExp);
}

// Turns button k, 1 to 3, into an entry of the group. The normal set is elements 2, 3 and 4; from
// the gem threshold on it is 4, 5 and 6, so element 4 is the third button of one set and the first
// of the other. A group with too few entries gives -1.
int32_t UIGachaResultPopup::GetButtonEntry(int32_t k) const {
    Player* player = Player::localPlayer.get();
    const bool large = player && player->gem() >= LargeDrawGemThreshold;
    const size_t element = static_cast<size_t>((large ? 3 : 1) + k);
    return element < gachaItemInfo.gachaIndexes.size() ? gachaItemInfo.gachaIndexes[element] : -1;
}

void UIGachaResultPopup::RefreshGachaButtons() {
    Player* player = Player::localPlayer.get();
    engine::ui::Text* names[3] = {txt_gacha1_name.get(), txt_gacha2_name.get(), txt_gacha3_name.get()};
    engine::ui::Text* prices[3] = {txt_gacha1_price.get(), txt_gacha2_price.get(), txt_gacha3_price.get()};
    engine::GameObject* covers[3] = {obj_gacha1_disable.get(), obj_gacha2_disable.get(), obj_gacha3_disable.get()};
    // k starts at 1 to suit GetButtonEntry, while the arrays start at 0. A button without a record
    // keeps its old texts and is covered, as is one whose price exceeds the player's gems.
    for (int32_t k = 1; k <= 3; ++k) {
        const auto* info = ScriptableShop::Instance().Find<ShopGachaInfo>(GetButtonEntry(k));
        if (info && names[k - 1]) names[k - 1]->SetText(info->GetAmountText());
        if (info && prices[k - 1]) prices[k - 1]->SetText(std::to_string(info->shopPrice));
        widgets::Show(covers[k - 1], !player || !info || player->gem() < info->shopPrice);
    }
}

void UIGachaResultPopup::OnClickGacha(int32_t k) {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    // A line without its record shows the draw's own refusal.
    player->OnClickGacha(ScriptableShop::Instance().Find<ShopGachaInfo>(GetButtonEntry(k)));
}

UIGachaResultPopup* UIGachaResultPopup::Create(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("UIGachaResultPopup", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* popup = root->AddComponent<UIGachaResultPopup>();
    engine::GameObject* panel = shop_ui::Fill(root->transform(), "panel", {0.05f, 0.06f, 0.09f, 0.96f});
    popup->panel = panel;
    engine::Transform* p = panel->transform();
    shop_ui::Label(p, "txt_title", GameUtil::GetLocalizedText("UIConst_Shop_18"), 34, {0.5f, 1}, {500, 60}, {0, -30},
                   shop_ui::kOnColor);
    popup->contentsResource = UIContentsResource::Create(p);
    // The level and its bar sit on one line below the gem counter.
    popup->txt_gachaLevel = shop_ui::Label(p, "txt_gachaLevel", "", 26, {0, 1}, {200, 44}, {30, -130});
    popup->slider_gachaExp = widgets::Bar(p, "slider_gachaExp", {0, 1}, {420, 24}, {250, -140});
    // The grid scrolls inside its area; opening puts it back at the area's top.
    engine::GameObject* area = Controls::CreateUIObject("gachaItemArea", p);
    Controls::Place(area, {0, 1}, {0, 1}, {0, 1}, {660, 800}, {20, -180});
    engine::GameObject* grid = Controls::CreateUIObject("gachaItemContent", area->transform());
    Controls::Place(grid, {0, 1}, {0, 1}, {0, 1}, {660, 800}, {0, 0});
    popup->gachaItemContent = grid->GetComponent<engine::ui::RectTransform>();
    engine::ui::Button* skip =
        shop_ui::Press(p, "obj_SkipButton", "SKIP", {1, 1}, {140, 60}, {-20, -30}, [popup] { popup->OnClickSkip(); });
    popup->obj_SkipButton = skip->gameObject();
    shop_ui::Press(p, "btn_close", GameUtil::GetLocalizedText("UIConst_Shop_Close"), {0.5f, 0}, {200, 64}, {0, 160},
                   [popup] { popup->Close(); });
    // Pointers to the popup's numbered fields let one loop fill all three sets.
    engine::Ref<engine::ui::Text>* nameFields[3] = {&popup->txt_gacha1_name, &popup->txt_gacha2_name,
                                                    &popup->txt_gacha3_name};
    engine::Ref<engine::ui::Text>* priceFields[3] = {&popup->txt_gacha1_price, &popup->txt_gacha2_price,
                                                     &popup->txt_gacha3_price};
    engine::Ref<engine::GameObject>* coverFields[3] = {&popup->obj_gacha1_disable, &popup->obj_gacha2_disable,
                                                       &popup->obj_gacha3_disable};
    for (int k = 0; k < 3; ++k) {
        const float x = -220.0f + static_cast<float>(k) * 220.0f;
        // The lambda takes k by value, since the loop variable is gone by the time the button is
        // pressed. Centres at -220, 0 and 220 leave 20 units between buttons 200 wide.
        engine::ui::Button* b =
            shop_ui::Press(p, "btn_gacha" + std::to_string(k + 1), "", {0.5f, 0}, {200, 110}, {x, 30}, [popup, k] {
                if (k == 0) popup->OnClickGacha1();
                if (k == 1) popup->OnClickGacha2();
                if (k == 2) popup->OnClickGacha3();
            });
        if (engine::ui::Text* label = widgets::ButtonLabel(b)) {
            label->SetText("");
            *nameFields[k] = label;
            // The button's own label becomes the name line and moves to the top edge, which leaves
            // the lower part for the gem and the price.
            Controls::Place(label->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {190, 44}, {0, -6});
        }
        engine::ui::Image* gem = widgets::Icon(b->transform(), "img_gem", {0, 0}, {34, 34}, {20, 12});
        widgets::ShowSprite(gem, SpriteRef{"sprites/items#gem"});
        *priceFields[k] = shop_ui::Label(b->transform(), "txt_price", "", 24, {0.5f, 0}, {120, 40}, {16, 8});
        engine::GameObject* cover = shop_ui::Fill(b->transform(), "obj_disable", {0, 0, 0, 0.55f});
        // The cover only darkens the button. A tap passes through it, so OnClickGacha still runs
        // and the player object answers.
        cover->GetComponent<engine::ui::Image>()->raycastTarget = false;
        *coverFields[k] = cover;
    }
    // Built hidden; Open fills the page and shows it.
    panel->SetActive(false);
    return popup;
}

}  // namespace game
