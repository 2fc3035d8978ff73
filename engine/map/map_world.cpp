/*
 * Turns a parsed Tiled map into world-space geometry, and that geometry into wall colliders and a
 * navigation mesh in a scene. A MapWorldFrame taken from the map's properties does the conversion:
 * object outlines are worked out in pixels, rotation included, and converted last.
 * MapCollision::Of gathers shapes from the layers it finds by name, and BuildMap uses that one
 * result twice, for the mesh and for the colliders. The loader registration ties .tmj files to
 * Resources and turns a MapLoadError into a log line and a null result.
 */
#include "engine/map/map_world.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/assets/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/log/log.hpp"
#include "engine/map/tiled_format.hpp"
#include "engine/nav/nav_mesh_world.hpp"
#include "engine/physics/collider_2d.hpp"

namespace engine {

namespace {

// One step is 15 degrees. Ellipse outlines and the rings laid round circular walls share this
// count.
constexpr int kEllipseSegments = 24;
// World units per cell side. Halving it makes finer steps along slanted walls but quadruples the
// cells RasterizePolygon has to test.
constexpr float kRasterCell = 0.25f;

struct Px {
    double x, y;
};

// Pixel outline (y down) of an object, rotation applied about (x, y).
std::vector<Px> PixelOutline(const TiledObject& o) {
    // Points are first laid out relative to the object's (x, y) without rotation; the loop at the
    // end turns and shifts them all alike.
    std::vector<Px> pts;
    switch (o.shape) {
        case TiledObjectShape::Rectangle:
            pts = {{0, 0}, {o.width, 0}, {o.width, o.height}, {0, o.height}};
            break;
        case TiledObjectShape::Tile:
            // A tile object is anchored at its bottom-left corner, so it extends upwards into
            // negative y: a tile 32 high at y = 64 spans y 32 to 64.
            pts = {{0, -o.height}, {o.width, -o.height}, {o.width, 0}, {0, 0}};
            break;
        case TiledObjectShape::Ellipse:
            for (int i = 0; i < kEllipseSegments; ++i) {
                double a = 2 * M_PI * i / kEllipseSegments;
                // The anchor is the top-left corner of the ellipse's bounding box, hence the shift
                // by half the size to reach the centre.
                pts.push_back({o.width / 2 + std::cos(a) * o.width / 2, o.height / 2 + std::sin(a) * o.height / 2});
            }
            break;
        case TiledObjectShape::Polygon:
            for (const auto& p : o.points) pts.push_back({p.x, p.y});
            break;
        default:
            // Points, polylines and texts enclose no area; the empty result is what makes
            // MapCollision::Of pass over them.
            return {};
    }
    double r = o.rotation * M_PI / 180.0, c = std::cos(r), s = std::sin(r);
    // With y pointing down a positive angle turns clockwise on screen: at 90 degrees the point
    // (10, 0) lands 10 pixels below the anchor. The braces build a whole new Px before assigning,
    // so both coordinates are computed from the old p.
    for (auto& p : pts) p = {o.x + p.x * c - p.y * s, o.y + p.x * s + p.y * c};
    return pts;
}

// Even-odd test: a ray from p towards larger x flips the answer at each edge it crosses, so it
// works for concave outlines and either winding.
bool Inside(const std::vector<Vector2>& poly, Vector2 p) {
    bool in = false;
    // j trails i by one and starts at the last vertex, so the closing edge is tested too.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vector2 &a = poly[i], &b = poly[j];
        // The strict comparisons count a vertex shared by two edges consistently and skip
        // horizontal edges, which also keeps the division from having a zero divisor.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Rectangles covering the marked cells of a grid, runs merged across rows and then down columns.
template <typename Solid>
std::vector<Rect> MergeCells(int columns, int rows, Solid solid,
                             const std::function<Rect(int, int, int, int)>& toRect) {
    // Cell indices, inclusive at both ends.
    struct Run {
        int x0, x1, y0, y1;
    };
    // `open` holds rectangles whose last row is the one just above the current row and may still
    // grow; `done` holds those that cannot.
    std::vector<Run> open, done;
    for (int y = 0; y < rows; ++y) {
        std::vector<Run> row;
        for (int x = 0; x < columns;) {
            if (!solid(x, y)) {
                ++x;
                continue;
            }
            int start = x;
            while (x < columns && solid(x, y)) ++x;
            row.push_back({start, x - 1, y, y});
        }
        std::vector<Run> next;
        for (auto& r : row) {
            // Only a run with exactly the same columns continues a rectangle. Rows "##", "##",
            // "#." give a 2x2 rectangle and a separate single cell, not one column of three.
            auto it =
                std::find_if(open.begin(), open.end(), [&](const Run& o) { return o.x0 == r.x0 && o.x1 == r.x1; });
            if (it != open.end()) {
                r.y0 = it->y0;
                // Taking the continued rectangle out leaves in `open` just those that ended above
                // this row, which are then moved to `done`.
                open.erase(it);
            }
            next.push_back(r);
        }
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(next);
    }
    // Rectangles reaching the last row have no following row to close them.
    done.insert(done.end(), open.begin(), open.end());
    std::vector<Rect> out;
    for (const auto& r : done) out.push_back(toRect(r.x0, r.y0, r.x1, r.y1));
    return out;
}

// Approximates a polygon by boxes on a grid laid from its lower-left bound; a cell counts when its
// centre lies inside.
std::vector<Rect> RasterizePolygon(const std::vector<Vector2>& poly) {
    if (poly.size() < 3) return {};
    Vector2 lo = poly[0], hi = poly[0];
    for (const auto& p : poly) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Rounded up so the grid reaches the far edge: a width of 1.1 gives ceil(4.4) = 5 columns. A
    // flat extent still gets one.
    int cols = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / kRasterCell)));
    int rows = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / kRasterCell)));
    // Multiplied in 64 bits because two large int counts could overflow. The limit equals 250,000
    // square units of bounding box, for example 500 by 500; anything bigger yields no rectangles.
    if (int64_t(cols) * rows > 4'000'000) return {};
    return MergeCells(
        cols, rows,
        [&](int x, int y) {
            return Inside(poly, {lo.x + (x + 0.5f) * kRasterCell, lo.y + (y + 0.5f) * kRasterCell});
        },
        [&](int x0, int y0, int x1, int y1) {
            // The ends are inclusive, hence the + 1: columns 2 to 5 start 0.5 units from the left
            // bound and are 1.0 wide.
            return Rect(lo.x + x0 * kRasterCell, lo.y + y0 * kRasterCell, (x1 - x0 + 1) * kRasterCell,
                        (y1 - y0 + 1) * kRasterCell);
        });
}

