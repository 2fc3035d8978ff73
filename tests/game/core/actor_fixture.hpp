#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/core/resource_cache.hpp"
#include "game/core/screens/reward_screens.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/props/prop_gate.hpp"
#include "game/props/scriptable_prop.hpp"
#include "game/save/local_database.hpp"
#include "game/shop/rewards/scriptable_rewards.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/missions/mission_test_tables.hpp"
#include "tests/support/headless_world.hpp"

namespace actors_test {

// An actor that counts its control steps.
class TestActor : public game::Entity {
public:
    int controlSteps = 0;
    game::EntityState nextState = game::EntityState::IDLE;
    game::EntityState UpdateState() override { return nextState; }
    void UpdateControl() override { ++controlSteps; }
};

// The reward screens as the player's rules see them: a cycle of days, and what was asked of the screens. It owns
// its installation: once it is gone, the rules find no reward screens.
class RewardScreensProbe : public engine::Object, public game::RewardScreens {
public:
    const std::string& GetName() const override {
        static const std::string name = "RewardScreensProbe";
        return name;
    }
    std::vector<game::DailyRewardInfo> days;
    bool hasPopup = true;
    int dailyOffers = 0;
    struct Offline {
        int32_t minutes;
        int64_t experience;
        int32_t stones;
    };
    std::vector<Offline> offline;

    const std::vector<game::DailyRewardInfo>* DailyRewardInfos() const override { return hasPopup ? &days : nullptr; }
    void TryOpenDailyReward() override { ++dailyOffers; }
    void OpenOfflineReward(int32_t m, int64_t e, int32_t s) override { offline.push_back({m, e, s}); }
};

inline void ResetGameState() {
    game::Player::localPlayer = nullptr;
    game::ObserverManager::ResetForTests();
    game::StageManager::ResetForTests();
    game::MapCustomColliderController::ResetForTests();
    game::ScriptableStage::ResetForTests();
    game::ScriptableProp::ResetForTests();
    game::PropGate::ResetForTests();
    game::UIPlayerController::ResetForTests();
    game::LocalDatabase::ResetForTests();
    game::BackEndServerManager::ResetForTests();
    game::UICameraOff::ResetForTests();
    game::GameUIManager::ResetForTests();
    game::ScriptableMission::ResetForTests();
    game::ScriptableMissionItem::ResetForTests();
    game::ScriptableSkill::ResetForTests();
    game::ScriptableWeapon::ResetForTests();
    game::ScriptableArmor::ResetForTests();
    game::ScriptableCostume::ResetForTests();
    game::ScriptableMonster::ResetForTests();
    game::RewardScreens::ResetForTests();
    game::ResourceCache::ResetForTests();
}

// A headless world with the game's shared state reset before and after.
class ActorTest : public ::testing::Test {
protected:
    explicit ActorTest(double frameDelta = tamer_test::HeadlessWorld::kDefaultFrameDelta) {
        ResetGameState();
        // Each test builds the missions it needs.
        mission_test::Install();
        world = std::make_unique<tamer_test::HeadlessWorld>(frameDelta);
    }
    ~ActorTest() override {
        world.reset();
        ResetGameState();
    }

    // The local player at a position; it starts on the next frame.
    game::Player* MakeLocalPlayer(engine::Vector2 at = {}, const char* name = "Tamer") {
        engine::GameObject* go = world->Create(name);
        go->transform()->SetPosition({at.x, at.y, 0});
        auto* p = go->AddComponent<game::Player>();
        game::Player::localPlayer = p;
        return p;
    }

    // The backend link with no service behind it, for the values it holds (nickname, event switches).
    game::BackEndServerManager* MakeBackendLink() {
        return world->Create("BackEndServerManager")->AddComponent<game::BackEndServerManager>();
    }

    template <typename T = TestActor>
    T* MakeActor(engine::Vector2 at, const char* name = "Actor") {
        engine::GameObject* go = world->Create(name);
        go->transform()->SetPosition({at.x, at.y, 0});
        return go->AddComponent<T>();
    }

    std::unique_ptr<tamer_test::HeadlessWorld> world;
};

}  // namespace actors_test
