/*
 * Drives the character page: its stat rows with hold-to-repeat level-up, its header of level,
 * experience and balances, and the switch between the stat and costume tabs. Drawing is pulled
 * along by observer messages: InitializeObserver subscribes the page and its rows, and Open sends
 * the player's current values through the same hub. Several handlers use a message just as a
 * signal and read the local player instead. Handlers that skip while the page is hidden rely on
 * Open to catch up, so a new value of that kind needs a Notify there.
 */
#include "game/panel/ui/stat/ui_bottom_stat.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/core/player/player_feedback.hpp"
#include "game/data/costume_info.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/dungeons/tables/scriptable_dungeon_kinds.hpp"
#include "game/missions/ui/level_up_icon_event.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/equip/ui_bottom_equip_costume.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/social/ui/ui_user_info_popup.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/press_button.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

namespace {

// {0} is the level, coloured, and {1} the name after it. The stat rows and the page's own title
// both use it.
constexpr const char* LevelTitleFormat = "<color=#FFB04E>Lv.{0}</color> {1}";

// Gives a stat's value at any level, not just the current one, which lets GetNextLevelIncrease
// compare two neighbouring levels. A type outside the three gives 0.
double StatValueAt(StatType type, int32_t level) {
    switch (type) {
        case StatType::attack:
            return Player::GetStatAttack(level);
        case StatType::healthMax:
            return Player::GetStatHealthMax(level);
        case StatType::healthRecovery:
            return Player::GetStatHealthRecovery(level);
    }
    return 0;
}

// Must list the same types as StatValueAt. The text getters use it to answer "0" for other types.
bool KnownStat(StatType type) {
    return type == StatType::attack || type == StatType::healthMax || type == StatType::healthRecovery;
}

// These strings end the localisation keys built in GetStatName, such as "StatName_healthMax". They
// are lookup keys, not display text, so changing one breaks the lookup.
const char* StatValueName(StatType type) {
    switch (type) {
        case StatType::attack:
            return "attack";
        case StatType::healthMax:
            return "healthMax";
        case StatType::healthRecovery:
            return "healthRecovery";
    }
    return "";
}

}  // namespace

void UIBottomStatSlot::Initialize(std::function<bool()> parentShown) {
    // Stored before the check for a button, so that a row without one can still redraw through
    // ChangeStatLevel.
    isParentShown = std::move(parentShown);
    if (!pressButton) return;
    // The callbacks hold a Ref and test it before use instead of capturing a bare this, because
    // the button may call them long after this function has returned.
    engine::Ref<UIBottomStatSlot> self(this);
    pressButton->Initialize([self] { return self && self->OnClickLevelUp(); });
    pressButton->SetButtonUpEvent([self] {
        if (self) self->ResetLevelUpHold();
    });
}

// Subscribes to the level message of this row's own stat, so statType must be set before this
// runs. Changing it afterwards would leave the row listening for the old stat.
void UIBottomStatSlot::InitializeObserver() {
    ObserverManager& hub = ObserverManager::Instance();
    if (statType == StatType::attack)
        hub.AddObserver<AttackStatLevelMessage>(ObserverCallback(this, &UIBottomStatSlot::ChangeStatLevel));
    else if (statType == StatType::healthMax)
        hub.AddObserver<HealthMaxStatLevelMessage>(ObserverCallback(this, &UIBottomStatSlot::ChangeStatLevel));
    else if (statType == StatType::healthRecovery)
        hub.AddObserver<HealthRecoveryStatLevelMessage>(ObserverCallback(this, &UIBottomStatSlot::ChangeStatLevel));
    // ChangePlayerStat is overloaded. The typed member pointer picks the version that takes a
    // message, which the bare name could not do when passed to ObserverCallback.
    void (UIBottomStatSlot::*points)(const StatPointMessage&) = &UIBottomStatSlot::ChangePlayerStat;
    hub.AddObserver<StatPointMessage>(ObserverCallback(this, points));
}

std::string UIBottomStatSlot::GetCurrentStat(StatType type) {
    if (!Player::localPlayer || !KnownStat(type)) return "0";
    // "F1" formats with one decimal.
    return engine::FormatValue(StatValueAt(type, GetStatLevel(type)), "F1");
}

int32_t UIBottomStatSlot::GetStatLevel(StatType type) {
    const Player* player = Player::localPlayer.get();
    if (!player) return 0;
    switch (type) {
        case StatType::attack:
            return player->StatLevel_Attack;
        case StatType::healthMax:
            return player->StatLevel_HealthMax;
        case StatType::healthRecovery:
            return player->StatLevel_HealthRecovery;
    }
    return 0;
}