// Searches groups at any depth. A group that itself bears the name is collected as well, so
// callers check the kind. The pointers lead into the map's own vectors and hold only while those
// stay unchanged.
void CollectLayers(const std::vector<TiledLayer>& layers, const std::string& name,
                   std::vector<const TiledLayer*>& out) {
    for (const auto& l : layers) {
        if (l.name == name) out.push_back(&l);
        if (l.kind == TiledLayerType::Group) CollectLayers(l.layers, name, out);
    }
}

std::vector<Vector2> RectOutline(const Rect& r) {
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
}

}  // namespace

MapWorldFrame MapWorldFrame::Of(const TiledMap& map) {
    MapWorldFrame f;
    f.origin = {static_cast<float>(map.properties.GetFloat("originX").value_or(0)),
                static_cast<float>(map.properties.GetFloat("originY").value_or(0))};
    double ppu = map.properties.GetFloat("pixelsPerUnit").value_or(map.tilewidth);
    // A zero or negative scale is replaced, since every conversion divides by it.
    f.pixelsPerUnit = ppu > 0 ? static_cast<float>(ppu) : 16.0f;
    f.heightPixels = double(map.height) * map.tileheight;
    return f;
}

Vector2 MapWorldFrame::ToWorld(double px, double py) const {
    // The flip in numbers: with 160 pixels of height, 16 pixels per unit and origin 0, py = 0
    // becomes y = 10 and py = 160 becomes y = 0.
    return {origin.x + static_cast<float>(px / pixelsPerUnit),
            origin.y + static_cast<float>((heightPixels - py) / pixelsPerUnit)};
}

Rect MapWorldFrame::TileRect(int column, int row, int tileWidth, int tileHeight) const {
    // A Rect starts at its lower edge, which in pixels is the top of the next row. In a map of ten
    // 16-pixel rows at 16 pixels per unit, row 9 starts at y = 0 and row 0 at y = 9.
    Vector2 bottomLeft = ToWorld(double(column) * tileWidth, double(row + 1) * tileHeight);
    return {bottomLeft.x, bottomLeft.y, ToWorldLength(tileWidth), ToWorldLength(tileHeight)};
}

Rect MapWorldFrame::MapRect(const TiledMap& map) const {
    return {origin.x, origin.y, ToWorldLength(double(map.width) * map.tilewidth),
            ToWorldLength(double(map.height) * map.tileheight)};
}

