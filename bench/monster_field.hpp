#pragma once

// A headless field of real monsters, summons and a spirit around the local tamer, shared by the benchmarks.

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/frame_loop.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/animation/shake_camera.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/skills/kinds/spawn_spirit_skill.hpp"
#include "game/stage/spawners/uce_area_mob_spawner.hpp"
#include "game/stage/stage_manager.hpp"
#include "tests/support/flat_nav_mesh.hpp"

namespace bench {

// A headless field of real monsters around the local tamer, who walks back and forth along x.
class MonsterField {
public:
    static constexpr double kFrameDelta = 1.0 / 60.0;

    MonsterField() : wall_(engine::ManualWallClock::FromEpochSeconds(1704067200)) {
        engine::SceneManager::ResetForTests();
        engine::Clock::SetGameClock(&clock_);
        engine::Clock::SetWallClock(&wall_);
        engine::Time::ResetForTests();
        game::ObserverManager::ResetForTests();
        game::StageManager::ResetForTests();
        game::StageManager::Instance().currentStageType = game::StageType::stage;
        scene_ = &engine::SceneManager::CreateScene("Field");
        scene_->CreateGameObject("Camera")->AddComponent<game::ShakeCamera>();
        tamer_test::AddFlatNavMesh(*scene_, engine::Rect(-60, -60, 120, 120));
        // The prototypes name the actor layers.
        engine::Object::Destroy(game::ScriptableMonster::Instance().InstantiateMonster(false));
        engine::GameObject* go = scene_->CreateGameObject("Tamer");
        go->layer = engine::LayerMask::NameToLayer("Player");
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
        go->AddComponent<game::NavMeshAgent2D>();
        engine::GameObject* body = scene_->CreateGameObject("Body", go->transform());
        body->AddComponent<engine::SpriteRenderer>();
        body->AddComponent<game::AnimationController>()->spriteDataPath = "tables/CharacterSprites/Tamer_01";
        tamer_ = go->AddComponent<game::Player>();
        tamer_->StatLevel_HealthMax = 100000;
        game::Player::localPlayer = tamer_;
        // One spawner that brings every monster back; it is moved to each ring point to place a monster there.
        engine::GameObject* area = scene_->CreateGameObject("Spawner");
        area->AddComponent<engine::CircleCollider2D>()->SetRadius(0.01f);
        spawner_ = area->AddComponent<game::UCE_Area_MobSpawner>();
        spawner_->IsCenterSpawn = true;
        spawner_->monsterGroupInfo = game::StageMonsterGroupInfo{};
        spawner_->Initialize(0);
        spawner_->monsterRespawnTime = 3;
    }
    ~MonsterField() {
        game::Player::localPlayer = nullptr;
        engine::SceneManager::ResetForTests();
        engine::Clock::ResetForTests();
        game::ObserverManager::ResetForTests();
        game::StageManager::ResetForTests();
    }

    // Monsters on a ring at a distance; with fight they take the tamer as a target at once.
    void AddMonsters(int count, float distance, int32_t customKey, bool fight) {
        spawner_->monsterGroupInfo->monsterInfos = {{customKey, false, 1}};
        for (int i = 0; i < count; ++i) {
            engine::GameObject* go = game::ScriptableMonster::Instance().InstantiateMonster(false);
            auto* m = go->GetComponent<game::Monster>();
            const float angle = static_cast<float>(i) * 2.3999f;
            const float r = distance + static_cast<float>(i % 7) * 0.3f;
            spawner_->transform()->SetPosition({r * std::cos(angle), r * std::sin(angle), 0});
            spawner_->SpawnMonster(m);
            // As the spawner's own monsters do, it comes back through the spawner after its death.
            m->parentSpawner = spawner_;
            if (fight) {
                m->SetBattleMode(game::BattleModeType::AllSkill, true);
                m->CmdSetTarget(tamer_);
            }
            monsters_.push_back(m);
            wasDead_.push_back(false);
        }
    }

    // The tamer's two summons and its spirit.
    void AddCompanions() {
        for (int32_t key : {1, 4})
            tamer_->AddSummonItem(*game::ScriptableMonster::Instance().GetMonsterInfo(key), 1, false, 0, false);
        tamer_->SetAttachSummonSlotItemSetting(0, 1);
        tamer_->SetAttachSummonSlotItemSetting(1, 4);
        tamer_->SpawnSummon(0, *game::ScriptableMonster::Instance().GetMonsterInfo(1));
        tamer_->SpawnSummon(1, *game::ScriptableMonster::Instance().GetMonsterInfo(4));
        if (const auto* call = dynamic_cast<const game::SpawnSpiritSkill*>(game::ScriptableSkill::Find(1301)))
            tamer_->SpawnSplitSkill(call);
    }

    // With strike the tamer fells one monster a frame, so monsters die and come back all the time.
    void Step(int frames, bool walk, bool strike) {
        for (int i = 0; i < frames; ++i) {
            ++frame_;
            clock_.Advance(kFrameDelta);
            wall_.Advance(std::chrono::milliseconds(17));
            if (walk) {
                const float x = 3.0f * std::sin(static_cast<float>(frame_) * 0.01f);
                tamer_->transform()->SetPosition({x, 0, 0});
            }
            if (strike && !monsters_.empty()) {
                game::Monster* m = monsters_[static_cast<size_t>(frame_) % monsters_.size()];
                if (m->Health > 0) tamer_->DealDamageAt(m, tamer_, 0, m->HealthMax() * 2, 1, 0);
            }
            // The tamer stays on its feet: the fight goes on for the whole run.
            if (tamer_->Health < tamer_->HealthMax() * 0.5) tamer_->Health = tamer_->HealthMax();
            loop_.Step(kFrameDelta);
            // Only struck monsters die and come back; counting them is no part of the frames measured otherwise.
            if (!strike) continue;
            for (size_t k = 0; k < monsters_.size(); ++k) {
                const bool dead = monsters_[k]->state() == game::EntityState::DEAD;
                respawns_ += wasDead_[k] && !dead;
                wasDead_[k] = dead;
            }
        }
    }

    game::Player* tamer() const { return tamer_; }
    // The actors of the field: the tamer, its companions and the monsters.
    std::vector<game::Entity*> Actors() const {
        std::vector<game::Entity*> out{tamer_};
        for (const auto& summon : tamer_->spawnSummons)
            if (summon) out.push_back(summon.get());
        for (game::Monster* m : monsters_) out.push_back(m);
        return out;
    }
    // Every monster's name shown, as over the monsters a player has met.
    void ShowMonsterNames() {
        for (game::Monster* m : monsters_) m->SetActiveNameOverlay(true);
    }
    int AliveMonsters() const {
        int n = 0;
        for (const game::Monster* m : monsters_) n += m->state() != game::EntityState::DEAD;
        return n;
    }
    // Monsters brought back by their spawner so far.
    int Respawns() const { return respawns_; }

private:
    engine::ManualClock clock_;
    engine::ManualWallClock wall_;
    engine::FrameLoop loop_;
    engine::Scene* scene_ = nullptr;
    game::Player* tamer_ = nullptr;
    game::UCE_Area_MobSpawner* spawner_ = nullptr;
    std::vector<game::Monster*> monsters_;
    std::vector<bool> wasDead_;
    int respawns_ = 0;
    int64_t frame_ = 0;
};

}  // namespace bench
