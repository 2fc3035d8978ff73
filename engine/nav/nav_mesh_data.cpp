/*
 * Turns flat walkable and obstacle polygons into a tiled Detour navigation mesh with a query
 * object. Build cuts the polygons into triangles, lays a grid of tiles over the walkable bounds,
 * runs BuildTile for each tile on several threads, then adds the results to the mesh on the
 * calling thread. A flat point (x, y) becomes (x, 0, y) for Recast and Detour, so all ground lies
 * at height zero. A tile without data is either empty, which is fine, or failed, which carries an
 * error text and ends the whole build.
 */
#include "engine/nav/nav_mesh_data.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <utility>

#include "DetourAlloc.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshBuilder.h"
#include "DetourNavMeshQuery.h"
#include "Recast.h"

namespace engine {

namespace {

// Heights are turned into cells of this size: an agent height of 2.0 is 20 cells and a climb of
// 0.2 is 2.
constexpr float kCellHeight = 0.1f;
constexpr float kAgentHeight = 2.0f;
constexpr float kAgentClimb = 0.2f;
// Six is also the most corners Detour accepts in one polygon.
constexpr int kVertsPerPoly = 6;

// Positive when o, a, b turn left (counter-clockwise), zero when they lie on one line.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Expects the corners counter-clockwise; points on an edge count as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

struct Triangle {
    Vector2 a, b, c;
    // Bounding box, kept so that each tile can cheaply skip triangles that lie elsewhere.
    Vector2 min, max;
};

std::vector<Triangle> TrianglesOf(const std::vector<std::vector<Vector2>>& polygons) {
    std::vector<Triangle> out;
    for (const auto& poly : polygons) {
        auto idx = TriangulatePolygon(poly);
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            Triangle t{poly[idx[i]], poly[idx[i + 1]], poly[idx[i + 2]], {}, {}};
            t.min = {std::min({t.a.x, t.b.x, t.c.x}), std::min({t.a.y, t.b.y, t.c.y})};
            t.max = {std::max({t.a.x, t.b.x, t.c.x}), std::max({t.a.y, t.b.y, t.c.y})};
            out.push_back(t);
        }
    }
    return out;
}

// Copies the highest set bit into all lower ones, then adds one: 5 becomes 4 (100), then 7 (111),
// then 8. The decrement first keeps exact powers as they are; 0 wraps round and returns 0.
uint32_t NextPow2(uint32_t v) {
    v--;
    v |= v >> 1, v |= v >> 2, v |= v >> 4, v |= v >> 8, v |= v >> 16;
    return v + 1;
}

uint32_t Log2(uint32_t v) {
    uint32_t r = 0;
    while (v > 1) v >>= 1, ++r;
    return r;
}

// One tile's Detour data while the tiles are built; freed unless handed to the mesh.
struct BuiltTile {
    unsigned char* data = nullptr;
    int size = 0;
    // Empty beside null data means the tile simply had nothing to walk on.
    std::string error;
    BuiltTile() = default;
    // The destructor frees the data, so a copy would free it twice.
    BuiltTile(const BuiltTile&) = delete;
    BuiltTile& operator=(const BuiltTile&) = delete;
    ~BuiltTile() { dtFree(data); }
};

// Builds one tile's Detour data; null when the tile has no walkable polygon.
unsigned char* BuildTile(rcContext& ctx, const std::vector<Triangle>& ground, const std::vector<Triangle>& holes,
                         int tx, int ty, const float* origin, const NavMeshBuildSettings& s, int tileCells,
                         int* dataSize, std::string* error) {
    const float cs = s.cellSize;
    const int radiusCells = static_cast<int>(std::ceil(s.agentRadius / cs));
    // Extra cells around the tile let erosion and regions see the neighbours' ground, so that
    // edges of adjoining tiles agree. Radius 0.5 with cells of 0.2 gives 3 cells, and a border of
    // 6.
    const int border = radiusCells + 3;
    const float tileWorld = static_cast<float>(tileCells) * cs;

    float bmin[3] = {origin[0] + tx * tileWorld - border * cs, -1.0f, origin[2] + ty * tileWorld - border * cs};
    float bmax[3] = {origin[0] + (tx + 1) * tileWorld + border * cs, 1.0f,
                     origin[2] + (ty + 1) * tileWorld + border * cs};
    const int size = tileCells + 2 * border;

    auto touches = [&](const Triangle& t) {
        return t.max.x >= bmin[0] && t.min.x <= bmax[0] && t.max.y >= bmin[2] && t.min.y <= bmax[2];
    };
    std::vector<float> verts;
    for (const auto& t : ground) {
        if (!touches(t)) continue;
        for (Vector2 p : {t.a, t.b, t.c}) verts.insert(verts.end(), {p.x, 0.0f, p.y});
    }
    if (verts.empty()) return nullptr;
    // Three corners of three floats make nine values per triangle.
    int nt = static_cast<int>(verts.size() / 9);
    std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_WALKABLE_AREA);

    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    auto cleanup = [&] {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    };
    // Every failing step leaves through here, so the five Recast objects are freed and the message
    // names the tile.
    auto fail = [&](const char* step) -> unsigned char* {
        if (error) *error = fmt::format("navigation tile ({}, {}): {} failed", tx, ty, step);
        cleanup();
        return nullptr;
    };

