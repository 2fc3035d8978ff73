// Generates the sample maps (town, the wilds north of it, two fields, dungeon room) and their tileset under
// content/maps, deterministically: the same program writes the same bytes. Usage: tamer-mapgen [output folder]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/assets/content_root.hpp"
#include "engine/map/tiled_format.hpp"
#include "engine/map/tiled_map.hpp"
#include "tools/mapgen/png_writer.hpp"

using namespace engine;
using mapgen::Image;

namespace {

// Pixels per tile side. MapMaker also writes it as pixelsPerUnit, so one tile covers one world
// unit.
constexpr int kTile = 16;
// Tiles per row of the sheet; sixteen tiles make two rows, a picture of 128 by 32 pixels.
constexpr int kColumns = 8;

// The values are the ids stored in the tile layers. They start at 1 because 0 marks an empty cell,
// while the sheet and the tileset count from 0. Tree is 10 here, so its id in the tileset is 9,
// its type is kTileTypes[9] and its picture starts at pixel (16, 16). A change of order has to be
// made in both lists, and a new tile also needs a case in DrawTile, a larger count in MakeTileset
// and main, and room on the sheet.
enum Tile : uint32_t {
    Grass = 1,
    Flowers,
    Dirt,
    Sand,
    Water,
    Plaza,
    Planks,
    DungeonFloor,
    StoneWall,
    Tree,
    HouseWall,
    Roof,
    DungeonWall,
    Fence,
    Rock,
    Bush,
};
const char* kTileTypes[] = {"grass",        "flowers",       "dirt",       "sand", "water",      "plaza",
                            "planks",       "dungeon_floor", "stone_wall", "tree", "house_wall", "roof",
                            "dungeon_wall", "fence",         "rock",       "bush"};

// Stands in for a random generator: the result depends on the arguments alone and unsigned
// arithmetic wraps the same way everywhere, so the maps come out identical on each run. Callers
// vary the second argument and the salt to get independent values for the same index. Any change
// here moves the scattered flowers, trees and rocks.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t salt) {
    uint32_t h = x * 374761393u + y * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Adds delta to the red, green and blue channels separately and clamps each to 0..255, so that no
// channel spills into its neighbour. Shade(0x4f9d3a, -10) gives 0x459330.
uint32_t Shade(uint32_t rgb, int delta) {
    auto ch = [&](int s) {
        int v = static_cast<int>((rgb >> s) & 0xFF) + delta;
        return static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    };
    return (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// Draws tile `id` (0-based) into its cell of the sheet.
void DrawTile(Image& img, int id) {
    int ox = (id % kColumns) * kTile, oy = (id / kColumns) * kTile;
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            // Seeded by the pixel's place inside the tile and by the tile id, so the grain does
            // not depend on the order in which tiles are drawn.
            uint32_t n = Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(id));
            // Gives -10 to 10. The cast comes before the subtraction, which would wrap round in
            // unsigned arithmetic.
            int noise = static_cast<int>(n % 21) - 10;
            uint32_t c = 0;
            bool edge = x == 0 || y == 0 || x == kTile - 1 || y == kTile - 1;
            int dx = x - 8, dy = y - 8;
            // Turns the 0-based sheet id into the 1-based enum value.
            switch (id + 1) {
                case Grass:
                    c = Shade(0x4f9d3a, noise);
                    break;
                case Flowers:
                    c = Shade(0x4f9d3a, noise);
                    // Roughly one pixel in eleven becomes a petal, and the lowest bit of the same
                    // hash picks its colour.
                    if (n % 11 == 0) c = (n & 1) ? 0xf2e14c : 0xe8567a;
                    break;
                case Dirt:
                    c = Shade(0x9c7447, noise);
                    break;
                case Sand:
                    c = Shade(0xdcc98b, noise / 2);
                    break;
                case Water:
                    // The light streaks lean: they sit at x 0, 6 and 12 in rows 0 to 2, and at x 5
                    // and 11 in rows 3 to 5.
                    c = Shade(((x + y / 3) % 6 == 0) ? 0x6fb4e8 : 0x3b7fc4, noise / 3);
                    break;
                case Plaza:
                    c = (x % 8 == 0 || y % 8 == 0) ? 0x8a8a86 : Shade(0xb9b7ae, noise / 2);
                    break;
                case Planks:
                    c = (y % 4 == 0) ? 0x6b4421 : Shade(0xa8743f, noise / 2);
                    break;
                case DungeonFloor:
                    c = (x % 8 == 0 || y % 8 == 0) ? 0x2e2b33 : Shade(0x4a4652, noise / 2);
                    break;
                case StoneWall:
                    // Bricks in courses of five rows, the first row of each being mortar. The
                    // upright joints move by half a brick from course to course: x 0 and 8 in the
                    // first, x 4 and 12 in the second.
                    c = (y % 5 == 0 || (x + (y / 5) * 4) % 8 == 0) ? 0x4d4d4d : Shade(0x7d7d78, noise);
                    break;
                case Tree:
                    c = Shade(0x4f9d3a, noise);
                    // A round crown reaching six pixels from the centre. The trunk is painted
                    // after it and so covers the crown's lower middle.
                    if (dx * dx + dy * dy < 40) c = Shade(0x2a6b2a, noise);
                    if (x >= 7 && x <= 8 && y >= 12) c = 0x5c3b1e;
                    break;
                case HouseWall:
                    c = edge ? 0x5b3a22 : Shade(0xd8c7a3, noise / 2);
                    break;
                case Roof:
                    c = (y % 4 == 0) ? 0x7a2b22 : Shade(0xb2473a, noise / 2);
                    break;
                case DungeonWall:
                    // The same bond as StoneWall with smaller stones: joints at x 0, 6 and 12 in
                    // the first course, and at 3, 9 and 15 in the second.
                    c = (y % 4 == 0 || (x + (y / 4) * 3) % 6 == 0) ? 0x1d1b22 : Shade(0x3a3642, noise);
                    break;
                case Fence:
                    c = Shade(0x4f9d3a, noise);
                    // Two rails, with posts at x 2 and 10.
                    if (y == 5 || y == 10 || x % 8 == 2) c = 0x8b5a2b;
                    break;
                case Rock:
                    c = Shade(0x4f9d3a, noise);
                    // Doubling the vertical term flattens the circle: the rock reaches six pixels
                    // to the side but only four up or down.
                    if (dx * dx + 2 * dy * dy < 45) c = Shade(0x8d8d8d, noise);
                    break;
                case Bush:
                    c = Shade(0x4f9d3a, noise);
                    if (dx * dx + dy * dy < 30) c = Shade(0x3c8a33, noise);
                    break;
            }
            img.Set(ox + x, oy + y, c);
        }
    }
}

