/*
 * Keeps proxy ids in hashed square cells so that queries look at nearby ones only. A box becomes a
 * range of cells, and Insert, Update and Remove keep the lists in step with the range stored in
 * the proxy. That stored range is what removal walks, so it must match the cells actually filled.
 */
#include "engine/physics/spatial_grid.hpp"

#include <algorithm>

namespace engine {

namespace {
// Cells beyond this many from the origin share the border cell; keeps keys and loops bounded for wild input.
constexpr float kMaxCell = 1.0e6f;
}  // namespace

SpatialHashGrid::SpatialHashGrid(float cellSize)
    : cellSize_(cellSize > 0 ? cellSize : 4.0f), invCell_(1.0f / cellSize_) {}

int SpatialHashGrid::CellOf(float v) const {
    float c = std::floor(v * invCell_);
    if (!(c == c)) return 0;  // NaN
    // Clamping comes before the cast because converting an out-of-range float to int is undefined;
    // infinities end at the border cell too.
    return static_cast<int>(std::clamp(c, -kMaxCell, kMaxCell));
}

SpatialHashGrid::CellRange SpatialHashGrid::RangeOf(const Aabb2D& box) const {
    return {CellOf(box.min.x), CellOf(box.min.y), CellOf(box.max.x), CellOf(box.max.y)};
}

uint32_t SpatialHashGrid::NextStamp() {
    // When the counter wraps to 0, old marks could equal new stamps and hide proxies, so all are
    // cleared and counting restarts at 1.
    if (++stamp_ == 0) {
        for (auto& p : proxies_) p.stamp = 0;
        stamp_ = 1;
    }
    return stamp_;
}

void SpatialHashGrid::AddToCells(int id, const CellRange& r) {
    Proxy& p = proxies_[id];
    p.range = r;
    // A range of 16 by 16 cells is 256 and still goes into cells; 17 by 16 goes to the large list.
    p.large = r.count() > kLargeCellCount;
    if (p.large) {
        large_.push_back(id);
        return;
    }
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) cells_[Key(x, y)].push_back(id);
}

void SpatialHashGrid::RemoveFromCells(int id, const CellRange& r) {
    Proxy& p = proxies_[id];
    if (p.large) {
        large_.erase(std::find(large_.begin(), large_.end(), id));
        p.large = false;
        return;
    }
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) {
            auto it = cells_.find(Key(x, y));
            if (it == cells_.end()) continue;
            auto& v = it->second;
            auto pos = std::find(v.begin(), v.end(), id);
            if (pos != v.end()) {
                *pos = v.back();
                v.pop_back();
            }
            // Dropping emptied cells keeps the map from growing as proxies move about.
            if (v.empty()) cells_.erase(it);
        }
}

void SpatialHashGrid::Insert(int id, const Aabb2D& box) {
    if (id < 0) return;
    if (id >= static_cast<int>(proxies_.size())) proxies_.resize(static_cast<size_t>(id) + 1);
    if (proxies_[id].inGrid) {
        Update(id, box);
        return;
    }
    proxies_[id].inGrid = true;
    AddToCells(id, RangeOf(box));
}

void SpatialHashGrid::Update(int id, const Aabb2D& box) {
    if (!Contains(id)) {
        Insert(id, box);
        return;
    }
    CellRange r = RangeOf(box);
    // Small moves within the same cells end here without touching any list.
    if (r == proxies_[id].range) return;
    RemoveFromCells(id, proxies_[id].range);
    AddToCells(id, r);
}

void SpatialHashGrid::Remove(int id) {
    if (!Contains(id)) return;
    RemoveFromCells(id, proxies_[id].range);
    proxies_[id].inGrid = false;
}

}  // namespace engine
