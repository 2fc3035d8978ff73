/*
 * Checks the minimap's dots, the world map opened from it, and the special monster that the map
 * points to. Entities get a dot when they appear and give it back to the object pool when they go,
 * while the world map turns world positions into cells of a picture of 20 by 20. The spawner
 * derives the monster's key, level and place from the day and hour. Most checks need a world step
 * first, because dots and markers follow their targets frame by frame.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/objects/game_object_pool.hpp"
#include "game/data/game_util.hpp"
#include "game/monsters/monster.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/other_player.hpp"
#include "game/stage/spawners/special_monster_spawner.hpp"
#include "game/stage/ui/stage_screens.hpp"
#include "game/stage/ui/ui_minimap_controller.hpp"
#include "game/stage/ui/ui_world_map.hpp"
#include "game/town/npc.hpp"
#include "tests/game/stage/stage_fixture.hpp"

namespace {

using namespace game;

// Builds the two screens and the spawner that the stage fixture lacks. Both screens are entered in
// StageScreens, through which other code finds them, and the closing step lets everything start
// before a test looks at it.
class MinimapWorldMapTest : public stage_test::StageTest {
protected:
    MinimapWorldMapTest() {
        minimap = UIMinimapController::Create(manager->transform());
        StageScreens::Of(*manager).minimapController = minimap;
        // The town's people came out before the minimap: it takes them in as the play screen's does.
        minimap->RegisterPresent(world->scene());
        worldMap = UIWorldMap::Create(manager->transform());
        StageScreens::Of(*manager).worldMap = worldMap;
        spawner = world->Create("SpecialMonsterSpawner")->AddComponent<SpecialMonsterSpawner>();
        world->Step();
    }
    // Gives the dot that follows this entity, or null when it has none, which is the expected
    // answer for the player.
    UIMinimapIconItem* DotOf(const Entity* e) const {
        for (const auto& item : minimap->iconItems)
            if (item && item->EqualTarget(e)) return item.get();
        return nullptr;
    }
    // The tamer at the middle of the field, and the world map opened from the minimap there.
    const MapInfo& OpenAtFirstField() {
        const MapInfo& field = MapCustomColliderController::Instance().FieldMapInfos.front();
        const engine::Rect& b = field.mapEvent->mapBounds;
        // The step after the teleport lets the stage take in the new position before the map opens
        // on it; the step after the click lets the open map place its markers.
        Teleport({b.x + b.width / 2, b.y + b.height / 2});
        world->Step();
        minimap->OnClickMinimap();
        world->Step();
        return field;
    }
    // The offset is relative to the tamer, as the minimap's range is. The step gives the new
    // monster a frame in which to get its dot.
    Monster* MonsterAt(engine::Vector2 offset) {
        auto* m = MakeActor<Monster>(PlayerAt() + offset, "Monster");
        world->Step();
        return m;
    }

    UIMinimapController* minimap = nullptr;
    UIWorldMap* worldMap = nullptr;
    SpecialMonsterSpawner* spawner = nullptr;
};

TEST_F(MinimapWorldMapTest, DotsStandWhereTheirEntitiesAreWithinTwentyUnits) {
    // The local position is compared only for shown dots, so the hidden cases leave it at zero.
    struct Case {
        engine::Vector2 offset;
        bool shown;
        engine::Vector2 local;
    };
    const Case cases[] = {
        {{20, 0}, true, {64, 0}},     // the edge of the square is inside
        {{20.01f, 0}, false, {}},     // a little farther is not
        {{-5, 10}, true, {-16, 32}},  // 3.2 local units a world unit
        {{0, -20.5f}, false, {}},
    };
    for (const Case& c : cases) {
        Monster* m = MonsterAt(c.offset);
        world->Step();
        UIMinimapIconItem* dot = DotOf(m);
        ASSERT_TRUE(dot);
        EXPECT_EQ(dot->iconImage->color, UIMinimapIconItem::red);
        // A dot out of range is switched off but stays in the list, ready for when its entity
        // comes near again.
        EXPECT_EQ(dot->gameObject()->activeSelf(), c.shown) << c.offset.x << "," << c.offset.y;
        if (c.shown) {
            EXPECT_NEAR(dot->iconTransform->localPosition().x, c.local.x, 1e-3);
            EXPECT_NEAR(dot->iconTransform->localPosition().y, c.local.y, 1e-3);
        }
    }
    EXPECT_EQ(DotOf(player), nullptr) << "the player's marker is a fixed picture";
}

TEST_F(MinimapWorldMapTest, VanishedEntitiesAreCleanedUpOnePerFrameAndTheirDotsPooled) {
    // The town's people already have dots, so all counts below are relative to this number.
    const size_t others = minimap->iconItems.size();
    Monster* a = MonsterAt({1, 0});
    Monster* b = MonsterAt({2, 0});
    Monster* c = MonsterAt({3, 0});
    minimap->OnAddItem(a);
    ASSERT_EQ(minimap->iconItems.size(), others + 3) << "registering twice keeps one dot";
    // Entities that vanish without telling the minimap are cleaned up one a frame.
    StageScreens::Of(*manager).minimapController = nullptr;
    // With the controller unhooked just above, these two cannot report their end, which leaves
    // their dots to the cleanup in the minimap's own update.
    engine::Object::Destroy(a->gameObject());
    engine::Object::Destroy(b->gameObject());
    world->Step();
    // Hooked up again so that the later monsters can register and report as usual.
    StageScreens::Of(*manager).minimapController = minimap;
    EXPECT_EQ(minimap->iconItems.size(), others + 3) << "gone only at the end of the frame";
    world->Step();
    EXPECT_EQ(minimap->iconItems.size(), others + 2);
    world->Step();
    EXPECT_EQ(minimap->iconItems.size(), others + 1);
    // Idle dots are pooled under the name of the item they were copied from; the two cleaned up so
    // far wait there.
    EXPECT_EQ(GameObjectPool::Instance()->IdleCount(minimap->originalItem->name), 2u);
    // One that goes the usual way takes its dot with it at once.
    engine::Object::Destroy(c->gameObject());
    world->Step();
    EXPECT_EQ(minimap->iconItems.size(), others);
    // The third monster reports its own end, so a single step both removes its dot and pools it.
    EXPECT_EQ(GameObjectPool::Instance()->IdleCount(minimap->originalItem->name), 3u);
    Monster* d = MonsterAt({4, 0});
    EXPECT_EQ(GameObjectPool::Instance()->IdleCount(minimap->originalItem->name), 2u) << "a new dot reuses one";
    EXPECT_TRUE(DotOf(d));
}

TEST_F(MinimapWorldMapTest, DotColoursFollowTheKindOfEntity) {
    Monster* monster = MonsterAt({1, 0});
    EXPECT_EQ(UIMinimapIconItem::ColorOf(monster), UIMinimapIconItem::red);
    EXPECT_EQ(UIMinimapIconItem::ColorOf(nullptr), UIMinimapIconItem::white);
    // The shop keeper is an NPC like any other.
    world->StepSeconds(1);
    // One green NPC dot is enough. A dot whose target is gone gives null in the cast and is passed
    // over.
    bool npcGreen = false;
    for (const auto& item : minimap->iconItems)
        if (dynamic_cast<Npc*>(item->targetEntity.get()))
            npcGreen |= item->iconImage->color == UIMinimapIconItem::green;
    EXPECT_TRUE(npcGreen);
}

TEST_F(MinimapWorldMapTest, WorldPositionsSnapToTheirCellOfTheMapPicture) {
    // Cells are numbered row by row, 20 to a row, and are 30 wide in the picture: 21 is column 1,
    // row 1, so (30, 30), and 399 is column 19, row 19, so (570, 570).
    struct Case {
        int chunk;
        bool ok;
        engine::Vector2 anchored;
    };
    for (const Case& c : {Case{21, true, {30, 30}}, Case{0, true, {0, 0}}, Case{308, false, {0, 0}},
                          Case{309, false, {0, 0}}, Case{399, true, {570, 570}}}) {
        // The 10 by 10 offset moves the point off the cell's corner without leaving the cell, so
        // the result shows the snapping.
        const engine::Vector2 at =
            MapCustomColliderController::GetLightChunkPosition(c.chunk) + engine::Vector2{10, 10};
        // Starting from -1 shows that the result is written on failure too: hidden cells 308 and
        // 309 give zero.
        engine::Vector2 anchored{-1, -1};
        EXPECT_EQ(UIWorldMap::TryGetAnchoredPosition(at, anchored), c.ok) << c.chunk;
        EXPECT_EQ(anchored, c.anchored) << c.chunk;
    }
    engine::Vector2 outside;
    EXPECT_FALSE(UIWorldMap::TryGetAnchoredPosition({400, 100}, outside)) << "the fields lie outside the grid";
}

TEST_F(MinimapWorldMapTest, TheWorldMapShowsThePlayerTheLastAutoMoveAndTheSpecialMonster) {
    // Set while the map is still closed, so the marker's state after opening comes from the
    // remembered position.
    worldMap->SetAutoMovePos(MapCustomColliderController::GetLightChunkPosition(309) + engine::Vector2{1, 1});
    minimap->OnClickMinimap();
    ASSERT_TRUE(worldMap->isOpen);
    EXPECT_TRUE(worldMap->panel->activeSelf());
    EXPECT_FALSE(worldMap->trans_lastAutoMove->gameObject()->activeSelf()) << "a move into a hidden chunk";
    // No step lies between the click and this check, so the clock still reads the same and exact
    // equality holds.
    EXPECT_DOUBLE_EQ(spawner->lastClickMoveTime, GameUtil::GetElapsedSeconds()) << "opening counts as playing";
    world->Step();
    engine::Vector2 here;
    ASSERT_TRUE(UIWorldMap::TryGetAnchoredPosition(PlayerAt(), here));
    EXPECT_TRUE(worldMap->trans_playerPos->gameObject()->activeSelf());
    EXPECT_EQ(worldMap->trans_playerPos->anchoredPosition(), here);
    EXPECT_TRUE(worldMap->obj_emptySpecialMonster->activeSelf());
    // Without a monster the click has no place to mark, and the marker must stay hidden.
    worldMap->OnClickSpecialMonsterPoint();
    EXPECT_FALSE(worldMap->trans_specialMonster->gameObject()->activeSelf()) << "nothing to show";

    // Day 3, hour 5: key index (15 x 67) mod 10 = 5, level 60 + 105 mod 61 = 104.
    spawner->ActiveSpecialMonster(true, 3, 5);
    ASSERT_TRUE(spawner->specialMonster());
    EXPECT_EQ(spawner->specialMonster()->customMonsterInfo->intKey, 242);
    EXPECT_EQ(spawner->specialMonster()->level, 104);
    const engine::Vector2 stands(spawner->specialMonster()->transform()->position());
    // The place follows from day and hour alone, so asking again gives the spot where the monster
    // was put.
    EXPECT_EQ(stands, SpecialMonsterSpawner::GetSpecialMonsterPosition(3, 5));
    world->Step();
    EXPECT_TRUE(worldMap->obj_hasSpecialMonster->activeSelf());
    EXPECT_EQ(worldMap->txt_specialMonsterLevel->text(), "Lv. 104");
    worldMap->OnClickSpecialMonsterPoint();
    engine::Vector2 point;
    ASSERT_TRUE(UIWorldMap::TryGetAnchoredPosition(stands, point));
    EXPECT_TRUE(worldMap->trans_specialMonster->gameObject()->activeSelf());
    EXPECT_EQ(worldMap->trans_specialMonster->anchoredPosition(), point);
    worldMap->Close();
    EXPECT_FALSE(worldMap->panel->activeSelf());
}

// A person reads the map by its places: each place of the open world is named where it lies, and the line over the
// map names where the tamer is, also in a field that lies off the picture.
TEST_F(MinimapWorldMapTest, TheWorldMapNamesItsPlacesAndWhereTheTamerIs) {
    const MapCustomColliderController& maps = MapCustomColliderController::Instance();
    ASSERT_FALSE(maps.FieldMapInfos.empty());
    minimap->OnClickMinimap();
    world->Step();
    std::vector<std::string> names;
    for (int i = 0; i < worldMap->placeNames->childCount(); ++i) {
        engine::GameObject* label = worldMap->placeNames->GetChild(i)->gameObject();
        // An inactive label is not drawn, so its text does not count as a name on the map.
        if (label->activeSelf()) names.push_back(label->GetComponent<engine::ui::Text>()->text());
    }
    for (const MapInfo& info : maps.MapInfos) {
        if (!info.mapEvent) continue;
        const engine::Rect& b = info.mapEvent->mapBounds;
        engine::Vector2 cell;
        // A map whose centre falls on a hidden cell or off the grid has no place in the picture
        // and needs no name there.
        if (!UIWorldMap::TryGetAnchoredPosition({b.x + b.width / 2, b.y + b.height / 2}, cell)) continue;
        EXPECT_NE(std::find(names.begin(), names.end(), info.mapEvent->GetMapName()), names.end())
            << info.mapEvent->GetMapName() << " is not on the map";
    }
    EXPECT_FALSE(names.empty());
    const std::string town = UIWorldMap::PlaceNameAt(PlayerAt());
    ASSERT_FALSE(town.empty());
    // Searched for rather than compared, since the line may hold more than the name.
    EXPECT_NE(worldMap->txt_currentPlace->text().find(town), std::string::npos) << worldMap->txt_currentPlace->text();
    // Closed here so that the next click opens the map afresh, with the tamer in the field.
    worldMap->Close();

    ASSERT_TRUE(maps.FieldMapInfos.front().mapEvent);
    const MapInfo& field = OpenAtFirstField();
    EXPECT_NE(worldMap->txt_currentPlace->text().find(field.mapEvent->GetMapName()), std::string::npos)
        << worldMap->txt_currentPlace->text();
    // The field lies off the open world's grid: it is drawn at the picture's edge, named, with the tamer on it.
    engine::Vector2 tile;
    ASSERT_TRUE(UIWorldMap::TryGetFieldTile(field, tile));
    // A field's block is two cells on each side, 60 picture units with cells of 30, and must fit
    // in the 600 of the whole picture.
    const float side = UIWorldMap::cellSize * 2;
    EXPECT_TRUE(tile.x + side <= 20 * UIWorldMap::cellSize && tile.y + side <= 20 * UIWorldMap::cellSize);
    ASSERT_TRUE(worldMap->trans_playerPos->gameObject()->activeSelf()) << "the tamer shows in the field";
    const engine::Vector2 dot = worldMap->trans_playerPos->anchoredPosition();
    // The dot is one cell wide, so its far edges are checked as well as its near corner; the small
    // margin allows for float rounding.
    EXPECT_TRUE(dot.x >= tile.x && dot.x + UIWorldMap::cellSize <= tile.x + side + 0.01f && dot.y >= tile.y &&
                dot.y + UIWorldMap::cellSize <= tile.y + side + 0.01f)
        << dot.x << ", " << dot.y << " outside the field's block at " << tile.x << ", " << tile.y;
    bool named = false;
    for (int i = 0; i < worldMap->placeNames->childCount(); ++i) {
        engine::GameObject* label = worldMap->placeNames->GetChild(i)->gameObject();
        named = named || (label->activeSelf() &&
                          label->GetComponent<engine::ui::Text>()->text() == field.mapEvent->GetMapName());
    }
    EXPECT_TRUE(named) << field.mapEvent->GetMapName() << " is not on the map";
    // Its cells are coloured apart from the water around them.
    const int32_t cell =
        static_cast<int32_t>(tile.x / UIWorldMap::cellSize) + static_cast<int32_t>(tile.y / UIWorldMap::cellSize) * 20;
    // The pixel data runs row by row with 20 cells to a row: a block at (540, 60) would begin in
    // column 18, row 2, which is cell 58.
    EXPECT_EQ(worldMap->edit_PixelData[static_cast<size_t>(cell)], 4);
    // Each field has a block of its own, and none covers a place of the open world.
    std::vector<engine::Vector2> tiles;
    size_t fields = 0;
    for (const MapInfo& each : maps.FieldMapInfos) {
        if (!each.mapEvent || !each.mapEvent->isFieldMap) continue;
        ++fields;
        engine::Vector2 at;
        if (!UIWorldMap::TryGetFieldTile(each, at)) continue;
        // Two equal squares are clear of each other once they are a full side apart on one axis;
        // the other axis may then coincide.
        for (const engine::Vector2& other : tiles)
            EXPECT_TRUE(std::abs(other.x - at.x) >= side || std::abs(other.y - at.y) >= side);
        tiles.push_back(at);
    }
    // A field that got no block is skipped above without a failure, so the two counts have to
    // agree.
    EXPECT_EQ(tiles.size(), fields);
    EXPECT_GE(fields, 2u);
}

// Where an object comes in the drawing of the tree under root (later is drawn over earlier); -1 when not under it.
int DrawingIndex(engine::Transform* root, const engine::Transform* target) {
    // Counts the objects visited before the target, parents before children and siblings in order.
    // The root is 0 and its first child is 1.
    int index = 0;
    // Held in a std::function so that the lambda can call itself. Returning true ends the whole
    // walk at once, which keeps the index at the target's value.
    std::function<bool(engine::Transform*)> walk = [&](engine::Transform* t) {
        if (t == target) return true;
        ++index;
        for (int i = 0; i < t->childCount(); ++i)
            if (walk(t->GetChild(i))) return true;
        return false;
    };
    return walk(root) ? index : -1;
}

// Corner 0 is the lower left and corner 2 the upper right, so their difference is the size:
// corners (10, 20) and (40, 60) give a rectangle 30 wide and 40 high. This holds for elements that
// are not rotated.
engine::Rect ScreenRectOf(const engine::GameObject* o) {
    const auto c = engine::ui::RectTransform::Of(o)->GetWorldCorners();
    return engine::Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
}

TEST_F(MinimapWorldMapTest, ThePlaceNameUnderTheTamersDotIsDrawnOverTheDot) {
    ASSERT_FALSE(MapCustomColliderController::Instance().FieldMapInfos.empty());
    ASSERT_TRUE(MapCustomColliderController::Instance().FieldMapInfos.front().mapEvent);
    OpenAtFirstField();
    engine::GameObject* dot = worldMap->trans_playerPos->gameObject();
    ASSERT_TRUE(dot->activeInHierarchy());
    // Both indices must be counted from the same root to be comparable, so the walk starts at the
    // parent of the place names for the label and the dot alike.
    engine::Transform* picture = worldMap->placeNames->parent();
    int overlapping = 0;
    for (int i = 0; i < worldMap->placeNames->childCount(); ++i) {
        engine::GameObject* label = worldMap->placeNames->GetChild(i)->gameObject();
        if (!label->activeInHierarchy() || !ScreenRectOf(label).Overlaps(ScreenRectOf(dot))) continue;
        ++overlapping;
        EXPECT_GT(DrawingIndex(picture, label->transform()), DrawingIndex(picture, dot->transform()))
            << label->GetComponent<engine::ui::Text>()->text() << " lies under the tamer's dot";
    }
    // Without this the loop could find no overlap, compare nothing and still pass.
    EXPECT_GE(overlapping, 1) << "the dot stands on its field's name";
}

TEST_F(MinimapWorldMapTest, TheSpecialMonsterComesOnTheHourOnlyForAPlayerWhoPlays) {
    const auto& places = MapCustomColliderController::Instance().enableSpawnSpecialMonsterIndexes;
    ASSERT_FALSE(places.empty()) << "the town names the cells the monster may stand in";
    EXPECT_EQ(SpecialMonsterSpawner::GetSpecialMonsterKey(7, 0), 237);
    // Day 7, hour 0 gives the bare 60, so the part that varies with the time is 0 here.
    EXPECT_EQ(SpecialMonsterSpawner::GetSpecialMonsterLevel(7, 0), 60);
    const engine::Vector2 first = SpecialMonsterSpawner::GetSpecialMonsterPosition(7, 0);
    const engine::Vector3 start = MapCustomColliderController::startChunkPos;
    // A place packs its column and row as row times 100 plus column, in chunks of 10 units, and
    // the 5 moves to the chunk's middle. For example 1203 is column 3, row 12, so it lies at (35,
    // 125) from the start.
    EXPECT_EQ(first, engine::Vector2(static_cast<float>(places[0] % 100) * 10 + start.x + 5,
                                     static_cast<float>(places[0] / 100) * 10 + start.y + 5));
    // An idle player hears of it but gets no monster; the flag holds until an active hour ends.
    spawner->lastClickMoveTime = GameUtil::GetElapsedSeconds() - 200;
    // The last input lies 200 seconds back, which counts as idle: the message is marked as shown,
    // but no monster comes.
    spawner->TryShowMessage(3, 5);
    EXPECT_TRUE(spawner->messageShown);
    EXPECT_FALSE(spawner->isActive());
    // The player is still idle here, yet the monster appears: the check for activity is part of
    // TryShowMessage, and a direct call passes it by.
    spawner->ActiveSpecialMonster(true, 3, 5);
    Monster* monster = spawner->specialMonster();
    ASSERT_TRUE(monster);
    spawner->ActiveSpecialMonster(false, 0, 0);
    // The monster leaves the world at the end of the frame, so the step must come before the check
    // that it is gone.
    world->Step();
    EXPECT_FALSE(spawner->messageShown);
    EXPECT_FALSE(spawner->specialMonster());
}

}  // namespace