Vector2 ObjectWorldPosition(const MapWorldFrame& f, const TiledObject& o) {
    switch (o.shape) {
        case TiledObjectShape::Rectangle:
        case TiledObjectShape::Ellipse:
        case TiledObjectShape::Tile: {
            auto pts = PixelOutline(o);
            double cx = 0, cy = 0;
            if (o.shape == TiledObjectShape::Ellipse) {
                double r = o.rotation * M_PI / 180.0;
                // The half-size vector is rotated about the anchor, which gives the exact centre
                // without averaging the outline's points.
                cx = o.x + (o.width / 2) * std::cos(r) - (o.height / 2) * std::sin(r);
                cy = o.y + (o.width / 2) * std::sin(r) + (o.height / 2) * std::cos(r);
            } else {
                // The mean of the four rotated corners is the centre.
                for (const auto& p : pts) cx += p.x / 4, cy += p.y / 4;
            }
            return f.ToWorld(cx, cy);
        }
        case TiledObjectShape::Polygon:
        case TiledObjectShape::Polyline:
            if (!o.points.empty()) return f.ToWorld(o.x + o.points[0].x, o.y + o.points[0].y);
            return f.ToWorld(o.x, o.y);
        default:
            return f.ToWorld(o.x, o.y);
    }
}

// Measured along the object's own axes; rotation does not change it.
Vector2 ObjectWorldSize(const MapWorldFrame& f, const TiledObject& o) {
    if (o.shape == TiledObjectShape::Rectangle || o.shape == TiledObjectShape::Ellipse ||
        o.shape == TiledObjectShape::Tile) {
        return {f.ToWorldLength(o.width), f.ToWorldLength(o.height)};
    }
    return {};
}

std::vector<Vector2> ObjectWorldOutline(const MapWorldFrame& f, const TiledObject& o) {
    std::vector<Vector2> out;
    for (const auto& p : PixelOutline(o)) out.push_back(f.ToWorld(p.x, p.y));
    return out;
}

MapCollision MapCollision::Of(const TiledMap& map) {
    MapCollision mc;
    MapWorldFrame f = MapWorldFrame::Of(map);
    std::vector<const TiledLayer*> walls, walkable;
    CollectLayers(map.layers, "walls", walls);
    CollectLayers(map.layers, "walkable", walkable);
    for (const TiledLayer* l : walls) {
        if (l->kind == TiledLayerType::Tile) {
            int x0 = 0, y0 = 0, cols = map.width, rows = map.height;
            // Chunked layers may start at negative coordinates, so the grid is the bounding box of
            // the chunks: two 16-wide chunks at x = -16 and x = 0 give x0 = -16 and 32 columns.
            if (!l->chunks.empty()) {
                int x1 = INT32_MIN, y1 = INT32_MIN;
                x0 = y0 = INT32_MAX;
                for (const auto& c : l->chunks) {
                    x0 = std::min(x0, c.x), y0 = std::min(y0, c.y);
                    x1 = std::max(x1, c.x + c.width), y1 = std::max(y1, c.y + c.height);
                }
                cols = x1 - x0, rows = y1 - y0;
            }
            auto rects = MergeCells(
                cols, rows, [&](int x, int y) { return !l->TileAt(x0 + x, y0 + y).empty(); },
                [&](int cx0, int cy0, int cx1, int cy1) {
                    // The rectangle is spanned by its top-left and bottom-right tiles. With one
                    // unit per tile and ten rows, cells (0,0) to (2,1) give tiles at (0, 9) and
                    // (2, 8), hence a box at (0, 8) that is 3 wide and 2 high.
                    Rect top = f.TileRect(x0 + cx0, y0 + cy0, map.tilewidth, map.tileheight);
                    Rect bottom = f.TileRect(x0 + cx1, y0 + cy1, map.tilewidth, map.tileheight);
                    return Rect(top.x, bottom.y, bottom.xMax() - top.x, top.yMax() - bottom.y);
                });
            mc.wallBoxes.insert(mc.wallBoxes.end(), rects.begin(), rects.end());
        } else if (l->kind == TiledLayerType::Object) {
            for (const auto& o : l->objects) {
                // A box here is axis-aligned, so a rotated rectangle falls through to the polygon
                // branch, as do tile objects and ellipses with unequal axes.
                bool unrotated = o.rotation == 0;
                if (o.shape == TiledObjectShape::Rectangle && unrotated) {
                    Vector2 c = ObjectWorldPosition(f, o), s = ObjectWorldSize(f, o);
                    mc.wallBoxes.push_back({c.x - s.x / 2, c.y - s.y / 2, s.x, s.y});
                } else if (o.shape == TiledObjectShape::Ellipse && o.width == o.height) {
                    mc.wallCircles.push_back({ObjectWorldPosition(f, o), f.ToWorldLength(o.width / 2)});
                } else if (auto outline = ObjectWorldOutline(f, o); outline.size() >= 3) {
                    mc.wallPolygons.push_back(std::move(outline));
                }
            }
        }
    }
    for (const TiledLayer* l : walkable) {
        if (l->kind != TiledLayerType::Object) continue;
        for (const auto& o : l->objects) {
            if (auto outline = ObjectWorldOutline(f, o); outline.size() >= 3) mc.walkable.push_back(std::move(outline));
        }
    }
    // The test is on layers found, not on outlines gathered: a "walkable" layer without usable
    // shapes does not bring back the whole map as ground.
    if (walkable.empty()) mc.walkable.push_back(RectOutline(f.MapRect(map)));
    return mc;
}

