/*
 * Turns a list of Tiled maps into the live game world. Each map is built under its own root
 * object, and its position decides whether it becomes a chunk of the open world or a separate
 * field. The placed objects are then sorted by type: field content is mostly built at once, while
 * much open-world content is only recorded by light chunk in the shared
 * MapCustomColliderController. Work that needs a whole map, such as town areas and music, follows
 * its object loop; work that needs every map, such as the shared navigation mesh and the monster
 * spawn points, comes last. All maps are switched off before the result is returned.
 */
#include "game/stage/world_maps.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/map/map_world.hpp"
#include "engine/nav/nav_mesh_world.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/lighting.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/tilemap_renderer.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/props/prop_gate.hpp"
#include "game/props/prop_looks.hpp"
#include "game/props/prop_portal.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/editing/map_editing.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/map_custom_render_controller.hpp"
#include "game/stage/map_roof_collider.hpp"
#include "game/stage/spawners/uce_area_fixed_spawner.hpp"
#include "game/stage/spawners/uce_area_mob_spawner.hpp"
#include "game/stage/spawners/uce_area_prop_spawner.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/town/citizen_spawner.hpp"

namespace game {

using engine::TiledObject;

namespace {

// The fallback comes back unchanged when the map does not set the property, so callers pass a
// field's current value to keep its default.
engine::Color ColorOf(const engine::TiledProperties& p, const char* name, engine::Color fallback) {
    auto c = p.GetColor(name);
    return c ? engine::Color::FromRGBA32(c->r, c->g, c->b, c->a) : fallback;
}

float FloatOf(const engine::TiledProperties& p, const char* name, float fallback) {
    return static_cast<float>(p.GetFloat(name).value_or(fallback));
}

// Creates the object under the given parent and puts it at the place the map gives, at depth 0. An
// object without a name takes its type as its name.
engine::GameObject* Place(engine::Scene& scene, engine::GameObject* root, const engine::MapWorldFrame& frame,
                          const TiledObject& o) {
    engine::GameObject* go = scene.CreateGameObject(o.name.empty() ? o.type : o.name, root->transform());
    const engine::Vector2 at = engine::ObjectWorldPosition(frame, o);
    go->transform()->SetPosition({at.x, at.y, 0});
    return go;
}

engine::BoxCollider2D* TriggerBox(engine::GameObject* go, engine::Vector2 size) {
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    box->SetTrigger(true);
    return box;
}

void AddMobSpawner(engine::Scene& scene, engine::GameObject* root, const engine::MapWorldFrame& frame,
                   const TiledObject& o, ClientMapEvent& event) {
    engine::GameObject* go = Place(scene, root, frame, o);
    auto* circle = go->AddComponent<engine::CircleCollider2D>();
    // Only the width counts for the circle: an object 12 units wide gives a radius of 6, whatever
    // its height.
    circle->SetRadius(engine::ObjectWorldSize(frame, o).x * 0.5f);
    circle->SetTrigger(true);
    auto* spawner = go->AddComponent<UCE_Area_MobSpawner>();
    spawner->collider = circle;
    // A missing flag means an ordinary spawner. The flag later decides whether
    // AddMonsterSpawnPoints pairs this place with the field's bosses or with its ordinary
    // monsters.
    spawner->isBoss = o.properties.GetBool("isBoss").value_or(false);
    spawner->IsCenterSpawn = o.properties.GetBool("IsCenterSpawn").value_or(false);
    StageMonsterGroupInfo group;
    group.spawnSizeRate = FloatOf(o.properties, "spawnSizeRate", 1);
    group.spawnCountRate = FloatOf(o.properties, "spawnCountRate", 1);
    group.respawnTimeRate = FloatOf(o.properties, "respawnTimeRate", 1);
    spawner->monsterGroupInfo = group;
    // AddMonsterSpawnPoints finds the mob spawners again through this list, so one left out of it
    // would give guidance no place to walk to.
    event.spawners.emplace_back(spawner);
}

void AddPortal(engine::Scene& scene, engine::GameObject* root, const engine::MapWorldFrame& frame, const TiledObject& o,
               ClientMapEvent& event) {
    engine::GameObject* go = Place(scene, root, frame, o);
    engine::GameObject* look = scene.CreateGameObject("Render", go->transform());
    auto* sprite = look->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite("sprites/common#portal");
    sprite->sortingLayerName = "Background";
    sprite->sortingOrder = 50;
    auto* portal = go->AddComponent<PropPortal>();
    portal->thisCollider = TriggerBox(go, engine::ObjectWorldSize(frame, o));
    portal->obj_render = look;
    // A portal's own target, where the map gives one; field records give theirs on entry.
    if (o.properties.Find("useButton") || o.properties.Find("targetFieldIntKey")) {
        // Either of the two properties is enough to give the portal a target here, and whatever
        // else is missing becomes false or 0. A portal with neither is left without a target at
        // this point.
        PortalInfo info;
        info.useButton = o.properties.GetBool("useButton").value_or(false);
        info.usePosition = o.properties.GetBool("usePosition").value_or(false);
        info.targetFieldIntKey = static_cast<int32_t>(o.properties.GetInt("targetFieldIntKey").value_or(0));
        info.targetPos = {FloatOf(o.properties, "targetPosX", 0), FloatOf(o.properties, "targetPosY", 0)};
        portal->SetPortalInfo(info);
    }
    event.fieldPortals.emplace_back(portal);
}

void AddGate(engine::Scene& scene, engine::GameObject* root, const engine::MapWorldFrame& frame, const TiledObject& o) {
    engine::GameObject* go = Place(scene, root, frame, o);
    engine::GameObject* look = scene.CreateGameObject("Render", go->transform());
    auto* sprite = look->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite("sprites/common#gate");
    sprite->sortingLayerName = "Character";
    auto* gate = go->AddComponent<PropGate>();
    // The contact box reaches half a unit past the map's rectangle on each side, so a gate drawn 2
    // by 1 gets a box of 3 by 2.
    TriggerBox(go, engine::ObjectWorldSize(frame, o) + engine::Vector2{1, 1});
    gate->gateIndex = static_cast<int32_t>(o.properties.GetInt("gateIndex").value_or(0));
    gate->PropIntKey = static_cast<int32_t>(o.properties.GetInt("PropIntKey").value_or(0));
}

// A square of gatherable props; the map's rectangle is the square, its lower-left corner the spawner's place.
UCE_Area_PropSpawner* AddPropSpawner(engine::Scene& scene, engine::GameObject* root, const engine::MapWorldFrame& frame,
                                     const TiledObject& o) {
    engine::GameObject* go = Place(scene, root, frame, o);
    const engine::Vector2 centre = engine::ObjectWorldPosition(frame, o);
    const engine::Vector2 size = engine::ObjectWorldSize(frame, o);
    // Place has put the object at the rectangle's centre, so it is moved to the corner: a centre
    // of (10, 10) with a size of 4 by 6 gives (8, 7). This corner is also the point BuildWorldMaps
    // uses to pick the spawner's prop-item group.
    go->transform()->SetPosition({centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, 0});
    auto* spawner = go->AddComponent<UCE_Area_PropSpawner>();
    spawner->SetMapPropType(static_cast<MapPropType>(o.properties.GetInt("mapPropType").value_or(0)));
    // A respawn time or count the map does not give leaves the spawner's own default in place.
    if (auto t = o.properties.GetFloat("respawnTime")) spawner->propItemGroupInfo.respawnTime = static_cast<float>(*t);
    if (auto n = o.properties.GetInt("spawnCount")) spawner->propItemGroupInfo.spawnCount = static_cast<int32_t>(*n);
    return spawner;
}

// The 10-unit cells of the open world (column + 100 x row) whose centres the area covers.
void AddSpecialMonsterCells(MapCustomColliderController& maps, const engine::MapWorldFrame& frame,
                            const TiledObject& o) {
    const engine::Vector2 centre = engine::ObjectWorldPosition(frame, o);
    const engine::Vector2 half = engine::ObjectWorldSize(frame, o) * 0.5f;
    const engine::Vector3 start = MapCustomColliderController::startChunkPos;
    for (int row = 0; row < 100; ++row)
        for (int column = 0; column < 100; ++column) {
            // The cell's centre is tested, not its edges. For an area 20 wide whose centre lies 20
            // to the right of the start, the centres at 15 and 25 are within 10 of it, so columns
            // 1 and 2 are taken; in row 3 they become 301 and 302. A centre exactly on the area's
            // border counts as covered.
            const float x = start.x + static_cast<float>(column) * 10 + 5,
                        y = start.y + static_cast<float>(row) * 10 + 5;
            if (std::abs(x - centre.x) <= half.x && std::abs(y - centre.y) <= half.y)
                maps.enableSpawnSpecialMonsterIndexes.push_back(column + 100 * row);
        }
}

// A route point of the open world, kept with its light chunk; points outside the grid are left out.
void AddRoutePoint(MapCustomColliderController& maps, engine::Vector2 at) {
    const int32_t chunk = maps.GetLightChunkIndexToPosition({at.x, at.y, 0});
    if (chunk < 0) return;
    const auto lightChunks = static_cast<size_t>(MapCustomColliderController::chunkLightWidthMax *
                                                 MapCustomColliderController::chunkLightHeightMax);
    // The first point gives the list a slot for each light chunk of the grid, so later points can
    // be stored by chunk index without growing it again.
    if (maps.mapRouteInfos.size() < lightChunks) maps.mapRouteInfos.resize(lightChunks);
    maps.mapRouteInfos[static_cast<size_t>(chunk)].routeInfos.push_back({at.x, at.y, 0});
    ++maps.mapRouteCount;
}

// Reads a lamp's settings from the map. Each fallback is the value a fresh LightInfo already
// holds, so the struct's defaults are kept for whatever the map leaves out. Fields and open-world
// chunks both use it, the first to build a lamp and the second to record one.
LightInfo LightInfoOf(const engine::MapWorldFrame& frame, const TiledObject& o) {
    LightInfo info;
    const engine::Vector2 at = engine::ObjectWorldPosition(frame, o);
    info.position = {at.x, at.y, 0};
    info.color = ColorOf(o.properties, "color", info.color);
    info.size = FloatOf(o.properties, "size", info.size);
    info.coreSize = FloatOf(o.properties, "coreSize", info.coreSize);
    info.spotAngle = FloatOf(o.properties, "spotAngle", info.spotAngle);
    info.outerAngle = FloatOf(o.properties, "outerAngle", info.outerAngle);
    info.maskTranslucency = FloatOf(o.properties, "maskTranslucency", info.maskTranslucency);
    info.maskTranslucencyIntensity = FloatOf(o.properties, "maskTranslucencyIntensity", info.maskTranslucencyIntensity);
    return info;
}

// A lamp of a map outside the open world, always there, under the controller's light parent so that the lighting
// option switches them together.
void AddMapLight(MapCustomColliderController& maps, engine::Scene& scene, const engine::MapWorldFrame& frame,
                 const TiledObject& o) {
    engine::GameObject* go = scene.CreateGameObject(o.name.empty() ? o.type : o.name, maps.trans_lightParent.get());
    const LightInfo info = LightInfoOf(frame, o);
    go->transform()->SetPosition(info.position);
    auto* light = go->AddComponent<engine::Light2D>();
    // Only the colour and the two sizes are passed on to the light; the angles and mask values
    // that LightInfoOf also reads are not used for these lamps.
    light->color = info.color;
    light->size = info.size;
    light->coreSize = info.coreSize;
}

// A building's roof over its rectangle, above the actors; its one part takes it off while the player is inside.
void AddRoof(engine::Scene& scene, engine::GameObject* root, const engine::MapWorldFrame& frame, const TiledObject& o) {
    engine::GameObject* go = Place(scene, root, frame, o);
    const engine::Vector2 size = engine::ObjectWorldSize(frame, o);
    engine::GameObject* cover = scene.CreateGameObject("Roof", go->transform());
    auto* sprite = cover->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite("sprites/props#roof");
    // Sliced drawing lets the one roof sprite fill a rectangle of any size through its size field,
    // without scaling the object.
    sprite->drawMode = engine::SpriteDrawMode::Sliced;
    sprite->size = size;
    sprite->sortingLayerName = "Effect";
    sprite->sortingOrder = -10;
    auto* roof = go->AddComponent<MapRoofCollider>();
    auto* part = go->AddComponent<MapRoofColliderItem>();
    // The contact area stops short of the walls so that only a player inside takes the roof off.
    TriggerBox(go, size - engine::Vector2{1.5f, 1.5f});
    part->mapRoofCollider = roof;
    // The part is not given the roof sprite itself but this helper object, whose RoofOpening holds
    // the link to the cover. The part and the roof also refer to each other, so all of these links
    // have to be set together.
    engine::GameObject* opening = scene.CreateGameObject("Inside", go->transform());
    opening->AddComponent<RoofOpening>()->roof = cover;
    part->obj_renderer = opening;
    roof->items.emplace_back(part);
}

// Gives BuildPropBoxObject the three-argument form that propPrefab points to. The key passed here
// is a plain 0, because the map's own key travels separately in dataIntKey.
engine::GameObject* BuildPlacedBox(engine::Scene& scene, engine::Transform* parent, engine::Vector2 at) {
    return BuildPropBoxObject(scene, parent, at, 0);
}

// Has the same three-argument form for signs; the map's message key travels in stringValue
// instead.
engine::GameObject* BuildPlacedSign(engine::Scene& scene, engine::Transform* parent, engine::Vector2 at) {
    return BuildPropSignObject(scene, parent, at, "");
}

// A box, sign or skill-item stand placed on the map: its template and settings.
MapPropBoxInfo PlacedPropOf(const engine::MapWorldFrame& frame, const TiledObject& o) {
    // A type other than these three would leave propPrefab as the struct sets it, so the caller
    // checks the type before coming here.
    MapPropBoxInfo info;
    if (o.type == "PropBox")
        info.propPrefab = &BuildPlacedBox;
    else if (o.type == "PropSign")
        info.propPrefab = &BuildPlacedSign;
    else if (o.type == "PropSkillItem")
        info.propPrefab = &BuildPropSkillItemObject;
    info.dataIntKey = static_cast<int32_t>(o.properties.GetInt("PropIntKey").value_or(0));
    const engine::Vector2 at = engine::ObjectWorldPosition(frame, o);
    info.position = {at.x, at.y, 0};
    info.stringValue = o.properties.GetString("messageKey").value_or("");
    return info;
}

// A placed prop of a map outside the open world, built at once and always there.
void AddPlacedProp(engine::GameObject* root, const engine::MapWorldFrame& frame, const TiledObject& o) {
    // The prop goes through the same record and Spawn call that the open world's lists are made
    // of, with a list of one entry that is dropped afterwards. Box, sign and stand therefore need
    // no separate code for fields.
    MapPropBoxInfos placed;
    placed.infos.push_back(PlacedPropOf(frame, o));
    placed.Spawn(root->transform());
}

// The light chunk of a point of the open world, and the record of that chunk in a list by light chunk (grown to
// hold it); null outside the grid.
template <typename T>
T* LightChunkRecord(std::vector<T>& list, const MapCustomColliderController& maps, engine::Vector3 at) {
    // Growing the list can move its records, so the returned pointer holds only until the next
    // call that grows the same list; callers use it at once. For chunk 25 in a list of 10, the
    // list grows to 26 and the records in between stay at their defaults.
    const int32_t chunk = maps.GetLightChunkIndexToPosition(at);
    if (chunk < 0) return nullptr;
    if (list.size() <= static_cast<size_t>(chunk)) list.resize(static_cast<size_t>(chunk) + 1);
    T& record = list[static_cast<size_t>(chunk)];
    // Some record types carry their own chunk index and others do not. The check is made at
    // compile time, so one template serves both, and only the record asked for is stamped.
    if constexpr (requires { record.lightChunkIndex; }) record.lightChunkIndex = chunk;
    return &record;
}

// The prop-item group of the open-world map holding a point, or null when the point lies outside the map's chunk.
MapPropItemInfo* PropItemGroupAt(const MapCustomColliderController& maps, ClientMapEvent& event, engine::Vector3 at) {
    // Both indices start at -1, so a point that yields no group ends in null. The map index must
    // also match: a spawner whose corner lies over the border in the neighbouring chunk gets no
    // group from this map. The event's groups must already exist when this is called.
    int32_t m = -1, g = -1;
    MapCustomColliderController::GetPropItemChunkIndex(maps.GetLightChunkIndexToPosition(at), m, g);
    if (m != event.MapIndex || g < 0 || static_cast<size_t>(g) >= event.mapPropItemInfos.size()) return nullptr;
    return &event.mapPropItemInfos[static_cast<size_t>(g)];
}

// A town area with its named NPCs at their placed points and its citizen crowds.
void AddFixedSpawners(engine::Scene& scene, engine::GameObject* root, const engine::MapWorldFrame& frame,
                      const engine::TiledMap& map, ClientMapEvent& event) {
    // Areas are collected in a first pass and crowds attached in a second, because a map may list
    // a crowd before the area that contains it.
    std::vector<UCE_Area_FixedSpawner*> areas;
    for (const TiledObject* o : map.AllObjects()) {
        if (o->type != "UCE_Area_FixedSpawner") continue;
        engine::GameObject* go = Place(scene, root, frame, *o);
        TriggerBox(go, engine::ObjectWorldSize(frame, *o));
        auto* spawner = go->AddComponent<UCE_Area_FixedSpawner>();
        const std::string keys = o->properties.GetString("SpawnNpcSpawnInfos").value_or("");
        size_t start = 0;
        // Splits the comma-separated keys: "12,7" gives 12, then 7, with start moving past each
        // comma until the text is used up. An empty piece between two commas reads as key 0.
        while (start < keys.size()) {
            size_t end = keys.find(',', start);
            if (end == std::string::npos) end = keys.size();
            const int key = std::atoi(keys.substr(start, end - start).c_str());
            start = end + 1;
            for (const TiledObject* npc : map.AllObjects()) {
                // An npc without a key counts as -1, so it cannot match an ordinary key by
                // accident.
                if (npc->type != "npc" || npc->properties.GetInt("npcIntKey").value_or(-1) != key) continue;
                engine::GameObject* point = Place(scene, go, frame, *npc);
                spawner->SpawnNpcSpawnInfos.push_back({key, point->transform()});
                // The first npc with the key wins, so each listed key adds at most one spawn
                // point. A key without an npc on this map adds none.
                break;
            }
        }
        event.spawners.emplace_back(spawner);
        areas.push_back(spawner);
    }
    for (const TiledObject* o : map.AllObjects()) {
        if (o->type != "CitizenSpawner") continue;
        const engine::Vector2 centre = engine::ObjectWorldPosition(frame, *o);
        UCE_Area_FixedSpawner* owner = nullptr;
        // There is no early exit, so where areas overlap the last one containing the crowd's
        // centre becomes its owner.
        for (UCE_Area_FixedSpawner* a : areas)
            if (auto* box = a->GetComponent<engine::BoxCollider2D>(); box && box->OverlapPoint(centre)) owner = a;
        // A crowd whose centre lies in no town area is left out, since the area is what keeps its
        // spawner.
        if (!owner) continue;
        const TiledObject* home = map.FindObject(static_cast<int>(o->properties.GetInt("homePos").value_or(0)));
        const TiledObject* square = map.FindObject(static_cast<int>(o->properties.GetInt("squarePos").value_or(0)));
        engine::GameObject* area = Place(scene, owner->gameObject(), frame, *o);
        auto* circle = area->AddComponent<engine::CircleCollider2D>();
        circle->SetRadius(engine::ObjectWorldSize(frame, *o).x * 0.5f);
        // The circle is switched off so that it takes no part in contacts; it is there to give
        // Prepare the crowd's centre and radius.
        circle->SetEnabled(false);
        // Without a home object on the map, the spawner stands at the crowd's own place.
        engine::GameObject* go = home ? Place(scene, area, frame, *home) : Place(scene, area, frame, *o);
        auto* citizens = go->AddComponent<CitizenSpawner>();
        // The chances are read as floats and cut to whole numbers, so 12.7 becomes 12.
        citizens->randomMoveProb = static_cast<int32_t>(FloatOf(o->properties, "randomMoveProb", 0));
        citizens->homeMoveProb = static_cast<int32_t>(FloatOf(o->properties, "homeMoveProb", 0));
        citizens->squareMoveProb = static_cast<int32_t>(FloatOf(o->properties, "squareMoveProb", 0));
        citizens->homeRandomRange = FloatOf(o->properties, "homeRandomRange", 0);
        citizens->squareRandomRange = FloatOf(o->properties, "squareRandomRange", 0);
        citizens->maxCount = static_cast<int32_t>(o->properties.GetInt("maxCount").value_or(0));
        citizens->spawnHome = o->properties.GetBool("spawnHome").value_or(false);
        if (square) citizens->squarePoint = Place(scene, area, frame, *square)->transform();
        // Comes after the settings and the square point are filled in, so that Prepare finds them
        // in place.
        citizens->Prepare(*circle);
        owner->CitizenSpawners.emplace_back(citizens);
    }
}

// The map's own music over its whole area, then its music areas over the cells they cover.
void AddMusicCells(MapCustomColliderController& maps, const engine::MapWorldFrame& frame, const engine::TiledMap& map,
                   const engine::Rect& bounds) {
    if (auto type = map.properties.GetInt("mapBGMType")) maps.SetBGMCells(bounds, static_cast<MapBGMType>(*type));
    for (const TiledObject* o : map.AllObjects()) {
        if (o->type != "MusicArea") continue;
        const auto type = o->properties.GetInt("mapBGMType");
        if (!type) continue;
        const std::vector<engine::Vector2> outline = engine::ObjectWorldOutline(frame, *o);
        // An object without an outline has no first point to start the bounds from.
        if (outline.empty()) continue;
        // Music is set by rectangle, so an outline of any shape is widened to the box around it. A
        // triangle (0, 0), (10, 0), (0, 6) covers the full 10 by 6, including the corner outside
        // the triangle.
        engine::Vector2 lo = outline.front(), hi = outline.front();
        for (const engine::Vector2& p : outline) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        maps.SetBGMCells(engine::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y), static_cast<MapBGMType>(*type));
    }
}

// Where each field monster can be met: the place of every mob spawner of the field maps, under each custom monster
// the field's record puts in it. Guidance walks to the nearest one.
void AddMonsterSpawnPoints(MapCustomColliderController& maps) {
    // Keeps one entry per monster key and each position once within it. Several field records may
    // name the same map, and its spawners would otherwise be listed again for each record.
    auto add = [&maps](int32_t customMonsterIntKey, const engine::Vector3& at) {
        auto entry =
            std::find_if(maps.monsterSpawnPointInfoList.begin(), maps.monsterSpawnPointInfoList.end(),
                         [&](const MonsterSpawnPointInfos& e) { return e.customMonsterIntKey == customMonsterIntKey; });
        if (entry == maps.monsterSpawnPointInfoList.end()) {
            maps.monsterSpawnPointInfoList.push_back({customMonsterIntKey, {}});
            // Adding to the vector can move its storage and leave the old iterator invalid, so the
            // entry is taken anew from the end.
            entry = maps.monsterSpawnPointInfoList.end() - 1;
        }
        if (std::find(entry->posInfos.begin(), entry->posInfos.end(), at) == entry->posInfos.end())
            entry->posInfos.push_back(at);
    };
    for (const StageFieldInfo& field : ScriptableStage::Instance().fieldInfos) {
        if (field.stageType != StageType::field) continue;
        MapInfo* map = maps.GetFieldMapInfo(field.mapIndex);
        if (!map || !map->mapEvent) continue;
        for (const auto& spawner : map->mapEvent->spawners) {
            // The list also holds town areas and prop spawners; the cast leaves those out.
            auto* mob = dynamic_cast<UCE_Area_MobSpawner*>(spawner.get());
            if (!mob) continue;
            // A boss spawner is paired with each of the field's bosses and any other spawner with
            // each of its ordinary monsters. Two spawners in a field with three ordinary monsters
            // thus give three entries of two places each.
            for (const StageMonsterInfo& info : mob->isBoss ? field.bossInfos : field.monsterInfos)
                add(info.customMonsterIntKey, mob->transform()->position());
        }
    }
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// can be kept. The names do not tell BuildWorldMaps which maps are open world; the position in
// each map does.
const std::vector<std::string>& WorldMapPaths() {
    static const std::vector<std::string> paths = {
        "maps/town",     "maps/wilds_54", "maps/wilds_55", "maps/wilds_56", "maps/wilds_64",
        "maps/wilds_65", "maps/wilds_66", "maps/field",    "maps/forest",   "maps/dungeon_room"};
    return paths;
}

// Builds every map that can be loaded and leaves the rest out with a logged error, so one bad map
// does not stop the world. Without withTiles no tile renderers are made, while collision, spawners
// and navigation are still built.
WorldMaps BuildWorldMaps(engine::Scene& scene, const std::vector<std::string>& paths, bool withTiles) {
    engine::RegisterMapLoader();
    RegisterMapEditingComponents();
    WorldMaps out;
    engine::GameObject* world = scene.CreateGameObject("World");
    out.maps = world->AddComponent<MapCustomColliderController>();
    out.stage = world->AddComponent<StageManager>();
    out.render = world->AddComponent<MapCustomRenderController>();
    engine::GameObject* routes = scene.CreateGameObject("Routes", world->transform());
    out.maps->trans_routeParent = routes->transform();
    out.maps->trans_lightParent = scene.CreateGameObject("Lights", world->transform())->transform();
    // Sized for the whole chunk grid up front, so that a map can be stored directly under its
    // chunk index. Slots without a map keep an empty MapCustomObject, which the last loop skips.
    out.maps->MapInfos.resize(static_cast<size_t>(MapCustomColliderController::chunkMapWidthMax *
                                                  MapCustomColliderController::chunkMapHeightMax));
    // The lights have a record for each light chunk from the start, while the lists of props and
    // NPCs grow only as far as the highest chunk used.
    out.maps->mapLightInfos.resize(static_cast<size_t>(MapCustomColliderController::chunkLightWidthMax *
                                                       MapCustomColliderController::chunkLightHeightMax));
    std::vector<MapInfo> fields;
    // The open world's chunks are walked across: they share one navigation mesh.
    engine::NavMeshSources openWorldGround;
    for (const std::string& path : paths) {
        const engine::TiledMap* map = engine::Resources::Load<engine::TiledMap>(path);
        if (!map) {
            engine::Log::Error("The map {} could not be loaded and is left out of the world", path);
            continue;
        }
        // The option has to be known before the map is built, so the centre is worked out here
        // from the map's own frame. The centre lies well inside one chunk, where a corner would
        // lie on the border with its neighbours.
        const engine::Vector2 mapCentre = engine::MapWorldFrame::Of(*map).MapRect(*map).center();
        engine::MapBuildOptions options;
        // A map outside the open world gets a navigation mesh of its own; an open-world map only
        // adds its ground to the shared one.
        options.buildNavMesh = !out.maps->IsStageMap({mapCentre.x, mapCentre.y, 0});
        engine::MapInstance built;
        try {
            built = engine::BuildMap(scene, *map, options);
            if (!options.buildNavMesh) {
                // Collected after BuildMap has succeeded, so a map that fails to build leaves no
                // walkable ground behind in the shared mesh.
                engine::NavMeshSources ground = engine::MapCollision::Of(*map).ToNavSources();
                for (auto& w : ground.walkable) openWorldGround.walkable.push_back(std::move(w));
                for (auto& o : ground.obstacles) openWorldGround.obstacles.push_back(std::move(o));
            }
        } catch (const engine::MapLoadError& e) {
            engine::Log::Error("{}", e.what());
            continue;
        }
        std::vector<engine::TilemapRenderer*> tiles;
        if (withTiles) tiles = engine::CreateTilemapRenderers(*built.root, *map);
        auto* event = built.root->AddComponent<ClientMapEvent>();
        const auto& p = map->properties;
        event->MapIndex = static_cast<int32_t>(p.GetInt("MapIndex").value_or(0));
        event->isFieldMap = p.GetBool("isFieldMap").value_or(false);
        event->darknessColor = ColorOf(p, "darknessColor", event->darknessColor);
        event->playerLightColor = ColorOf(p, "playerLightColor", event->playerLightColor);
        event->weatherType = static_cast<WeatherType>(p.GetInt("weatherType").value_or(0));
        event->mapBounds = built.frame.MapRect(*map);
        const engine::Vector2 middle = event->mapBounds.center();
        // A map of the open world is one of its chunks: what it holds comes and goes with the player.
        const int32_t chunk = out.maps->GetChunkIndexToPosition(engine::Vector3{middle.x, middle.y, 0});
        // Both tests must hold, because the chunk is used below as an index into MapInfos and a
        // negative one would fall outside it.
        const bool openWorld = out.maps->IsStageMap({middle.x, middle.y, 0}) && chunk >= 0;
        if (openWorld) {
            // The position wins over the number written in the map. PropItemGroupAt compares
            // MapIndex with the chunk found from a position, so a wrong number left standing would
            // keep prop spawners out of their groups.
            if (event->MapIndex != chunk)
                engine::Log::Error("The map {} gives the index {} but lies in the chunk {}", path, event->MapIndex,
                                   chunk);
            event->MapIndex = chunk;
            // The groups must exist before the object loop, which sorts prop spawners into them.
            // Each starts switched off along with whatever is put under it.
            for (int g = 0; g < 4; ++g) {
                engine::GameObject* group =
                    scene.CreateGameObject("PropItems_" + std::to_string(g), built.root->transform());
                group->SetActive(false);
                event->mapPropItemInfos.push_back({group, {}});
            }
        }
        // Each layer is registered with the bounds of its whole map, so all layers of one map
        // share the same area. The list is empty when tiles were not asked for.
        for (engine::TilemapRenderer* layer : tiles)
            out.render->AddCustomObject(
                layer->gameObject(),
                engine::Bounds({middle.x, middle.y, 0}, {event->mapBounds.width, event->mapBounds.height, 0}));
        // Types not named here are passed over; town areas, citizen crowds and music areas are
        // read by their own passes after this loop.
        for (const TiledObject* o : map->AllObjects()) {
            if (o->type == "SpawnPosition") {
                // If a map has more than one spawn position, the last one in object order is kept.
                event->isSpawnPosition = true;
                event->SpawnPosition = engine::ObjectWorldPosition(built.frame, *o);
            } else if (o->type == "UCE_Area_MobSpawner") {
                AddMobSpawner(scene, built.root, built.frame, *o, *event);
            } else if (o->type == "PropPortal") {
                AddPortal(scene, built.root, built.frame, *o, *event);
            } else if (o->type == "PropGate") {
                AddGate(scene, built.root, built.frame, *o);
            } else if (o->type == "PropBox" || o->type == "PropSign" || o->type == "PropSkillItem") {
                // A field's prop is built now. An open-world prop is only recorded under its light
                // chunk, and one outside the grid is dropped because it has no record to go to.
                if (!openWorld) {
                    AddPlacedProp(built.root, built.frame, *o);
                } else if (auto* placed = LightChunkRecord(out.maps->mapPropBoxInfos, *out.maps,
                                                           PlacedPropOf(built.frame, *o).position)) {
                    placed->infos.push_back(PlacedPropOf(built.frame, *o));
                }
            } else if (o->type == "MapRoofCollider") {
                AddRoof(scene, built.root, built.frame, *o);
            } else if (o->type == "SpecialMonsterArea") {
                AddSpecialMonsterCells(*out.maps, built.frame, *o);
            } else if (o->type == "UCE_Area_PropSpawner") {
                UCE_Area_PropSpawner* spawner = AddPropSpawner(scene, built.root, built.frame, *o);
                MapPropItemInfo* group =
                    openWorld ? PropItemGroupAt(*out.maps, *event, spawner->transform()->position()) : nullptr;
                if (group) {
                    // A grouped spawner hangs under its group's object so that it is switched with
                    // the group, and it is given its map index here. It goes into the group's list
                    // instead of the event's, so it is never in both.
                    spawner->transform()->SetParent(group->parent->transform(), true);
                    spawner->Initialize(event->MapIndex);
                    group->spanwers.emplace_back(spawner);
                } else {
                    event->spawners.emplace_back(spawner);
                }
            } else if (o->type == "MapLight") {
                // Follows the same split as the placed props: a field's lamp is built at once, an
                // open-world lamp is stored with its light chunk.
                if (!openWorld)
                    AddMapLight(*out.maps, scene, built.frame, *o);
                else if (auto* lights = LightChunkRecord(out.maps->mapLightInfos, *out.maps,
                                                         LightInfoOf(built.frame, *o).position))
                    lights->lightInfos.push_back(LightInfoOf(built.frame, *o));
            } else if (o->type == "MapNpc") {
                const engine::Vector2 at = engine::ObjectWorldPosition(built.frame, *o);
                // The position alone decides here, not openWorld: an NPC off the light grid gets
                // no record.
                if (auto* npcs = LightChunkRecord(out.maps->mapNpcInfos, *out.maps, {at.x, at.y, 0}))
                    npcs->infos.push_back(
                        {static_cast<int32_t>(o->properties.GetInt("npcIntKey").value_or(0)), {at.x, at.y, 0}});
            } else if (o->type == "RoutePoint") {
                AddRoutePoint(*out.maps, engine::ObjectWorldPosition(built.frame, *o));
            } else if (o->type == "npc") {
                const engine::Vector2 at = engine::ObjectWorldPosition(built.frame, *o);
                // Each npc adds its own entry, even when the key is already listed, and it does so
                // in fields and open world alike. The same objects serve AddFixedSpawners as spawn
                // points.
                out.maps->npcSpawnPointInfoList.push_back(
                    {static_cast<int32_t>(o->properties.GetInt("npcIntKey").value_or(0)), {at.x, at.y, 0}});
            }
        }
        AddFixedSpawners(scene, built.root, built.frame, *map, *event);
        AddMusicCells(*out.maps, built.frame, *map, event->mapBounds);
        MapInfo info;
        info.MapCustomObject = built.root;
        info.mapEvent = event;
        if (openWorld)
            out.maps->MapInfos[static_cast<size_t>(chunk)] = info;
        else
            fields.push_back(info);
        // Counts only maps that were both loaded and built, since the failures above skip to the
        // next path.
        ++out.mapsBuilt;
    }
    // Must come before AddMonsterSpawnPoints, which looks up each field's map through the
    // controller.
    out.maps->FieldMapInfos = std::move(fields);
    // With no open-world map in the list there is no ground to build from, and that is not an
    // error. The shared mesh uses the default settings, which the single maps' options also leave
    // unchanged.
    if (!openWorldGround.walkable.empty()) {
        std::string error;
        std::unique_ptr<engine::NavMeshData> nav =
            engine::NavMeshData::Build(openWorldGround, engine::MapBuildOptions{}.navSettings, &error);
        // A failed build is logged and the world is still returned, only without the shared mesh.
        if (!nav)
            engine::Log::Error("The open world's navigation mesh could not be built: {}", error);
        else if (engine::NavMeshWorld* navigation = engine::NavMeshWorld::Get(scene))
            navigation->AddNavMesh(std::move(nav));
    }
    // Needs the finished field list and the spawners of every map, so it cannot run inside the
    // loop over the paths.
    AddMonsterSpawnPoints(*out.maps);
    // Every map is built switched on and goes off: the fields until they are entered, the open world's chunks until
    // the player comes near.
    for (std::vector<MapInfo>* list : {&out.maps->FieldMapInfos, &out.maps->MapInfos})
        for (MapInfo& info : *list) {
            if (!info.MapCustomObject) continue;
            // The flag is first set to the state the maps were built in, so that it agrees with
            // them when SetEnable turns them off.
            info.EnableMap = true;
            info.SetEnable(false, false);
        }
    return out;
}

}  // namespace game
