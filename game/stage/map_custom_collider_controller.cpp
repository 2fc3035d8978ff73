/*
 * Turns world positions into indexes of the open world's nested grids and looks up what is stored
 * under them: music, routes, spawn points, place names and lighting. Map chunks of 100 units,
 * light chunks of 50 and cells of 10 are counted row by row from startChunkPos, with -1 for a
 * place outside. Entering a chunk starts colour fades that UpdateLightingFade carries on, while
 * entering a field map sets its colours at once and empties the open world's chunk lists. A warp
 * goes through ResetAllMapInfo, which forces the chunk refreshes and then picks the music. Awake
 * registers the controller that Instance returns.
 */
#include "game/stage/map_custom_collider_controller.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/lighting.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/player/player.hpp"
#include "game/core/sound/sound_controller.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/place_name.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/stage/world_switches.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {
engine::Ref<MapCustomColliderController>& Current() {
    static engine::Ref<MapCustomColliderController> instance;
    return instance;
}

// Rounds down rather than towards zero, so a point just before the origin lands outside the grid.
// With origin -750 and size 100, -751 gives -1; a plain cast would give 0 and count it as the
// first chunk.
int32_t Cell(float p, float origin, float size) { return static_cast<int32_t>(std::floor((p - origin) / size)); }
std::unique_ptr<MapCustomColliderController>& Detached() {
    static std::unique_ptr<MapCustomColliderController> detached;
    return detached;
}
}  // namespace

Entity* MapNpcInfos::GetSpawnedNpc(int32_t npcIntKey) const {
    if (!isSpawn) return nullptr;
    // Slot i belongs to placement i, so the key is read from infos at the same index. Placements
    // whose NPC could not be made have an empty slot and are passed over.
    for (size_t i = 0; i < spawnObjects.size() && i < infos.size(); ++i)
        if (spawnObjects[i] && infos[i].npcIntKey == npcIntKey) return spawnObjects[i].get();
    return nullptr;
}

// A square of 1000 units, from (-750, -250) to (250, 750): ten map chunks or twenty light chunks
// along each side.
engine::Bounds MapCustomColliderController::stageBounds() {
    engine::Bounds b;
    b.SetMinMax(startChunkPos, startChunkPos + Vector3{1000, 1000, 0});
    return b;
}

MapCustomColliderController& MapCustomColliderController::Instance() {
    if (Current()) return *Current();
    // Without one in the world (tests, tear-down) a detached manager answers; it belongs to no scene.
    if (!Detached()) Detached() = std::make_unique<MapCustomColliderController>();
    return *Detached();
}

bool MapCustomColliderController::IsInstance() { return static_cast<bool>(Current()); }
void MapCustomColliderController::ResetForTests() {
    Current() = nullptr;
    Detached().reset();
}
void MapCustomColliderController::Awake() { Current() = this; }

// Finds the light chunk first and then the cell inside it. At (-683, -225) the offsets are 67 and
// 25: light chunk 1, cell column 6 - 5 = 1, row 2, so entry 1 + 5 * 2 = 11. A place the lists do
// not cover gives field_classic, while an existing entry is returned as it stands.
MapBGMType MapCustomColliderController::BGMTypeAt(engine::Vector3 position) const {
    const float dx = position.x - startChunkPos.x, dy = position.y - startChunkPos.y;
    const int32_t lx = static_cast<int32_t>(std::floor(dx / chunkLightWidth));
    const int32_t ly = static_cast<int32_t>(std::floor(dy / chunkLightHeight));
    // Checked before the index is formed, because a column past the right edge would otherwise run
    // into the next row and a negative index would turn into a huge size_t.
    if (lx < 0 || lx >= chunkLightWidthMax || ly < 0 || ly >= chunkLightHeightMax) return MapBGMType::field_classic;
    const size_t light = static_cast<size_t>(lx + chunkLightWidthMax * ly);
    if (light >= mapBGMInfos.size()) return MapBGMType::field_classic;
    const int32_t cx = static_cast<int32_t>(std::floor(dx / chunkPropWidth)) - chunkPropWidthMax * lx;
    const int32_t cy = static_cast<int32_t>(std::floor(dy / chunkPropHeight)) - chunkPropHeightMax * ly;
    if (cx < 0 || cx >= chunkPropWidthMax || cy < 0 || cy >= chunkPropHeightMax) return MapBGMType::field_classic;
    const std::vector<MapBGMInfo>& cells = mapBGMInfos[light].infos;
    const size_t k = static_cast<size_t>(cx + chunkPropWidthMax * cy);
    return k < cells.size() ? cells[k].mapBGMType : MapBGMType::field_classic;
}

