/*
 * Runs the summon page: it draws the attach slots and the grid of summons from the local player's
 * records and decides what a click on them does. Observer messages and Open lead to
 * RefreshContents, which rebuilds both parts but does nothing while the page is hidden. A grid
 * cell passes its monster's key to the page's OnClickSlot, where isMixState chooses between the
 * summon popup and the mix popup. Attach slots have a mode of their own, begun by StartAttachSlot
 * and ended by EndAttachSlot. Cell p of the grid shows summonList[p], and several methods depend
 * on that match.
 */
#include "game/panel/ui/summon/ui_bottom_summon.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/text/utf.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/camera/ui/black_white_image.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/ui_mix_monster_popup.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_summon_popup.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/ui/color_utils.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

// Fills a cell that may have shown another monster before, so both texts are blanked first and
// written only when record and monster are both present. The monster and the record are kept as
// plain pointers, not copies. monsterInfo has to be set before SetSelect, which compares against
// it.
void UIBottomSkillListSlot::Initialize(Player& player, const SummonSlot* slot, const MonsterInfo* monster,
                                       std::function<void(int32_t)> action) {
    monsterInfo = monster;
    clickAction = std::move(action);
    summonSlot = slot;
    if (obj_hasSlot) obj_hasSlot->SetActive(true);
    if (obj_emptySlot) obj_emptySlot->SetActive(false);
    widgets::ShowSprite(img_icon, monster ? &monster->portait : nullptr);
    if (txt_level) txt_level->SetText("");
    if (txt_name) txt_name->SetText("");
    if (slot && monster) {
        std::string name = monster->GetName();
        // Length is counted in UTF-16 units, not bytes, so a name in a multi-byte script is not
        // cut too early. A name of 5 units stays whole; "ABCDEF" has 6 and becomes "ABCDE..".
        if (engine::Utf16Length(name) > NameUnits) name = engine::TruncateUtf16(name, NameUnits) + "..";
        if (txt_name) {
            txt_name->SetText(std::move(name));
            txt_name->color = ColorUtils::GetElemetalColor(monster->atkElementType);
        }
        if (txt_level) txt_level->SetText(engine::Format("Lv.{0}", slot->level));
    }
    SetHasItem(slot != nullptr);
    SetSelect(player);
}

void UIBottomSkillListSlot::InitializeEmptySlot() {
    if (obj_hasSlot) obj_hasSlot->SetActive(false);
    if (obj_emptySlot) obj_emptySlot->SetActive(true);
    if (obj_select) obj_select->SetActive(false);
}

void UIBottomSkillListSlot::SetHasItem(bool has) { UIUtility::SetOwnedImage(has, img_icon.get(), blackWhiteIcon); }

// The mark depends on the player's attached summons, not on the cell's own record. Without a
// monster nothing can match, so the mark is switched off.
void UIBottomSkillListSlot::SetSelect(const Player& player) {
    bool attached = false;
    for (const AttachSummonSlot& slot : player.attachSummons)
        if (monsterInfo && slot.Value == monsterInfo->intKey) attached = true;
    if (obj_select) obj_select->SetActive(attached);
}

// Switches the cell between its two readings. For a record with level 7 and amount 3 it shows "3"
// while mixing and "Lv.7" otherwise. While mixing, an amount of 0 gives the icon its not-owned
// look even though the record exists.
void UIBottomSkillListSlot::SetMixSlot(bool mix) {
    // The tamer's records may have moved since the row was drawn (a record added, a mix's result among them): the
    // row reads its monster's record again rather than keep the place it had.
    const Player* player = Player::localPlayer.get();
    summonSlot = player && monsterInfo ? player->FindSummonSlot(monsterInfo->intKey) : nullptr;
    // With no player, monster or record there is neither a level nor an amount to show, so the
    // text is cleared instead of keeping an old number.
    if (!summonSlot) {
        SetHasItem(false);
        if (txt_level) txt_level->SetText("");
        return;
    }
    if (mix) {
        SetHasItem(summonSlot->amount > 0);
        if (txt_level) txt_level->SetText(std::to_string(summonSlot->amount));
    } else {
        SetHasItem(true);
        if (txt_level) txt_level->SetText(engine::Format("Lv.{0}", summonSlot->level));
    }
}

void UIBottomSkillListSlot::OnClickSlot() {
    if (monsterInfo && clickAction) clickAction(monsterInfo->intKey);
}

int32_t UIBottomSkillListSlot::GetIntKey() const { return monsterInfo ? monsterInfo->intKey : 0; }

// The monster, its record and the click action are not visited here; Initialize supplies them for
// each cell.
void UIBottomSkillListSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("img_icon", img_icon);
    v.Field("txt_name", txt_name);
    v.Field("txt_level", txt_level);
    v.Field("obj_select", obj_select);
    v.Field("obj_hasSlot", obj_hasSlot);
    v.Field("obj_emptySlot", obj_emptySlot);
}

