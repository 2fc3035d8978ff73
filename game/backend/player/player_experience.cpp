/*
 * Turns a defeated monster's reward into experience, levels and stat points for a player, and
 * passes a share to the attached summons. AddExperience applies the rates and GainExperience does
 * the rest: it scales by level gap, feeds the summons, runs the level-ups and then tells the
 * screens through ObserverManager. Stat points are not stored but worked out from the level and
 * the three StatLevel fields, so spending and resetting only change those fields.
 */
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/assets/game_object_template.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/player/player.hpp"
#include "game/core/resource_cache.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/core/screens/reward_screens.hpp"
#include "game/core/screens/system_messages.hpp"
#include "game/data/game_util.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/social/post_level_rewards.hpp"

namespace game {

// Grades 0 to 9 give 150 to 240 in steps of ten, so grade 3 gives 180; a grade outside that range
// gets totalMaxLevel.
int32_t Player::maxLevel() const {
    if (TamerGrade >= 0 && TamerGrade <= 9) return 150 + 10 * TamerGrade;
    return totalMaxLevel;
}

float Player::GetExpRate() const {
    const int64_t need = GetNeedExperience();
    // Guards the division; a need of zero or less shows as a full bar.
    if (need < 1) return 1.0f;
    return static_cast<float>(static_cast<double>(experience) / static_cast<double>(need));
}

// Rounds the rate to two decimals: 0.125 becomes 12.5, then 12, then 0.12, while 0.375 becomes
// 0.38.
float Player::GetExpRate_F2() const {
    // The default rounding mode sends halves to the even neighbour.
    return static_cast<float>(std::nearbyint(static_cast<double>(GetExpRate()) * 100.0) / 100.0);
}

// Each counted member takes off a tenth, down to 0.4: three members give 0.7, six or more give
// 0.4.
float Player::GetPartyExpRate() const {
    const int32_t n = insidePartyMemberCount;
    if (n < 1) return 1.0f;
    if (n <= 6) return 1.0f - 0.1f * static_cast<float>(n);
    return 0.4f;
}

void Player::AddExperience(const Monster& monster) {
    const BackEndServerManager* link = BackEndServerManager::instance();
    const double eventRate = link ? link->GetEventPlayerExp() : 1.0;
    const double raw = AddExpPercent() * static_cast<double>(monster.rewardExperience) * eventRate * GetPartyExpRate();
    GainExperience(engine::SaturateToInt64(std::floor(raw)), monster.level, true);
}

// `need` always belongs to the current level, so it is read before the loop and again after each
// level gained. With 250 points and needs of 100 and then 120, two levels pass and 30 points
// remain.
void Player::GainExperience(int64_t amount, int32_t sourceLevel, bool shareWithSummons) {
    if (amount == 0) return;
    int64_t need = GetNeedExperience();
    const int64_t scaled = GameUtil::ReduceExpByLevelGap(level, sourceLevel, amount);
    // The comparison is turned round so that the sum itself cannot overflow; a total past the
    // limit stays at INT64_MAX.
    experience = scaled > INT64_MAX - experience ? INT64_MAX : experience + scaled;
    // Summons get the amount before the player's own level-gap scaling. The call stands before the
    // level loop, so they are measured against the player's old level, and a player at the top
    // level still feeds them.
    if (shareWithSummons) ShareExperienceWithSummons(amount, sourceLevel);
    if (level >= maxLevel()) experience = 0;

    const int32_t oldLevel = level;
    bool passedPostReward = false;
    const auto& postLevels = PostLevelRewards::postLevelRewardInfos();
    while (experience >= need && level < maxLevel()) {
        experience -= need;
        level += 1;
        // Checked at every level passed, so a reward level in the middle of a jump of several
        // levels still raises the alarm.
        for (const PostLevelRewardInfo& reward : postLevels)
            if (reward.Level == level) passedPostReward = true;
        if (level == 10) {
            RewardScreens::OfferDailyReward();
            TryInitQuestAccept();
        }
        need = GetNeedExperience();
    }
    // The loop also stops on reaching the top level, possibly with points left over; these are
    // dropped.
    if (level >= maxLevel()) experience = 0;
    if (experience > maxExp - 1) experience = maxExp;

    const bool local = isLocalPlayer();
    ObserverManager& hub = ObserverManager::Instance();
    if (level > oldLevel) {
        // A player who is not the local one gets the new stats, but none of the effect, messages
        // or save below.
        CacheStatPlayerLeveRefresh();
        if (!local) return;
        ShowLevelUpEffect(*this);
        if (GameScreens* screens = GameScreens::Installed()) screens->AddLevelUpInfo(level, level - oldLevel);
        hub.Notify(PlayerLevelMessage(level));
        hub.Notify(PlayerExpMessage(static_cast<double>(experience), static_cast<double>(need)));
        PlayerLocalSave(SaveTiming::Second_5);
        if (passedPostReward)
            if (GameScreens* screens = GameScreens::Installed()) screens->SetPostAlarm(true);
    } else if (local) {
        hub.Notify(PlayerExpMessage(static_cast<double>(experience), static_cast<double>(need)));
    }
}

void Player::ShareExperienceWithSummons(int64_t amount, int32_t sourceLevel) {
    for (size_t i = 0; i < attachSummons.size(); ++i) {
        const int32_t key = attachSummons[i].Value;
        SummonSlot* owned = FindSummonSlot(key);
        // A summon without a slot is skipped, as is one whose AddExperience answers false;
        // otherwise the spawned summons with that key take the slot's level.
        if (!owned || !owned->AddExperience(*this, amount, level, sourceLevel, true)) continue;
        for (auto& spawned : spawnSummons) {
            if (!spawned || spawned->GetIntKey() != key) continue;
            spawned->SetSummonLevel(owned->level);
            ShowLevelUpEffect(*spawned);
        }
    }
}

void Player::ShowLevelUpEffect(Entity& actor) {
    const engine::GameObjectTemplate* effect =
        ResourceCache::Instance().Load<engine::GameObjectTemplate>(levelUpEffectPath);
    if (!effect) return;
    engine::Transform* bottom = actor.bottomEffectMount ? actor.bottomEffectMount.get() : actor.transform();
    engine::Instantiate(*effect, bottom->position());
}

// The index only climbs here and is kept, so a cap once reached does not fall when summons are
// lost. Both steps can pass in one call: 50 summons, ten of them above level 150, go from 0
// straight to 2.
int32_t Player::RefreshSummonMaxLevelIndex() {
    if (summonMaxLevelIndex == 0) {
        if (summons.size() < 50) return 0;
        summonMaxLevelIndex = 1;
    }
    if (summonMaxLevelIndex == 1) {
        size_t above = 0;
        for (const SummonSlot& s : summons)
            if (s.level > 150) ++above;
        if (above >= 10) summonMaxLevelIndex = 2;
    }
    return summonMaxLevelIndex;
}

int32_t Player::summonMaxLevel() {
    switch (RefreshSummonMaxLevelIndex()) {
        case 0:
            return 150;
        case 1:
            return 180;
        default:
            return 250;
    }
}

SummonSlot* Player::FindSummonSlot(int32_t intKey) {
    for (SummonSlot& s : summons)
        if (s.intKey == intKey) return &s;
    return nullptr;
}

// Being derived, the points grow with the level without any write. If levelToStatPoint were 3,
// level 10 with 12 points spent would leave 18.
int32_t Player::GetHasStatPoint() const {
    return level * levelToStatPoint - (StatLevel_Attack + StatLevel_HealthMax + StatLevel_HealthRecovery);
}

bool Player::StatLevelUp_Default(StatType type) {
    if (GetHasStatPoint() < 1) return false;
    ObserverManager& hub = ObserverManager::Instance();
    const bool local = isLocalPlayer();
    switch (type) {
        case StatType::attack:
            ++StatLevel_Attack;
            if (local) hub.Notify(AttackStatLevelMessage(StatLevel_Attack));
            break;
        case StatType::healthMax:
            ++StatLevel_HealthMax;
            if (local) hub.Notify(HealthMaxStatLevelMessage(StatLevel_HealthMax));
            break;
        case StatType::healthRecovery:
            ++StatLevel_HealthRecovery;
            if (local) hub.Notify(HealthRecoveryStatLevelMessage(StatLevel_HealthRecovery));
            break;
    }
    // Read after the increment, so the message carries what is left to spend.
    hub.Notify(StatPointMessage(GetHasStatPoint()));
    return true;
}

void Player::ResetStatPoint() {
    if (gold < resetStatPointPrice) {
        ShowSystemMessage(GameUtil::GetLocalizedText("UIConst_Common_1"));
        return;
    }
    // Nothing is reset until the price is known to be covered. With all three stats at zero, the
    // free points are simply the level times levelToStatPoint, which is what the message below
    // sends.
    AddGold(-resetStatPointPrice, false);
    StatLevel_Attack = StatLevel_HealthMax = StatLevel_HealthRecovery = 0;
    ObserverManager& hub = ObserverManager::Instance();
    hub.Notify(StatPointMessage(level * levelToStatPoint));
    hub.Notify(AttackStatLevelMessage(0));
    hub.Notify(HealthMaxStatLevelMessage(0));
    hub.Notify(HealthRecoveryStatLevelMessage(0));
    ShowSystemMessage(GameUtil::GetLocalizedText("UIConst_ResetStatSuccess"));
}

}  // namespace game