void MapCustomColliderController::RefreshBGM() {
    Player* player = Player::localPlayer.get();
    const MapBGMType type = player ? BGMTypeAt(player->transform()->position()) : MapBGMType::field_classic;
    if (SoundController* sound = SoundController::Instance()) sound->PlayBGM(type, true);
}

// Tests the centre of each of the 100 by 100 cells, so a cell cut by the rectangle's edge counts
// when its middle is inside. Where areas overlap, the later call wins.
void MapCustomColliderController::SetBGMCells(const engine::Rect& area, MapBGMType type) {
    const int32_t cellsPerRow = chunkLightWidthMax * chunkPropWidthMax;
    for (int32_t gy = 0; gy < chunkLightHeightMax * chunkPropHeightMax; ++gy) {
        for (int32_t gx = 0; gx < cellsPerRow; ++gx) {
            const engine::Vector2 centre(startChunkPos.x + (static_cast<float>(gx) + 0.5f) * chunkPropWidth,
                                         startChunkPos.y + (static_cast<float>(gy) + 0.5f) * chunkPropHeight);
            if (!area.Contains(centre)) continue;
            // Cell column 17, row 8 belongs to light chunk 17 / 5 + 20 * (8 / 5) = 23, and inside
            // it to entry 17 % 5 + 5 * (8 % 5) = 17. BGMTypeAt reaches the same entry from a
            // position in that cell.
            const size_t light =
                static_cast<size_t>(gx / chunkPropWidthMax + chunkLightWidthMax * (gy / chunkPropHeightMax));
            // Growing the list moves its elements, so the reference to the chunk is taken
            // afterwards. Types set by earlier calls are kept.
            if (mapBGMInfos.size() <= light) mapBGMInfos.resize(light + 1);
            MapBGMInfos& chunk = mapBGMInfos[light];
            chunk.lightChunkIndex = static_cast<int32_t>(light);
            chunk.infos.resize(static_cast<size_t>(chunkPropWidthMax * chunkPropHeightMax));
            const size_t k =
                static_cast<size_t>(gx % chunkPropWidthMax + chunkPropWidthMax * (gy % chunkPropHeightMax));
            chunk.infos[k] = {static_cast<int32_t>(k), type};
        }
    }
}

namespace {

// Null without a scene, a render system or a preset. The pointer goes into the preset list, so it
// is fetched anew for each use and not stored.
engine::LightBufferPreset* FirstLightPreset(engine::GameObject& owner) {
    engine::Scene* scene = owner.scene();
    engine::RenderSystem* render = scene ? scene->GetService<engine::RenderSystem>() : nullptr;
    if (!render || render->lighting().bufferPresets.empty()) return nullptr;
    return &render->lighting().bufferPresets.front();
}

}  // namespace

// A result of 0 or more also promises a map event at that index; PlaceNameAt and ResetAllMapInfo
// use the event without checking it again.
int32_t MapCustomColliderController::GetStageMapIndex(Vector3 position) const {
    const int32_t m = GetChunkIndexToPosition(position);
    return m >= 0 && static_cast<size_t>(m) < MapInfos.size() && MapInfos[static_cast<size_t>(m)].mapEvent ? m : -1;
}