void UIBottomSummon::InitializeObserver() {
    UIBottomBase::InitializeObserver();
    ObserverManager& hub = ObserverManager::Instance();
    hub.AddObserver<AttachSummonMessage>(ObserverCallback(this, &UIBottomSummon::ChangeAttachSummon));
    hub.AddObserver<SummonListMessage>(ObserverCallback(this, &UIBottomSummon::ChangeSummonList));
}

void UIBottomSummon::Open() {
    UIBottomBase::Open();
    // Drops a slot choice that was still pending when the page was last left. The base Open runs
    // before this because RefreshContents returns early unless IsShow() holds.
    EndAttachSlot();
    RefreshContents();
}

void UIBottomSummon::Close() {
    UIBottomBase::Close();
    if (auto* mixMonsterPopup = CraftingScreens::Get().mixMonsterPopup.get()) mixMonsterPopup->OnClose(false);
    // Only the flag is reset and the cells keep their mix numbers, because the next Open fills the
    // grid again with levels.
    isMixState = false;
}

void UIBottomSummon::ChangeAttachSummon(const AttachSummonMessage&) { RefreshContents(); }
void UIBottomSummon::ChangeSummonList(const SummonListMessage&) { RefreshContents(); }

void UIBottomSummon::RefreshContents() {
    Player* player = Player::localPlayer.get();
    // Messages that arrive while the page is hidden are ignored here; Open catches up by reading
    // the player's current state.
    if (!IsShow() || !player) return;
    RefreshAttachSlots(*player);
    RefreshSummonList(*player);
}

void UIBottomSummon::RefreshAttachSlots(Player& player) {
    for (size_t i = 0; i < attachSlots.size(); ++i) {
        UIBottomSkillSlot* view = attachSlots[i].get();
        if (!view) continue;
        // The position in attachSlots doubles as the player's slot index, so the vector's order
        // must not change.
        const AttachSummonSlot* slot = player.GetAttachSummonSlot_SlotIndex(static_cast<int32_t>(i));
        const MonsterInfo* monster = slot ? ScriptableMonster::Instance().FindMonsterInfo(slot->Value) : nullptr;
        if (view->obj_attach) view->obj_attach->SetActive(monster != nullptr);
        if (view->obj_empty) view->obj_empty->SetActive(monster == nullptr);
        // The old icon and texts are left as they are, since obj_attach, which holds them, has
        // just been hidden.
        if (!monster) continue;
        widgets::ShowSprite(view->img_icon, monster->portait);
        if (view->txt_name) view->txt_name->SetText(monster->GetName());
        if (view->txt_element) view->txt_element->SetText(monster->GetElementText());
    }
}

void UIBottomSummon::RefreshSummonList(Player& player) {
    summonList = player.GetHasSummonMonsterList_OrderByInvenSort();
    hasSummonList = true;
    // The grid never has fewer than 35 cells: 12 summons give 12 filled and 23 empty cells, while
    // 40 summons give 40 cells.
    const int32_t count = std::max(minListSlotCount, static_cast<int32_t>(summonList.size()));
    UIUtility::SetChildCount(originalListSlot ? originalListSlot->gameObject() : nullptr, count,
                             summonListContent.get());
    engine::Ref<UIBottomSummon> self(this);
    for (int32_t p = 0; summonListContent && p < summonListContent->childCount(); ++p) {
        auto* entry = summonListContent->GetChild(p)->gameObject()->GetComponent<UIBottomSkillListSlot>();
        if (!entry) continue;
        // The template cell is kept inactive, so cells made from it have to be switched on.
        entry->gameObject()->SetActive(true);
        if (p >= static_cast<int32_t>(summonList.size())) {
            entry->InitializeEmptySlot();
            continue;
        }
        // Entries of the list are used without a null test, so it must hold real monsters only.
        const MonsterInfo* monster = summonList[p];
        entry->Initialize(player, player.FindSummonSlot(monster->intKey), monster, [self](int32_t key) {
            if (self) self->OnClickSlot(key);
        });
    }
}

void UIBottomSummon::OnClickSlot(int32_t monsterKey) {
    GameUIManager* ui = GameUIManager::Instance();
    if (!ui) return;
    if (!isMixState) {
        if (PanelScreens::Of(*ui).summonPopup) PanelScreens::Of(*ui).summonPopup->Open(monsterKey, summonList);
    } else if (CraftingScreens::Get().mixMonsterPopup && CraftingScreens::Get().mixMonsterPopup->IsShow()) {
        CraftingScreens::Get().mixMonsterPopup->SelectSummonSlot(monsterKey);
    } else {
        // Mixing is on but its popup is not showing, so the click serves to leave the mix state
        // instead of choosing a monster.
        CloseMonsterMix();
    }
}

