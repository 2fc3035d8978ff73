/*
 * Draws tile maps into a headless backend and checks which cells are drawn, where they land and
 * which part of the image they take. Three tests build a small map in memory, and the last loads a
 * real one through the resource loader. In each, CreateTilemapRenderers attaches renderers to a
 * root object, DrawFrame runs, and the results are read from the frame's statistics or its
 * recorded draw calls. The camera's size and position fix the expected numbers, so changing either
 * means working them out again.
 */
#include <gtest/gtest.h>

#include "engine/assets/resources.hpp"
#include "engine/map/map_world.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/tilemap_renderer.hpp"
#include "tests/engine/render/render_fixture.hpp"

using namespace engine;
using render_test::HeadlessRenderWorld;
using render_test::TempContent;

namespace {

// A width x height map of 16 px tiles at 16 px per unit, every tile gid 1 except where set.
TiledMap SmallMap(int width, int height, const std::string& imagePath) {
    TiledMap map;
    map.width = width;
    map.height = height;
    map.tilewidth = map.tileheight = 16;
    TiledTileset ts;
    // Gids count from firstgid, so gid 1 is local tile 0 and gid 6 is local tile 5.
    ts.firstgid = 1;
    ts.name = "tiles";
    ts.tilewidth = ts.tileheight = 16;
    // Eight tiles in four columns make two rows of 16 px, which matches the 64 x 32 image the
    // tests write.
    ts.columns = 4;
    ts.tilecount = 8;
    ts.imagePath = imagePath;
    map.tilesets.push_back(ts);
    TiledLayer layer;
    layer.name = "ground";
    layer.kind = TiledLayerType::Tile;
    layer.width = width;
    layer.height = height;
    // Cells are stored row by row from the top, so a cell's index is row * width + column. The
    // cast comes before the product so that it is computed in size_t.
    layer.data.assign(static_cast<size_t>(width) * height, TileGid{1});
    map.layers.push_back(layer);
    return map;
}

}  // namespace

TEST(TilemapDrawing, OnlyTilesInViewAreDrawn) {
    HeadlessRenderWorld w(160, 160);  // size 5: 16 output px per unit, one tile per unit
    w.system.lighting().cameraSettings.clear();
    TempContent content;
    content.WritePng("maps/tiles.png", 64, 32);
    TiledMap map = SmallMap(200, 200, (content.root / "maps/tiles.png").string());
    // The camera stands in the middle of the map and sees 95 to 105 on both axes, far from any map
    // edge.
    w.AddCamera(5, {100, 100, -10});
    GameObject* root = w.world.Create("map");
    std::vector<TilemapRenderer*> renderers = CreateTilemapRenderers(*root, map);
    ASSERT_EQ(renderers.size(), 1u);
    w.system.DrawFrame();
    // The 10 x 10 unit view meets 11 x 11 cells at most (edges touching count).
    EXPECT_LE(w.system.stats().tilesDrawn, 121);
    // The ten by ten cells lying fully inside the view must be there, so fewer than 100 would mean
    // visible tiles were culled.
    EXPECT_GE(w.system.stats().tilesDrawn, 100);
    const DrawCall& call = w.backend.lastFrame()[1];
    // The map holds the full path of the image, while the draw call names it relative to the
    // content folder.
    EXPECT_EQ(call.texture, "maps/tiles.png");
    EXPECT_EQ(call.source, Rect(0, 0, 16, 16));
    EXPECT_FLOAT_EQ(call.dest.width, 16.0f);

    // Outside the map nothing is visited.
    Camera::main()->transform()->SetPosition({-500, -500, -10});
    w.system.DrawFrame();
    // A count of 0 right after a frame with at least 100 tiles also shows that the statistics
    // start afresh with the new frame.
    EXPECT_EQ(w.system.stats().tilesDrawn, 0);
}

