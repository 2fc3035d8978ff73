/*
 * Runs the equipment detail popup: it holds a type, a table index and a tab, and draws that
 * definition together with the local player's record of it. Open stores type and index and goes
 * through SetTab into Refresh, which looks up definition and record and hands them to the drawing
 * routine of the current tab. Arrow clicks enter Refresh with a neighbouring index, while hub
 * messages enter it with the same index and keep the chosen mix count. Clicks ask the Player to
 * change data and the redraw follows from messages, so InitializeObserver must have run for the
 * popup to keep up.
 */
#include "game/panel/ui/popups/ui_equip_popup.hpp"

#include <algorithm>
#include <optional>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/core/player/player_feedback.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/missions/ui/level_up_icon_event.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/ui/popups/ui_equip_popup_card.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/shop/ui/ui_contents_resource.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/button_click_event.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/press_button.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using player_detail::ShowText;

namespace {

void SetGrade(const engine::Ref<engine::ui::Text>& text, int32_t grade) {
    // The text reference is optional, as with most widgets here, so a layout without a grade label
    // just skips this.
    if (!text) return;
    text->SetText(ScriptableEquip::GetGradeText(grade));
    text->color = ScriptableEquip::GetGradeColor(grade);
}

}  // namespace

void UIEquipPopup_enchantStatSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("txt_statName", txt_statName);
    v.Field("txt_statValue", txt_statValue);
}

void UIEquipPopup::Initialize() {
    engine::Ref<UIEquipPopup> self(this);
    // The handlers' bool results go back to the press button: true means the press changed
    // something, false means it was refused or a limit was reached.
    if (pressEnchantButton) pressEnchantButton->Initialize([self] { return self && self->OnClickEnchantButton(); });
    if (pressMixMinusButton) pressMixMinusButton->Initialize([self] { return self && self->OnClickMinusMixAmount(); });
    if (pressMixPlusButton) pressMixPlusButton->Initialize([self] { return self && self->OnClickPlusMixAmount(); });
}

void UIEquipPopup::InitializeObserver() {
    ObserverManager& hub = ObserverManager::Instance();
    // Equipment and monster card changes both lead to a full redraw of the open tab; a stone
    // change needs only the price part, so it has its own lighter handler.
    hub.AddObserver<EquipmentListMessage>(ObserverCallback(this, &UIEquipPopup::RefreshEquipPopup));
    hub.AddObserver<EnchantStoneMessage>(ObserverCallback(this, &UIEquipPopup::RefreshEnchantStone));
    hub.AddObserver<MonsterCardMessage>(ObserverCallback(this, &UIEquipPopup::RefreshEquipPopup));
    engine::Ref<UIEquipPopup> self(this);
    if (contentsResource) contentsResource->InitializeObserver([self] { return self && self->IsShow(); });
    if (cardList) cardList->InitializeObserver();
}

void UIEquipPopup::Open(EquipType type, int32_t index) {
    if (panel) panel->SetActive(true);
    isShow = true;
    // A card list left open for the previously shown item would carry that item's slot and
    // definition, so it is closed before the new one is set.
    if (cardList) cardList->Close();
    equipType = type;
    equipIndex = index;
    // Type and index must be stored before this call, because SetTab redraws at once from both.
    // Opening starts on the enchant tab whatever tab was used last.
    SetTab(EquipPopupTab::enchant);
    if (contentsResource) contentsResource->Open(ScriptableContents::EnchantStoneIndex);
    if (type == EquipType::weapon)
        widgets::SetText(txt_title, GameUtil::GetLocalizedText("UIConst_EquipPopup_2"));
    else if (type == EquipType::armor)
        widgets::SetText(txt_title, GameUtil::GetLocalizedText("UIConst_EquipPopup_3"));
}

void UIEquipPopup::Close() {
    if (panel) panel->SetActive(false);
    isShow = false;
}

void UIEquipPopup::OnClickTab(int tab) {
    // A click on the tab already shown is dropped; going through SetTab would redraw with resetMix
    // true and throw away the mix count the player had picked.
    if (static_cast<EquipPopupTab>(tab) != currentTab) SetTab(static_cast<EquipPopupTab>(tab));
}