// Describes the sheet that main draws, so the counts and the picture size here must match the
// Image made there. The ids are 0-based; the maps refer to them through firstgid 1.
TiledTileset MakeTileset() {
    TiledTileset ts;
    ts.name = "tiles";
    ts.tilewidth = ts.tileheight = kTile;
    ts.tilecount = 16;
    ts.columns = kColumns;
    // A bare file name, because main writes the picture into the same folder as the tileset.
    ts.image = "tiles.png";
    ts.imagewidth = kColumns * kTile;
    ts.imageheight = 2 * kTile;
    for (int i = 0; i < 16; ++i) {
        TiledTileInfo info;
        info.id = i;
        info.type = kTileTypes[i];
        ts.tiles.push_back(std::move(info));
    }
    return ts;
}

// A map under construction: tile layers filled by rectangles, object layers by helpers.
struct MapMaker {
    // The builder methods write straight into this map, and each map function returns it when
    // done.
    TiledMap map;
    // Shared by all object layers of the map, so an id is unique across layers and can be used as
    // a reference, as the citizens' spawner in Town does. It starts at 1, since 0 means no object
    // in Tiled.
    int nextObject = 1;

    // The origin is the map's corner with the smallest x and y in world units, while tile rows
    // count down from the top. In the town, with origin (-250, 150) and 100 rows, tile position
    // (50, 50) is world position (-200, 200).
    MapMaker(int w, int h, float originX, float originY) {
        map.width = w;
        map.height = h;
        map.tilewidth = map.tileheight = kTile;
        map.properties.SetFloat("originX", originX);
        map.properties.SetFloat("originY", originY);
        map.properties.SetFloat("pixelsPerUnit", kTile);
        TiledTileset ref;
        // Makes a cell value equal to the tile's 0-based id plus one, which is what the Tile enum
        // assumes.
        ref.firstgid = 1;
        ref.source = "tiles.tsj";
        map.tilesets.push_back(ref);
        // Layers are handed out by reference while more are added.
        map.layers.reserve(32);
    }
    // Appends a layer and returns a reference to it. A tile layer starts with all its cells empty;
    // an object layer starts without objects.
    TiledLayer& Layer(const std::string& name, TiledLayerType kind) {
        // Growing past the capacity would move the layers and leave the references already handed
        // out dangling, so the program stops instead.
        if (map.layers.size() == map.layers.capacity()) std::abort();
        TiledLayer l;
        l.id = map.nextlayerid++;
        l.name = name;
        l.kind = kind;
        if (kind == TiledLayerType::Tile) {
            l.width = map.width;
            l.height = map.height;
            l.data.assign(static_cast<size_t>(map.width) * static_cast<size_t>(map.height), TileGid{});
        } else {
            l.objects.reserve(64);  // objects too are handed out by reference
        }
        // Moving keeps the object storage reserved above; a copy need not keep it, and Add would
        // then abort on the first object.
        map.layers.push_back(std::move(l));
        return map.layers.back();
    }
    // For tile layers only, as an object layer has no cells to write. Cells outside the map are
    // skipped, a width or height of zero writes nothing, and a gid of 0 clears cells, which is how
    // gates and doors are cut. Later fills replace earlier ones on the same layer, so the order of
    // calls shapes the map.
    void Fill(TiledLayer& l, int x0, int y0, int w, int h, uint32_t gid) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (x >= 0 && y >= 0 && x < map.width && y < map.height)
                    l.data[static_cast<size_t>(y) * map.width + x] = TileGid{gid};
    }
    // Closes the map on four sides; gates have to be cut after this call, or the wall would fill
    // them again.
    void Border(TiledLayer& l, uint32_t gid) {
        Fill(l, 0, 0, map.width, 1, gid);
        Fill(l, 0, map.height - 1, map.width, 1, gid);
        Fill(l, 0, 0, 1, map.height, gid);
        Fill(l, map.width - 1, 0, 1, map.height, gid);
    }
    // Objects in tile units (x right, y down from the map's top-left corner).
    TiledObject& Add(TiledLayer& l, const std::string& name, const std::string& type, TiledObjectShape shape, double x,
                     double y, double w = 0, double h = 0) {
        // The same guard as in Layer, here for references to objects.
        if (l.objects.size() == l.objects.capacity()) std::abort();
        TiledObject o;
        o.id = nextObject++;
        o.name = name;
        o.type = type;
        o.shape = shape;
        // Tiled stores objects in pixels, so a position of 30 becomes 480 and a width of 40
        // becomes 640. Points that a caller sets on the object afterwards are not converted.
        o.x = x * kTile;
        o.y = y * kTile;
        o.width = w * kTile;
        o.height = h * kTile;
        l.objects.push_back(std::move(o));
        // Kept beyond the highest id in use after each object, so the written file is right
        // whenever building stops.
        map.nextobjectid = nextObject;
        return l.objects.back();
    }
    TiledObject& Point(TiledLayer& l, const std::string& name, const std::string& type, double x, double y) {
        return Add(l, name, type, TiledObjectShape::Point, x, y);
    }
    // Lays a house: a wall round a planked floor with a door gap at the bottom middle, and over it a roof area
    // that the game draws as the roof and takes off while the player is inside.
    void House(TiledLayer& ground, TiledLayer& walls, TiledLayer& roofObjects, int x, int y, int w, int h, int id) {
        Fill(ground, x + 1, y + 1, w - 2, h - 2, Planks);
        Fill(walls, x, y, w, 1, HouseWall);
        Fill(walls, x, y + h - 1, w, 1, HouseWall);
        Fill(walls, x, y, 1, h, HouseWall);
        Fill(walls, x + w - 1, y, 1, h, HouseWall);
        // The door: the wall tile is cleared and planks are laid in its place on the ground layer.
        // For the house at (12, 12), 8 wide and 7 high, that is column 16, row 18. This must
        // follow the four wall fills.
        Fill(walls, x + w / 2, y + h - 1, 1, 1, 0);
        Fill(ground, x + w / 2, y + h - 1, 1, 1, Planks);
        // The roof covers the whole footprint, walls included. The id has to be unique within the
        // map, so Town counts it up from house to house.
        auto& r =
            Add(roofObjects, "roof_" + std::to_string(id), "MapRoofCollider", TiledObjectShape::Rectangle, x, y, w, h);
        r.properties.SetInt("roofId", id);
    }
};

