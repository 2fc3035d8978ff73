/*
 * Runs the costume popup: stepping through the costume table, drawing the chosen entry, handling
 * its buttons and animating its picture. Refresh turns a table position into costumeInfo and calls
 * ShowCostume, which draws name and icon, then the sections and the buttons. A missing player slot
 * means the costume is not owned. Click handlers act on costumeInfo, and costume messages lead
 * back to Refresh while the popup is shown. Initialize and InitializeObserver have to run before
 * the level-up button and those messages work.
 */
#include "game/panel/ui/popups/ui_costume_popup.hpp"

#include <optional>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/core/player/player_feedback.hpp"
#include "game/data/costume_info.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/missions/tables/scriptable_mission.hpp"
#include "game/missions/tables/scriptable_mission_relic.hpp"
#include "game/missions/ui/level_up_icon_event.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_equip_popup.hpp"
#include "game/panel/ui/popups/ui_skill_popup.hpp"
#include "game/panel/ui/popups/ui_summon_info_slot.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/shop/ui/ui_contents_resource.hpp"
#include "game/startup/ui/ui_sprite_pivot_setter.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/press_button.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using player_detail::ShowText;

namespace {

// Yields either null or a list with at least one frame, so callers may take front() or wrap an
// index without testing for empty.
const std::vector<SpriteRef>* IdleSprites(const CostumeInfo* costume) {
    if (!costume || !costume->spriteData) return nullptr;
    const auto& sprites = costume->spriteData->spriteInfos[0].sprites;
    return sprites.empty() ? nullptr : &sprites;
}

}  // namespace

void UICostumePopup::Initialize() {
    engine::Ref<UICostumePopup> self(this);
    if (pressLevelButton) pressLevelButton->Initialize([self] { return self && self->OnClickLevelUpButton(); });
}

void UICostumePopup::InitializeObserver() {
    ObserverManager& hub = ObserverManager::Instance();
    hub.AddObserver<CostumeBuyMessage>(ObserverCallback(this, &UICostumePopup::OnCostumeChanged));
    hub.AddObserver<AttachCostumeMessage>(ObserverCallback(this, &UICostumePopup::OnCostumeChanged));
    engine::Ref<UICostumePopup> self(this);
    if (contentResource) contentResource->InitializeObserver([self] { return self && self->IsShow(); });
}

void UICostumePopup::Open(int32_t position) {
    if (panel) panel->SetActive(true);
    isShow = true;
    // The tab comes first because Refresh fills just the list of the selected tab. Every opening
    // starts on tab 0, the skills.
    SelectTab(0);
    // Refresh returns early without a local player; storing the position here lets a later costume
    // message draw the right entry.
    costumeIndex = position;
    Refresh(position);
    if (contentResource) contentResource->Open(ScriptableContents::RubyIndex);
}

void UICostumePopup::Close() {
    if (panel) panel->SetActive(false);
    isShow = false;
}

void UICostumePopup::Refresh(int32_t position) {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    costumeIndex = position;
    const std::vector<const EquipInfo*> table = ScriptableEquip::GetEquipInfos(EquipType::costume);
    // With 12 entries, positions 0 to 11 pass; -1 and 12 become null. The cast below keeps null as
    // null, so one test covers a bad position and a record of another type.
    const EquipInfo* at = position >= 0 && position < static_cast<int32_t>(table.size()) ? table[position] : nullptr;
    const auto* costume = dynamic_cast<const CostumeInfo*>(at);
    if (!costume) {
        // With costumeInfo null the buy, wear and level-up handlers return at once and the preview
        // stops.
        costumeInfo = nullptr;
        return;
    }
    costumeInfo = costume;
    widgets::Show(obj_LeftArrow, position != 0);
    widgets::Show(obj_RightArrow, position < static_cast<int32_t>(table.size()) - 1);
    const CostumeSlot* slot = player->GetCostumeSlot(costume->intKey);
    ShowCostume(*costume, slot != nullptr, slot ? slot->Level : 0);
}

void UICostumePopup::ShowCostume(const CostumeInfo& costume, bool owned, int32_t level) {
    const std::string name = costume.GetName();
    if (txt_enchantName) txt_enchantName->SetText(level < 1 ? name : engine::Format("Lv.{0} {1}", level, name));
    if (const auto* sprites = IdleSprites(&costume)) {
        // Shows the first frame at once instead of waiting for Update. The pivot is reset after
        // the sprite is set, since it is fitted to that sprite.
        widgets::ShowSprite(img_enchantIcon, sprites->front());
        widgets::ShowSprite(img_subIcon, sprites->front());
        if (previewPivotSetter) previewPivotSetter->ResetSpritePivot();
    }
    UIUtility::SetOwnedImage(owned, img_enchantIcon.get(), previewBlackWhite);
    RefreshSections(costume, level, owned);
    Player* player = Player::localPlayer.get();
    // AttachCostumeIndex is compared with the record's key, not with a table position such as
    // costumeIndex.
    if (player)
        RefreshButtons(*player, player->GetCostumeSlot(costume.intKey), costume,
                       player->AttachCostumeIndex == costume.intKey);
}