void MapCustomColliderController::ChangeMapLighting(int32_t mapIndex) {
    if (!LightingShown() || mapIndex < 0 || static_cast<size_t>(mapIndex) >= MapInfos.size() ||
        mapIndex == lightingMapIndex)
        return;
    // Noted before the event is looked at, so a chunk without a map keeps the colours of the last
    // one and is not tried again at each refresh.
    lightingMapIndex = mapIndex;
    const ClientMapEvent* e = MapInfos[static_cast<size_t>(mapIndex)].mapEvent.get();
    if (!e) return;
    // Both fades start from the colour shown at the moment, so changing chunks in the middle of a
    // fade goes on without a jump.
    if (engine::LightBufferPreset* preset = FirstLightPreset(*gameObject()))
        darknessFade.Start(preset->darknessColor, e->darknessColor);
    if (Player* player = Player::localPlayer.get())
        playerLightFade.Start(player->GetPlayerLightColor(), e->playerLightColor);
    RefreshWeahter(static_cast<int32_t>(e->weatherType));
}

void MapCustomColliderController::UpdateLightingFade() {
    if (engine::LightBufferPreset* preset = FirstLightPreset(*gameObject())) darknessFade.Tick(preset->darknessColor);
    if (Player* player = Player::localPlayer.get()) {
        // The colour is a local copy that Tick works on, so it is given back to the player when
        // Tick returns true. The darkness needs no such step, since Tick gets the preset's own
        // colour.
        engine::Color color = player->GetPlayerLightColor();
        if (playerLightFade.Tick(color)) player->SetPlayerLightColor(color);
    }
}

void MapCustomColliderController::RefreshWeahter(int32_t weatherType) {
    // Stored before the hook is tried, so the type is kept even while no hook is installed.
    currentWeatherType = weatherType;
    if (playWeatherEffects) playWeatherEffects(weatherType);
}
void MapCustomColliderController::OnDestroy() {
    // When a new controller has woken before the old one is destroyed, the new one stays
    // registered.
    if (Current().get() == this) Current() = nullptr;
}

// Column 3, row 2 in rows of 10 gives 23. Column and row are checked separately, since column 10
// of row 2 would otherwise pass as 30, the first chunk of the next row.
int32_t MapCustomColliderController::GetChunkIndex(int32_t x, int32_t y, int32_t maxX, int32_t maxY) {
    if (x < 0 || x >= maxX || y < 0 || y >= maxY) return -1;
    return x + y * maxX;
}

// The reverse of GetChunkIndex, giving the corner with the lowest x and y, not the centre. Map
// chunk 23 starts at (-750 + 300, -250 + 200) = (-450, -50). The index is not checked: -1 yields a
// point one chunk to the left of the grid.
Vector2 MapCustomColliderController::GetChunkPosition(int32_t index, int32_t maxX, Vector3 origin, float width,
                                                      float height) {
    return {origin.x + static_cast<float>(index % maxX) * width, origin.y + static_cast<float>(index / maxX) * height};
}

Vector2 MapCustomColliderController::GetLightChunkPosition(int32_t lightChunkIndex) {
    return GetChunkPosition(lightChunkIndex, 20, startChunkPos, 50, 50);
}

// Measured from the corner of the light chunk, so it has to be added to GetLightChunkPosition for
// a world position. Cell 17 is column 2, row 3 and gives (20, 30).
Vector2 MapCustomColliderController::GetPropItemChunkLocalPosition(int32_t cellIndex) {
    return GetChunkPosition(cellIndex, 5, {0, 0, 0}, 10, 10);
}