void UIEquipPopup::SetTabButtons(EquipPopupTab tab) {
    widgets::Show(enchantTabOn, tab == EquipPopupTab::enchant);
    widgets::Show(mixTabOn, tab == EquipPopupTab::mix);
    widgets::Show(cardTabOn, tab == EquipPopupTab::card);
    widgets::Show(enchantTabOff, tab != EquipPopupTab::enchant);
    widgets::Show(mixTabOff, tab != EquipPopupTab::mix);
    widgets::Show(cardTabOff, tab != EquipPopupTab::card);
}

void UIEquipPopup::SetTab(EquipPopupTab tab) {
    SetTabButtons(tab);
    // Must be set before Refresh below, which picks the drawing routine by currentTab.
    currentTab = tab;
    if (tab == EquipPopupTab::enchant || tab == EquipPopupTab::mix || tab == EquipPopupTab::card) {
        widgets::Show(obj_enchantPanel, tab == EquipPopupTab::enchant);
        widgets::Show(obj_mixPanel, tab == EquipPopupTab::mix);
        widgets::Show(obj_cardPanel, tab == EquipPopupTab::card);
    }
    Refresh(equipIndex, true);
}

// Looks up a definition by its position in the type's table and reports whether neighbours exist.
// Both flags are optional and are cleared first, so a negative index yields null with no
// neighbours. In a table of 10, index 0 gives only a next, index 9 only a previous, and index 10
// gives null with hasPrev still true.
const EquipInfo* UIEquipPopup::GetEquipInfo(EquipType type, int32_t index, bool* hasPrev, bool* hasNext) {
    if (hasPrev) *hasPrev = false;
    if (hasNext) *hasNext = false;
    if (index < 0) return nullptr;
    if (hasPrev) *hasPrev = index != 0;
    const std::vector<const EquipInfo*> table = ScriptableEquip::GetEquipInfos(type);
    if (index >= static_cast<int32_t>(table.size())) return nullptr;
    if (hasNext) *hasNext = index < static_cast<int32_t>(table.size()) - 1;
    // The table is a local vector of pointers; what is returned is a copy of one pointer, not a
    // reference into the vector.
    return table[index];
}

// Finds the player's record for a definition by its intKey, using the popup's current equipType,
// so the definition must belong to that type. Null means there is no record, which the callers
// treat as not owned.
BaseEquipSlot* UIEquipPopup::FindRecord(Player& player, const EquipInfo* info) const {
    if (!info) return nullptr;
    if (equipType == EquipType::weapon) return player.GetEquipmentSlot(info->intKey);
    if (equipType == EquipType::armor) return player.GetArmorSlot(info->intKey);
    return nullptr;
}

// Redraws the current tab for one table index and makes that index the current one. resetMix true
// preselects the largest possible mix count; false keeps the player's choice, which suits redraws
// caused by messages. Without a local player nothing changes, not even equipIndex.
void UIEquipPopup::Refresh(int32_t index, bool resetMix) {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    equipIndex = index;
    bool hasPrev = false, hasNext = false;
    equipInfo = GetEquipInfo(equipType, index, &hasPrev, &hasNext);
    BaseEquipSlot* record = FindRecord(*player, equipInfo);
    widgets::Show(obj_LeftArrow, hasPrev);
    widgets::Show(obj_RightArrow, hasNext);
    // The arrows are already updated here, so an index without a definition still gets its arrow
    // state while the tab's contents stay as they were.
    if (!equipInfo) return;
    if (currentTab == EquipPopupTab::enchant) {
        RefreshEnchantTab(*player, *equipInfo, record != nullptr, record ? record->Level : 0,
                          record ? record->Amount : 0);
    } else if (currentTab == EquipPopupTab::mix) {
        // Mixing turns copies of this definition into the next one in the table. On the last entry
        // next is null, its record is null too, and the mix tab hides its mixing area.
        const EquipInfo* next = GetEquipInfo(equipType, index + 1);
        BaseEquipSlot* nextRecord = FindRecord(*player, next);
        RefreshMixTab(*equipInfo, record != nullptr, record ? record->Amount : 0, next, nextRecord != nullptr,
                      nextRecord ? nextRecord->Amount : 0, resetMix);
    } else {
        int32_t card1 = 0, card2 = 0;
        // The card numbers are read through the concrete weapon or armour slot, not through the
        // base record found above. An unowned item leaves both at 0, which the card tab treats as
        // empty.
        if (EquipmentSlot* weapon =
                equipType == EquipType::weapon ? player->GetEquipmentSlot(equipInfo->intKey) : nullptr) {
            card1 = weapon->CardSlot1;
            card2 = weapon->CardSlot2;
        } else if (ArmorSlot* armor =
                       equipType == EquipType::armor ? player->GetArmorSlot(equipInfo->intKey) : nullptr) {
            card1 = armor->CardSlot1;
            card2 = armor->CardSlot2;
        }
        RefreshCardTab(*equipInfo, record != nullptr, card1, card2);
    }
}

