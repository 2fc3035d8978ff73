#include "game/town/pedlar_spawner.hpp"

#include "engine/assets/game_object_template.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/town/pedlar.hpp"
#include "game/town/scriptable_pedlar.hpp"

namespace game {

void PedlarSpawner::Awake() {
    Instance = this;
    isInitialized = false;
}

void PedlarSpawner::Update() {
    const Player* player = Player::localPlayer.get();
    if (!player) return;
    const ScriptablePedlar* table = ScriptablePedlar::Instance();
    if (!table) return;
    if (!isInitialized) {
        isInitialized = true;
        const double now = GameUtil::GetElapsedSeconds();
        spawnTimes.emplace(table->pedlarPrefabs.size());
        for (size_t i = 0; i < spawnTimes->size(); ++i) ScheduleSpawn(static_cast<int32_t>(i), now);
    }
    if (isEventOff != StageLink::Current().PedlarEventOff()) RefreshEventState();
    const double now = GameUtil::GetElapsedSeconds();
    for (size_t i = 0; i < spawnTimes->size(); ++i)
        if (now > (*spawnTimes)[i]) TrySpawn(*player, static_cast<int32_t>(i), now);
}

void PedlarSpawner::LateUpdate() {
    std::vector<engine::Ref<Pedlar>> far;
    for (const auto& [index, pedlar] : pedlars)
        if (pedlar && !pedlar->IsPlayerInsideRange()) far.push_back(pedlar);
    for (const auto& pedlar : far)
        if (pedlar) pedlar->UpdateLeaveTimers();
}

void PedlarSpawner::ScheduleSpawn(int32_t index, double now) {
    (*spawnTimes)[static_cast<size_t>(index)] = now + attemptDelay + engine::Random::Range(0, attemptSpread);
}

void PedlarSpawner::TrySpawn(const Player& player, int32_t index, double now) {
    const auto found = pedlars.find(index);
    if (found != pedlars.end() && found->second) {
        (*spawnTimes)[static_cast<size_t>(index)] = noAttempt;
        return;
    }
    const Pedlar* kind = ScriptablePedlar::Instance()->GetPedlar(static_cast<size_t>(index));
    const int32_t grade = kind ? kind->pedlarGrade : 0;
    const float r = engine::Random::value();
    if (kind && r < 0.5f - 0.05f * static_cast<float>(grade)) {
        const engine::Vector2 at(player.transform()->position());
        std::vector<engine::Vector3> candidates = StageLink::Current().GetRouteInfos(at);
        while (!candidates.empty()) {
            const int k = engine::Random::Range(0, static_cast<int>(candidates.size()));
            const engine::Vector2 c(candidates[static_cast<size_t>(k)].x, candidates[static_cast<size_t>(k)].y);
            if (engine::Vector2::Distance(at, c) > nearestPlace && !HasPedlarAt(c)) {
                SpawnPedlar(index, c);
                return;
            }
            candidates.erase(candidates.begin() + k);
        }
    }
    ScheduleSpawn(index, now);
}

bool PedlarSpawner::HasPedlarAt(engine::Vector2 point) const {
    for (const auto& [index, pedlar] : pedlars)
        if (pedlar && (pedlar->homePosition - point).sqrMagnitude() < 1e-10f) return true;
    return false;
}

void PedlarSpawner::SpawnPedlar(int32_t index, engine::Vector2 point) {
    const engine::GameObjectTemplate* tmpl = ScriptablePedlar::Instance()->pedlarPrefabs[static_cast<size_t>(index)];
    engine::Transform* parent = StageLink::Current().RouteParent();
    engine::GameObject* copy = engine::Instantiate(*tmpl, {point.x, point.y, 0}, parent);
    Pedlar* pedlar = copy ? copy->GetComponent<Pedlar>() : nullptr;
    if (!pedlar) return;
    copy->name = tmpl->root()->name;
    pedlar->Initalize();
    pedlar->InitializePedlar(index, point);
    (*spawnTimes)[static_cast<size_t>(index)] = noAttempt;
    pedlars[index] = pedlar;
}

void PedlarSpawner::DestroyPedlar(int32_t index) {
    const auto found = pedlars.find(index);
    if (found != pedlars.end()) {
        if (Pedlar* pedlar = found->second.get()) pedlar->DestroyObject();
        pedlars.erase(index);
    }
    if (spawnTimes && index >= 0 && static_cast<size_t>(index) < spawnTimes->size())
        ScheduleSpawn(index, GameUtil::GetElapsedSeconds());
}

void PedlarSpawner::RefreshEventState() {
    const bool off = StageLink::Current().PedlarEventOff();
    isEventOff = off;
    if (!off) {
        if (spawnTimes) {
            const double now = GameUtil::GetElapsedSeconds();
            for (size_t i = 0; i < spawnTimes->size(); ++i) ScheduleSpawn(static_cast<int32_t>(i), now);
        }
        return;
    }
    std::vector<engine::Ref<Pedlar>> live;
    for (const auto& [index, pedlar] : pedlars) live.push_back(pedlar);
    for (const auto& pedlar : live)
        if (pedlar) pedlar->DestroyObject();
    pedlars.clear();
    if (spawnTimes)
        for (double& t : *spawnTimes) t = noAttempt;
}

}  // namespace game
