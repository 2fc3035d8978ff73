/*
 * Runs the hourly special monster on the client. Update paces Check, which turns the server time
 * into a day and an hour; monster, level and place are computed from those two numbers without any
 * random draw, so clients agree without exchanging anything. ActiveSpecialMonster owns the change
 * between having a monster and having none, and active_ makes repeated calls harmless.
 */
#include "game/stage/spawners/special_monster_spawner.hpp"

#include <chrono>
#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/text/format.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/system_messages.hpp"
#include "game/data/game_util.hpp"
#include "game/data/stage_type.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/world_switches.hpp"

namespace game {

namespace {
// The reference is created at first use, so it doesn't depend on the order in which globals of
// different files are initialized.
engine::Ref<SpecialMonsterSpawner>& Slot() {
    static engine::Ref<SpecialMonsterSpawner> slot;
    return slot;
}
}  // namespace

SpecialMonsterSpawner* SpecialMonsterSpawner::Instance() { return Slot().get(); }

SpecialMonsterSpawner::SpecialMonsterSpawner() = default;
SpecialMonsterSpawner::~SpecialMonsterSpawner() = default;

void SpecialMonsterSpawner::Awake() { Slot() = this; }

void SpecialMonsterSpawner::OnDestroy() {
    // Another spawner may have taken the slot in its own Awake; this one must not clear that
    // entry.
    if (Slot().get() == this) Slot() = nullptr;
}

void SpecialMonsterSpawner::RefreshLastClickMoveTime() { lastClickMoveTime = GameUtil::GetElapsedSeconds(); }

int32_t SpecialMonsterSpawner::GetSpecialMonsterKey(int32_t day, int32_t hour) {
    // On day 3 at hour 7, 3 * 7 * 67 = 1407, and 1407 % 10 = 7 picks key 244. Hour 0 makes the
    // product 0, so midnight gives the first key on every day. The 10 must match the length of
    // specialMonsterKeys.
    return specialMonsterKeys[static_cast<size_t>((day * hour * MonsterPickStep) % 10)];
}

int32_t SpecialMonsterSpawner::GetSpecialMonsterLevel(int32_t day, int32_t hour) {
    // Yields 60 to 120. Day 3 at hour 7 gives 147 % 61 = 25, so level 85.
    return BaseLevel + (day * hour * LevelStep) % LevelSpread;
}

engine::Vector2 SpecialMonsterSpawner::GetSpecialMonsterPosition(int32_t day, int32_t hour) {
    const auto& places = MapCustomColliderController::Instance().enableSpawnSpecialMonsterIndexes;
    // An empty list has no place to give: the corner cell of the grid stands in.
    const int32_t c =
        places.empty()
            ? 0
            : places[static_cast<size_t>((day * hour * PlacePickStep) % static_cast<int32_t>(places.size()))];
    const engine::Vector3 start = MapCustomColliderController::startChunkPos;
    // The index counts cells of 10 by 10 units in rows of 100, and the 5 moves to the middle of
    // the cell. Index 1234 is column 34, row 12, so the offset from the start is 345, 125.
    return {static_cast<float>(c % 100) * 10 + start.x + 5, static_cast<float>(c / 100) * 10 + start.y + 5};
}

void SpecialMonsterSpawner::ActiveSpecialMonster(bool active, int32_t day, int32_t hour) {
    // Only a change of state does work, so the checks that follow in the same minute neither
    // replace the monster nor try a failed creation again.
    if (active == active_) return;
    active_ = active;
    // The old monster reads specialMonsterInfo_, so it is dismissed before that record is replaced
    // below.
    if (specialMonster_) specialMonster_->DestroyObject();
    specialMonster_ = nullptr;
    if (!active) {
        messageShown = false;
        return;
    }
    const int32_t key = GetSpecialMonsterKey(day, hour);
    const engine::Vector2 position = GetSpecialMonsterPosition(day, hour);
    const CustomMonsterInfo* record = ScriptableCustomMonster::Instance().GetCustomMonster(key);
    if (!record) {
        engine::Log::Error("monster is null : {}", key);
        return;
    }
    // A private copy, because level and rates are overwritten for this hour and the shared table
    // must keep its own values.
    specialMonsterInfo_ = std::make_unique<CustomMonsterInfo>(*record);
    CustomMonsterInfo* info = specialMonsterInfo_.get();
    const MonsterInfo* definition = ScriptableMonster::Instance().GetMonster(info->monsterIntKey);
    if (!definition) {
        engine::Log::Error("monsterInfo is null : {}", info->monsterIntKey);
        return;
    }
    const int32_t level = GetSpecialMonsterLevel(day, hour);
    info->level = level;
    info->attackRate = ScriptableCustomMonster::GetAttackRate(level, info->editHealthRate, info->isRedMob);
    info->healthRate = ScriptableCustomMonster::GetHealthRate(level, info->editHealthRate);
    engine::GameObject* go = ScriptableMonster::Instance().CopyMonsterTemplate(false);
    Monster* monster = go ? go->GetComponent<Monster>() : nullptr;
    if (!monster) return;
    specialMonster_ = monster;
    // The 0 and true stand where UCE_Area_MobSpawner passes its respawn time and noRespawn flag:
    // this monster is set up without a respawn.
    monster->InitStatus(*definition, *info, 1.0f, 0, true, StageType::stage, position);
}

void SpecialMonsterSpawner::TryShowMessage(int32_t day, int32_t hour) {
    if (messageShown) return;
    messageShown = true;
    const CustomMonsterInfo* info =
        ScriptableCustomMonster::Instance().GetCustomMonster(GetSpecialMonsterKey(day, hour));
    if (!info) return;
    // Used once for the text shown now and then passed along with the chat message, so the line
    // can be built again later. It holds a pointer into the monster table, not a copy.
    auto build = [info] {
        return engine::Format(GameUtil::GetLocalizedText("UIConst_SpawnSpecialMonster"), info->GetName());
    };
    const std::string text = build();
    ShowSystemMessage(text);
    ObserverManager::Instance().Notify(LocalSystemChatMessage(text, build));
}

void SpecialMonsterSpawner::Check() {
    if (SpecialMonsterEventOff()) {
        ActiveSpecialMonster(false, 0, 0);
        return;
    }
    const auto now = ServerUtcNow();
    // Flooring to days gives midnight UTC; what remains of the time after subtracting it is the
    // clock time.
    const auto days = std::chrono::floor<std::chrono::days>(now);
    const std::chrono::year_month_day date{days};
    const std::chrono::hh_mm_ss clock{std::chrono::floor<std::chrono::minutes>(now - days)};
    const int32_t minute = static_cast<int32_t>(clock.minutes().count());
    if (minute >= 11) {
        ActiveSpecialMonster(false, 0, 0);
        return;
    }
    // Minutes 1 to 10 leave everything as it is. Creation happens only in minute 0, where checks
    // ten seconds apart give a player who starts moving late in that minute another chance.
    if (minute != 0) return;
    const int32_t day = static_cast<int32_t>(static_cast<unsigned>(date.day()));
    const int32_t hour = static_cast<int32_t>(clock.hours().count());
    if (GameUtil::GetElapsedSeconds() - lastClickMoveTime < ActiveMoveWindow) ActiveSpecialMonster(true, day, hour);
    // Outside the movement test, so idle players get the announcement too.
    TryShowMessage(day, hour);
}

// Without a local player the timer stands still.
void SpecialMonsterSpawner::Update() {
    if (!Player::localPlayer) return;
    checkTimer += engine::Time::deltaTime();
    if (checkTimer < CheckInterval) return;
    checkTimer = 0;
    Check();
}

}  // namespace game