std::string UIBottomStatSlot::GetStatName(StatType type) {
    return GameUtil::GetLocalizedText(std::string("StatName_") + StatValueName(type));
}

std::string UIBottomStatSlot::GetNextLevelIncrease(StatType type) {
    if (!Player::localPlayer || !KnownStat(type)) return "0";
    const int32_t level = GetStatLevel(type);
    return engine::FormatValue(StatValueAt(type, level + 1) - StatValueAt(type, level), "F1");
}

// The message serves as a signal: the level is read from the local player. One handler can
// therefore serve three message types.
void UIBottomStatSlot::ChangeStatLevel(const IntValueMessage&) {
    // The empty std::function is tested before it is called, since calling it would throw. A
    // hidden page skips the redraw and gets its values at the next Open.
    if (!isParentShown || !isParentShown() || !Player::localPlayer) return;
    const int32_t level = GetStatLevel(statType);
    if (txt_title) txt_title->SetText(engine::Format(LevelTitleFormat, level, GetStatName(statType)));
    if (txt_stat)
        txt_stat->SetText(GetCurrentStat(statType) + " <color=#FFBB00>(+" + GetNextLevelIncrease(statType) +
                          ")</color>");
    if (Player::StatMaxLevel(statType)) {
        if (obj_disableLevelUp) obj_disableLevelUp->SetActive(true);
        // A stat at its top level shows a full bar. The remainder used below would show an empty
        // one if that level were a multiple of 100.
        if (slider_exp) slider_exp->SetValueWithoutNotify(1);
    } else if (slider_exp) {
        // Progress within the current block of 100: level 250 gives 50 / 100 = 0.5, and level 300
        // starts again at 0. Setting without notify keeps the slider's change callback from
        // firing.
        slider_exp->SetValueWithoutNotify(static_cast<float>(level % 100) / 100.0f);
    }
}

void UIBottomStatSlot::ChangePlayerStat(const StatPointMessage& message) { ChangePlayerStat(message.statPoint); }

// Shows the points held against the cost of one, so 3 points read "3 / 1". At 0 points the cover
// over the level-up button goes on. It does not ask whether the page is shown, so the row also
// follows changes while hidden.
void UIBottomStatSlot::ChangePlayerStat(int32_t points) {
    if (!Player::localPlayer) return;
    if (txt_needGold) txt_needGold->SetText(engine::Format("{0} / 1", points));
    if (obj_disableLevelUp) obj_disableLevelUp->SetActive(points < 1);
}

// Called for a press and again for each repeat while held. Returns true when the whole step was
// bought, and false when there is no player or a level could not be gained.
bool UIBottomStatSlot::OnClickLevelUp() {
    Player* player = Player::localPlayer.get();
    if (!player) return false;
    // The first call of a hold buys a single level, so a short tap never spends more than one
    // point's worth of steps.
    if (!isHolding) {
        isHolding = true;
        holdTickCount = 0;
        levelUpStep = 1;
    } else {
        holdTickCount += 1;
        // The step doubles once the counter passes 10. Calls 2 to 11 of a hold count 1 to 10 and
        // still buy one level each; call 12 resets the counter and buys two.
        if (holdTickCount > HoldTicksPerStep) {
            holdTickCount = 0;
            // The step grows 1, 2, 4, 8, 16, 32, 64 and then 90, because 128 is over the cap. It
            // stays at 90 from there.
            levelUpStep = levelUpStep * 2 < MaxHoldStep ? levelUpStep * 2 : MaxHoldStep;
        }
        if (levelUpStep < 1) {
            if (levelUpIconEvent) levelUpIconEvent->StartLevelUpIconEvent();
            return true;
        }
    }
    for (int32_t i = 0; i < levelUpStep; ++i) {
        // The limit and the purchase are checked for each level, so a step of 8 with 3 levels left
        // to gain buys those 3 and stops. They are kept, and the icon effect plays if at least one
        // was gained.
        if (Player::StatMaxLevel(statType) || !player->StatLevelUp(statType)) {
            if (i > 0 && levelUpIconEvent) levelUpIconEvent->StartLevelUpIconEvent();
            return false;
        }
    }
    if (levelUpIconEvent) levelUpIconEvent->StartLevelUpIconEvent();
    return true;
}

// Runs when the button is released. Without it the next press would count as a repeat and go on
// with the enlarged step.
void UIBottomStatSlot::ResetLevelUpHold() {
    isHolding = false;
    holdTickCount = 0;
    levelUpStep = 1;
}