void UIBottomSummon::OnClickAttachSlot(int index) {
    Player* player = Player::localPlayer.get();
    if (!player || index < 0 || index >= static_cast<int>(attachSlots.size())) return;
    UIBottomSkillSlot* view = attachSlots[index].get();
    // In attach mode the click puts the waiting monster into this slot and ends the mode. In any
    // other case it opens the popup for the monster already there.
    if (view && view->isAttach && isAttachMode) {
        player->SetAttachSummonSlot(index, attachMonsterKey);
        EndAttachSlot();
        return;
    }
    const AttachSummonSlot* slot = player->GetAttachSummonSlot_SlotIndex(index);
    GameUIManager* ui = GameUIManager::Instance();
    // A negative Value counts as no monster, so clicking such a slot opens nothing.
    if (slot && slot->Value >= 0 && ui && PanelScreens::Of(*ui).summonPopup)
        PanelScreens::Of(*ui).summonPopup->Open(slot->Value, summonList);
}

void UIBottomSummon::OnClickMix() {
    // The state comes first, so the cells show amounts and their clicks are routed to the popup by
    // the time it opens. With no popup the state is still set, and the next click on a cell undoes
    // it through CloseMonsterMix.
    SetMonsterMixState(true, true);
    if (auto* mixMonsterPopup = CraftingScreens::Get().mixMonsterPopup.get()) mixMonsterPopup->Open();
}

// An existing popup is asked to close and the page leaves its own flag alone here; without one the
// page resets itself and redraws the cells.
void UIBottomSummon::CloseMonsterMix() {
    if (CraftingScreens::Get().mixMonsterPopup)
        CraftingScreens::Get().mixMonsterPopup->Close();
    else
        SetMonsterMixState(false, true);
}

// Remembers the monster and waits: nothing is attached until OnClickAttachSlot gets a click. The
// key is read only while isAttachMode is set, so EndAttachSlot need not clear it.
void UIBottomSummon::StartAttachSlot(int32_t monsterKey) {
    attachMonsterKey = monsterKey;
    isAttachMode = true;
    if (obj_cancelAttachSlot) obj_cancelAttachSlot->SetActive(true);
    for (auto& slot : attachSlots)
        if (slot) slot->isAttach = true;
}

void UIBottomSummon::EndAttachSlot() {
    isAttachMode = false;
    if (obj_cancelAttachSlot) obj_cancelAttachSlot->SetActive(false);
    for (auto& slot : attachSlots)
        if (slot) slot->isAttach = false;
}

void UIBottomSummon::SetMonsterMixState(bool mix, bool refreshSlots) {
    isMixState = mix;
    // With refreshSlots false only the flag changes and the cells keep what they show.
    if (!refreshSlots || !summonListContent) return;
    for (int32_t p = 0; p < summonListContent->childCount(); ++p) {
        auto* entry = summonListContent->GetChild(p)->gameObject()->GetComponent<UIBottomSkillListSlot>();
        if (!entry) continue;
        entry->gameObject()->SetActive(true);
        // Cells past the end of the list are the empty ones and have no record to read again.
        if (hasSummonList && p < static_cast<int32_t>(summonList.size())) entry->SetMixSlot(mix);
    }
}

// Returns the first cell, in the order shown, whose monster is not attached yet, or null when all
// listed monsters are attached.
UIBottomSkillListSlot* UIBottomSummon::GetMonsterSlot_EnableAttach() {
    Player* player = Player::localPlayer.get();
    if (!player || summonList.empty() || !summonListContent) return nullptr;
    for (int32_t p = 0; p < summonListContent->childCount() && p < static_cast<int32_t>(summonList.size()); ++p) {
        if (player->HasAttachSummonSlot(summonList[p]->intKey)) continue;
        if (auto* entry = summonListContent->GetChild(p)->gameObject()->GetComponent<UIBottomSkillListSlot>())
            return entry;
    }
    return nullptr;
}

// Finds the monster with the lowest key, which need not be in the first cell because the grid has
// its own order. With keys 30, 12 and 21 it looks for the cell of 12, and returns null if no cell
// carries that key.
UIBottomSkillListSlot* UIBottomSummon::GetMonsterSlot_FirstMonster() {
    Player* player = Player::localPlayer.get();
    if (!player || player->summons.empty() || !summonListContent) return nullptr;
    std::vector<const SummonSlot*> ordered;
    // Pointers are sorted instead of the records, so the player's own order stays untouched.
    for (const SummonSlot& s : player->summons) ordered.push_back(&s);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const SummonSlot* a, const SummonSlot* b) { return a->intKey < b->intKey; });
    const int32_t key = ordered.front()->intKey;
    for (int32_t p = 0; p < summonListContent->childCount(); ++p) {
        auto* entry = summonListContent->GetChild(p)->gameObject()->GetComponent<UIBottomSkillListSlot>();
        if (entry && entry->GetIntKey() == key) return entry;
    }
    return nullptr;
}

}  // namespace game
