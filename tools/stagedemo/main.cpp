// Walks a tamer through the game's world and saves screenshots: the town with its people, the meadow field with its
// monsters and a few item drops, and (with a third file) the rainy lake of the wilds, reached on foot from the
// town's north gate (run it under Xvfb on a machine without a display).
//   tamer-stagedemo TOWN.png FIELD.png [WILDS.png]
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/game_object_template.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/frame_loop.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/animation/sprite_fields.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/player/player.hpp"
#include "game/core/resource_cache.hpp"
#include "game/data/content_info.hpp"
#include "game/data/item_drop_data.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/props/prop_portal.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/spawners/uce_area_mob_spawner.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/startup/ui/play_screen.hpp"
#include "tools/demo_common/demo_harness.hpp"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// Sample monsters for the keys the meadow's record names, drawn with the sample sprites.
void AddSampleMonsters() {
    for (int key : {1, 2, 9}) {
        game::MonsterInfo m;
        m.intKey = key;
        m.monsterName = key == 9 ? "KingSlime" : "Slime";
        game::ScriptableMonster::Instance().dict[key] = m;
        game::CustomMonsterInfo c;
        c.intKey = key;
        c.monsterIntKey = key;
        c.level = key == 9 ? 8 : 3;
        game::ScriptableCustomMonster::Instance().dict[key] = c;
    }
}

void DressMonsters(game::MapInfo* field) {
    if (!field || !field->mapEvent) return;
    for (auto& s : field->mapEvent->spawners)
        if (auto* mob = dynamic_cast<game::UCE_Area_MobSpawner*>(s.get()))
            for (auto& m : mob->spawnedMonsters)
                if (m && !m->GetComponent<engine::SpriteRenderer>()) {
                    auto* r = m->gameObject()->AddComponent<engine::SpriteRenderer>();
                    r->SetSprite("sprites/characters/slime#idle_0");
                    r->sortingLayerName = "Character";
                    if (mob->isBoss) m->transform()->SetLocalScale({1.6f, 1.6f, 1});
                }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s TOWN.png FIELD.png [WILDS.png]\n", argc > 0 ? argv[0] : "tamer-stagedemo");
        return 2;
    }
    engine::ManualClock clock;
    engine::Clock::SetGameClock(&clock);
    demo::DemoOptions options;
    options.width = 720;
    options.height = 1280;
    std::unique_ptr<demo::DemoHarness> demo = demo::DemoHarness::Open("tamer-stagedemo", "Tamer world", options);
    if (!demo) return 1;
    engine::Scene& scene = demo->scene();
    AddSampleMonsters();
    game::RegisterCoreComponents();
    scene.CreateGameObject("BackEndServerManager")->AddComponent<game::BackEndServerManager>();
    // The game's own world and play screen, joined by the game's tamer.
    game::BuildPlayWorld(scene);
    const auto* tmpl = game::ResourceCache::Instance().Load<engine::GameObjectTemplate>("Entities/Players/Tamer");
    if (!tmpl) {
        std::fprintf(stderr, "tamer-stagedemo: the tamer's template is missing\n");
        return 1;
    }
    engine::GameObject* hero = engine::Instantiate(*tmpl, game::Player::g_DefaultPosition);
    game::Player* player = hero->GetComponent<game::Player>();
    player->AttachCostumeIndex = 1;
    game::CostumeSlot costume;
    costume.Index = 1;
    costume.Level = 1;
    player->costumes.push_back(costume);
    game::Player::localPlayer = player;
    player->level = 5;
    // A tamer past its first three main missions (the warps stay shut before that): the fourth is under way.
    if (player->progressMissions.empty())
        player->progressMissions.push_back({5, 0});
    else
        player->progressMissions[player->mainMissionSlotIndex] = {5, 0};

    engine::FrameLoop loop;
    auto frames = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrameSeconds); ++i) {
            loop.Step(kFrameSeconds);
            clock.Advance(kFrameSeconds);
        }
    };
    auto shoot = [&](const char* file) {
        demo->render().RequestCapture();
        frames(kFrameSeconds);
        return demo->SaveCapture(file);
    };
    game::StageManager& stage = game::StageManager::Instance();
    game::MapCustomColliderController& maps = game::MapCustomColliderController::Instance();
    frames(0.5);  // the new tamer starts in the meadow
    std::printf("start: stage %d index %d\n", static_cast<int>(stage.currentStageType), stage.stageIndex);

    // Out through the meadow's west portal into town, then a walk to the square among the town's people.
    game::MapInfo* meadow = maps.GetFieldMapInfo(1);
    player->WarpPosition(engine::Vector2(meadow->mapEvent->fieldPortals[0]->transform()->position()));
    frames(0.5);
    std::printf("after the west portal: stage %d at (%.1f, %.1f)\n", static_cast<int>(stage.currentStageType),
                player->transform()->position().x, player->transform()->position().y);
    player->agent->SetDestination({-198, 203});
    frames(16);
    bool ok = shoot(argv[1]);

    // Back through the town's east gate into the meadow, into a spawner's area, with gains dropping around.
    player->agent->SetDestination({-151.5f, 200});
    frames(18);
    std::printf("after the town portal: stage %d index %d\n", static_cast<int>(stage.currentStageType),
                stage.stageIndex);
    auto& spawner = meadow->mapEvent->spawners[0];
    player->WarpPosition(engine::Vector2(spawner->transform()->position()) + engine::Vector2{-2, 0});
    frames(4);
    DressMonsters(meadow);
    const game::ContentInfo* gold = game::ScriptableContents::GetContentInfo(1);
    for (int i = 0; i < 4; ++i) {
        auto drop = std::make_unique<game::ContentDropData>();
        drop->itemInfo = gold;
        drop->amount = 10 + i;
        player->SpawnItemDrop(std::move(drop),
                              engine::Vector2(player->transform()->position()) + engine::Vector2{2, 1});
    }
    frames(0.7);
    DressMonsters(meadow);
    ok = shoot(argv[2]) && ok;

    if (argc == 4) {
        // Back in town, out of its north gate and up the road through the wilds to the lake.
        stage.EnterStageField({-200, 230, 0}, false);
        frames(1);
        player->agent->SetDestination({-200, 412});
        frames(60);
        std::printf("in the wilds: chunk %d at (%.1f, %.1f)\n",
                    maps.currentMapChunks.empty() ? -1 : maps.currentMapChunks.front(),
                    player->transform()->position().x, player->transform()->position().y);
        ok = shoot(argv[3]) && ok;
    }
    demo.reset();
    engine::Clock::SetGameClock(nullptr);
    return ok ? 0 : 1;
}