void UIEquipPopup::RefreshEnchantTab(Player& player, const EquipInfo& info, bool owned, int32_t level, int32_t amount) {
    SetGrade(txt_enchantRarity, info.grade);
    const std::string name = info.GetName();
    widgets::SetText(
        txt_enchantName,
        level < 1 ? name : engine::Format("{0}Lv. {1}</color> {2}", UIUtility::HighlightColorTag, level, name));
    widgets::ShowSprite(img_enchantIcon, info.image);
    UIUtility::SetOwnedImage(owned, img_enchantIcon, enchantIconBlackWhite);
    RefreshEnchantPrice(player, level, owned);
    SetProgress(&info, amount);
    bool attached = false;
    // Worn is decided by comparing the player's attached key for this type with the definition's
    // key; weapons and armour are tracked separately.
    if (equipType == EquipType::weapon) attached = player.AttachEquipIndex == info.intKey;
    if (equipType == EquipType::armor) attached = player.AttachArmorIndex == info.intKey;
    // This covers missing ownership and too little ruby, but not level 0; OnClickResetEquip
    // catches that case with its own message.
    widgets::Show(obj_enchantResetDisable, !owned || player.ruby < Player::resetEnchantPrice);
    widgets::Show(obj_attachButton, !attached);
    widgets::Show(obj_attaching, attached);
    if (!attached) widgets::Show(obj_disableAttach, !owned);
    // One list shows the stats while worn, the other those from merely owning the item.
    RefreshStatList(info, level, owned, true);
    RefreshStatList(info, level, owned, false);
}

// Draws the cost of the next level and decides whether enchanting is offered. It is separate from
// RefreshEnchantTab so that a stone message can update just this part. At equipMaxLevel the price
// reads MAX and affordable stays false, so enchanting is not offered however many stones there
// are.
void UIEquipPopup::RefreshEnchantPrice(Player& player, int32_t level, bool owned) {
    bool affordable = false;
    if (level < Player::equipMaxLevel) {
        int64_t price = 0;
        if (equipInfo && equipType == EquipType::weapon)
            price = ScriptableWeapon::GetLevelUpPrice(equipInfo->grade, equipInfo->tier, level);
        else if (equipInfo && equipType == EquipType::armor)
            price = ScriptableArmor::GetLevelUpPrice(equipInfo->grade, equipInfo->tier, level);
        widgets::SetText(txt_enchantPrice, NumberText::Format(static_cast<double>(price)));
        affordable = player.enchantStone >= price;
    } else {
        widgets::SetText(txt_enchantPrice, "MAX");
    }
    widgets::SetText(txt_resetPrice, std::to_string(Player::resetEnchantPrice));
    if (img_enchantPriceIcon)
        if (const ContentInfo* stone = ScriptableContents::GetContentInfo(ScriptableContents::EnchantStoneIndex))
            widgets::ShowSprite(img_enchantPriceIcon, stone->image);
    // The two conditions are exact opposites, so one of these objects is shown and the other
    // hidden; change them together.
    widgets::Show(disableEnchantBtn, owned && affordable);
    widgets::Show(obj_enchantDisable, !(owned && affordable));
}

