/*
 * Runs the timed modes: damage race, summon, trainer and PvP. A Start method checks entry,
 * switches stage and map through StartDungeon or its own PvP steps, and opens the matching
 * display. From then on the clock in CheckDungeonTime and the death handlers compete to call an
 * End method, which reports the result to the local player and goes home. The shared dungeonEnded
 * flag lets only the first of them count. Damage race progress lives in the floor and damage
 * fields, from which score and rank are computed.
 */
#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/assets/game_object_template.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/backend/back_end_player_status.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/dungeon_status_display.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/core/screens/term_message.hpp"
#include "game/dungeons/tables/scriptable_dungeon_kinds.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/other_player.hpp"
#include "game/stage/stage_manager.hpp"

namespace game {

namespace {

// Adding a double duration straight to a system_clock time point would give another time point
// type, so the seconds are cast to the clock's own duration first, cutting off anything finer than
// its tick.
std::chrono::system_clock::duration SecondsDuration(double seconds) {
    return std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
}

double SecondsOf(std::chrono::system_clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

void SetTopMenu(bool open) {
    if (GameScreens* screens = GameScreens::Installed()) screens->SetTopMenuOpen(open);
}

}  // namespace

// Start plus limit minus now: started at second 1000 with a limit of 60, at second 1045 it returns
// 15. It goes negative once time is up, which is why callers test for <= 0.
double StageManager::RemainingSeconds(double limit) const {
    return SecondsOf(stageStartTime) + limit - SecondsOf(engine::Clock::UtcNow());
}

// Common entry for the modes without a PvP opponent. It returns false before anything is changed
// if entry is refused; the dereferences of field rely on that check turning down an empty one.
bool StageManager::StartDungeon(int32_t key, const std::optional<StageFieldInfo>& field) {
    Player* player = Player::localPlayer.get();
    if (!player || !player->EnableEnterField(field ? &*field : nullptr, true)) return false;
    // Read before SetStage, because EnterMap needs the stage type being left as well as the new
    // one.
    const StageType previous = currentStageType;
    SetStage(key, field->stageType);
    LoadFieldMap(&*field, field->stageType);
    player->EnterMap(previous, field->stageType, Player::GetFieldStartPosition(field->mapIndex));
    return true;
}

bool StageManager::StartDamageRaceDungeon(const std::vector<RaceOpponentInfo>* rankers) {
    Player* player = Player::localPlayer.get();
    if (!player) return false;
    const auto field = ScriptableStage::Instance().GetFieldInfo(damageRaceStageIndex);
    // StartDungeon checks entry again, but the race fields are reset before that call. Checking
    // here first keeps a refused entry from wiping them.
    if (!player->EnableEnterField(field ? &*field : nullptr, true)) return false;
    dungeonFloor = 0;
    // The rankers are copied, so the caller's list need not outlive this call. A null list is kept
    // as nullopt, distinct from an empty one.
    damageRaceRankers = rankers ? std::optional(*rankers) : std::nullopt;
    damageRaceFloorHealth = ScriptableDungeonDamageRace::GetBossHealth(0);
    damageRaceFloorDamage = 0;
    damageRaceTotalDamage = 0;
    if (!StartDungeon(damageRaceStageIndex, field)) return false;
    if (DungeonStatusDisplay* bars = DungeonStatusDisplay::Installed())
        bars->OpenDamageRace(stageStartTime + SecondsDuration(damageRaceTime),
                             damageRaceRankers ? &*damageRaceRankers : nullptr);
    return true;
}

bool StageManager::StartSummonDungeon(int32_t floor) {
    if (!Player::localPlayer) return false;
    const auto field = ScriptableStage::Instance().GetFieldInfo(summonStageIndex);
    const int32_t previousFloor = dungeonFloor;
    // The floor is set before StartDungeon so that the stage is set up with it, and put back if
    // entry fails.
    dungeonFloor = floor;
    if (!StartDungeon(summonStageIndex, field)) {
        dungeonFloor = previousFloor;
        return false;
    }
    if (GameScreens* screens = GameScreens::Installed())
        screens->StartBossStage(DungeonType::Summon, stageStartTime + SecondsDuration(summonTime), floor);
    // Sends a full bar, 1 of 1, until RefreshDungeonMonsterHealth reports real sums.
    ObserverManager::Instance().Notify(DungeonHealthMessage(1, 1));
    return true;
}

bool StageManager::StartTrainerDungeon(int32_t floor) {
    if (!Player::localPlayer) return false;
    const auto field = ScriptableStage::Instance().GetFieldInfo(trainerStageIndex);
    const int32_t previousFloor = dungeonFloor;
    dungeonFloor = floor;
    if (!StartDungeon(trainerStageIndex, field)) {
        dungeonFloor = previousFloor;
        return false;
    }
    if (GameScreens* screens = GameScreens::Installed())
        screens->StartBossStage(DungeonType::Trainer, stageStartTime + SecondsDuration(trainerTime), floor);
    ObserverManager::Instance().Notify(DungeonHealthMessage(1, 1));
    return true;
}

// Doesn't use StartDungeon because the opponent has to exist between the stage switch and entering
// the map. A missing status or a refused entry returns before any change; a failed opponent comes
// after SetStage and therefore needs ReturnHome.
bool StageManager::StartPvp(const std::string& nickname, const std::string* opponentStatus) {
    Player* player = Player::localPlayer.get();
    if (!player || !opponentStatus) return false;
    const auto field = ScriptableStage::Instance().GetFieldInfo(pvpStageIndex);
    if (!player->EnableEnterField(field ? &*field : nullptr, true)) return false;
    const StageType previous = currentStageType;
    SetStage(pvpStageIndex, StageType::pvp);
    // Empties the list, so the opponent added below is its front element, which GetPvpHealthRate
    // relies on.
    DestroyOtherPlayers();
    OtherPlayer* opponent = CreatePvpOpponent(nickname, *opponentStatus);
    if (!opponent) {
        // The match is called off rather than left running against nobody, which the clock would count as a win.
        ShowTermMessage("UIConst_DungeonPopup_16");
        ReturnHome();
        return false;
    }
    otherPlayers.emplace_back(opponent);
    LoadFieldMap(&*field, StageType::pvp);
    player->EnterMap(previous, StageType::pvp, Player::GetFieldStartPosition(field->mapIndex));
    if (DungeonStatusDisplay* bars = DungeonStatusDisplay::Installed())
        bars->OpenPvp(opponent, stageStartTime + SecondsDuration(pvpTime));
    SetTopMenu(false);
    opponent->ClearCoolDownTime(pvpStartSkillCoolTime);
    if (opponent->agent) opponent->agent->Warp(pvpSpawnPosition);
    return true;
}

// Returns the opponent, or nullptr with a logged error if the status can't be parsed, the template
// is missing or the instance has no OtherPlayer. A half-built object is destroyed. The caller must
// put the result into otherPlayers for DestroyOtherPlayers to find it.
OtherPlayer* StageManager::CreatePvpOpponent(const std::string& nickname, const std::string& statusText) {
    const std::optional<BackEndPlayerStatus> status = BackEndPlayerStatus::FromJsonText(statusText);
    const auto* tmpl = LoadOtherPlayerTemplate();
    if (!status || !tmpl) {
        engine::Log::Error("The PvP opponent {} could not be created from {}", nickname, otherPlayerPath);
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(*tmpl, engine::Vector3(pvpSpawnPosition.x, pvpSpawnPosition.y, 0));
    auto* other = go ? go->GetComponent<OtherPlayer>() : nullptr;
    if (!other) {
        if (go) engine::Object::Destroy(go);
        engine::Log::Error("The PvP opponent {} could not be created from {}", nickname, otherPlayerPath);
        return nullptr;
    }
    go->name = nickname;
    if (!other->agent) other->agent = go->AddComponent<NavMeshAgent2D>();
    if (!other->collider) other->collider = go->GetComponent<engine::CircleCollider2D>();
    other->Initalize();
    other->InitializeOtherPlayer(nickname, *status, StageType::pvp, pvpSpawnPosition);
    return other;
}

void StageManager::DestroyOtherPlayers() {
    for (const engine::Ref<Player>& other : otherPlayers)
        if (other) engine::Object::Destroy(other->gameObject());
    otherPlayers.clear();
}

// Running out of time means different things: the race is scored as it stands, PvP is decided by
// remaining health, and summon and trainer count as lost.
void StageManager::CheckDungeonTime() {
    if (dungeonEnded) return;
    switch (currentStageType) {
        case StageType::damage_race:
            if (RemainingSeconds(damageRaceTime) <= 0) EndDamageRaceDungeon();
            break;
        case StageType::pvp:
            if (RemainingSeconds(pvpTime) <= 0) EndPvp(DungeonResult::timeOver);
            break;
        case StageType::summon:
            if (RemainingSeconds(summonTime) <= 0) EndSummonDungeon(false);
            break;
        case StageType::trainer:
            if (RemainingSeconds(trainerTime) <= 0) EndTrainerDungeon(false);
            break;
        default:
            break;
    }
}

void StageManager::ReturnHome() {
    // Set even without a local player, so the clock and death handlers stay quiet from here on.
    dungeonEnded = true;
    Player* player = Player::localPlayer.get();
    if (!player) return;
    const engine::Vector2 home = player->GetHomePosition();
    // If the home position can't be entered, the default position is the fallback.
    if (EnterStageField({home.x, home.y, 0}, true)) return;
    EnterStageField(Player::g_DefaultPosition, true);
}

void StageManager::EndDamageRaceDungeon() {
    Player* player = Player::localPlayer.get();
    if (!player || dungeonEnded || !IsDamageRaceMode()) return;
    // The flag is raised before the player is told, so a call coming back into an End method
    // returns at its guard and the result is reported once. The other End methods do the same.
    dungeonEnded = true;
    // Score and rank are taken before ReturnHome switches the stage.
    const int64_t score = GetCurrentDamageRaceScore();
    player->EndDamageRaceDungeon(score, GetDamageRaceIngameRankIndex(score));
    ReturnHome();
    if (DungeonStatusDisplay* bars = DungeonStatusDisplay::Installed()) bars->CloseDamageRace();
}

void StageManager::EndSummonDungeon(bool won) {
    Player* player = Player::localPlayer.get();
    if (!player || dungeonEnded || currentStageType != StageType::summon) return;
    dungeonEnded = true;
    player->EndSummonDungeon(dungeonFloor, won);
    ReturnHome();
}

void StageManager::EndTrainerDungeon(bool won) {
    Player* player = Player::localPlayer.get();
    if (!player || dungeonEnded || currentStageType != StageType::trainer) return;
    dungeonEnded = true;
    player->EndTrainerDungeon(dungeonFloor, won);
    ReturnHome();
}

// A win keeps the defaults of true and rate 1, a loss gives false and 0. A timeout compares health
// shares, and a tie goes to the local player.
void StageManager::EndPvp(DungeonResult result) {
    Player* player = Player::localPlayer.get();
    if (!player || dungeonEnded || !IsPvpMode()) return;
    dungeonEnded = true;
    bool won = true;
    float rate = 1;
    if (result == DungeonResult::lose) {
        won = false;
        rate = 0;
    } else if (result == DungeonResult::timeOver && !otherPlayers.empty()) {
        const float mine = GetPvpHealthRate(true), theirs = GetPvpHealthRate(false);
        won = mine >= theirs;
        // The local share of both rates: 0.6 against 0.2 gives 0.75. With both at zero the
        // division is avoided and 0.5 used.
        rate = mine + theirs > 0 ? mine / (mine + theirs) : 0.5f;
    }
    player->EndPvpDungeon(won, rate);
    // Must come after the health rates are read, since they need the opponent.
    DestroyOtherPlayers();
    if (DungeonStatusDisplay* bars = DungeonStatusDisplay::Installed()) bars->ClosePvp();
    SetTopMenu(true);
    ReturnHome();
}

// Health of a player and its spawned summons together: 300 of 1000 plus 500 of 1000 gives 0.4.
// Without an opponent both sides get 1; a vanished player or a maximum of zero gives 0.
float StageManager::GetPvpHealthRate(bool localSide) const {
    if (otherPlayers.empty()) return 1;
    Player* side = localSide ? Player::localPlayer.get() : otherPlayers.front().get();
    if (!side) return 0;
    const double max = side->HealthMax() + side->GetSpawnSummonTotalHealthMax();
    if (max <= 0) return 0;
    return static_cast<float>((side->Health + side->GetSpawnSummonTotalHealth()) / max);
}

// Shared by the summon and trainer modes, with the flag choosing the End method. Monster deaths
// lead to a win, deaths on a player's side to a loss.
void StageManager::OnDeathDungeon(Entity* entity, bool summon) {
    if (dungeonEnded) return;
    if (dynamic_cast<Monster*>(entity)) {
        ++dungeonMonsterKillCount;
        // Compares with the number of monsters registered through AddDungeonMonster: with three
        // registered, the third death wins. A monster must therefore be registered before the
        // others are all dead.
        if (dungeonMonsterKillCount >= static_cast<int32_t>(dungeonMonsters.size())) {
            if (summon)
                EndSummonDungeon(true);
            else
                EndTrainerDungeon(true);
        }
        return;
    }
    Player* owner = dynamic_cast<Player*>(entity);
    if (!owner)
        if (auto* s = dynamic_cast<Summon*>(entity)) owner = s->ownerPlayer.get();
    // The death of a summon is traced to its owner, and one death alone isn't enough:
    // IsAllDeath_Health has to confirm the whole side is down.
    if (owner && owner->IsAllDeath_Health()) {
        if (summon)
            EndSummonDungeon(false);
        else
            EndTrainerDungeon(false);
    }
}

void StageManager::OnDeathSummon(Entity* entity) { OnDeathDungeon(entity, true); }
void StageManager::OnDeathTrainer(Entity* entity) { OnDeathDungeon(entity, false); }

void StageManager::OnDeathPvp(Entity* entity) {
    Player* owner = dynamic_cast<Player*>(entity);
    if (!owner)
        if (auto* s = dynamic_cast<Summon*>(entity)) owner = s->ownerPlayer.get();
    // The side that is down decides the result: lose for the local player, win for anyone else.
    if (owner && owner->IsAllDeath_Health())
        EndPvp(owner == Player::localPlayer.get() ? DungeonResult::lose : DungeonResult::win);
}

void StageManager::AddDungeonMonster(Monster* monster) {
    if (!monster) return;
    dungeonMonsters.emplace_back(monster);
    // The maximum is summed at registration and isn't lowered by deaths, so the bar shrinks as
    // monsters die. Three monsters of 100 with one dead and one at 50 show 150 of 300.
    dungeonMonsterHealthMax += monster->HealthMax();
}

void StageManager::RefreshDungeonMonsterHealth() {
    double sum = 0;
    for (const auto& m : dungeonMonsters)
        if (m && m->Health > 0) sum += m->Health;
    ObserverManager::Instance().Notify(DungeonHealthMessage(sum, dungeonMonsterHealthMax));
}

void StageManager::ReviveRaidMonster(Monster* monster) {
    // Uses the current floor, so after AddDamageRaceMonsterDamage has advanced it the monster
    // returns with the new floor's health.
    if (monster) monster->SetBaseHealth(ScriptableDungeonDamageRace::GetBossHealth(dungeonFloor));
}

void StageManager::AddDamageRaceMonsterDamage(double damage) {
    damageRaceFloorDamage += damage;
    damageRaceTotalDamage += damage;
    if (damageRaceFloorDamage >= damageRaceFloorHealth) {
        // One hit can clear several floors, and the surplus carries over. With floors of 100, 120
        // and 150, a hit of 250 on a fresh first floor leaves 150, then 30, and ends on floor
        // index 2. The loop stops only at a floor with more health than the damage left.
        do {
            damageRaceFloorDamage -= damageRaceFloorHealth;
            ++dungeonFloor;
            damageRaceFloorHealth = ScriptableDungeonDamageRace::GetBossHealth(dungeonFloor);
        } while (damageRaceFloorHealth <= damageRaceFloorDamage);
        if (DungeonStatusDisplay* bars = DungeonStatusDisplay::Installed()) bars->SetDamageRaceFloor(dungeonFloor);
    }
    ObserverManager::Instance().Notify(DamageRaceHealthMessage(damageRaceFloorDamage, damageRaceFloorHealth));
}

void StageManager::AddLocalPlayerDamage(Entity* dealer, double damage) {
    if (IsDefaultMode()) return;
    localPlayerDamage += damage;
    ObserverManager::Instance().Notify(SummonDamageMessage(dealer, damage, localPlayerDamage));
}

// Cleared floors count damageRaceFloorRate each, plus the cleared part of the current one, rounded
// down and capped. With a rate of 100, floor 3 and 45 of 60 damage make 375, if the cap allows 75.
// Floors past the maximum give a fixed 999999.
int64_t StageManager::GetDamageRaceScore(int32_t floor, double remaining, double floorHealth) {
    if (floor > damageRaceMaxFloor) return 999999;
    const double part = floorHealth > 0 ? std::floor(remaining / floorHealth * damageRaceFloorRate) : 0;
    return static_cast<int64_t>(floor) * damageRaceFloorRate +
           static_cast<int64_t>(std::clamp(part, 0.0, static_cast<double>(damageRaceMaxDamagePercent)));
}

// Replays a damage total from floor 0 and also returns the floor, the damage left on it and its
// health. The loop may step one floor past the maximum, which is what triggers the fixed top
// score.
int64_t StageManager::GetDamageRaceScore(double totalDamage, int32_t& floor, double& remaining, double& floorHealth) {
    floor = 0;
    remaining = totalDamage;
    floorHealth = ScriptableDungeonDamageRace::GetBossHealth(floor);
    while (floorHealth <= remaining && floor <= damageRaceMaxFloor) {
        remaining -= floorHealth;
        ++floor;
        floorHealth = ScriptableDungeonDamageRace::GetBossHealth(floor);
    }
    return GetDamageRaceScore(floor, remaining, floorHealth);
}

int64_t StageManager::GetCurrentDamageRaceScore() const {
    return GetDamageRaceScore(dungeonFloor, damageRaceFloorDamage, damageRaceFloorHealth);
}

// Returns the zero-based place among the rankers, ordered by rank. Against 900, 700 and 500, a
// score of 700 gives 2, since a tie stays behind, and 100 gives 3. If nobody is beaten the list
// length is used, at most 9; without a list the answer is 9.
int32_t StageManager::GetDamageRaceIngameRankIndex(int64_t score) const {
    if (!damageRaceRankers) return 9;
    // Sorts a copy, since the method is const and the stored list keeps its order.
    std::vector<RaceOpponentInfo> sorted = *damageRaceRankers;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const RaceOpponentInfo& a, const RaceOpponentInfo& b) { return a.rank < b.rank; });
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i].score < score) return static_cast<int32_t>(i);
    return std::min(9, static_cast<int32_t>(sorted.size()));
}

double StageManager::damageRaceMonsterHealth() const {
    // Scales with the local player's damage: 50 gives 10000. Without a local player a fixed 1e11
    // is returned.
    return Player::localPlayer ? Player::localPlayer->Damage() * 200 : 1e11;
}

}  // namespace game
