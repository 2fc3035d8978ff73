/*
 * Populates a town area with named NPCs and citizens. StartSpawning first places each NPC at its
 * marked point, then lets each citizen spawner contribute a crowd scaled by the performance
 * option. Both kinds are made by SpawnObject_NPC, which records them in spawnedObjects, the list
 * GetSpawnNpcs later searches.
 */
#include "game/stage/spawners/uce_area_fixed_spawner.hpp"

#include <cmath>

#include "engine/assets/game_object_template.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "game/core/options/option_settings.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/town/citizen.hpp"
#include "game/town/citizen_spawner.hpp"
#include "game/town/npc.hpp"
#include "game/town/scriptable_npc.hpp"

namespace game {

// Option 0 gives the full crowd, 1 gives half, and any other value gives no citizens at all.
float UCE_Area_FixedSpawner::CitizenCountFactor() {
    if (OptionSettings::performance == 0) return 1.0f;
    if (OptionSettings::performance == 1) return 0.5f;
    return 0.0f;
}

engine::GameObject* UCE_Area_FixedSpawner::SpawnObject_NPC(bool isNpc, engine::Vector2 position) {
    const ScriptableNpc& table = ScriptableNpc::Instance();
    const engine::GameObjectTemplate* tmpl = isNpc ? table.baseNpc : table.baseCitizen;
    if (!tmpl) return nullptr;
    engine::Transform* parent = nullptr;
    // Citizens hang under the shared route parent, while NPCs are created without a parent.
    if (!isNpc) parent = MapCustomColliderController::Instance().trans_routeParent.get();
    engine::GameObject* go = engine::Instantiate(*tmpl, engine::Vector3(position.x, position.y, 0), parent);
    if (go) spawnedObjects.emplace_back(go);
    return go;
}

void UCE_Area_FixedSpawner::StartSpawning() {
    UCE_Area_Spawner::StartSpawning();
    const ScriptableNpc& table = ScriptableNpc::Instance();
    for (const SpawnNpcSpawnInfo& entry : SpawnNpcSpawnInfos) {
        const NpcInfo* info = table.FindNpcInfo(entry.intKey);
        // An entry with an unknown key or a lost spawn point is skipped; the others still appear.
        if (!info || !entry.spawnPoint) continue;
        const engine::Vector2 p(entry.spawnPoint->position());
        engine::GameObject* go = SpawnObject_NPC(true, p);
        Npc* npc = go ? go->GetComponent<Npc>() : nullptr;
        if (!npc) continue;
        npc->Initalize();
        npc->InitNpcInfo(*info, p);
    }
    if (CitizenSpawners.empty()) return;
    // Read once per run, so a changed option shows at the next StartSpawning.
    const float f = CitizenCountFactor();
    for (const auto& ref : CitizenSpawners) {
        CitizenSpawner* s = ref.get();
        if (!s) continue;
        // Rounds up, so at half share even a crowd of 1 keeps its citizen: 5 becomes 3, 1 stays 1,
        // and a factor of 0 gives 0.
        const int n = static_cast<int>(std::ceil(f * static_cast<float>(s->maxCount)));
        for (int i = 0; i < n; ++i) {
            const engine::Vector2 position =
                s->spawnHome ? engine::Vector2(s->transform()->position()) : s->GetRandomPoint();
            engine::GameObject* go = SpawnObject_NPC(false, position);
            Citizen* citizen = go ? go->GetComponent<Citizen>() : nullptr;
            const int kinds = static_cast<int>(table.citizenSprites.size());
            const int k = engine::Random::Range(0, kinds);
            // The index is drawn from the number of sprites but used on citizenSpawnInfos, so it
            // is tested against that list's own size before the lookup.
            if (!citizen || k >= static_cast<int>(table.citizenSpawnInfos.size())) continue;
            const CitizenInfo info =
                s->BuildCitizenInfo(table.citizenSpawnInfos[static_cast<size_t>(k)], engine::Random::Range(1.0f, 1.5f));
            citizen->InitCitizenInfo(info, position.x, position.y, s);
        }
    }
}

std::vector<Npc*> UCE_Area_FixedSpawner::GetSpawnNpcs() const {
    std::vector<Npc*> out;
    // References whose object is gone are skipped, and objects without an Npc component are left
    // out.
    for (const auto& o : spawnedObjects)
        if (o)
            if (Npc* npc = o->GetComponent<Npc>()) out.push_back(npc);
    return out;
}

}  // namespace game