void UICostumePopup::RefreshSections(const CostumeInfo& costume, int32_t level, bool owned) {
    if (owned) {
        widgets::Show(obj_has, true);
        widgets::Show(obj_empty, false);
        // Just the visible tab's rows are rebuilt, which is why a tab click has to draw the
        // costume again.
        if (tabIndex == 0) {
            RefreshSkills(costume, level);
        } else {
            RefreshStats(costume.grade, true, attachStatContent.get(), level, level > Player::costumeMaxLevel - 1,
                         owned);
            RefreshStats(costume.grade, false, hasStatContent.get(), level, level > Player::costumeMaxLevel - 1, owned);
        }
        return;
    }
    widgets::Show(obj_has, false);
    widgets::Show(obj_empty, true);
    const std::string chapter = ScriptableMission::GetChapterText(costume.getChapter);
    // Relic 0 of the chapter is the one CanObtain tests, so the hint names the actual condition;
    // without a relic record a text without names is used.
    const MissionRelicInfo* relic = ScriptableMissionRelic::Instance().GetRelicInfo(costume.getChapter, 0);
    if (txt_empty)
        txt_empty->SetText(
            relic ? engine::Format(GameUtil::GetLocalizedText("UIConst_CostumePopup_06"), chapter, relic->GetName())
                  : GameUtil::GetLocalizedText("UIConst_CostumePopup_05"));
}

void UICostumePopup::RefreshSkills(const CostumeInfo& costume, int32_t level) {
    // Kept as a member because OnClickDetail hands the same rows to the skill popup, with the
    // clicked index.
    skillRows = UIUtility::GetSkillRows(costume.skillInfos, level, 0);
    engine::Transform* parent = skillInfoContent.get();
    UIUtility::SetChildCount(originalSkillInfoSlot.get(), static_cast<int>(skillRows.size()), parent);
    engine::Ref<UICostumePopup> self(this);
    // Bounded by both counts, in case the container holds more or fewer children than there are
    // rows; a null container ends the loop at once.
    for (int i = 0; parent && i < parent->childCount() && i < static_cast<int>(skillRows.size()); ++i)
        if (auto* row = parent->GetChild(i)->gameObject()->GetComponent<UISummonPopup_SummonInfoSlot>())
            row->SetSlot(i, skillRows[i], level, 0, [self](int32_t index) {
                if (self) self->OnClickDetail(index);
            });
}

void UICostumePopup::RefreshStats(int32_t grade, bool worn, engine::Transform* parent, int32_t level, bool atCap,
                                  bool owned) {
    const StatValues current =
        worn ? ScriptableCostume::GetAttachStat(grade, level) : ScriptableCostume::GetHasStat(grade, level);
    std::optional<StatValues> next;
    // Next-level values are fetched while below the cap: level 4 is set against 5. At the cap next
    // stays empty, null is passed on, and no level beyond the cap is looked up.
    if (owned && !atCap)
        next =
            worn ? ScriptableCostume::GetAttachStat(grade, level + 1) : ScriptableCostume::GetHasStat(grade, level + 1);
    UIEquipPopup_enchantStatSlot::ShowLines(UIUtility::GetStatLines(current, next ? &*next : nullptr, 0),
                                            originalStatSlot.get(), parent);
}

bool UICostumePopup::CanObtain(Player& player, const CostumeInfo& costume) const {
    return ScriptableMissionRelic::Instance().IsRelicEarned(costume.getChapter, 0,
                                                            player.GetCompletedMissionCount(costume.getChapter));
}

void UICostumePopup::RefreshButtons(Player& player, const CostumeSlot* slot, const CostumeInfo& costume, bool worn) {
    if (slot) {
        widgets::Show(obj_buyButton, false);
        widgets::Show(obj_disableAttach, false);
        // Of attach button, worn marker and disabled cover, exactly one is visible in each
        // outcome; they share one place in the layout.
        widgets::Show(obj_attachButton, !worn);
        widgets::Show(obj_attaching, worn);
        if (slot->Level < Player::costumeMaxLevel) {
            const int64_t cost = ScriptableCostume::GetLevelUpPrice(costume.grade, costume.tier, slot->Level);
            if (txt_level) txt_level->SetText(std::to_string(cost));
            widgets::Show(obj_maxLevel, false);
            // Exactly enough ruby counts: with a price of 50, holding 49 shows the cover and 50
            // removes it.
            widgets::Show(obj_levelUp_disable, player.ruby < cost);
        } else {
            widgets::Show(obj_maxLevel, true);
        }
        return;
    }
    widgets::Show(obj_buyButton, true);
    const bool obtainable = CanObtain(player, costume);
    widgets::Show(obj_buyButton_disable, !obtainable);
    if (txt_buyButton)
        txt_buyButton->SetText(
            GameUtil::GetLocalizedText(obtainable ? "UIConst_CostumePopup_07" : "UIConst_CostumePopup_08"));
    widgets::Show(obj_disableAttach, true);
    widgets::Show(obj_attachButton, false);
    widgets::Show(obj_attaching, false);
}