void UIBottomStat::Initialize() {
    engine::Ref<UIBottomStat> self(this);
    // Each row receives a way to ask whether this page is shown, so it needs no reference to the
    // page class.
    for (auto& slot : slots)
        if (slot) slot->Initialize([self] { return self && self->IsShow(); });
    if (costume) costume->Initialize([self] { return self && self->IsShow(); });
}

void UIBottomStat::InitializeObserver() {
    // Rows and the costume tab make their own subscriptions, so this one call sets up the whole
    // page.
    for (auto& slot : slots)
        if (slot) slot->InitializeObserver();
    ObserverManager& hub = ObserverManager::Instance();
    hub.AddObserver<PlayerLevelMessage>(ObserverCallback(this, &UIBottomStat::ChangePlayerLevel));
    hub.AddObserver<PlayerExpMessage>(ObserverCallback(this, &UIBottomStat::ChangePlayerExp));
    hub.AddObserver<AttachCostumeMessage>(ObserverCallback(this, &UIBottomStat::ChangeAttachCostume));
    hub.AddObserver<GoldMessage>(ObserverCallback(this, &UIBottomStat::ChangePlayerGold));
    hub.AddObserver<RubyMessage>(ObserverCallback(this, &UIBottomStat::ChangePlayerRuby));
    hub.AddObserver<GemMessage>(ObserverCallback(this, &UIBottomStat::ChangePlayerGem));
    hub.AddObserver<StatPointMessage>(ObserverCallback(this, &UIBottomStat::ChangePlayerStatPoint));
    if (costume) costume->InitializeObserver();
}

// The base opens first because SelectTab and the level, experience and balance handlers do nothing
// unless IsShow() holds. Without a local player the page opens but nothing is published.
void UIBottomStat::Open() {
    UIBottomBase::Open();
    Player* player = Player::localPlayer.get();
    if (!player) return;
    // Forced, because the index equals the current tab and an unforced call would return before
    // switching the panels.
    SelectTab(currentTabIndex, true);
    ObserverManager& hub = ObserverManager::Instance();
    // These go through the shared hub, so subscribers outside this page receive them as well.
    hub.Notify(AttackStatLevelMessage(player->StatLevel_Attack));
    hub.Notify(HealthMaxStatLevelMessage(player->StatLevel_HealthMax));
    hub.Notify(HealthRecoveryStatLevelMessage(player->StatLevel_HealthRecovery));
    hub.Notify(PlayerLevelMessage(player->level));
    hub.Notify(
        PlayerExpMessage(static_cast<double>(player->experience), static_cast<double>(player->GetNeedExperience())));
    hub.Notify(GoldMessage(player->gold, 0));
    hub.Notify(RubyMessage(player->ruby, 0));
    hub.Notify(GemMessage(player->gem(), 0));
    hub.Notify(StatPointMessage(player->GetHasStatPoint()));
}

void UIBottomStat::OnClickTab(int index) {
    if (index != currentTabIndex) SelectTab(index, false);
}

// Each tab has an on mark and an off mark that show in turn: with index 1 of two tabs, the on mark
// of tab 1 and the off mark of tab 0 are visible. Comparing first avoids needless SetActive calls,
// and tabOffs may be shorter than tabOns.
void UIBottomStat::RefreshTabButtons(int32_t index) {
    for (size_t i = 0; i < tabOns.size(); ++i) {
        const bool on = static_cast<int32_t>(i) == index;
        if (tabOns[i] && tabOns[i]->activeInHierarchy() != on) tabOns[i]->SetActive(on);
        if (i < tabOffs.size() && tabOffs[i] && tabOffs[i]->activeInHierarchy() == on) tabOffs[i]->SetActive(!on);
    }
}

// Index 0 is the stat panel and any other index the costume list. The marks are refreshed even
// when the guard then returns, but currentTabIndex changes only while the page is shown.
void UIBottomStat::SelectTab(int32_t index, bool forced) {
    RefreshTabButtons(index);
    if (!IsShow() || (!forced && index == currentTabIndex)) return;
    currentTabIndex = index;
    if (index == 0) {
        if (obj_statPanel) obj_statPanel->SetActive(true);
        if (costume) costume->Close();
    } else {
        if (obj_statPanel) obj_statPanel->SetActive(false);
        if (costume) costume->Open();
    }
}