TiledColor Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return {r, g, b, a}; }

// Sets the properties that all the maps share, so no map function can leave one out. The player's
// light colour is fully transparent in each of them.
void MapEventProperties(TiledMap& map, int index, bool field, TiledColor darkness, int weather) {
    map.properties.SetInt("MapIndex", index);
    map.properties.SetBool("isFieldMap", field);
    map.properties.SetColor("darknessColor", darkness);
    map.properties.SetColor("playerLightColor", Rgba(0, 0, 0, 0));
    map.properties.SetInt("weatherType", weather);
}

TiledMap Town() {
    // One 100-unit map chunk of the open world: x -250..-150, y 150..250.
    MapMaker m(100, 100, -250, 150);
    // The index follows the numbering in WildsChunk, column plus ten times row: column 5 and row 4
    // give 45, and the same formula for the origin gives x -250 and y 150.
    MapEventProperties(m.map, 45, false, Rgba(60, 60, 60, 160), 0);
    m.map.properties.SetString("mapName", "town");
    m.map.properties.SetInt("mapBGMType", 2);
    auto& ground = m.Layer("ground", TiledLayerType::Tile);
    m.Fill(ground, 0, 0, 100, 100, Grass);
    m.Fill(ground, 35, 35, 30, 30, Plaza);
    // Laid after the plaza, so both roads run right across it.
    m.Fill(ground, 47, 0, 6, 100, Dirt);
    m.Fill(ground, 0, 47, 100, 6, Dirt);
    // Scattered after the roads, so flowers may also grow on the dirt. The second hash argument, 1
    // or 2, separates x from y.
    for (int i = 0; i < 60; ++i)
        m.Fill(ground, static_cast<int>(Hash(i, 1, 7) % 100), static_cast<int>(Hash(i, 2, 7) % 100), 1, 1, Flowers);
    auto& walls = m.Layer("walls", TiledLayerType::Tile);
    // Only the north and east sides get gates below; the two roads end at the wall in the south
    // and west.
    m.Border(walls, StoneWall);
    m.Fill(walls, 47, 0, 6, 1, 0);   // north gate
    m.Fill(walls, 99, 47, 1, 6, 0);  // east gate
    m.Fill(walls, 10, 70, 14, 10, Water);
    auto& roofObjects = m.Layer("roof_areas", TiledLayerType::Object);
    // Counts up through the nine houses: the eight small ones take 1 to 8, column by column, and
    // the large one takes 9.
    int id = 1;
    for (int hx : {12, 25, 68, 80})
        for (int hy : {12, 25}) m.House(ground, walls, roofObjects, hx, hy, 8, 7, id++);
    m.House(ground, walls, roofObjects, 70, 70, 12, 9, id++);
    for (int i = 0; i < 14; ++i) m.Fill(walls, 2 + i * 7, 92, 1, 1, Tree);

    auto& npcs = m.Layer("npcs", TiledLayerType::Object);
    struct Npc {
        const char* name;
        int key;
        double x, y;
    };
    // Each key here also appears in the fixed spawner whose rectangle holds the point: 3 in
    // town_center and 7 in harbour. Keep key and position in step with those spawners.
    for (const Npc& n : {Npc{"shop_keeper", 3, 45, 40}, Npc{"ferryman", 7, 20, 68}}) {
        auto& o = m.Point(npcs, n.name, "npc", n.x, n.y);
        o.properties.SetInt("npcIntKey", n.key);
    }
    auto& spawners = m.Layer("spawners", TiledLayerType::Object);
    auto& fixed = m.Add(spawners, "town_center", "UCE_Area_FixedSpawner", TiledObjectShape::Rectangle, 30, 30, 40, 40);
    fixed.properties.SetString("SpawnNpcSpawnInfos", "3");
    auto& citizens = m.Add(spawners, "citizens_square", "CitizenSpawner", TiledObjectShape::Ellipse, 42, 42, 16, 16);
    citizens.properties.SetInt("maxCount", 6);
    citizens.properties.SetBool("spawnHome", false);
    citizens.properties.SetFloat("randomMoveProb", 50);
    // The three move chances add up to 100.
    citizens.properties.SetFloat("homeMoveProb", 25);
    citizens.properties.SetFloat("squareMoveProb", 25);
    citizens.properties.SetFloat("homeRandomRange", 2);
    citizens.properties.SetFloat("squareRandomRange", 4);
    // The two points are made first because their ids are needed for homePos and squarePos. The
    // reference to citizens stays valid meanwhile, thanks to the storage reserved for objects.
    auto& home = m.Point(spawners, "citizens_home", "route", 16, 30);
    auto& square = m.Point(spawners, "citizens_square_point", "route", 50, 50);
    citizens.properties.SetObject("homePos", home.id);
    citizens.properties.SetObject("squarePos", square.id);
    citizens.properties.SetFile("template", "../templates/Citizen.json");

    auto& portals = m.Layer("portals", TiledLayerType::Object);
    // Covers the same six rows, 47 to 52, as the east gate. The target key 1 is also the map index
    // that main gives to the first field.
    auto& toField = m.Add(portals, "to_meadow", "PropPortal", TiledObjectShape::Rectangle, 97, 47, 3, 6);
    toField.properties.SetInt("targetFieldIntKey", 1);
    toField.properties.SetBool("useButton", false);
    toField.properties.SetBool("usePosition", false);
    auto& props = m.Layer("props", TiledLayerType::Object);
    for (int g = 0; g < 2; ++g) {
        auto& gate = m.Add(props, "gate_" + std::to_string(g), "PropGate", TiledObjectShape::Rectangle, 48 + g * 10,
                           30 + g * 34, 2, 2);
        gate.properties.SetInt("gateIndex", g);
        gate.properties.SetInt("PropIntKey", 1);
    }
    for (auto [x, y] : {std::pair{60.0, 58.0}, std::pair{30.0, 44.0}}) {
        auto& box = m.Point(props, "box", "PropBox", x, y);
        box.properties.SetInt("PropIntKey", 2);
    }
    auto& townSign = m.Point(props, "sign_square", "PropSign", 55, 45);
    townSign.properties.SetString("messageKey", "Sign_Town_01");
    m.Point(props, "food_stand", "PropSkillItem", 40, 58);
    auto& lights = m.Layer("lights", TiledLayerType::Object);
    for (int i = 0; i < 4; ++i) {
        // The remainder picks the column and the quotient the row, so the lamps stand at (36, 36),
        // (64, 36), (36, 64) and (64, 64), just inside the plaza's corners.
        auto& l = m.Point(lights, "lamp_" + std::to_string(i), "MapLight", 36 + (i % 2) * 28, 36 + (i / 2) * 28);
        l.properties.SetColor("color", Rgba(255, 214, 140, 200));
        l.properties.SetFloat("size", 6);
    }
    auto& points = m.Layer("points", TiledLayerType::Object);
    m.Point(points, "spawn", "SpawnPosition", 50, 50);
    // Where pedlars set down and citizens pass: the roads and the plaza's corners.
    auto& routes = m.Layer("routes", TiledLayerType::Object);
    int routeIndex = 0;
    for (auto [x, y] : {std::pair{50.0, 8.0}, std::pair{50.0, 88.0}, std::pair{8.0, 50.0}, std::pair{90.0, 50.0},
                        std::pair{37.0, 37.0}, std::pair{63.0, 37.0}, std::pair{37.0, 63.0}, std::pair{63.0, 63.0}})
        m.Point(routes, "route_" + std::to_string(routeIndex++), "RoutePoint", x, y);
    // Where the hour's special monster may stand, in 10-unit cells of the open world.
    m.Add(spawners, "special_monster_area", "SpecialMonsterArea", TiledObjectShape::Rectangle, 70, 36, 20, 10);
    // The ferryman's pier by the pond.
    auto& harbour = m.Add(spawners, "harbour", "UCE_Area_FixedSpawner", TiledObjectShape::Rectangle, 12, 60, 18, 16);
    harbour.properties.SetString("SpawnNpcSpawnInfos", "7");
    return m.map;
}

