/*
 * Runs the popup that shows one summon: its animated preview, level and experience, health, skill
 * rows and the buttons to level it up or attach it. Open stores the list to browse and calls
 * Refresh, which resolves the key to a monster record and the player's slot, then updates the
 * parts in turn; a missing slot means the summon is not owned. The arrows and the observer
 * messages lead back into the same refresh methods. These do nothing while isShow is false, so
 * messages that arrive after Close are harmless to the display. The skill rows built for display
 * are kept, because the detail popup is opened from the same vector.
 */
#include "game/panel/ui/popups/ui_summon_popup.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/core/player/player_feedback.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_skill_popup.hpp"
#include "game/panel/ui/popups/ui_summon_info_slot.hpp"
#include "game/panel/ui/popups/ui_summon_popup_parts.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/startup/ui/ui_sprite_pivot_setter.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using player_detail::ShowText;

// Subscribes the handlers at the end of the file. They are called whether or not the popup is
// open; the isShow checks in Refresh and RefreshLevel filter them.
void UISummonPopup::InitializeObserver() {
    ObserverManager& hub = ObserverManager::Instance();
    hub.AddObserver<AttachSummonMessage>(ObserverCallback(this, &UISummonPopup::OnAttachSummonChanged));
    hub.AddObserver<SummonListMessage>(ObserverCallback(this, &UISummonPopup::OnSummonListChanged));
    hub.AddObserver<PlayerExpMessage>(ObserverCallback(this, &UISummonPopup::OnPlayerExpChanged));
}

void UISummonPopup::Open(int32_t key, const std::vector<const MonsterInfo*>& list) {
    if (panel) panel->SetActive(true);
    // Has to be set before Refresh, which returns at once while it is false.
    isShow = true;
    summonList = list;
    hasSummonList = true;
    Refresh(key);
}

void UISummonPopup::Close() {
    if (panel) panel->SetActive(false);
    isShow = false;
}

// Switches to the given key and redraws everything. The key is stored before the lookup, and an
// unknown key leaves monsterInfo null, which the click handlers test for. Redrawing the same
// summon also restarts its preview animation.
void UISummonPopup::Refresh(int32_t key) {
    Player* player = Player::localPlayer.get();
    if (!isShow || !player) return;
    summonKey = key;
    monsterInfo = ScriptableMonster::Instance().FindMonsterInfo(key);
    if (!monsterInfo) return;
    const SummonSlot* slot = player->FindSummonSlot(key);
    widgets::SetText(txt_skillName, monsterInfo->GetName());
    RefreshLevel();
    RefreshArrows();
    SetPreview(slot != nullptr);
    // Level 0 stands in for a summon without a slot; RefreshDetail returns on the owned flag
    // before using it.
    RefreshDetail(slot ? slot->level : 0, slot != nullptr);
    RefreshAttachText();
}

