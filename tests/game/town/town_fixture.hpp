/*
 * Prepares a world in which town people can be spawned and walk, and gives tests short ways to
 * create them. Construction clears the shared tables, installs the mission data, lays the ground
 * and loads the skills; destruction clears the tables again. The spawn helpers look up the NPC
 * table, instantiate a template from it and then initialise the copy.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/assets/content_root.hpp"
#include "engine/assets/game_object_template.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "game/chat/scriptable_emoji.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/town/citizen.hpp"
#include "game/town/npc.hpp"
#include "game/town/scriptable_npc.hpp"
#include "game/town/scriptable_pedlar.hpp"
#include "tests/game/core/actor_fixture.hpp"
#include "tests/game/missions/mission_test_tables.hpp"
#include "tests/support/flat_nav_mesh.hpp"

namespace town_test {

// A headless world with the shipped NPC table, and actors copied from its templates as the town's spawner does.
class TownTest : public actors_test::ActorTest {
protected:
    TownTest() {
        // The tables are process-wide singletons, so leftovers of an earlier test are dropped
        // first. Clearing after Install would also empty the mission tables.
        Reset();
        mission_test::Install();
        // Ground for the town people to walk on.
        tamer_test::AddFlatNavMesh(world->scene(), {-50, -50, 100, 100});
        std::vector<std::string> problems;
        game::ScriptableSkill::LoadSkills(engine::ContentRoot().string() + "/skills", problems);
        // A fatal assertion returns from its function and cannot be used in a constructor, hence
        // EXPECT.
        EXPECT_TRUE(problems.empty());
    }
    ~TownTest() override { Reset(); }

    // Route points of the light chunk around the origin.
    static void SetRoutes(std::vector<engine::Vector3> points) {
        auto& maps = game::MapCustomColliderController::Instance();
        // Refilling the whole list empties each chunk, so a second call replaces the earlier
        // routes instead of adding to them.
        maps.mapRouteInfos.assign(400, {});
        const auto chunk = maps.GetLightChunkIndexToPosition({0, 0, 0});
        maps.mapRouteInfos[static_cast<size_t>(chunk)].routeInfos = std::move(points);
    }

    static void Reset() {
        game::ScriptableNpc::ResetForTests();
        game::ScriptablePedlar::ResetForTests();
        game::ScriptableEmoji::ResetForTests();
        game::ScriptableMission::ResetForTests();
        game::ScriptableMissionItem::ResetForTests();
    }

    // The key must be in the NPC table, since the result refers to the entry found there.
    const game::NpcInfo& Info(int32_t key) {
        const game::NpcInfo* info = game::ScriptableNpc::Instance().FindNpcInfo(key);
        EXPECT_NE(info, nullptr) << "NPC " << key;
        return *info;
    }

    game::Npc* SpawnNpc(int32_t key, engine::Vector2 at) {
        const game::NpcInfo& info = Info(key);
        const game::ScriptableNpc& table = game::ScriptableNpc::Instance();
        // An entry without skills gets the plain template; a single skill is enough for the battle
        // one.
        const engine::GameObjectTemplate* tmpl = info.skillInfos.empty() ? table.baseNpc : table.battleNpc;
        engine::GameObject* go = engine::Instantiate(*tmpl, engine::Vector3(at.x, at.y, 0));
        auto* npc = go->GetComponent<game::Npc>();
        // Initialisation comes before the table entry is applied, and both are finished before the
        // caller sees the NPC.
        npc->Initalize();
        npc->InitNpcInfo(info, at);
        return npc;
    }

    game::Citizen* SpawnCitizen(const game::CitizenInfo& info, engine::Vector2 at, game::CitizenSpawner* spawner) {
        engine::GameObject* go =
            engine::Instantiate(*game::ScriptableNpc::Instance().baseCitizen, engine::Vector3(at.x, at.y, 0));
        auto* citizen = go->GetComponent<game::Citizen>();
        citizen->InitCitizenInfo(info, at.x, at.y, spawner);
        return citizen;
    }
};

}  // namespace town_test