// The wilds north of the town: a block of open-world chunks, three wide and two high (x -350..-50, y 250..450),
// walked across without portals. Roads cross every chunk east to west and run north from the town's gate through
// the middle column; the lake chunk in the north has rain.
constexpr int kWildsColumns[] = {4, 5, 6};
// Rows count northwards, so row 5 lies directly above the town, which is row 4 in the same grid.
constexpr int kWildsRows[] = {5, 6};

// Column 4 in row 5 gives wilds_54.tmj; the number is the chunk's map index.
std::string WildsFile(int column, int row) { return "wilds_" + std::to_string(column + 10 * row) + ".tmj"; }

// Builds one chunk. The index doubles as the hash salt, so each chunk gets its own scatter of
// flowers, trees and rocks, while roads and most objects stand at the same tiles in all of them.
TiledMap WildsChunk(int column, int row) {
    const int index = column + 10 * row;
    // Chunks are 100 units apart: column 5 and row 6 start at x -250, y 350.
    MapMaker m(100, 100, -750.0f + 100.0f * column, -250.0f + 100.0f * row);
    const bool lake = index == 65;
    MapEventProperties(m.map, index, false, lake ? Rgba(20, 30, 60, 190) : Rgba(40, 40, 70, 150), lake ? 1 : 0);
    m.map.properties.SetString("mapName", "wilds_" + std::to_string(index));
    m.map.properties.SetInt("mapBGMType", lake ? 5 : 4);
    const bool west = column == 4, east = column == 6, north = row == 6, south = row == 5, middle = column == 5;
    auto& ground = m.Layer("ground", TiledLayerType::Tile);
    m.Fill(ground, 0, 0, 100, 100, Grass);
    for (int i = 0; i < 120; ++i)
        m.Fill(ground, static_cast<int>(Hash(i, 1, index) % 100), static_cast<int>(Hash(i, 2, index) % 100), 1, 1,
               Flowers);
    // The roads come after the flowers here, so they stay bare. They use columns and rows 47 to 52
    // in each chunk, so that they meet at the seams and at the town's gate.
    m.Fill(ground, 0, 47, 100, 6, Dirt);
    if (middle) m.Fill(ground, 47, 0, 6, 100, Dirt);
    auto& walls = m.Layer("walls", TiledLayerType::Tile);
    // Trees close only the outer sides of the block. An edge shared by two chunks stays open,
    // since it is crossed on foot.
    if (west) m.Fill(walls, 0, 0, 1, 100, Tree);
    if (east) m.Fill(walls, 99, 0, 1, 100, Tree);
    if (north) m.Fill(walls, 0, 0, 100, 1, Tree);
    if (south) {
        // The whole south side is closed first and the gap is then cut in the middle column, at
        // the same columns, 47 to 52, as the gate on the town's side.
        m.Fill(walls, 0, 99, 100, 1, Tree);
        if (middle) m.Fill(walls, 47, 99, 6, 1, 0);  // the town's north gate
    }
    if (lake) {
        // The sand reaches two tiles beyond the water on all sides. They are on different layers,
        // so the sand also lies beneath the water.
        m.Fill(ground, 10, 10, 28, 24, Sand);
        m.Fill(walls, 12, 12, 24, 20, Water);
    }
    // Trees and rocks away from the roads and the places of the map's objects.
    for (int i = 0; i < 90; ++i) {
        // Gives 2 to 97; with a width of up to two tiles the last column reached is 98, inside the
        // outer tree line.
        const int x = 2 + static_cast<int>(Hash(i, 5, index) % 96), y = 2 + static_cast<int>(Hash(i, 6, index) % 96);
        // Drops positions in the middle bands both ways, also in chunks without a north road, so
        // fewer than 90 things are placed. Objects added below lie in these bands; one moved out
        // of them could end up under a tree.
        if ((y >= 30 && y <= 70) || (x >= 30 && x <= 70)) continue;
        // Keeps a few tiles of space around the sand, which ends at column 37 and row 33.
        if (lake && x <= 40 && y <= 36) continue;
        m.Fill(walls, x, y, 1 + static_cast<int>(Hash(i, 7, index) % 2), 1, (i % 4 == 0) ? Rock : Tree);
    }

    auto& props = m.Layer("props", TiledLayerType::Object);
    auto& box = m.Point(props, "box", "PropBox", 40, 44);
    box.properties.SetInt("PropIntKey", 2);
    auto& box2 = m.Point(props, "box_far", "PropBox", 64, 58);
    box2.properties.SetInt("PropIntKey", 2);
    if (index == 55 || lake) {
        auto& sign = m.Point(props, "sign", "PropSign", 44, 56);
        sign.properties.SetString("messageKey", lake ? "Sign_Wilds_02" : "Sign_Wilds_01");
    }
    auto& gatherables = m.Layer("prop_spawners", TiledLayerType::Object);
    for (int i = 0; i < 2; ++i) {
        // One area lies above the road to the right of the middle, the other below it to the left,
        // both within the bands kept free of trees.
        auto& p = m.Add(gatherables, "gatherables_" + std::to_string(i), "UCE_Area_PropSpawner",
                        TiledObjectShape::Rectangle, i == 0 ? 56 : 32, i == 0 ? 34 : 58, 10, 8);
        // The kind alternates between the two areas and between neighbouring chunks, and its
        // number rises with the row. Chunk 54 has 1 then 5, chunk 55 has 5 then 1, and chunk 64
        // has 2 then 6.
        p.properties.SetInt("mapPropType", (index + i) % 2 == 0 ? 1 + row - 5 : 5 + row - 5);  // herbs or ore
        p.properties.SetFloat("respawnTime", 20);
        p.properties.SetInt("spawnCount", 3);
    }
    auto& lights = m.Layer("lights", TiledLayerType::Object);
    for (int i = 0; i < 2; ++i) {
        auto& l = m.Point(lights, "lamp_" + std::to_string(i), "MapLight", 25 + i * 50, 46);
        l.properties.SetColor("color", Rgba(255, 214, 140, 200));
        l.properties.SetFloat("size", 7);
    }
    auto& routes = m.Layer("routes", TiledLayerType::Object);
    m.Point(routes, "route_west", "RoutePoint", 20, 50);
    m.Point(routes, "route_east", "RoutePoint", 80, 50);
    if (index == 55) {
        // A guard keeps watch on the road north of the town.
        auto& npcs = m.Layer("npcs", TiledLayerType::Object);
        // The type is MapNpc, not npc as in the town, and no fixed spawner names this key.
        auto& guard = m.Point(npcs, "guard", "MapNpc", 55, 62);
        guard.properties.SetInt("npcIntKey", 6);
    }
    if (index == 66) {
        auto& areas = m.Layer("areas", TiledLayerType::Object);
        m.Add(areas, "special_monster_area", "SpecialMonsterArea", TiledObjectShape::Rectangle, 60, 36, 20, 10);
    }
    return m.map;
}