TEST(TilemapDrawing, TilesLandOnTheirCellsWithSourcesAndFlips) {
    HeadlessRenderWorld w(64, 64);  // size 2: 16 px per unit
    w.system.lighting().cameraSettings.clear();
    TempContent content;
    content.WritePng("maps/tiles.png", 64, 32);
    TiledMap map = SmallMap(4, 4, (content.root / "maps/tiles.png").string());
    TiledLayer& layer = map.layers[0];
    // Gid 0 marks an empty cell and draws nothing, so the three cells set below give exactly three
    // quads.
    layer.data.assign(16, TileGid{0});
    // Local 5 in four columns is column 1, row 1 of the image, hence the source rect at (16, 16).
    layer.data[0] = TileGid{6};                                                    // row 0 (top), column 0: local 5
    // The flip flags share the integer with the gid and must be masked off before the tile is
    // looked up. Index 15 is row 3, column 3, which lands at (48, 48).
    layer.data[15] = TileGid{2 | TileGid::kFlipHorizontal};                        // bottom-right
    layer.data[5] = TileGid{3 | TileGid::kFlipDiagonal | TileGid::kFlipVertical};  // row 1, column 1
    w.AddCamera(2, {2, 2, -10});  // the whole 4 x 4 map fills the 64 x 64 output
    GameObject* root = w.world.Create("map");
    CreateTilemapRenderers(*root, map);
    w.system.DrawFrame();
    std::vector<DrawCall> tiles;
    for (const DrawCall& c : w.backend.lastFrame()) {
        // Calls of other kinds are left out. The quads follow cell order, so tiles[1] is cell 5
        // even though it was set last.
        if (c.kind == DrawCall::Kind::Quad) tiles.push_back(c);
    }
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0].dest, Rect(0, 0, 16, 16));
    EXPECT_EQ(tiles[0].source, Rect(16, 16, 16, 16));
    EXPECT_EQ(tiles[1].dest, Rect(16, 16, 16, 16));
    EXPECT_EQ(tiles[1].source, Rect(32, 0, 16, 16));
    // Measured from the tile's centre, the diagonal flag turns (x, y) into (y, x), and the
    // vertical flag then makes it (y, -x). Flipping both axes to (-x, -y) and turning by 90
    // degrees, which takes (x, y) to (-y, x), gives the same point. That is why flipX is set
    // although the cell has no horizontal flag.
    EXPECT_FLOAT_EQ(tiles[1].angle, 90.0f);
    EXPECT_TRUE(tiles[1].flipX);
    EXPECT_TRUE(tiles[1].flipY);
    EXPECT_EQ(tiles[2].dest, Rect(48, 48, 16, 16));
    EXPECT_TRUE(tiles[2].flipX);
    EXPECT_FALSE(tiles[2].flipY);
}

TEST(TilemapDrawing, AMissingTilesetImageDrawsPlaceholders) {
    HeadlessRenderWorld w(64, 64);
    w.system.lighting().cameraSettings.clear();
    TempContent content;
    ResetSpritePlaceholdersForTests();
    // No image is written at this path, so loading it has to fail.
    TiledMap map = SmallMap(2, 2, (content.root / "maps/gone.png").string());
    w.AddCamera(2, {1, 1, -10});
    GameObject* root = w.world.Create("map");
    CreateTilemapRenderers(*root, map);
    w.system.DrawFrame();
    // The view covers -1 to 3 on both axes and so holds the whole 2 x 2 map; a missing image does
    // not make cells drop out.
    EXPECT_EQ(w.system.stats().tilesDrawn, 4);
    EXPECT_EQ(w.backend.lastFrame()[1].texture, "placeholder");
}

TEST(TilemapDrawing, TheGeneratedFieldDrawsWhatTheCameraSees) {
    HeadlessRenderWorld w(720, 1280);
    Resources::ResetForTests();  // the real content folder
    RegisterMapLoader();
    const TiledMap* field = Resources::Load<TiledMap>("maps/field");
    ASSERT_NE(field, nullptr);
    MapWorldFrame frame = MapWorldFrame::Of(*field);
    Rect area = frame.MapRect(*field);
    w.AddCamera(10, {area.center().x, area.center().y, -10});
    GameObject* root = w.world.Create("field");
    std::vector<TilemapRenderer*> layers = CreateTilemapRenderers(*root, *field);
    ASSERT_FALSE(layers.empty());
    w.system.DrawFrame();
    // Size 10 shows 20 units of height and 20 * 720 / 1280 = 11.25 of width, rounded up to 12. Two
    // more per axis allow for cells cut by the edges: 14 * 22 = 308 per layer, at one tile per
    // unit.
    int perLayerMax = (12 + 2) * (20 + 2);
    EXPECT_GT(w.system.stats().tilesDrawn, 0);
    EXPECT_LE(w.system.stats().tilesDrawn, perLayerMax * static_cast<int>(layers.size()));
    // Even with the layers added together, the count must stay below the cells of one full layer,
    // which holds only when cells out of view are skipped.
    EXPECT_LT(w.system.stats().tilesDrawn, field->width * field->height);
}