// Each map chunk holds two by two light chunks, numbered 0 and 1 in its lower row and 2 and 3 in
// the upper. Light chunk 107 is column 7, row 5: map 3 + 10 * 2 = 23, group 2 * 1 + 1 = 3. From
// 400 on the row lies beyond the grid and mapIndex becomes -1, though propItemIndex is still set.
void MapCustomColliderController::GetPropItemChunkIndex(int32_t lightChunkIndex, int32_t& mapIndex,
                                                        int32_t& propItemIndex) {
    const int32_t column = lightChunkIndex % 20, row = lightChunkIndex / 20;
    const int32_t mc = column / 2, mr = row / 2;
    mapIndex = (mc < 10 && mr < 10) ? mc + 10 * mr : -1;
    propItemIndex = 2 * (row % 2) + (column % 2);
}

// Takes the chunk under the position and the three that meet it at its nearest corner. With
// 100-unit chunks, (-480, 30) has offsets 270 and 280, so it lies in column 2, row 2, past the
// middle both ways: 22, 23, 32 and 33. Near the outer corner, at (-745, -245), chunk 0 alone
// remains.
std::vector<int32_t> MapCustomColliderController::GetNearChunkIndex(Vector3 position, float width, float height,
                                                                    int32_t maxX, int32_t maxY) {
    const float dx = position.x - startChunkPos.x, dy = position.y - startChunkPos.y;
    const int32_t cx = static_cast<int32_t>(std::floor(dx / width)), cy = static_cast<int32_t>(std::floor(dy / height));
    const float fx = std::fmod(dx, width), fy = std::fmod(dy, height);
    const int32_t sx = fx < width / 2 ? -1 : 1, sy = fy < height / 2 ? -1 : 1;
    std::vector<int32_t> out;
    // The position's own chunk is tried first, because ChangeMapChunks makes the first entry the
    // main map. Chunks outside the grid are left out.
    for (auto [x, y] : {std::pair{cx, cy}, std::pair{cx + sx, cy}, std::pair{cx, cy + sy}, std::pair{cx + sx, cy + sy}})
        if (int32_t i = GetChunkIndex(x, y, maxX, maxY); i >= 0) out.push_back(i);
    return out;
}

int32_t MapCustomColliderController::GetChunkIndexToPosition(Vector3 position) const {
    return GetChunkIndex(Cell(position.x, startChunkPos.x, 100), Cell(position.y, startChunkPos.y, 100), 10, 10);
}

int32_t MapCustomColliderController::GetChunkIndexToPosition(Vector2 position, int32_t width, int32_t height,
                                                             int32_t maxX, int32_t maxY) const {
    return GetChunkIndex(Cell(position.x, startChunkPos.x, static_cast<float>(width)),
                         Cell(position.y, startChunkPos.y, static_cast<float>(height)), maxX, maxY);
}

int32_t MapCustomColliderController::GetLightChunkIndexToPosition(Vector3 position) const {
    return GetChunkIndex(Cell(position.x, startChunkPos.x, 50), Cell(position.y, startChunkPos.y, 50), 20, 20);
}

bool MapCustomColliderController::ContainCurrentLightChunkIndexe(int32_t lightChunkIndex) const {
    return std::find(currentLightChunks.begin(), currentLightChunks.end(), lightChunkIndex) != currentLightChunks.end();
}

bool MapCustomColliderController::IsStageMap(Vector3 position) const { return stageBounds().Contains(position); }

// Returns the MapIndex of the map event, not the place in FieldMapInfos, which is what
// GetFieldMapInfo expects. A position in the open world gives -1, just like one that no field map
// covers.
int32_t MapCustomColliderController::GetFieldMap(Vector3 position) const {
    if (IsStageMap(position)) return -1;
    for (const MapInfo& info : FieldMapInfos)
        if (info.mapEvent && info.mapEvent->mapBounds.Contains(Vector2(position))) return info.mapEvent->MapIndex;
    return -1;
}

// Gives an empty name in the open world where a chunk has no map, and outside it where no field
// map's bounds hold the position. The first field map that matches wins.
std::string PlaceNameAt(const MapCustomColliderController& maps, Vector3 position) {
    if (maps.IsStageMap(position)) {
        const int32_t m = maps.GetStageMapIndex(position);
        return m >= 0 ? maps.MapInfos[static_cast<size_t>(m)].mapEvent->GetMapName() : std::string();
    }
    for (const MapInfo& info : maps.FieldMapInfos)
        if (info.mapEvent && info.mapEvent->mapBounds.Contains(Vector2(position))) return info.mapEvent->GetMapName();
    return {};
}