void UICostumePopup::SelectTab(int32_t index) {
    tabIndex = index;
    for (size_t i = 0; i < tabInfos.size(); ++i) tabInfos[i].SetSelected(static_cast<int32_t>(i) == index);
}

// A tab click with no costume shown (a position outside the table) only switches the tab.
void UICostumePopup::OnClickTab(int tab) {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    SelectTab(tab);
    if (!costumeInfo) return;
    const CostumeSlot* slot = player->GetCostumeSlot(costumeInfo->intKey);
    ShowCostume(*costumeInfo, slot != nullptr, slot ? slot->Level : 0);
}

void UICostumePopup::OnClickLeft() {
    if (costumeIndex > 0) Refresh(costumeIndex - 1);
}

void UICostumePopup::OnClickRight() {
    // Cast to signed before subtracting: for an empty table the bound is -1 and nothing happens,
    // where an unsigned size would wrap to a huge number.
    const int32_t length = static_cast<int32_t>(ScriptableEquip::GetEquipInfos(EquipType::costume).size());
    if (costumeIndex < length - 1) Refresh(costumeIndex + 1);
}

void UICostumePopup::OnClickBuyButton() {
    Player* player = Player::localPlayer.get();
    if (!player || !costumeInfo) return;
    if (player->GetCostumeSlot(costumeInfo->intKey)) {
        ShowText("UIConst_CostumePopup_10");
        return;
    }
    // The condition is tested anew at the click rather than read off the button. No Refresh
    // follows here: CostumeBuyMessage brings it through OnCostumeChanged.
    if (CanObtain(*player, *costumeInfo))
        player->BuyCostume(*costumeInfo);
    else
        ShowText("UIConst_CostumePopup_09");
}

void UICostumePopup::OnClickAttachButton() {
    Player* player = Player::localPlayer.get();
    if (!player || !costumeInfo) return;
    const double now = GameUtil::GetElapsedSeconds();
    // An attach at second 100 sets the end to 105: a click at 103 gets the message, one at 105
    // goes through. The limit belongs to the popup, so switching costumes does not lift it.
    if (attachCooldownEnd > now) {
        ShowText("UIConst_Common_6");
        return;
    }
    attachCooldownEnd = now + AttachCooldownSeconds;
    player->AttachCostume(*costumeInfo, true);
    Refresh(costumeIndex);
}

bool UICostumePopup::OnClickLevelUpButton() {
    Player* player = Player::localPlayer.get();
    if (!player || !costumeInfo) return false;
    if (!player->LevelUpEquipment(*costumeInfo, EquipType::costume)) return false;
    // The effect plays after success alone; the result goes back to the press button through the
    // callback set in Initialize.
    if (levelUpIconEvent) levelUpIconEvent->StartLevelUpIconEvent();
    return true;
}

void UICostumePopup::OnClickDetail(int32_t rowIndex) {
    Player* player = Player::localPlayer.get();
    GameUIManager* ui = GameUIManager::Instance();
    if (player && ui && PanelScreens::Of(*ui).skillPopup)
        PanelScreens::Of(*ui).skillPopup->Opne(skillRows, player->Attack() * player->AttackAddPercent_NonBuff(),
                                               rowIndex);
}

void UICostumePopup::OnCostumeChanged(const ObserverMessage&) {
    if (isShow) Refresh(costumeIndex);
}

void UICostumePopup::Update() {
    const auto* sprites = IdleSprites(costumeInfo);
    if (!sprites) return;
    frameTime += engine::Time::deltaTime();
    if (frameTime < PreviewFrameSeconds) return;
    // Subtracting keeps the remainder: at 0.26 seconds, 0.01 carries over to the next frame. One
    // Update advances a single frame, so a long pause is caught up over the following calls.
    frameTime -= PreviewFrameSeconds;
    // The index survives a change of costume: carried as 5 into a list of 4 frames, it becomes 6,
    // reaches the bound and restarts at 0.
    if (++frameIndex >= static_cast<int32_t>(sprites->size())) frameIndex = 0;
    widgets::ShowSprite(img_enchantIcon, (*sprites)[frameIndex]);
    widgets::ShowSprite(img_subIcon, (*sprites)[frameIndex]);
}

}  // namespace game