    const int walkableHeight = static_cast<int>(std::ceil(kAgentHeight / kCellHeight));
    const int walkableClimb = static_cast<int>(std::floor(kAgentClimb / kCellHeight));
    if (!rcCreateHeightfield(&ctx, *hf, size, size, bmin, bmax, cs, kCellHeight)) return fail("heightfield");
    if (!rcRasterizeTriangles(&ctx, verts.data(), areas.data(), nt, *hf, walkableClimb)) return fail("rasterizing");
    if (!rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *hf, *chf)) return fail("compacting");
    // Obstacles are cut out before eroding, so the agent's radius is kept clear around them as
    // well as along the outer edge. The height range from -1 to 1 encloses the flat ground.
    for (const auto& t : holes) {
        if (!touches(t)) continue;
        float tri[9] = {t.a.x, 0, t.a.y, t.b.x, 0, t.b.y, t.c.x, 0, t.c.y};
        rcMarkConvexPolyArea(&ctx, tri, 3, -1.0f, 1.0f, RC_NULL_AREA, *chf);
    }
    if (radiusCells > 0 && !rcErodeWalkableArea(&ctx, radiusCells, *chf)) return fail("eroding");
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field");
    // Recast counts region sizes in cells: a minimum area of 4 with cells of 0.5 is 16 cells, and
    // regions under 64 are merged into neighbours where possible.
    const int minRegion = static_cast<int>(s.minRegionArea / (cs * cs));
    if (!rcBuildRegions(&ctx, *chf, border, minRegion, minRegion * 4)) return fail("regions");
    // The longest edge is given in cells too: 12 world units are 24 cells of 0.5.
    if (!rcBuildContours(&ctx, *chf, 1.3f, static_cast<int>(12.0f / cs), *cset)) return fail("contours");
    if (!rcBuildPolyMesh(&ctx, *cset, kVertsPerPoly, *pmesh)) return fail("polygons");
    if (pmesh->npolys == 0) {
        cleanup();
        return nullptr;
    }
    if (!rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cs * 6, kCellHeight, *dmesh)) return fail("detail mesh");
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Walkable ground becomes area 0, and each polygon's flag is the bit of its area, here 1.
        // Recast's own walkable value is 63, too large to shift by in the next line.
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
        pmesh->flags[i] = static_cast<unsigned short>(1u << pmesh->areas[i]);
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes these sizes in world units, whereas the Recast calls above take cells.
    params.walkableHeight = kAgentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = kAgentClimb;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    // Recast has already taken the border off these bounds, so they are the tile's own and not the
    // padded bmin and bmax.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cs;
    params.ch = kCellHeight;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&params, &data, dataSize)) return fail("navigation data");
    // Detour copied what it needs into its own block, so the Recast objects can go; the block
    // belongs to the caller.
    cleanup();
    return data;
}

}  // namespace

