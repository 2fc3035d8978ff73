#include <algorithm>
#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/core/player/player.hpp"
#include "game/core/stand_ins/chat_stand_ins.hpp"
#include "game/core/stand_ins/mission_stand_ins.hpp"
#include "game/core/stand_ins/monster_stand_ins.hpp"
#include "game/missions/util/game_util.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/stage/nav_mesh_agent_2d.hpp"
#include "game/stage/spawners/uce_area_mob_spawner.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/ui/stand_ins/absent_screens.hpp"

namespace game {
namespace {

template <typename T>
std::unique_ptr<T>& SlotOf() {
    static std::unique_ptr<T> instance;
    return instance;
}

template <typename T>
T& InstanceOf() {
    auto& slot = SlotOf<T>();
    if (!slot) slot = std::make_unique<T>();
    return *slot;
}

}  // namespace

ScriptableEmoji& ScriptableEmoji::Instance() { return InstanceOf<ScriptableEmoji>(); }
void ScriptableEmoji::ResetForTests() { SlotOf<ScriptableEmoji>().reset(); }

NpcTalkStandIn& NpcTalkStandIn::Instance() { return InstanceOf<NpcTalkStandIn>(); }
void NpcTalkStandIn::ResetForTests() { SlotOf<NpcTalkStandIn>().reset(); }

void UIMinimapController::OnAddItem(Entity* entity) {
    if (entity == Player::localPlayer.get()) return;
    if (std::find(items.begin(), items.end(), entity) == items.end()) items.push_back(entity);
}

void UIMinimapController::OnRemoveItem(Entity* entity) { std::erase(items, entity); }

int UIDailyReward::tryOpenCount = 0;


void Monster::Initalize() {
    Entity::Initalize();
    AttachDamageEffectController();
}

void Monster::InitStatus(const MonsterInfo& info, const CustomMonsterInfo& custom, float rate, float secondRate,
                         bool noRespawn_, StageType type, engine::Vector2 position) {
    ++initCount;
    monsterInfo = &info;
    customMonsterInfo = &custom;
    strengthRate = rate;
    noRespawn = noRespawn_;
    monsterType = type;
    if (type == StageType::stage || type == StageType::field) respawnTime = secondRate;
    isBoss = type == StageType::summon || type == StageType::damage_race;
    level = custom.level;
    _state = EntityState::IDLE;
    Health = HealthMax();
    WarpPosition(position);
}

bool Monster::CompareCustomMonster(int32_t key) const {
    return key >= 0 && customMonsterInfo && customMonsterInfo->intKey == key;
}

void Monster::OnDeath() {
    Entity::OnDeath();
    _state = EntityState::DEAD;
    StageManager::Instance().OnDeath(this);
    reviveTime = GameUtil::GetElapsedSeconds() + engine::Random::Range(0.5f * respawnTime, respawnTime);
}

bool Monster::Revive() {
    if (!parentSpawner || !parentSpawner->SpawnMonster(this)) {
        reviveTime += 0.5;
        return false;
    }
    return true;
}

void Monster::UpdateControl() {
    if (_state == EntityState::DEAD && !noRespawn && GameUtil::GetElapsedSeconds() >= reviveTime) Revive();
}

engine::GameObject* ScriptableMonster::CopyMonsterTemplate(bool boss) const {
    const engine::Ref<engine::GameObject>& original = boss ? bossMonster : baseMonster;
    if (original) return engine::Instantiate(original.get());
    // Without authored templates a monster is a bare actor that walks and can be touched.
    engine::GameObject* go = engine::SceneManager::GetActiveScene().CreateGameObject(boss ? "BossMonster" : "Monster");
    auto* collider = go->AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(0.4f);
    auto* monster = go->AddComponent<Monster>();
    monster->collider = collider;
    monster->agent = go->AddComponent<NavMeshAgent2D>();
    return go;
}

void Summon::Initalize() {
    Entity::Initalize();
    AttachDamageEffectController();
}

bool Summon::IsLocalPlayer() const { return owner && owner.get() == Player::localPlayer.get(); }
bool Summon::IsLocalPlayerTeam() const { return owner && owner->IsLocalPlayerTeam(); }
bool Summon::IsLocalPlayerParty() const { return owner && owner->IsLocalPlayerParty(); }
int32_t Summon::GetIntKey() const { return monsterInfo ? monsterInfo->intKey : -1; }

int32_t Player::GetSpawnSummonIntKey(int32_t slotIndex) const {
    if (slotIndex < 0 || slotIndex >= static_cast<int32_t>(spawnSummons.size())) return -1;
    const Summon* summon = spawnSummons[static_cast<size_t>(slotIndex)].get();
    return summon ? summon->GetIntKey() : -1;
}

// Stand-in until summons land: a plain summon of the monster beside its owner.
bool Player::SpawnSummon(int32_t slotIndex, const MonsterInfo& info) {
    if (slotIndex < 0 || slotIndex >= static_cast<int32_t>(spawnSummons.size()) || !gameObject()->scene()) return false;
    engine::Ref<Summon>& out = spawnSummons[static_cast<size_t>(slotIndex)];
    if (out) engine::Object::Destroy(out->gameObject());
    engine::GameObject* go = gameObject()->scene()->CreateGameObject("Summon");
    go->transform()->SetPosition(transform()->position() + engine::Vector3(slotIndex == 0 ? -1.0f : 1.0f, -0.5f, 0));
    auto* summon = go->AddComponent<Summon>();
    summon->owner = this;
    summon->monsterInfo = &info;
    out = summon;
    return true;
}

bool SummonSlot::AddExperience(Player& owner, int64_t experience, int32_t playerLevel, int32_t sourceLevel,
                               bool catchUp) {
    const int32_t cap = owner.summonMaxLevel();
    int64_t needed = GameUtil::GetNeedExperienceByLevel(level);
    int64_t multiplier = 1;
    if (catchUp) {
        if (static_cast<int64_t>(level) + 10 < playerLevel)
            multiplier = 10;
        else if (level < playerLevel)
            multiplier = 2;
    }
    int64_t gain = 0;
    if (level < cap) gain = experience > INT64_MAX / multiplier ? INT64_MAX : experience * multiplier;
    gain = GameUtil::ReduceExpByLevelGap(level, sourceLevel, gain);
    exp = gain > INT64_MAX - exp ? INT64_MAX : exp + gain;
    bool levelled = false;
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

ScriptableMissionItem& ScriptableMissionItem::Instance() { return InstanceOf<ScriptableMissionItem>(); }
void ScriptableMissionItem::ResetForTests() {
    SlotOf<ScriptableMissionItem>().reset();
    MainMissionInfo::mainInfos().clear();
}

std::vector<MainMissionInfo>& MainMissionInfo::mainInfos() {
    static std::vector<MainMissionInfo> infos;
    return infos;
}

const MainMissionInfo* MainMissionInfo::GetLastMainMission() {
    auto& infos = mainInfos();
    return infos.empty() ? nullptr : &infos.back();
}

}  // namespace game
