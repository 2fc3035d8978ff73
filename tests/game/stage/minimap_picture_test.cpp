/*
 * Plays into the town through the real start flow and checks that the minimap shows varied ground
 * and that its picture slides as the tamer moves. The ground's colours are sampled straight from
 * the sprites' textures at the places where they lie on screen, so no rendering is needed. The
 * scroll test compares the picture's anchored position before and after a warp of known length.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/player/player.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/stage/ui/stage_screens.hpp"
#include "game/stage/ui/ui_minimap_controller.hpp"
#include "game/stage/ui/ui_minimap_picture.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "tests/game/startup/play_screen_fixture.hpp"

namespace {

using namespace game;

class MinimapPictureTest : public startup_test::PlayScreenFlowTest {
protected:
    // The colours the minimap's ground shows over its square, read from the pictures drawn under its dots at a
    // grid of points (plain fills count as one colour each).
    static std::set<uint32_t> GroundColours(UIMinimapController& minimap) {
        // A set keeps each colour once, so its size says how varied the ground is. It stays empty
        // when the minimap has no ground object.
        std::set<uint32_t> colours;
        auto* ground = minimap.transform()->Find("frame/ground");
        if (!ground) return colours;
        const auto corners = ground->gameObject()->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        for (auto* image : ground->gameObject()->GetComponentsInChildren<engine::ui::Image>(false)) {
            if (!image->isActiveAndEnabled()) continue;
            const engine::Sprite* sprite = image->sprite();
            if (!sprite || !sprite->texture) {
                // An image without a texture is entered by its green channel alone, so two fills
                // of equal green count as one colour.
                colours.insert(0xFF000000u | static_cast<uint32_t>(image->color.g * 255));
                continue;
            }
            const auto box = image->rectTransform()->GetWorldCorners();
            const float w = box[2].x - box[0].x, h = box[2].y - box[0].y;
            for (int i = 0; i < 16; ++i) {
                for (int j = 0; j < 16; ++j) {
                    // The half puts each point in the middle of its cell: the first of 16 columns
                    // lies 1/32 of the width from the left edge.
                    const float x = corners[0].x + (corners[2].x - corners[0].x) * (i + 0.5f) / 16;
                    const float y = corners[0].y + (corners[2].y - corners[0].y) * (j + 0.5f) / 16;
                    // World y grows upwards but pixel rows are counted from the top, so v is
                    // measured down from the upper edge: a point a quarter of the way down gives
                    // 0.25.
                    const float u = (x - box[0].x) / w, v = (box[2].y - y) / h;
                    // Points outside this image are skipped. Excluding 1 itself keeps the pixel
                    // within the sprite's rectangle.
                    if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
                    colours.insert(
                        sprite->texture->image().GetPixel(static_cast<int>(sprite->rect.x + u * sprite->rect.width),
                                                          static_cast<int>(sprite->rect.y + v * sprite->rect.height)));
                }
            }
        }
        return colours;
    }
};

TEST_F(MinimapPictureTest, InTownTheMinimapShowsTheStreetsAndHousesAroundTheTamerAndFollowsItsWalk) {
    StartService();
    Player* player = EnterPlay("Minimap1");
    ASSERT_TRUE(player);
    const ClientMapEvent* town = nullptr;
    for (const MapInfo& map : MapCustomColliderController::Instance().MapInfos)
        if (map.mapEvent && !map.mapEvent->isFieldMap && map.mapEvent->isSpawnPosition) town = map.mapEvent.get();
    ASSERT_TRUE(town) << "the open world has its town";
    ASSERT_TRUE(StageManager::Instance().EnterStageField({town->SpawnPosition.x, town->SpawnPosition.y, 0}, true));
    // The condition is never true, so this simply lets two seconds pass for the minimap to settle.
    StepUntil([] { return false; }, 2);
    UIMinimapController& minimap = *StageScreens::Get().minimapController;
    const std::set<uint32_t> around = GroundColours(minimap);
    EXPECT_GE(around.size(), 4u) << "the ground around the tamer reads as more than a plain square";

    // A few steps on, the picture has moved under the fixed marker of the tamer by as much.
    auto* shown = minimap.gameObject()->GetComponentInChildren<UIMinimapPicture>();
    ASSERT_TRUE(shown && shown->picture && shown->picture->gameObject()->activeInHierarchy());
    const engine::Vector2 before = shown->picture->rectTransform()->anchoredPosition();
    // A warp moves the tamer by exactly 5 units, which a walk over several frames would not
    // guarantee.
    player->WarpPosition(engine::Vector2(player->transform()->position()) + engine::Vector2(5, 0));
    StepUntil([] { return false; }, 0.2);
    const engine::Vector2 after = shown->picture->rectTransform()->anchoredPosition();
    // The picture moves against the tamer, scaled from world to minimap units: at 3.2 local units
    // a world unit, 5 to the right shift it 16 to the left.
    EXPECT_NEAR(after.x - before.x, -5 * minimap.minimapRangeX / minimap.worldRangeX, 0.01f);
    EXPECT_NEAR(after.y, before.y, 0.01f);
}

}  // namespace