// Builds both fields. The hash salts are fixed, so the two have the same ground, trees and
// spawners; they differ in index, origin, name and weather, and in the camp that only index 1
// gets.
TiledMap Field(int index, float originX, float originY, const char* name, int weather) {
    // A field map outside the open world, 100 by 100 units.
    MapMaker m(100, 100, originX, originY);
    MapEventProperties(m.map, index, true, Rgba(40, 50, 70, 140), weather);
    m.map.properties.SetString("mapName", name);
    auto& ground = m.Layer("ground", TiledLayerType::Tile);
    m.Fill(ground, 0, 0, 100, 100, Grass);
    m.Fill(ground, 0, 47, 100, 5, Dirt);
    for (int i = 0; i < 150; ++i)
        m.Fill(ground, static_cast<int>(Hash(i, 3, 9) % 100), static_cast<int>(Hash(i, 4, 9) % 100), 1, 1, Flowers);
    auto& walls = m.Layer("walls", TiledLayerType::Tile);
    m.Border(walls, Tree);
    // The gaps are cut after the border and match the road's five rows, 47 to 51, as do the
    // portals below.
    m.Fill(walls, 0, 47, 1, 5, 0);   // west exit
    m.Fill(walls, 99, 47, 1, 5, 0);  // east exit
    m.Fill(walls, 60, 10, 18, 12, Water);
    m.Fill(ground, 58, 8, 22, 16, Sand);
    for (int i = 0; i < 40; ++i) {
        // Gives 3 to 96; with a width of up to three tiles the last column reached is 98, so the
        // border is not touched.
        int x = 3 + static_cast<int>(Hash(i, 5, 11) % 94), y = 3 + static_cast<int>(Hash(i, 6, 11) % 94);
        // The road takes rows 47 to 51, and two more rows on either side are left free.
        if (y >= 45 && y <= 53) continue;  // keep the road clear
        m.Fill(walls, x, y, 1 + static_cast<int>(Hash(i, 7, 11) % 3), 1, (i % 3 == 0) ? Rock : Tree);
    }
    m.Fill(walls, 20, 70, 25, 1, Fence);

    auto& spawners = m.Layer("spawners", TiledLayerType::Object);
    // Position and radius describe a circle by its centre, in tiles.
    struct Mob {
        const char* name;
        double x, y, r;
        int key;
        bool boss;
    };
    for (const Mob& s : {Mob{"mobs_north_west", 20, 25, 6, 0, false}, Mob{"mobs_north", 45, 25, 7, 0, false},
                         Mob{"mobs_south_west", 25, 80, 6, 0, false}, Mob{"mobs_south_east", 75, 75, 8, 0, false},
                         Mob{"boss", 85, 40, 4, 0, true}}) {
        // Add wants the top-left corner and the full size, so the centre and radius are converted:
        // (20, 25) with radius 6 becomes a 12 by 12 area at (14, 19).
        auto& o = m.Add(spawners, s.name, "UCE_Area_MobSpawner", TiledObjectShape::Ellipse, s.x - s.r, s.y - s.r,
                        2 * s.r, 2 * s.r);
        o.properties.SetBool("isBoss", s.boss);
        o.properties.SetBool("IsCenterSpawn", s.boss);
        o.properties.SetFloat("spawnSizeRate", 1.0);
        o.properties.SetFloat("spawnCountRate", 0.5);
        // The boss gets five times the rate of the ordinary spawners.
        o.properties.SetFloat("respawnTimeRate", s.boss ? 20.0 : 4.0);
        (void)s.key;
    }
    auto& props = m.Layer("prop_spawners", TiledLayerType::Object);
    for (int i = 0; i < 4; ++i) {
        // Four areas below the road, starting at columns 10, 32, 54 and 76.
        auto& p = m.Add(props, "herbs_" + std::to_string(i), "UCE_Area_PropSpawner", TiledObjectShape::Rectangle,
                        10 + i * 22, 58, 10, 10);
        p.properties.SetInt("mapPropType", 9 + i);  // all_1 .. all_4
        p.properties.SetFloat("respawnTime", 15);
        p.properties.SetInt("spawnCount", 3);
    }
    auto& placed = m.Layer("props", TiledLayerType::Object);
    for (auto [x, y] : {std::pair{32.0, 44.0}, std::pair{70.0, 55.0}}) {
        auto& box = m.Point(placed, "box", "PropBox", x, y);
        box.properties.SetInt("PropIntKey", 2);
    }
    auto& fieldSign = m.Point(placed, "sign_road", "PropSign", 18, 45);
    fieldSign.properties.SetString("messageKey", "Sign_Field_01");
    // The field record gives each portal its target, in this order.
    auto& portals = m.Layer("portals", TiledLayerType::Object);
    m.Add(portals, "portal_west", "PropPortal", TiledObjectShape::Rectangle, 0, 47, 2, 5);
    m.Add(portals, "portal_east", "PropPortal", TiledObjectShape::Rectangle, 97, 47, 3, 5);
    auto& areas = m.Layer("areas", TiledLayerType::Object);
    auto& glade = m.Add(areas, "glade", "MusicArea", TiledObjectShape::Polygon, 30, 30);
    // Points are relative to the object's own position and in pixels, hence the factor. In tiles
    // the corners lie at (30, 30), (40, 30), (44, 38) and (34, 40).
    glade.points = {{0, 0}, {10 * kTile, 0}, {14 * kTile, 8 * kTile}, {4 * kTile, 10 * kTile}};
    glade.properties.SetInt("mapBGMType", 5);
    if (index == 1) {
        // A new tamer arrives here and stays until the first missions are done: the elder and the guide who give
        // them wait beside the road, in an area of their own that brings them out when the tamer comes near.
        auto& npcs = m.Layer("npcs", TiledLayerType::Object);
        auto& elder = m.Point(npcs, "elder", "npc", 9, 46);
        elder.properties.SetInt("npcIntKey", 1);
        auto& guide = m.Point(npcs, "guide", "npc", 13, 53);
        guide.properties.SetInt("npcIntKey", 2);
        // Spans columns 0 to 26 and rows 37 to 63, which takes in both npcs and the spawn point at
        // (12, 49.5).
        auto& camp = m.Add(npcs, "meadow_camp", "UCE_Area_FixedSpawner", TiledObjectShape::Rectangle, 0, 37, 26, 26);
        // The same two keys as on the elder and the guide above; they have to change together.
        camp.properties.SetString("SpawnNpcSpawnInfos", "1,2");
    }
    auto& points = m.Layer("points", TiledLayerType::Object);
    // Far enough from the west edge for the camera, which stops at the map's edge, to centre on an arriving tamer.
    m.Point(points, "spawn", "SpawnPosition", 12, 49.5);
    return m.map;
}