// Cuts off one ear at a time and returns index triples into the input, counter-clockwise whatever
// the input's order. The square (0,0), (1,0), (1,1), (0,1) gives 3, 0, 1 and then 1, 2, 3. Fewer
// than three corners, or an area near zero, gives an empty result.
std::vector<int> TriangulatePolygon(const std::vector<Vector2>& input) {
    std::vector<int> out;
    size_t n = input.size();
    if (n < 3) return out;
    double area = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector2& a = input[i];
        const Vector2& b = input[(i + 1) % n];
        // Sums to twice the signed area: positive for counter-clockwise input, negative for
        // clockwise.
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    if (std::fabs(area) < 1e-9) return out;
    // Work counter-clockwise.
    std::vector<int> idx(n);
    for (size_t i = 0; i < n; ++i) idx[i] = area > 0 ? static_cast<int>(i) : static_cast<int>(n - 1 - i);
    size_t guard = n * n + 8;
    while (idx.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            // Adding the size before subtracting one keeps the unsigned index from wrapping below
            // zero at i = 0.
            int ip = idx[(i + idx.size() - 1) % idx.size()], ic = idx[i], in = idx[(i + 1) % idx.size()];
            Vector2 a = input[ip], b = input[ic], c = input[in];
            if (Cross(a, b, c) <= 0) continue;  // reflex or flat corner
            bool empty = true;
            for (int j : idx) {
                // An ear may be cut only if no other remaining corner lies in it or on its edge.
                if (j == ip || j == ic || j == in) continue;
                if (InTriangle(input[j], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {ip, ic, in});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            // Only flat corners left (collinear points): drop one.
            bool dropped = false;
            for (size_t i = 0; i < idx.size(); ++i) {
                Vector2 a = input[idx[(i + idx.size() - 1) % idx.size()]], b = input[idx[i]],
                        c = input[idx[(i + 1) % idx.size()]];
                if (std::fabs(Cross(a, b, c)) < 1e-9f) {
                    idx.erase(idx.begin() + static_cast<long>(i));
                    dropped = true;
                    break;
                }
            }
            // With neither an ear nor a flat corner the cutting ends, and the triangles found so
            // far are returned.
            if (!dropped) break;
        }
    }
    if (idx.size() == 3 && Cross(input[idx[0]], input[idx[1]], input[idx[2]]) > 0)
        out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

NavMeshData::~NavMeshData() {
    // Build may drop a half-made object, so either pointer can still be null; Detour's free
    // functions accept that. Freeing the mesh also frees the tile data handed to it.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMeshData> NavMeshData::Build(const NavMeshSources& sources, const NavMeshBuildSettings& settings,
                                                std::string* error) {
    auto setError = [&](std::string text) {
        if (error) *error = std::move(text);
        return nullptr;
    };
    // The conditions are negated so that NaN settings are refused as well.
    if (!(settings.cellSize > 0.01f) || !(settings.tileSize >= settings.cellSize * 8) || !(settings.agentRadius >= 0)) {
        return setError("navigation build settings are out of range");
    }
    std::vector<Triangle> ground = TrianglesOf(sources.walkable);
    std::vector<Triangle> holes = TrianglesOf(sources.obstacles);
    if (ground.empty()) return setError("no walkable area to build a navigation mesh from");

    // Only walkable ground sets the bounds; obstacles outside it do not enlarge the grid.
    Vector2 lo = ground[0].min, hi = ground[0].max;
    for (const auto& t : ground) {
        lo = {std::min(lo.x, t.min.x), std::min(lo.y, t.min.y)};
        hi = {std::max(hi.x, t.max.x), std::max(hi.y, t.max.y)};
    }
    if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) || !std::isfinite(hi.y))
        return setError("walkable area has coordinates that are not finite");

    // A tile holds a whole number of cells, so its real width can be a little under the setting:
    // size 10 with cells of 0.3 gives 33 cells and a width of 9.9.
    const int tileCells = std::max(8, static_cast<int>(settings.tileSize / settings.cellSize));
    const float tileWorld = static_cast<float>(tileCells) * settings.cellSize;
    const int tilesX = static_cast<int>(std::ceil((hi.x - lo.x) / tileWorld));
    const int tilesY = static_cast<int>(std::ceil((hi.y - lo.y) / tileWorld));
    const int64_t tileTotal = int64_t(std::max(1, tilesX)) * int64_t(std::max(1, tilesY));
    // 16384 tiles take 14 bits, which leaves 8 bits, or 256 polygons, for each tile below.
    if (tileTotal > 16384) return setError("walkable area is too large for one navigation mesh");

    std::unique_ptr<NavMeshData> data(new NavMeshData());
    data->settings_ = settings;
    data->min_ = lo;
    data->max_ = hi;
    data->mesh_ = dtAllocNavMesh();
    data->query_ = dtAllocNavMeshQuery();
    if (!data->mesh_ || !data->query_) return setError("out of memory for the navigation mesh");

    dtNavMeshParams params{};
    params.orig[0] = lo.x;
    params.orig[1] = 0;
    params.orig[2] = lo.y;
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    // Tile and polygon numbers share 22 bits of Detour's 32-bit reference; the other 10 are the
    // salt it requires. For 100 tiles, rounded up to 128, that is 7 bits for tiles and 15 for
    // polygons, or 32768 per tile.
    uint32_t tileBits = std::max<uint32_t>(1, Log2(NextPow2(static_cast<uint32_t>(tileTotal))));
    uint32_t polyBits = 22 - tileBits;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    if (dtStatusFailed(data->mesh_->init(&params))) return setError("navigation mesh set-up failed");

    // Tiles are built independently on several threads (most of a map's loading time), then added in order.
    const float origin[3] = {lo.x, 0, lo.y};
    const int columns = std::max(1, tilesX);
    // Sized once and never grown: each worker writes only the slots whose index it drew from the
    // atomic counter, so no lock is needed.
    std::vector<BuiltTile> built(static_cast<size_t>(tileTotal));
    std::atomic<size_t> next{0};
    auto work = [&] {
        rcContext ctx(false);
        for (size_t i = next++; i < built.size(); i = next++) {
            const int tx = static_cast<int>(i % columns), ty = static_cast<int>(i / columns);
            built[i].data =
                BuildTile(ctx, ground, holes, tx, ty, origin, settings, tileCells, &built[i].size, &built[i].error);
        }
    };
    // hardware_concurrency may return 0, which the clamp turns into 1. The calling thread works
    // too, so one helper fewer is started.
    const size_t threads = std::min<size_t>(built.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    // The results are read only after every helper has finished.
    for (std::thread& t : helpers) t.join();

    for (size_t i = 0; i < built.size(); ++i) {
        BuiltTile& tile = built[i];
        if (!tile.data) {
            if (!tile.error.empty()) return setError(tile.error);
            continue;
        }
        // Ownership leaves the BuiltTile here. The mesh takes the block if addTile succeeds;
        // otherwise it is freed just below.
        unsigned char* owned = std::exchange(tile.data, nullptr);
        if (dtStatusFailed(data->mesh_->addTile(owned, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(owned);
            return setError(fmt::format("navigation tile ({}, {}) could not be added", i % columns, i / columns));
        }
        ++data->tiles_;
    }
    if (data->tiles_ == 0) return setError("the walkable area leaves no room for an agent");
    for (int i = 0; i < data->mesh_->getMaxTiles(); ++i) {
        // The cast selects the public const overload of getTile. The tile count was rounded up to
        // a power of two, so unused slots without a header are expected.
        const dtMeshTile* t = static_cast<const dtNavMesh*>(data->mesh_)->getTile(i);
        if (t && t->header) data->polygons_ += t->header->polyCount;
    }
    // 4096 is the number of nodes one path search may use.
    if (dtStatusFailed(data->query_->init(data->mesh_, 4096))) return setError("navigation query set-up failed");
    return data;
}

}  // namespace engine