MapInfo* MapCustomColliderController::GetFieldMapInfo(int32_t mapIndex) {
    for (MapInfo& info : FieldMapInfos)
        if (info.mapEvent && info.mapEvent->MapIndex == mapIndex) return &info;
    return nullptr;
}

void MapCustomColliderController::EnterFieldMap(MapInfo& info) {
    const ClientMapEvent* e = info.mapEvent.get();
    if (e) {
        if (engine::LightBufferPreset* preset = FirstLightPreset(*gameObject())) {
            // A fade still running from the open world would overwrite the colour set here at the
            // next UpdateLightingFade.
            darknessFade.Stop();
            preset->darknessColor = e->darknessColor;
        }
        if (Player* player = Player::localPlayer.get()) {
            playerLightFade.Stop();
            player->SetPlayerLightColor(e->playerLightColor);
        }
    }
    info.SetEnable(true, true);
    if (e) RefreshWeahter(static_cast<int32_t>(e->weatherType));
    // The next map of the open world fades in again whichever it is.
    lightingMapIndex = -1;
    // Keeps the address of the caller's entry, so FieldMapInfos must not be resized while this
    // pointer is in use.
    currentFieldMapInfo = &info;
    // The whole open world goes off while the player is away from it.
    Player* player = Player::localPlayer.get();
    // An empty list with force clears the waiting neighbours and switches off each current chunk,
    // which starts its despawn countdown. The light chunk call below it sends the lamps back to
    // the pool and leaves the prop-item groups.
    ChangeMapChunks(player, {}, true);
    ChangeLightChunks(player, {}, true);
}

void MapCustomColliderController::ResetAllMapInfo() {
    ++resetCount;
    // A warp within the main chunk names it again: the stage bar may have come after the chunk became main.
    Player* player = Player::localPlayer.get();
    const int32_t under = player ? GetStageMapIndex(player->transform()->position()) : -1;
    // SetEnable names a map when it turns from not main to main. The state is taken before the
    // refresh so that the name is shown again for a map that was main already, and not twice for
    // one that has just become main.
    const bool wasMain = under >= 0 && MapInfos[static_cast<size_t>(under)].isMain;
    RefreshMapChunks(true);
    RefreshLightChunks(true);
    if (wasMain && MapInfos[static_cast<size_t>(under)].isMain)
        MapInfos[static_cast<size_t>(under)].mapEvent->SetMainMap();
    RefreshBGM();
}

// Switches the field maps off but leaves currentFieldMapInfo pointing at the last one entered.
void MapCustomColliderController::ClearFieldMap() {
    for (MapInfo& info : FieldMapInfos) info.SetEnable(false, false);
}

bool MapCustomColliderController::TryGetNpcPosition(int32_t npcIntKey, Vector3& position) const {
    for (const NpcSpawnPointInfo& p : npcSpawnPointInfoList) {
        if (p.npcIntKey == npcIntKey) {
            position = p.point;
            return true;
        }
    }
    // A key without a spawn point clears the output, so the return value has to be checked before
    // (0, 0, 0) is taken for a place. With several entries for a key the first one counts.
    position = {};
    return false;
}

// Looks at the first entry with the key and returns its point nearest to the position. At equal
// distance the earlier point stays, since a later one must be strictly closer. With no entry or no
// points, result is zero and the return value false.
bool MapCustomColliderController::TryGetNearMonsterPosition(Vector3 position, int32_t customMonsterIntKey,
                                                            Vector3& result) const {
    result = {};
    const MonsterSpawnPointInfos* entry = nullptr;
    for (const MonsterSpawnPointInfos& e : monsterSpawnPointInfoList)
        if (e.customMonsterIntKey == customMonsterIntKey) {
            entry = &e;
            break;
        }
    if (!entry || entry->posInfos.empty()) return false;
    result = entry->posInfos[0];
    float best = Vector3::Distance(position, result);
    for (size_t i = 1; i < entry->posInfos.size(); ++i) {
        const float d = Vector3::Distance(position, entry->posInfos[i]);
        if (best > d) {
            best = d;
            result = entry->posInfos[i];
        }
    }
    return true;
}

