#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/content_root.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/missions/ui/dialogue/ui_dialogue.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/props/ui/item_pickup_alarm.hpp"
#include "game/props/ui/prop_screens.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/spawners/uce_area_mob_spawner.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/stage/ui/stage_screens.hpp"
#include "game/stage/world_maps.hpp"
#include "game/startup/ui/play_screen.hpp"
#include "game/town/scriptable_npc.hpp"
#include "game/town/scriptable_pedlar.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/combat/combat_fixture.hpp"

namespace stage_test {

// The game's real maps in a headless world, a local player in town that may travel, the UI parts the stage talks
// to, and monster records for the keys the field records name.
class StageTest : public combat_test::CombatTest {
protected:
    StageTest() {
        // The town's people come from the NPC table, whose battle NPCs name skills.
        game::ScriptableNpc::ResetForTests();
        // The play world's pedlar spawner reads the pedlar table, which points into the templates too.
        game::ScriptablePedlar::ResetForTests();
        std::vector<std::string> problems;
        game::ScriptableSkill::LoadSkills(engine::ContentRoot().string() + "/skills", problems);
        EXPECT_TRUE(problems.empty());
        game::PlayWorldOptions options;
        options.withTiles = false;
        options.withPlayField = false;
        world_maps = game::BuildPlayWorld(world->scene(), options);
        engine::GameObject* ui = world->Create("UI");
        manager = ui->AddComponent<game::GameUIManager>();
        game::GameUIManager::SetInstance(manager);
        game::HudScreens::Of(*manager).playerController = game::UIPlayerController::Create(ui->transform());
        game::HudScreens::Of(*manager).playerController->Open();
        game::StageScreens::Of(*manager).moveMapEffect = ui->AddComponent<game::MoveMapEffect>();
        game::MissionScreens::Of(*game::GameUIManager::Instance()).dialogue = ui->AddComponent<game::UIDialogue>();
        game::PropScreens::Of(*manager).itemPickupAlarm = game::ItemPickupAlarm::Create(ui->transform());
        for (int key : {1, 2, 3, 4, 9, 10, 20000, 20001, 301, 302}) AddMonster(key);
        player = MakeLocalPlayer({-200, 200});
        player->level = 12;
        auto* body = player->gameObject()->AddComponent<engine::CircleCollider2D>();
        body->SetRadius(0.4f);
        player->collider = body;
        player->agent = player->gameObject()->AddComponent<game::NavMeshAgent2D>();
        world->Step();
        // The creation field's forced entry at start-up is not what these tests are about.
        game::StageManager::Instance().EnterStageField({-200, 200, 0}, true);
        world->Step();
    }

    ~StageTest() override {
        game::ScriptableNpc::ResetForTests();
        game::ScriptablePedlar::ResetForTests();
    }

    // A monster definition and a custom record of the same key; plain rates give the monster health to live by.
    void AddMonster(int key) {
        game::MonsterInfo m;
        m.intKey = key;
        m.monsterName = "Mob" + std::to_string(key);
        m.attackRate.baseValue = 1;
        m.healthRate.baseValue = 1;
        game::ScriptableMonster::Instance().dict[key] = m;
        game::CustomMonsterInfo c;
        c.intKey = key;
        c.monsterIntKey = key;
        c.level = 5;
        c.attackRate = 1;
        c.healthRate = 1;
        game::ScriptableCustomMonster::Instance().dict[key] = c;
    }

    game::MapInfo* Field(int index) { return world_maps.maps->GetFieldMapInfo(index); }
    std::vector<game::UCE_Area_MobSpawner*> MobSpawners(int index) {
        std::vector<game::UCE_Area_MobSpawner*> out;
        for (auto& s : Field(index)->mapEvent->spawners)
            if (auto* m = dynamic_cast<game::UCE_Area_MobSpawner*>(s.get())) out.push_back(m);
        return out;
    }
    engine::Vector2 PlayerAt() const { return engine::Vector2(player->transform()->position()); }
    // Places the player (and its agent) at a point, as a warp does.
    void Teleport(engine::Vector2 at) { player->WarpPosition(at); }

    game::WorldMaps world_maps;
    game::GameUIManager* manager = nullptr;
    game::Player* player = nullptr;
};

}  // namespace stage_test