// Redraws the parts that change with experience and copies. It looks the slot up afresh, so it can
// be called alone, as after a level-up or an experience message.
void UISummonPopup::RefreshLevel() {
    Player* player = Player::localPlayer.get();
    if (!isShow || !player || !monsterInfo) return;
    const SummonSlot* slot = player->FindSummonSlot(summonKey);
    if (!slot) return;
    const int32_t level = slot->level;
    widgets::ShowSprite(portraitImage, monsterInfo->portait);
    widgets::SetText(txt_Level, engine::Format("{0} {1}", GameUtil::GetLocalizedText("UIConst_SummonLevel_01"), level));
    if (level < player->summonMaxLevel()) {
        const double need = static_cast<double>(GameUtil::GetNeedExperienceByLevel(level));
        // The share is rounded to whole percents before it is used, so bar and text agree: 50 of
        // 150 gives 0.33 and 33 percent. A need of 0 gives 0 instead of a division by zero.
        const double p = need > 0 ? std::nearbyint(static_cast<double>(slot->exp) / need * 100.0) / 100.0 : 0.0;
        if (expSlider) expSlider->SetValueWithoutNotify(static_cast<float>(p));
        widgets::SetText(txt_ExpPercent, engine::FormatValue(static_cast<float>(p * 100), "F2") + "%");
    } else {
        if (expSlider) expSlider->SetValueWithoutNotify(0);
        widgets::SetText(txt_ExpPercent, "MAX");
    }
    // The rate is a fraction and is shown as a whole percent, so 0.25 becomes 25.
    widgets::SetText(
        txt_ExpPercentValue,
        engine::Format(GameUtil::GetLocalizedText("UIConst_SummonLevel_02"),
                       static_cast<int64_t>(std::nearbyint(GameUtil::GetSummonLevelUpRate(level) * 100.0))));
    const int32_t cost = GameUtil::GetSummonLevelUpCost(level);
    widgets::SetText(txt_ExpSlider, engine::Format("{0} / {1}", slot->amount, cost));
    // Copies owned against copies needed, capped at a full bar: 3 of 5 gives 0.6, and 7 of 5 gives
    // 1. A cost of 0 counts as full and avoids the division.
    if (expAmountSlider)
        expAmountSlider->SetValueWithoutNotify(cost > 0 ? std::min(1.0f, static_cast<float>(slot->amount) / cost)
                                                        : 1.0f);
}

// Compares keys, not pointers, and skips null entries. Returns the first match, or -1 if the
// summon is not in the list.
int32_t UISummonPopup::ListPosition() const {
    if (!monsterInfo) return -1;
    for (size_t i = 0; i < summonList.size(); ++i)
        if (summonList[i] && summonList[i]->intKey == monsterInfo->intKey) return static_cast<int32_t>(i);
    return -1;
}

void UISummonPopup::RefreshArrows() {
    if (!hasSummonList) return;
    const int32_t i = ListPosition();
    if (i < 0) return;
    // The list does not wrap: the first entry has no left arrow, the last no right one, and a
    // single entry has neither. A summon outside the list leaves the arrows as they were.
    widgets::Show(obj_arrowL, i > 0);
    widgets::Show(obj_arrowR, i != static_cast<int32_t>(summonList.size()) - 1);
}

// Needs monsterInfo to be set, as Refresh ensures. A summon not owned is tinted black, so just its
// outline shows.
void UISummonPopup::SetPreview(bool owned) {
    if (img_icon) img_icon->color = owned ? engine::Color(1, 1, 1, 1) : engine::Color(0, 0, 0, 1);
    frameTime = 0;
    // A quarter of the idle time per frame, whatever the number of frames: an idleTime of 0.8
    // changes the picture every 0.2, and eight frames take 1.6 in all.
    frameInterval = monsterInfo->idleTime * 0.25f;
    frames = nullptr;
    // Points into the monster's own sprite data and owns nothing. It stays null when there are no
    // frames, which stops Update.
    if (monsterInfo->spriteData && !monsterInfo->spriteData->spriteInfos[0].sprites.empty())
        frames = &monsterInfo->spriteData->spriteInfos[0].sprites;
    frameIndex = 0;
    if (img_icon) {
        // Mirrors the picture by turning it half round the vertical axis; the turn is applied when
        // flipX is not set.
        img_icon->transform()->SetLocalEulerAngles({0, monsterInfo->flipX ? 0.0f : 180.0f, 0});
        widgets::ShowSprite(img_icon, frames ? &frames->front() : nullptr);
        // Fitted to the first frame only: the later frames keep its fit.
        if (previewPivotSetter) previewPivotSetter->ResetSpritePivot();
    }
}

void UISummonPopup::OpenElementalAttackInfo() {
    if (monsterInfo && elementalPopup) elementalPopup->OpenPanel(static_cast<int32_t>(monsterInfo->atkElementType));
}

void UISummonPopup::OpenElementalDefenseInfo() {
    if (monsterInfo && elementalPopup) elementalPopup->OpenPanel(static_cast<int32_t>(monsterInfo->defElementType));
}