// Shows how many copies are held against the number one mix takes. With a mixAmount of 5, 3 copies
// give a fill of 0.6 and "3 / 5", while 12 give a full bar and "12 / 5". A definition that can't
// be mixed shows a full bar for one copy or more, and MAX in place of the target. Counts above
// 9999 are displayed as 9999.
void UIEquipPopup::SetProgress(const EquipInfo* info, int32_t amount) {
    amount = std::min(amount, 9999);
    float fill;
    std::string text;
    if (info && info->enableMix) {
        fill = std::min(1.0f, static_cast<float>(amount) / ScriptableEquip::mixAmount);
        text = engine::Format("{0} / {1}", amount, ScriptableEquip::mixAmount);
    } else {
        fill = amount > 0 ? 1.0f : 0.0f;
        text = std::to_string(amount) + " / MAX";
    }
    // Set without notifying, so the redraw does not trigger the slider's change listeners.
    if (slider_enchantAmount) slider_enchantAmount->SetValueWithoutNotify(fill);
    widgets::SetText(txt_enchantAmount, std::move(text));
}

void UIEquipPopup::RefreshStatList(const EquipInfo& info, int32_t level, bool owned, bool equipped) {
    // The next-level column needs an owned item below the maximum: with a maximum of 100, level 99
    // still compares with 100, and level 100 shows current values only.
    const bool showNext = owned && level <= Player::equipMaxLevel - 1;
    std::optional<StatValues> current = equipped ? info.GetAttachStat(level) : info.GetHasStat(level);
    std::optional<StatValues> next;
    if (showNext) next = equipped ? info.GetAttachStat(level + 1) : info.GetHasStat(level + 1);
    const StatValues none{};
    // Missing current stats are replaced by a default StatValues, while a missing next is passed
    // as null. The pointer refers to a local, so it is valid only during this call. The bonus
    // skill level goes to the owned list; the worn list gets 0.
    SetStatList(equipped ? trans_attach.get() : trans_have.get(), current ? *current : none, next ? &*next : nullptr,
                equipped ? 0 : info.GetBonusSkillLearnLevel());
}

void UIEquipPopup::SetStatList(engine::Transform* parent, const StatValues& current, const StatValues* next,
                               int32_t bonus) {
    UIEquipPopup_enchantStatSlot::ShowLines(UIUtility::GetStatLines(current, next, bonus), originalEnchantSlot.get(),
                                            parent);
}

void UIEquipPopup_enchantStatSlot::ShowLines(const std::vector<StatLine>& lines, const engine::GameObject* templateRow,
                                             engine::Transform* parent) {
    UIUtility::SetChildCount(templateRow, static_cast<int>(lines.size()), parent);
    // Bounded by both the children present and the lines, so a parent whose child count differs
    // from the line count is never indexed out of range. A null parent skips the loop.
    for (int i = 0; parent && i < parent->childCount() && i < static_cast<int>(lines.size()); ++i) {
        engine::GameObject* row = parent->GetChild(i)->gameObject();
        if (auto* slot = row->GetComponent<UIEquipPopup_enchantStatSlot>()) {
            if (slot->txt_statName) slot->txt_statName->SetText(lines[static_cast<size_t>(i)].statName);
            if (slot->txt_statValue) slot->txt_statValue->SetText(lines[static_cast<size_t>(i)].statValue);
        }
        row->SetActive(true);
    }
}

// Tries one level-up; the level-up effect plays only if the player accepted it. Nothing is redrawn
// here, since the new level and price arrive through the hub handlers.
bool UIEquipPopup::OnClickEnchantButton() {
    Player* player = Player::localPlayer.get();
    if (!player || !equipInfo) return false;
    if (!player->LevelUpEquipment(*equipInfo, equipType)) return false;
    if (enchantLevelUpIconEvent) enchantLevelUpIconEvent->StartLevelUpIconEvent();
    return true;
}

