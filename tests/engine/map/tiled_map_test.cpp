/*
 * Checks that Tiled maps are read, written and built into a world, using both the maps in the
 * content folder and small ones written as text. ReadTiledMap turns a file into a TiledMap, whose
 * objects carry properties looked up by name and type; a tileset source is resolved from the map's
 * place, so the temporary folder holds a copy of the tileset. MapWorldFrame turns Tiled's
 * positions into world positions, and BuildMap makes colliders and a navigation mesh from the
 * tiles. Bad input must end in a MapLoadError whose text leads to the faulty spot.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "engine/assets/resources.hpp"
#include "engine/assets/content_root.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/map/map_world.hpp"
#include "engine/map/tiled_format.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_world_2d.hpp"
#include "tests/support/headless_world.hpp"

using namespace engine;
using tamer_test::HeadlessWorld;

namespace {

// Set during static initialisation, before a test body runs, so ContentRoot() has to work without
// set-up from a test.
const std::filesystem::path kMaps = engine::ContentRoot() / "maps";

// Gives the first object of that name, or null if there is none. The pointer comes from the map's
// own objects, so the map has to outlive it.
const TiledObject* Named(const TiledMap& map, const std::string& name) {
    for (const auto* o : map.AllObjects())
        if (o->name == name) return o;
    return nullptr;
}

// A temporary folder with a map file written from text.
struct MapFolder {
    std::filesystem::path dir;
    MapFolder() {
        // The process id keeps test programs running side by side apart. Within one process the
        // name is the same each time, so two MapFolders must not be alive together: the first to
        // go would delete the other's files.
        dir = std::filesystem::temp_directory_path() / ("tamer_map_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // Maps written here name "tiles.tsj" as their tileset and would not load without it beside
        // them. Overwriting lets the copy succeed even if a stopped run with the same process id
        // left its folder behind.
        std::filesystem::copy_file(kMaps / "tiles.tsj", dir / "tiles.tsj",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ~MapFolder() { std::filesystem::remove_all(dir); }
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned.
        std::ofstream(dir / name) << text;
        return dir / name;
    }
};

// Both arguments are pasted into the JSON as they are: objects goes between the brackets of the
// object list, and extraLayers follows a finished layer, so it has to begin with a comma.
std::string MinimalMap(const std::string& objects, const std::string& extraLayers = "") {
    return R"({"type":"map","version":"1.10","orientation":"orthogonal","width":2,"height":2,"tilewidth":16,
      "tileheight":16,"infinite":false,"tilesets":[{"firstgid":1,"source":"tiles.tsj"}],"layers":[
      {"id":1,"name":"ground","type":"tilelayer","width":2,"height":2,"data":[1,2,2147483651,0]},
      {"id":2,"name":"spawners","type":"objectgroup","objects":[)" +
           objects + "]}" + extraLayers + "]}";
}

}  // namespace

TEST(TiledMapRead, SampleTownObjectsAndTypedPropertiesReadBack) {
    TiledMap town = ReadTiledMap(kMaps / "town.tmj");
    EXPECT_EQ(town.width, 100);
    ASSERT_EQ(town.tilesets.size(), 1u);
    EXPECT_EQ(town.tilesets[0].tilecount, 16);
    EXPECT_TRUE(std::filesystem::exists(town.tilesets[0].imagePath));
    EXPECT_EQ(town.properties.GetInt("MapIndex"), 45);
    // The lookup gives an optional, so comparing with false also demands that the property exists;
    // a missing one would not be equal.
    EXPECT_EQ(town.properties.GetBool("isFieldMap"), false);
    EXPECT_EQ(town.properties.GetColor("darknessColor"), (TiledColor{60, 60, 60, 160}));

    const TiledObject* keeper = Named(town, "shop_keeper");
    ASSERT_TRUE(keeper);
    EXPECT_EQ(keeper->shape, TiledObjectShape::Point);
    EXPECT_EQ(keeper->properties.GetInt("npcIntKey"), 3);
    EXPECT_EQ(keeper->properties.GetString("npcIntKey"), std::nullopt) << "a lookup of the wrong type misses";

    const TiledObject* citizens = Named(town, "citizens_square");
    ASSERT_TRUE(citizens);
    EXPECT_EQ(citizens->shape, TiledObjectShape::Ellipse);
    EXPECT_EQ(citizens->type, "CitizenSpawner");
    EXPECT_EQ(citizens->properties.GetFloat("squareRandomRange"), 4.0);
    EXPECT_EQ(citizens->properties.GetString("template"), "../templates/Citizen.json");
    // The property holds the id of another object, not a position, so the home is found by looking
    // that id up in the map.
    const TiledObject* home = town.FindObject(static_cast<int>(*citizens->properties.GetInt("homePos")));
    ASSERT_TRUE(home);
    EXPECT_EQ(home->name, "citizens_home");

    MapWorldFrame frame = MapWorldFrame::Of(town);
    Vector2 at = ObjectWorldPosition(frame, *keeper);
    // The map's left edge lies at x = -250 and the keeper stands 45 in from it, at -205.
    EXPECT_FLOAT_EQ(at.x, -250 + 45);
    // Tiled counts y down from the top while the world counts up: 40 down on a map 100 high is 60
    // up, and from the lower edge at 150 that gives 210.
    EXPECT_FLOAT_EQ(at.y, 150 + (100 - 40));
    EXPECT_EQ(ObjectWorldSize(frame, *citizens), Vector2(16, 16));
}

TEST(TiledMapRead, FieldAndDungeonHoldSpawnersPortalsAndPolygons) {
    TiledMap field = ReadTiledMap(kMaps / "field.tmj");
    const TiledLayer* spawners = field.FindLayer("spawners");
    ASSERT_TRUE(spawners);
    EXPECT_EQ(spawners->objects.size(), 5u);
    int bosses = 0;
    // An object without the property counts as no boss; true adds 1, so the sum is the number of
    // bosses.
    for (const auto& o : spawners->objects) bosses += o.properties.GetBool("isBoss").value_or(false);
    EXPECT_EQ(bosses, 1);
    const TiledObject* glade = Named(field, "glade");
    ASSERT_TRUE(glade);
    EXPECT_EQ(glade->shape, TiledObjectShape::Polygon);
    EXPECT_EQ(ObjectWorldOutline(MapWorldFrame::Of(field), *glade).size(), 4u);
    TiledMap room = ReadTiledMap(kMaps / "dungeon_room.tmj");
    ASSERT_TRUE(Named(room, "exit"));
    EXPECT_EQ(Named(room, "exit")->properties.GetFloat("targetPosX"), 392.0);
}

TEST(TiledMapRead, WrittenMapsReadBackTheSame) {
    for (const char* name : {"town.tmj", "field.tmj", "dungeon_room.tmj"}) {
        TiledMap original = ReadTiledMap(kMaps / name);
        MapFolder folder;
        auto path = folder.Write(name, WriteTiledMapJson(original));
        // The copy is read from a different folder than the original, so SameContent must not
        // depend on where the map file lies.
        TiledMap again = ReadTiledMap(path);
        EXPECT_TRUE(original.SameContent(again)) << name;
    }
    // An embedded tileset, flip flags, every property type and every shape survive a round trip.
    TiledMap m;
    m.width = m.height = 2;
    m.tilewidth = m.tileheight = 8;
    TiledTileset ts;
    ts.name = "inline";
    ts.tilewidth = ts.tileheight = 8;
    ts.tilecount = 4;
    ts.columns = 2;
    m.tilesets.push_back(ts);
    TiledLayer ground;
    ground.id = 1;
    ground.name = "ground";
    ground.width = ground.height = 2;
    // The tiles run row by row: 1 and a flipped 2 on the first row, a flipped 3 and an empty cell
    // on the second. The flip flags share the number with the tile id, and ids 1 to 3 stay within
    // the tileset's four tiles.
    ground.data = {TileGid{1}, TileGid{2 | TileGid::kFlipHorizontal}, TileGid{3 | TileGid::kFlipVertical}, TileGid{}};
    TiledLayer objs;
    objs.id = 2;
    objs.name = "objects";
    objs.kind = TiledLayerType::Object;
    TiledObject o;
    o.id = 1;
    o.name = "all";
    // Quotes have to be escaped in the JSON and the Korean letters take several bytes, so both
    // would show a careless writer.
    o.properties.SetString("s", "text \"quoted\" 한글");
    o.properties.SetInt("i", -7);
    o.properties.SetFloat("f", 2.5);
    o.properties.SetBool("b", true);
    o.properties.SetColor("c", {1, 2, 3, 4});
    o.properties.SetFile("file", "a/b.png");
    // Refers to object 2, the point that the loop below adds first.
    o.properties.SetObject("o", 2);
    objs.objects.push_back(o);
    for (auto shape : {TiledObjectShape::Point, TiledObjectShape::Ellipse, TiledObjectShape::Polygon}) {
        TiledObject s;
        // The list already holds object 1, so the shapes get ids 2, 3 and 4. Ids must differ, as
        // the reader refuses a map that uses one twice.
        s.id = static_cast<int>(objs.objects.size()) + 1;
        s.shape = shape;
        s.x = 3;
        s.y = 4;
        s.rotation = 30;
        // Three points are given because the reader refuses a polygon of two.
        if (shape == TiledObjectShape::Polygon) s.points = {{0, 0}, {5, 0}, {0, 5}};
        objs.objects.push_back(s);
    }
    // The layers are copied into the map here, so they have to be complete by now; a later change
    // to ground or objs would not reach it.
    m.layers = {ground, objs};
    MapFolder folder;
    TiledMap back = ReadTiledMap(folder.Write("inline.tmj", WriteTiledMapJson(m)));
    EXPECT_TRUE(m.SameContent(back));
    EXPECT_TRUE(back.layers[0].data[1].flipX());
    // id() leaves out the flip flag that was stored in the same number.
    EXPECT_EQ(back.layers[0].data[1].id(), 2u);
    EXPECT_TRUE(back.layers[0].data[2].flipY());
}

TEST(TiledMapRead, MalformedMapsNameTheFileAndTheObject) {
    // One bad map: text is the whole file, and every string in mentions must turn up somewhere in
    // the error message.
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> mentions;
    };
    // The short layer has 1 tile where 2 * 2 = 4 are expected. The two tileset paths are refused
    // for different reasons, one for climbing out of the content folder and one for being
    // absolute, so their messages differ as well.
    const Case cases[] = {
        {"int property with text",
         MinimalMap(R"({"id":7,"name":"gate","x":0,"y":0,
            "properties":[{"name":"count","type":"int","value":"x"}]})"),
         {"bad.tmj", "object 7 \"gate\"", "property \"count\"", "integer"}},
        {"unknown property type",
         MinimalMap(R"({"id":3,"name":"a","properties":[{"name":"p","type":"vector","value":1}]})"),
         {"bad.tmj", "object 3 \"a\"", "vector"}},
        {"polygon of two points",
         MinimalMap(R"({"id":4,"name":"wall","polygon":[{"x":0,"y":0},{"x":1,"y":1}]})"),
         {"object 4 \"wall\"", "polygon"}},
        {"object without id", MinimalMap(R"({"name":"nameless"})"), {"object \"nameless\"", "\"id\""}},
        {"duplicate object id", MinimalMap(R"({"id":5,"name":"a"},{"id":5,"name":"b"})"), {"object 5 \"b\"", "twice"}},
        {"bad colour",
         MinimalMap(R"({"id":6,"name":"lamp","properties":[{"name":"c","type":"color","value":"red"}]})"),
         {"object 6 \"lamp\"", "color"}},
        {"tile outside every tileset",
         MinimalMap("", R"(,{"id":3,"name":"walls","type":"tilelayer","width":2,
            "height":2,"data":[0,0,0,99]})"),
         {"layer \"walls\"", "tile 99"}},
        {"short tile data",
         R"({"type":"map","width":2,"height":2,"tilewidth":16,"tileheight":16,"layers":[
            {"id":1,"name":"ground","type":"tilelayer","data":[1]}]})",
         {"layer \"ground\"", "expected 4"}},
        {"not JSON", "{\"type\": \"map\",", {"bad.tmj", "JSON"}},
        {"number too large for a double",
         R"({"type":"map","width":1e999,"height":1,"tilewidth":16,"tileheight":16,"layers":[]})",
         {"bad.tmj", "JSON"}},
        {"tileset outside the content folder",
         R"({"type":"map","width":1,"height":1,"tilewidth":16,"tileheight":16,
            "tilesets":[{"firstgid":1,"source":"../../../etc/passwd"}],"layers":[]})",
         {"leaves the content folder"}},
        {"absolute tileset path",
         R"({"type":"map","width":1,"height":1,"tilewidth":16,"tileheight":16,
            "tilesets":[{"firstgid":1,"source":"/etc/passwd"}],"layers":[]})",
         {"must be relative"}},
        {"isometric",
         R"({"type":"map","orientation":"isometric","width":1,"height":1,"tilewidth":16,
            "tileheight":16,"layers":[]})",
         {"isometric"}},
    };
    MapFolder folder;
    for (const auto& c : cases) {
        auto path = folder.Write("bad.tmj", c.text);
        try {
            ReadTiledMap(path);
            // Reached when the map loads without an error. The plain try block is used because the
            // message is needed afterwards; an exception of another type is not caught here and
            // fails the test.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const MapLoadError& e) {
            std::string msg = e.what();
            for (const auto& m : c.mentions) EXPECT_NE(msg.find(m), std::string::npos) << c.what << ": " << msg;
        }
    }
    EXPECT_THROW(ReadTiledMap(folder.dir / "missing.tmj"), MapLoadError);
}

TEST(TiledMapRead, TilesetWithANumberTooLargeForADoubleIsRefused) {
    MapFolder folder;
    // 1e999 is beyond the largest double, about 1.8e308. The text is passed in directly, so no
    // file is written at the path given with it.
    EXPECT_THROW(ParseTiledTileset(R"({"type":"tileset","tilewidth":1e999})", folder.dir / "bad.tsj"), MapLoadError);
}

TEST(TiledMapRead, InfiniteMapChunksAreRead) {
    MapFolder folder;
    auto path = folder.Write("inf.tmj", R"({"type":"map","width":4,"height":2,"tilewidth":16,"tileheight":16,
      "infinite":true,"tilesets":[{"firstgid":1,"source":"tiles.tsj"}],"layers":[{"id":1,"name":"walls",
      "type":"tilelayer","chunks":[{"x":-2,"y":0,"width":2,"height":1,"data":[9,0]},
      {"x":0,"y":0,"width":2,"height":1,"data":[0,9]}]}]})");
    TiledMap m = ReadTiledMap(path);
    const TiledLayer* walls = m.FindLayer("walls");
    ASSERT_TRUE(walls);
    // Chunks are placed by their own x and y, which may be negative: the first covers x -2 and -1
    // with tiles 9 and 0, the second x 0 and 1 with 0 and 9.
    EXPECT_EQ(walls->TileAt(-2, 0).id(), 9u);
    EXPECT_TRUE(walls->TileAt(-1, 0).empty());
    EXPECT_EQ(walls->TileAt(1, 0).id(), 9u);
    // A cell that no chunk covers reads as empty rather than as an error.
    EXPECT_TRUE(walls->TileAt(5, 5).empty());
    // The two wall tiles at x -2 and 1 have empty cells between them, so they can't be joined into
    // one box.
    EXPECT_EQ(MapCollision::Of(m).wallBoxes.size(), 2u);
}

TEST(MapWorldBuild, WallsBecomeCollidersAndTheGroundANavigationMesh) {
    HeadlessWorld w;
    TiledMap room = ReadTiledMap(kMaps / "dungeon_room.tmj");
    MapInstance inst = BuildMap(w.scene(), room);
    ASSERT_TRUE(inst.navMesh);
    EXPECT_EQ(inst.root->name, "dungeon_room");
    EXPECT_GE(inst.walls->GetComponents<BoxCollider2D>().size(), 8u);
    std::array<Collider2D*, 4> buf{};
    // The return value is the number of colliders found. This room begins at x = 1000, so 1000.5
    // is the middle of its first column of tiles.
    EXPECT_EQ(Physics2D::OverlapCircle({1000.5f, 10}, 0.1f, buf), 1) << "the west wall";
    EXPECT_EQ(Physics2D::OverlapCircle({1009, 10}, 0.1f, buf), 0) << "open floor";
    EXPECT_EQ(Physics2D::OverlapCircle({1009, 13}, 0.1f, buf), 1) << "a pillar (tile rows 6-7 from the top)";

    GameObject* go = w.Create("walker");
    // Physics works in x and y, but agents walk in x and z: the physics point (1003, 10) is (1003,
    // 0, 10) here.
    go->transform()->SetPosition({1003, 0, 10});
    auto* agent = go->AddComponent<NavMeshAgent>();
    NavMeshPath path;
    ASSERT_TRUE(agent->CalculatePath({1027, 0, 10}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    NavMeshHit hit;
    // This is the pillar the physics query hit at (1009, 13); the mesh has a hole there, and its
    // edge is more than 0.5 away.
    EXPECT_FALSE(NavMesh::FindClosestPoint({1009, 0, 13}, hit, 0.5f)) << "inside a pillar";
}

TEST(MapWorldBuild, ResourcesLoadMapsThroughTheRegisteredLoader) {
    HeadlessWorld w;
    // Has to come before the first Load, which depends on a loader being registered for TiledMap.
    RegisterMapLoader();
    auto* field = Resources::Load<TiledMap>("maps/field");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->properties.GetInt("MapIndex"), 1);
    // A missing map gives null here, whereas ReadTiledMap throws for a missing file.
    EXPECT_FALSE(Resources::Load<TiledMap>("maps/nowhere"));
}