void UISummonPopup::Update() {
    if (!frames || frames->empty()) return;
    frameTime += engine::Time::deltaTime();
    // An interval of 0 or less leaves the first frame standing.
    if (frameInterval <= 0 || frameTime < frameInterval) return;
    // Subtracting keeps the surplus for the next frame: 0.25 elapsed at an interval of 0.2 carries
    // 0.05 over. One call advances by one frame at most, even after a long pause.
    frameTime -= frameInterval;
    if (++frameIndex >= static_cast<int32_t>(frames->size())) frameIndex = 0;
    widgets::ShowSprite(img_icon, (*frames)[frameIndex]);
}

// Elements are shown for any summon; the rest needs an owned one, since health and skill rows
// depend on its level.
void UISummonPopup::RefreshDetail(int32_t level, bool owned) {
    widgets::SetText(txt_atkElement, MonsterInfo::GetElementName(monsterInfo->atkElementType));
    widgets::SetText(txt_defElement, MonsterInfo::GetElementName(monsterInfo->defElementType));
    if (!owned) {
        widgets::Show(disableEquipBtn, true);
        widgets::Show(obj_has, false);
        widgets::Show(obj_empty, true);
        return;
    }
    widgets::Show(disableEquipBtn, false);
    widgets::Show(obj_has, true);
    widgets::Show(obj_empty, false);
    Player* player = Player::localPlayer.get();
    if (!player) return;
    // The player's base health times the summon's rate at this level times the player's percent
    // factor: 1000, 0.5 and 1.2 give 600.
    const double health =
        player->HealthMax_OnlyHealth() * monsterInfo->healthRate.GetValue(level) * player->HealthMaxPercent_NonBuff();
    widgets::SetText(txt_health, NumberText::Format(health));
    const int32_t stage = player->RefreshSummonMaxLevelIndex();
    if (txt_levelUnlock) {
        // Stages 0 and 1 have a text of their own in white; other values share one text in grey.
        txt_levelUnlock->SetText(GameUtil::GetLocalizedText(stage == 0   ? "UIConst_SummonPopup_21"
                                                            : stage == 1 ? "UIConst_SummonPopup_22"
                                                                         : "UIConst_SummonPopup_20"));
        txt_levelUnlock->color = stage <= 1 ? engine::Color(1, 1, 1, 1) : engine::Color(0.5f, 0.5f, 0.5f, 1);
    }
    const int32_t bonus = player->BonusSkillLearnLevel();
    // Stored in the member because OnClickDetail passes this vector on, with the clicked row's
    // index as position. Both have to come from the same build.
    skillRows = UIUtility::GetSkillRows(monsterInfo->skillInfos, level, bonus);
    engine::Transform* parent = summonInfoContent.get();
    UIUtility::SetChildCount(originalSummonInfoSlot.get(), static_cast<int>(skillRows.size()), parent);
    engine::Ref<UISummonPopup> self(this);
    // Bounded by the children as well as the rows, so a mismatch between the two cannot run past
    // either.
    for (int i = 0; parent && i < parent->childCount() && i < static_cast<int>(skillRows.size()); ++i)
        if (auto* row = parent->GetChild(i)->gameObject()->GetComponent<UISummonPopup_SummonInfoSlot>())
            row->SetSlot(i, skillRows[i], level, bonus, [self](int32_t index) {
                if (self) self->OnClickDetail(index);
            });
}

void UISummonPopup::RefreshAttachText() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    widgets::SetText(txt_attachButton,
                     GameUtil::GetLocalizedText(player->HasAttachSummonSlot(summonKey) ? "UIConst_SummonPopup_02"
                                                                                       : "UIConst_SummonPopup_01"));
}

void UISummonPopup::OnClickDetail(int32_t rowIndex) {
    Player* player = Player::localPlayer.get();
    GameUIManager* ui = GameUIManager::Instance();
    if (!player || !monsterInfo || !ui || !PanelScreens::Of(*ui).skillPopup) return;
    const SummonSlot* slot = player->FindSummonSlot(summonKey);
    // Skills of a summon without a slot are described with the attack rate of level 1.
    const int32_t level = slot ? slot->level : 1;
    PanelScreens::Of(*ui).skillPopup->Opne(
        skillRows, player->Damage_NonBuff() * monsterInfo->attackRate.GetValue(level), rowIndex);
}