void UIEquipPopup::OnClickResetEquip() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    BaseEquipSlot* record = nullptr;
    // The record is chosen by the definition's real class rather than by equipType. A dynamic_cast
    // of null gives null, so a missing definition ends in the same message as a missing record or
    // level 0.
    if (dynamic_cast<const WeaponInfo*>(equipInfo))
        record = player->GetEquipmentSlot(equipInfo->intKey);
    else if (dynamic_cast<const ArmorInfo*>(equipInfo))
        record = player->GetArmorSlot(equipInfo->intKey);
    if (!record || record->Level < 1) {
        ShowText("UIConst_EquipPopup_10");
        return;
    }
    if (player->ruby < Player::resetEnchantPrice) {
        ShowText("UIConst_Common_1");
        return;
    }
    GameUIManager* ui = GameUIManager::Instance();
    if (!ui || !HudScreens::Of(*ui).alarmPopup) return;
    engine::Ref<Player> who(player);
    engine::Ref<UIEquipPopup> self(this);
    // The reset waits for the popup's confirm callback, which may run much later, so player, popup
    // and definition are tested again inside it.
    HudScreens::Of(*ui).alarmPopup->Open(GameUtil::GetLocalizedText("UIConst_EquipPopup_11"), true, [who, self] {
        if (who && self && self->equipInfo) who->ResetEnchantEquip(*self->equipInfo, self->equipType);
    });
}

void UIEquipPopup::OnClickAttachButton() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    const double now = GameUtil::GetElapsedSeconds();
    if (equipType == EquipType::weapon || equipType == EquipType::armor) {
        // A reference, so the new end time below is written back to the field of the matching
        // type. Wearing a weapon therefore does not delay wearing armour.
        double& cooldownEnd = equipType == EquipType::weapon ? weaponAttachCooldownEnd : armorAttachCooldownEnd;
        // With 5 seconds, wearing at 100 sets the end to 105: a click at 104 is refused and leaves
        // the popup open, one at 105 goes through.
        if (cooldownEnd > now) {
            ShowText("UIConst_Common_6");
            return;
        }
        cooldownEnd = now + AttachCooldownSeconds;
        if (equipType == EquipType::weapon)
            player->AttachEquipment(equipInfo, equipType, true);
        else
            player->AttachArmor(equipInfo, equipType, true);
    }
    Close();
}

void UIEquipPopup::OnClickDisabledAttach() { ShowText("UIConst_EquipPopup_NotOwned"); }

void UIEquipPopup::OnClickDetachButton() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    // A null definition with the type takes the current item off. This path neither checks nor
    // starts the attach cooldown, and the popup stays open and redraws.
    if (equipType == EquipType::weapon)
        player->AttachEquipment(nullptr, EquipType::weapon, true);
    else if (equipType == EquipType::armor)
        player->AttachArmor(nullptr, EquipType::armor, true);
    Refresh(equipIndex, true);
}

void UIEquipPopup::OnClickLeft() {
    if (equipIndex > 0) Refresh(equipIndex - 1, true);
}

void UIEquipPopup::OnClickRight() {
    // The size is made signed before subtracting 1. For an empty table that gives -1 and the click
    // does nothing, whereas an unsigned size would wrap to a huge value.
    const int32_t length = static_cast<int32_t>(ScriptableEquip::GetEquipInfos(equipType).size());
    if (equipIndex < length - 1) Refresh(equipIndex + 1, true);
}

void UIEquipPopup::RefreshMixTab(const EquipInfo& info, bool owned, int32_t amount, const EquipInfo* next,
                                 bool nextOwned, int32_t nextAmount, bool resetMix) {
    // Integer division drops the remainder: 12 copies at 5 per mix preselect 2 mixes.
    if (info.enableMix && resetMix) mixCount = amount / ScriptableEquip::mixAmount;
    SetGrade(txt_mixPrevRarity, info.grade);
    widgets::SetText(txt_mixPrevName, info.GetName());
    widgets::ShowSprite(img_mixPrevIcon, info.image);
    UIUtility::SetOwnedImage(owned, img_mixPrevIcon, mixPrevIconBlackWhite);
    // Kept in a field because the plus button and RefreshMixAmount work from it between redraws.
    ownedAmount = amount;
    if (next && info.enableMix) {
        widgets::Show(obj_MixUI, true);
        widgets::SetText(txt_mixNextName, next->GetName());
        widgets::ShowSprite(img_mixNextIcon, next->image);
        UIUtility::SetOwnedImage(nextOwned, img_mixNextIcon, mixNextIconBlackWhite);
        SetGrade(txt_mixNextRarity, next->grade);
        nextOwnedAmount = nextAmount;
    } else {
        widgets::Show(obj_MixUI, false);
    }
    RefreshMixAmount();
}

