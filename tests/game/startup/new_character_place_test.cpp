#include <gtest/gtest.h>

#include <optional>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "game/core/player/player.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/save/local_database.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "tests/game/startup/play_screen_fixture.hpp"

namespace {

class NewCharacterPlaceTest : public startup_test::PlayScreenFlowTest {};

// A new character is stored, before its first frame of play, at the start point of the field it first enters: a
// place on a map, the one where it then stands.
TEST_F(NewCharacterPlaceTest, ANewCharacterIsStoredAtTheStartPointOfItsFirstField) {
    StartService();
    ASSERT_TRUE(SignUpUntilThePlayerIsMade("Placed1"));
    game::Player* stored = game::LocalDatabase::LoadCharacter("Placed1");
    ASSERT_NE(stored, nullptr);
    const engine::Vector3 createdAt = stored->transform()->position();
    engine::Object::Destroy(stored->gameObject());
    world->Step(2);

    const std::optional<game::StageFieldInfo> field =
        game::ScriptableStage::Instance().GetFieldInfo(game::Player::g_CreateFieldIntKey);
    ASSERT_TRUE(field);
    EXPECT_EQ(game::MapCustomColliderController::Instance().GetFieldMap(createdAt), field->mapIndex)
        << "stored at " << createdAt.x << ", " << createdAt.y;
    const engine::Vector3 start = game::Player::GetFieldStartPosition(field->mapIndex);
    // The save keeps whole units.
    EXPECT_NEAR(createdAt.x, start.x, 0.51f);
    EXPECT_NEAR(createdAt.y, start.y, 0.51f);
}

}  // namespace