// At the level cap a use would spend copies for nothing, and a spend the player refuses grants nothing.
void UISummonPopup::OnLevelBuyButton() {
    Player* player = Player::localPlayer.get();
    if (!isShow || !player || !monsterInfo) return;
    SummonSlot* slot = player->FindSummonSlot(summonKey);
    if (!slot) return;
    // Taken before anything is spent: cost and gain are both worked out from this level.
    const int32_t level = slot->level;
    if (level >= player->summonMaxLevel()) return;
    const int32_t cost = GameUtil::GetSummonLevelUpCost(level);
    if (slot->amount < cost) {
        ShowText("UIConst_SummonLevel_03");
        return;
    }
    const MonsterInfo& info = *monsterInfo;
    // The cost goes in as a negative amount, and a false result ends the purchase before
    // experience is given.
    if (!player->AddSummonItem(info, -cost, true, 0, false)) return;
    // Looked up again because the call above changes the player's summons, and the earlier pointer
    // should not be relied on after it.
    slot = player->FindSummonSlot(summonKey);
    if (!slot) return;
    // Rounded up so that a fraction is not lost: a rate of 0.25 on a need of 150 is 37.5 and
    // grants 38.
    const auto gain = static_cast<int64_t>(std::ceil(GameUtil::GetSummonLevelUpRate(level) *
                                                     static_cast<float>(GameUtil::GetNeedExperienceByLevel(level))));
    const int32_t before = slot->level;
    slot->AddExperience(*player, gain, player->level, -1, false);
    // A summon already out in the world carries its own level and has to be told when the slot's
    // level rises.
    if (slot->level > before)
        if (Summon* out = player->GetSpawnSummonEntity(summonKey)) out->SetSummonLevel(slot->level);
    ShowText("UIConst_SummonLevel_04");
    RefreshLevel();
}

// Works as a toggle. An attached summon is taken out by writing -1 into its slot; otherwise it
// goes into a free slot, and with none free the bottom bar takes over with this key. The popup
// closes in each case, but stays open if the summon is not owned.
void UISummonPopup::OnClickAttach() {
    Player* player = Player::localPlayer.get();
    if (!player || !player->FindSummonSlot(summonKey)) return;
    if (player->HasAttachSummonSlot(summonKey)) {
        player->SetAttachSummonSlot(player->GetAttachSummon_IntKeyToSlotIndex(summonKey), -1);
    } else {
        const int32_t free = player->GetAttachEmptySummon_IntKeyToSlotIndex();
        if (free >= 0) {
            player->SetAttachSummonSlot(free, summonKey);
        } else if (GameUIManager* ui = GameUIManager::Instance(); ui && PanelScreens::Of(*ui).bottom) {
            PanelScreens::Of(*ui).bottom->StartAttachSlot(summonKey);
        }
    }
    Close();
}

// Stepping goes by the shown summon's place in the list, so nothing happens at the first entry or
// without a list.
void UISummonPopup::OnClickPrev() {
    const int32_t i = hasSummonList ? ListPosition() : -1;
    if (i > 0) Refresh(summonList[i - 1]->intKey);
}

void UISummonPopup::OnClickNext() {
    const int32_t i = hasSummonList ? ListPosition() : -1;
    if (i >= 0 && i + 1 < static_cast<int32_t>(summonList.size())) Refresh(summonList[i + 1]->intKey);
}

void UISummonPopup::OnAttachSummonChanged(const AttachSummonMessage&) { Refresh(summonKey); }
void UISummonPopup::OnSummonListChanged(const SummonListMessage&) { Refresh(summonKey); }
// Experience messages redraw the level part alone, which leaves the preview animation running and
// the skill rows untouched.
void UISummonPopup::OnPlayerExpChanged(const PlayerExpMessage&) { RefreshLevel(); }

}  // namespace game
