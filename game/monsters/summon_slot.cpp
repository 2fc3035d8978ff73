/*
 * Keeps the growth and cooldown of a player's owned monsters. A slot stores its monster's key and
 * finds the definition on demand, while experience passes through a catch-up bonus, a level gap
 * reduction and then a loop that turns it into levels up to the owner's cap.
 */
#include "game/core/player/summon_slot.hpp"

#include <climits>
#include <set>

#include "engine/log/log.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/monsters/scriptable_monster.hpp"

namespace game {

// Keeps the address of info, so the definition must outlive the slot.
SummonSlot::SummonSlot(const MonsterInfo& info) : intKey(info.intKey), cachedMonsterInfo(&info) {}

const MonsterInfo* SummonSlot::GetMonsterInfo() const {
    if (cachedMonsterInfo) return cachedMonsterInfo;
    cachedMonsterInfo = ScriptableMonster::Instance().GetMonsterInfo(intKey);
    if (!cachedMonsterInfo) {
        // Shared by all slots, so each missing key is logged once. A failed lookup is not cached
        // and is tried again on the next call.
        static std::set<int32_t> reported;
        if (reported.insert(intKey).second)
            engine::Log::Error("Owned monster {} has no definition; the record is treated as empty", intKey);
    }
    return cachedMonsterInfo;
}

bool SummonSlot::AddExperience(Player& owner, int64_t experience, int32_t playerLevel, int32_t sourceLevel,
                               bool catchUp) {
    const int32_t cap = owner.summonMaxLevel();
    int64_t needed = GameUtil::GetNeedExperienceByLevel(level);
    int64_t multiplier = 1;
    if (catchUp) {
        // A monster at level 5 with a player at 20 gains tenfold, since 15 is below 20; at level
        // 10 the test fails and it gains double. Widening to 64 bits keeps the addition from
        // overflowing.
        if (static_cast<int64_t>(level) + 10 < playerLevel)
            multiplier = 10;
        else if (level < playerLevel)
            multiplier = 2;
    }
    int64_t gain = 0;
    // Dividing the limit first detects an overflow before the multiplication could cause it; the
    // gain then stops at INT64_MAX.
    if (level < cap) gain = experience > INT64_MAX / multiplier ? INT64_MAX : experience * multiplier;
    gain = GameUtil::ReduceExpByLevelGap(level, sourceLevel, gain);
    exp = gain > INT64_MAX - exp ? INT64_MAX : exp + gain;
    bool levelled = false;
    // One gain can pay for several levels: with costs of 100 and then 150, 280 points give two
    // levels and leave 30.
    while (exp >= needed && level < cap) {
        exp -= needed;
        ++level;
        needed = GameUtil::GetNeedExperienceByLevel(level);
        levelled = true;
    }
    if (level >= cap) exp = 0;
    if (exp >= Player::maxExp) exp = Player::maxExp;
    return levelled;
}

float AttachSummonSlot::CooldownRemaining() const {
    const double now = GameUtil::GetElapsedSeconds();
    return now < CooldownEnd ? static_cast<float>(CooldownEnd - now) : 0.0f;
}

}  // namespace game