TiledMap DungeonRoom() {
    // A dungeon room far from the other maps: x 1000..1030, y 0..20.
    MapMaker m(30, 20, 1000, 0);
    MapEventProperties(m.map, 10003, false, Rgba(10, 8, 20, 220), 0);
    m.map.properties.SetString("mapName", "dungeon_room");
    auto& ground = m.Layer("ground", TiledLayerType::Tile);
    m.Fill(ground, 0, 0, 30, 20, DungeonFloor);
    auto& walls = m.Layer("walls", TiledLayerType::Tile);
    m.Border(walls, DungeonWall);
    // Four pillars of two by two tiles.
    for (int x : {8, 21})
        for (int y : {6, 13}) m.Fill(walls, x, y, 2, 2, DungeonWall);
    auto& spawners = m.Layer("spawners", TiledLayerType::Object);
    auto& boss = m.Add(spawners, "dungeon_spawner", "UCE_Area_MobSpawner", TiledObjectShape::Ellipse, 19, 7, 6, 6);
    boss.properties.SetBool("isBoss", false);
    // The room's monsters spawn at the centre although isBoss is false; in Field both flags always
    // have the same value.
    boss.properties.SetBool("IsCenterSpawn", true);
    boss.properties.SetFloat("spawnSizeRate", 1.0);
    boss.properties.SetFloat("spawnCountRate", 0.34);
    boss.properties.SetFloat("respawnTimeRate", 0);
    auto& portals = m.Layer("portals", TiledLayerType::Object);
    auto& exit = m.Add(portals, "exit", "PropPortal", TiledObjectShape::Rectangle, 2, 8, 2, 4);
    exit.properties.SetBool("useButton", true);
    exit.properties.SetBool("usePosition", true);
    // A target in world units, not tiles. It lies in the first field, which main places at x 300
    // to 400 and y 0 to 100.
    exit.properties.SetFloat("targetPosX", 392);
    exit.properties.SetFloat("targetPosY", 8.5);
    auto& lights = m.Layer("lights", TiledLayerType::Object);
    for (int i = 0; i < 2; ++i) {
        auto& l = m.Point(lights, "torch_" + std::to_string(i), "MapLight", 6 + i * 18, 2);
        l.properties.SetColor("color", Rgba(255, 150, 60, 255));
        l.properties.SetFloat("size", 4);
    }
    auto& points = m.Layer("points", TiledLayerType::Object);
    m.Point(points, "spawn", "SpawnPosition", 5, 10);
    return m.map;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = argc > 1 ? std::filesystem::path(argv[1]) : engine::ContentRoot() / "maps";
    std::error_code ec;
    // With an error code this call does not throw; a folder that cannot be made shows up as failed
    // writes below.
    std::filesystem::create_directories(out, ec);
    Image sheet(kColumns * kTile, 2 * kTile);
    // Sixteen tiles fill the eight by two cells exactly.
    for (int i = 0; i < 16; ++i) DrawTile(sheet, i);
    bool ok = mapgen::WriteFile(out / "tiles.png", mapgen::EncodePng(sheet));
    // The write stands to the left of the && so that it runs even after an earlier failure; with
    // ok first, the remaining files would be skipped.
    ok = mapgen::WriteFile(out / "tiles.tsj", WriteTiledTilesetJson(MakeTileset())) && ok;
    ok = mapgen::WriteFile(out / "town.tmj", WriteTiledMapJson(Town())) && ok;
    ok = mapgen::WriteFile(out / "field.tmj", WriteTiledMapJson(Field(1, 300, 0, "field", 1))) && ok;
    // Starts 200 units above the first field, which is 100 high, so the two do not overlap.
    ok = mapgen::WriteFile(out / "forest.tmj", WriteTiledMapJson(Field(2, 300, 200, "forest", 0))) && ok;
    ok = mapgen::WriteFile(out / "dungeon_room.tmj", WriteTiledMapJson(DungeonRoom())) && ok;
    // Writes six chunks: 54, 55 and 56, then 64, 65 and 66.
    for (int row : kWildsRows)
        for (int column : kWildsColumns)
            ok = mapgen::WriteFile(out / WildsFile(column, row), WriteTiledMapJson(WildsChunk(column, row))) && ok;
    if (!ok) {
        std::fprintf(stderr, "Could not write the sample maps to %s\n", out.string().c_str());
        return 1;
    }
    std::printf("Wrote the sample maps to %s\n", out.string().c_str());
    return 0;
}