// mapRouteInfos is indexed by light chunk. The points of up to four chunks are joined in chunk
// order, neither sorted nor limited by distance.
std::vector<Vector3> MapCustomColliderController::GetRouteInfos(Vector2 position) const {
    std::vector<Vector3> out;
    for (int32_t i : GetNearChunkIndex({position.x, position.y, 0}, 50, 50, 20, 20)) {
        if (i < 0 || static_cast<size_t>(i) >= mapRouteInfos.size()) continue;
        const auto& r = mapRouteInfos[static_cast<size_t>(i)].routeInfos;
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

// Draws one number over all points and walks the lists to find it. With lists of 2, 0 and 3
// points, 3 becomes 1 after the first, stays 1 after the empty one and picks the second point of
// the third. mapRouteCount must equal the total: a larger count can run past the end and give (0,
// 0, 0), a smaller one leaves the last points out.
Vector3 MapCustomColliderController::GetRandomRoutePosition() const {
    int32_t n = engine::Random::Range(0, mapRouteCount);
    for (const MapRouteInfo& r : mapRouteInfos) {
        const auto count = static_cast<int32_t>(r.routeInfos.size());
        if (n < count) return r.routeInfos[static_cast<size_t>(n)];
        n -= count;
    }
    return {};
}

// Takes -1 as well, so GetNearChunkGoalIndex can pass neighbours outside the grid without a check
// of its own.
bool MapCustomColliderController::IsRouteGoalChunk(int32_t k, int32_t excludeIndex) const {
    return k >= 0 && static_cast<size_t>(k) < chunkRouteInfos.size() &&
           chunkRouteInfos[static_cast<size_t>(k)].enableChunk && k != excludeIndex;
}

// Picks at random among the eight chunks around the position, leaving out excludeIndex and those
// not enabled for routes. From chunk 0 in the corner just 1, 10 and 11 remain as candidates. The
// chunk under the position is not one of them.
int32_t MapCustomColliderController::GetNearChunkGoalIndex(Vector3 position, int32_t excludeIndex) const {
    const int32_t m = GetChunkIndexToPosition(position);
    const int32_t c = m % 10, r = m / 10;
    std::vector<int32_t> kept;
    for (auto [x, y] : {std::pair{c - 1, r - 1}, std::pair{c, r - 1}, std::pair{c + 1, r - 1}, std::pair{c - 1, r},
                        std::pair{c + 1, r}, std::pair{c - 1, r + 1}, std::pair{c, r + 1}, std::pair{c + 1, r + 1}}) {
        const int32_t k = GetMapChunkIndex(x, y);
        if (IsRouteGoalChunk(k, excludeIndex)) kept.push_back(k);
    }
    // Has to come before the draw, which needs at least one candidate.
    if (kept.empty()) return -1;
    return kept[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(kept.size())))];
}

// The player's own light is not under the lamp parent, so it is switched separately to go on and
// off together with the map's lamps.
void MapCustomColliderController::SetActiveLightParent(bool active) {
    if (trans_lightParent) trans_lightParent->gameObject()->SetActive(active);
    if (Player* p = Player::localPlayer.get(); p && p->playerLight) p->playerLight->gameObject()->SetActive(active);
}

void MapCustomColliderController::SetActiveMapCustomObjects(bool active) {
    for (auto& o : OnOff_MapObjects)
        if (o) o->SetActive(active);
    for (auto& o : OnOff_MapParticles)
        if (o) o->SetActive(active);
}

}  // namespace game