void UIBottomStat::ChangePlayerLevel(const PlayerLevelMessage&) {
    Player* player = Player::localPlayer.get();
    if (!IsShow() || !player) return;
    BackEndServerManager* backend = BackEndServerManager::instance();
    if (txt_nickName) txt_nickName->SetText(backend ? backend->GetNickName() : std::string());
    const int32_t level = player->level;
    std::string line;
    // Below the cap the line is just the level. At the cap a hint follows it: for a grade under 10
    // it names the trainer of that grade, otherwise it is a fixed text with no name to look up.
    if (level < player->maxLevel()) {
        line = engine::Format("Lv. {0}", level);
    } else {
        const std::string hint = player->TamerGrade < 10
                                     ? engine::Format(GameUtil::GetLocalizedText("UIConst_Bottom_27"),
                                                      ScriptableDungeonTrainer::GetTrainerName(player->TamerGrade))
                                     : GameUtil::GetLocalizedText("UIConst_Bottom_28");
        line = engine::Format("Lv. {0} {1}", level, hint);
    }
    // The string is moved out here, so the line must not be used after this.
    if (txt_level) txt_level->SetText(std::move(line));
    if (txt_statName)
        txt_statName->SetText(engine::Format(LevelTitleFormat, level, GameUtil::GetLocalizedText("UIConst_Bottom_10")));
}

void UIBottomStat::ChangePlayerExp(const PlayerExpMessage& message) {
    if (!IsShow() || !Player::localPlayer) return;
    // 150 of 600 gives 0.25, and 700 of 600 is held at 1 so that the bar cannot outgrow its frame.
    // A need of 0 gives 0 instead of a division by zero.
    const double fraction = message.needExp > 0 ? std::clamp(message.exp / message.needExp, 0.0, 1.0) : 0.0;
    if (trans_expBar) {
        const engine::Vector3 s = trans_expBar->localScale();
        // The bar is filled by scaling its width. Height is set to 1 and depth is kept.
        trans_expBar->SetLocalScale({static_cast<float>(fraction), 1, s.z});
    }
}

void UIBottomStat::ChangePlayerGold(const GoldMessage& message) {
    // Gold goes through NumberText, while ruby and gem below are written as plain digits.
    if (IsShow() && Player::localPlayer && txt_gold) txt_gold->SetText(NumberText::Format(message.total));
}

void UIBottomStat::ChangePlayerRuby(const RubyMessage& message) {
    if (IsShow() && Player::localPlayer && txt_ruby) txt_ruby->SetText(std::to_string(message.total));
}

void UIBottomStat::ChangePlayerGem(const GemMessage& message) {
    if (IsShow() && Player::localPlayer && txt_gem) txt_gem->SetText(std::to_string(message.total));
}

void UIBottomStat::ChangePlayerStatPoint(const StatPointMessage& message) {
    if (txt_statDesc)
        txt_statDesc->SetText(engine::Format("{0} {1}{2}</color>", GameUtil::GetLocalizedText("UIConst_Bottom_11"),
                                             "<color=#FFBB00>", message.statPoint));
}

// Has no check for IsShow(), so a costume change made while the page is hidden still reaches the
// portrait. Open does not publish this message.
void UIBottomStat::ChangeAttachCostume(const AttachCostumeMessage& message) {
    if (img_portrait && message.costumeInfo) widgets::ShowSprite(img_portrait, message.costumeInfo->image);
}

// Resets nothing by itself: it asks for confirmation, and agreeing sends the player to the NPC.
// The callback runs later, so it tests its Ref to this page first.
void UIBottomStat::OnClickStatReset() {
    GameUIManager* ui = GameUIManager::Instance();
    if (!ui || !HudScreens::Of(*ui).alarmPopup) return;
    engine::Ref<UIBottomStat> self(this);
    HudScreens::Of(*ui).alarmPopup->Open(GameUtil::GetLocalizedText("UIConst_ResetStatDesc"), true, [self] {
        if (self) self->MoveToStatResetNpc();
    });
}

// Without the reset NPC on this map the player is told so and stays; the panel stays open.
void UIBottomStat::MoveToStatResetNpc() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    engine::Vector3 position{};
    // IsInstance() is asked before Instance() is touched, and the position is used only if the
    // lookup succeeded.
    if (!MapCustomColliderController::IsInstance() ||
        !MapCustomColliderController::Instance().TryGetNpcPosition(statResetNpcKey, position)) {
        player_detail::ShowText("UIConst_MissionPopup_21");
        return;
    }
    // The walk is started first, then the bottom panel closes.
    player->AutoMove(position, false);
    if (auto* bottom = PanelScreens::Get().bottom.get()) bottom->Close();
}

void UIBottomStat::OpenLocalUserStatusInfo() {
    BackEndServerManager* backend = BackEndServerManager::instance();
    const std::string nickname = backend ? backend->GetNickName() : std::string();
    // The name is empty when there is no backend or it has no nickname, and then no popup opens.
    if (nickname.empty()) return;
    UIUserInfoPopup::Open(nickname, -1, "");
}

}  // namespace game