// Redraws just the numbers that depend on mixCount. With 12 copies, 5 per mix and a count of 2,
// the source reads 12 with -10 in red and the result shows +2 in blue. A count of 0 disables the
// mix button.
void UIEquipPopup::RefreshMixAmount() {
    widgets::SetText(txt_mixAmount, std::to_string(mixCount));
    widgets::SetText(txt_mixPrevAmount, engine::Format("{0}(<color=red>-{1}</color>)", ownedAmount,
                                                       static_cast<int64_t>(ScriptableEquip::mixAmount) * mixCount));
    widgets::SetText(txt_mixNextAmount, engine::Format("{0}(<color=blue>+{1}</color>)", nextOwnedAmount, mixCount));
    if (btn_mix) btn_mix->SetButtonComponentInteractable(mixCount > 0);
}

bool UIEquipPopup::OnClickPlusMixAmount() {
    // The limit is computed anew on each press, because ownedAmount may have dropped since the
    // count was chosen; a count above it is pulled back down to the limit. A definition that can't
    // be mixed has a limit of 0.
    const int32_t most = equipInfo && equipInfo->enableMix ? ownedAmount / ScriptableEquip::mixAmount : 0;
    if (mixCount < most) {
        ++mixCount;
        RefreshMixAmount();
        return true;
    }
    mixCount = most;
    RefreshMixAmount();
    return false;
}

bool UIEquipPopup::OnClickMinusMixAmount() {
    if (mixCount < 1) {
        mixCount = 0;
        RefreshMixAmount();
        return false;
    }
    --mixCount;
    RefreshMixAmount();
    return true;
}

void UIEquipPopup::OnClickMix() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    player->MixEquipment(equipInfo, GetEquipInfo(equipType, equipIndex + 1), equipType, mixCount, true);
    // Cleared so that a second click does not repeat the same mix. Message redraws pass resetMix
    // false and so leave this 0 in place.
    mixCount = 0;
    RefreshMixAmount();
}

void UIEquipPopup::RefreshCardTab(const EquipInfo& info, bool owned, int32_t card1, int32_t card2) {
    SetGrade(txt_cardRarity, info.grade);
    widgets::SetText(txt_cardName, info.GetName());
    widgets::ShowSprite(img_cardIcon, info.image);
    UIUtility::SetOwnedImage(owned, img_cardIcon, cardIconBlackWhite);
    const ScriptableMonster& monsters = ScriptableMonster::Instance();
    // Card number 0 stands for an empty slot, so it is not looked up and the slot receives null.
    const MonsterInfo* first = card1 != 0 ? monsters.FindMonsterInfo(card1) : nullptr;
    const MonsterInfo* second = card2 != 0 ? monsters.FindMonsterInfo(card2) : nullptr;
    engine::Ref<UIEquipPopup> self(this);
    // Both slots share this callback; the slot number and definition it receives tell OpenCardList
    // which slot the list is for.
    auto open = [self](int32_t slot, const EquipInfo* equip) {
        if (self) self->OpenCardList(slot, equip);
    };
    if (cardSlot1) cardSlot1->RefreshCard(0, first, &info, open);
    if (cardSlot2) cardSlot2->RefreshCard(1, second, &info, open);
}

void UIEquipPopup::OpenCardList(int32_t slotIndex, const EquipInfo* info) {
    if (cardList) cardList->Open(slotIndex, info);
}

void UIEquipPopup::RefreshEquipPopup(const ObserverMessage&) {
    // Messages also arrive while the popup is closed; they are ignored then, since Open redraws
    // everything.
    if (isShow) Refresh(equipIndex, false);
}

// Stones gained while any tab is shown update the price line and the enchant button at once.
void UIEquipPopup::RefreshEnchantStone(const EnchantStoneMessage&) {
    Player* player = Player::localPlayer.get();
    if (!isShow || !player) return;
    // The record is fetched again so that the price uses the current level. If no definition has
    // been drawn yet, FindRecord returns null and the price part is drawn as level 0 and not
    // owned.
    BaseEquipSlot* record = FindRecord(*player, equipInfo);
    RefreshEnchantPrice(*player, record ? record->Level : 0, record != nullptr);
}

}  // namespace game
