/*
 * Plays characters automatically in passes slightly over 0.2 seconds apart. Each pass takes the
 * local player, then the stage's other players and chat players: a step uses skills on the target
 * or walks back to the automatic-play centre, and missing summons are respawned. Potions and food
 * are for the local player alone, chosen by UIOption. The idle counter belongs to the component,
 * so all characters share it.
 */
#include <memory>

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/core/player/player.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/data/content_info.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/stage/other_player.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/startup/ui/ui_option.hpp"

namespace game {

void UICameraOff::TickAutoBattle(Player& localPlayer) {
    if (autoSkillTime <= AutoSkillInterval) {
        autoSkillTime += engine::Time::deltaTime();
        return;
    }
    StageManager& stage = StageManager::Instance();
    // A stage with automatic play runs the local player whatever its own setting, and uses no
    // potions or food.
    if (stage.IsAutoModeStage()) {
        AutoBattleStep(localPlayer);
    } else if (localPlayer.IsAutoMode()) {
        AutoBattleStep(localPlayer);
        UseAutoItems(localPlayer);
    }
    RespawnSummonsIfIdle(localPlayer);
    // By index: a step may change who the stage shows.
    for (size_t i = 0; i < stage.otherPlayers.size(); ++i) {
        Player* other = stage.otherPlayers[i].get();
        if (!other) continue;
        if (other->IsAutoMode()) AutoBattleStep(*other);
        RespawnSummonsIfIdle(*other);
    }
    std::vector<engine::Ref<Player>> chatters;
    // Copied first, since a step may change the map while it is walked; each entry is checked
    // again before use.
    for (const auto& [name, p] : stage.chatPlayers) chatters.emplace_back(p.get());
    for (const engine::Ref<Player>& ref : chatters) {
        Player* other = ref.get();
        if (!other || !other->isPlayerInside) continue;
        if (other->IsAutoMode()) AutoBattleStep(*other);
        RespawnSummonsIfIdle(*other);
    }
    autoSkillTime = 0;
}

void UICameraOff::AutoBattleStep(Player& c) {
    if (!c.HasSkills() || c.state() == EntityState::CASTING || c.state() == EntityState::DEAD) return;
    if (c.target()) TryAutoSkills(c);
    // A skill just started may have changed the state, so it is read again; only an idle character
    // goes on to walk back.
    if (c.state() != EntityState::IDLE) return;
    if (Entity* target = c.target(); target && target->Health > 0) return;
    // Two idle passes are counted before the walk, so it comes on the third at the earliest, and a
    // used skill restarts the count. At 12 units from the centre the character is sent back, at 9
    // it stays.
    if (idleTickCount < 2) {
        ++idleTickCount;
        return;
    }
    const engine::Vector3 centre = c.GetAutoCenter();
    const engine::Vector3 here = c.transform()->position();
    if (engine::Vector2::Distance(engine::Vector2(here), engine::Vector2(centre)) >= AutoModeRange) {
        c.TargetFollowRequest({centre.x, centre.y});
        idleTickCount = 0;
    }
}

bool UICameraOff::TryAutoSkills(Player& c) {
    // Skills are tried from index 4 upwards and the first that starts ends the search, so lower
    // positions have priority.
    for (int i = 4; i < static_cast<int>(c.skills.size()); ++i)
        if (TryAutoSkillAt(c, i)) return true;
    return false;
}

bool UICameraOff::TryAutoSkillAt(Player& c, int position) {
    if (!c.TryUseAutoSkill(position, false)) return false;
    idleTickCount = 0;
    return true;
}

void UICameraOff::UseAutoItems(Player& p) {
    if (StageManager::Instance().IsPvpMode()) return;
    if (p.state() != EntityState::IDLE && p.state() != EntityState::MOVING) return;
    TryAutoPotion(p);
    TryAutoFood(p);
}

void UICameraOff::TryAutoPotion(Player& p) {
    if (UIOption::usePotionIntKey < 1 || p.GetCooldownMonsterItemSlot(MonsterItemSlotType::potion) > 0) return;
    double threshold = 0;
    switch (UIOption::autoPotionType) {
        case 1:
            threshold = 0.3;
            break;
        case 2:
            threshold = 0.5;
            break;
        case 3:
            threshold = 0.7;
            break;
        default:
            return;
    }
    const double max = p.HealthMax();
    // With 450 of 1000 health the share is 0.45: type 2 drinks, type 1 does not. A maximum of zero
    // is skipped before the division.
    if (max > 0 && p.Health / max <= threshold) p.TryUseContentItem_Potion(UIOption::usePotionIntKey, false);
}

void UICameraOff::TryAutoFood(Player& p) {
    if (UIOption::useFoodIntKey < 1 || UIOption::autoFoodType == 0 ||
        p.GetCooldownMonsterItemSlot(MonsterItemSlotType::skillItem) > 0)
        return;
    const auto& dict = ScriptableContents::Instance().dict;
    auto found = dict.find(UIOption::useFoodIntKey);
    if (found == dict.end()) return;
    const auto* food = dynamic_cast<const SkillItemContentData*>(found->second.get());
    if (!food || !food->skillData) return;
    if (p.HasBuff(food->skillData->_intKey) || !p.HasRecipeItems(food->recipeInfo, 1)) return;
    p.TryUseContentData_SkillItem(UIOption::useFoodIntKey, false);
}

void UICameraOff::RespawnSummonsIfIdle(Player& c) {
    if (c.state() == EntityState::IDLE || c.state() == EntityState::MOVING) RespawnAttachedSummons(c);
}

bool UICameraOff::RespawnAttachedSummons(Player& c) {
    // Slot 0 goes before slot 1 wherever they stand in the list, and at most one summon appears
    // per call. The break means only the first entry with a given index counts.
    for (int32_t slotIndex = 0; slotIndex < 2; ++slotIndex)
        for (AttachSummonSlot& slot : c.attachSummons)
            if (slot.SlotIndex == slotIndex) {
                if (slot.Value >= 1 && TryRespawnSummon(c, slot)) return true;
                break;
            }
    return false;
}

bool UICameraOff::TryRespawnSummon(Player& c, AttachSummonSlot& slot) {
    const MonsterInfo* info = ScriptableMonster::Instance().FindMonsterInfo(slot.Value);
    if (!info) return false;
    const double now = GameUtil::GetElapsedSeconds();
    if (slot.CooldownEnd - now > 0) return false;
    if (c.GetSpawnSummonIntKey(slot.SlotIndex) == slot.Value) return false;
    if (!c.SpawnSummon(slot.SlotIndex, *info)) return false;
    // Set only after a successful spawn, so a failed one can be retried on the next pass; after a
    // spawn at 100 seconds the slot waits until 101.
    slot.CooldownEnd = GameUtil::GetElapsedSeconds() + 1;
    return true;
}

}  // namespace game