NavMeshSources MapCollision::ToNavSources() const {
    NavMeshSources s;
    s.walkable = walkable;
    for (const auto& r : wallBoxes) s.obstacles.push_back(RectOutline(r));
    for (const auto& c : wallCircles) {
        std::vector<Vector2> ring;
        for (int i = 0; i < kEllipseSegments; ++i) {
            float a = 2 * Mathf::PI * static_cast<float>(i) / kEllipseSegments;
            // The ring passes outside the circle so the mesh keeps clear of all of it.
            float r = c.radius / std::cos(Mathf::PI / kEllipseSegments);
            // The factor is 1 / cos(7.5 degrees), about 1.0086. For radius 1 the corners lie at
            // 1.0086 and the middle of each edge just touches the circle.
            ring.push_back({c.center.x + std::cos(a) * r, c.center.y + std::sin(a) * r});
        }
        s.obstacles.push_back(std::move(ring));
    }
    // The mesh gets the exact polygon outlines, while the colliders in BuildMap get their boxed
    // approximation.
    s.obstacles.insert(s.obstacles.end(), wallPolygons.begin(), wallPolygons.end());
    return s;
}

MapInstance BuildMap(Scene& scene, const TiledMap& map, const MapBuildOptions& options) {
    MapInstance inst;
    inst.frame = MapWorldFrame::Of(map);
    MapCollision collision = MapCollision::Of(map);
    std::unique_ptr<NavMeshData> nav;
    // Built before anything is created in the scene, so when it throws no half-made map objects
    // are left behind.
    if (options.buildNavMesh) {
        std::string error;
        nav = NavMeshData::Build(collision.ToNavSources(), options.navSettings, &error);
        if (!nav) throw MapLoadError(map.path + ": navigation mesh: " + error);
    }
    // "maps/town.tmj" gives "town".
    std::string name = map.path.empty() ? "Map" : std::filesystem::path(map.path).stem().string();
    inst.root = scene.CreateGameObject(name);
    inst.walls = scene.CreateGameObject("Walls", inst.root->transform());
    inst.walls->layer = options.wallLayer;
    for (const auto& r : collision.wallBoxes) {
        auto* b = inst.walls->AddComponent<BoxCollider2D>();
        b->SetSize(r.size());
        // The rectangle is already in world coordinates, so its centre serves directly as the
        // offset and the Walls object is not moved to the map's origin.
        b->SetOffset(r.center());
    }
    for (const auto& c : collision.wallCircles) {
        auto* cc = inst.walls->AddComponent<CircleCollider2D>();
        cc->SetRadius(c.radius);
        cc->SetOffset(c.center);
    }
    for (const auto& poly : collision.wallPolygons) {
        for (const auto& r : RasterizePolygon(poly)) {
            auto* b = inst.walls->AddComponent<BoxCollider2D>();
            b->SetSize(r.size());
            b->SetOffset(r.center());
        }
    }
    if (nav) {
        // Ownership passes to the world. If the scene yields none, the mesh is freed on return and
        // inst.navMesh stays null.
        if (auto* world = NavMeshWorld::Get(scene)) inst.navMesh = world->AddNavMesh(std::move(nav));
    }
    return inst;
}

void RegisterMapLoader() {
    Resources::RegisterLoader<TiledMap>({".tmj"}, [](const LoadContext& c) -> std::unique_ptr<TiledMap> {
        try {
            // contentRoot() is read at each load, not at registration, so a root set later still
            // applies.
            return std::make_unique<TiledMap>(ReadTiledMap(c.file, TiledReadOptions{Resources::contentRoot()}));
        } catch (const MapLoadError& e) {
            // Passed as an argument because names and paths in the message may contain braces.
            Log::Error("{}", e.what());
            return nullptr;
        }
    });
}

}  // namespace engine
