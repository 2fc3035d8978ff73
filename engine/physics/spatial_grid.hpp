#pragma once

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/shapes_2d.hpp"

namespace engine {

// Uniform hash grid over proxies identified by small integer ids. A proxy sits in every cell its box meets; one
// spanning very many cells goes to a short "large" list that every query visits instead.
// Queries report each proxy at most once, in no particular order.
class SpatialHashGrid {
public:
    explicit SpatialHashGrid(float cellSize = 4.0f);

    float cellSize() const { return cellSize_; }
    void Insert(int id, const Aabb2D& box);
    void Update(int id, const Aabb2D& box);
    void Remove(int id);
    bool Contains(int id) const { return id >= 0 && id < static_cast<int>(proxies_.size()) && proxies_[id].inGrid; }
    size_t cellCount() const { return cells_.size(); }

    // Proxies whose cells meet the box.
    template <typename F>
    void Query(const Aabb2D& box, F&& fn) {
        uint32_t stamp = NextStamp();
        CellRange r = RangeOf(box);
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) VisitCell(x, y, stamp, fn);
        VisitLarge(stamp, fn);
    }

    // Proxies whose cells the segment passes through, walking the cells in order from `from`.
    template <typename F>
    void QuerySegment(Vector2 from, Vector2 to, F&& fn) {
        uint32_t stamp = NextStamp();
        WalkSegment(from, to, [&](int x, int y) { VisitCell(x, y, stamp, fn); });
        VisitLarge(stamp, fn);
    }

private:
    struct CellRange {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool operator==(const CellRange&) const = default;
        int64_t count() const { return int64_t(x1 - x0 + 1) * int64_t(y1 - y0 + 1); }
    };
    struct Proxy {
        CellRange range;
        bool inGrid = false;
        bool large = false;
        uint32_t stamp = 0;
    };

    static constexpr int64_t kLargeCellCount = 256;
    static uint64_t Key(int x, int y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }
    int CellOf(float v) const;
    CellRange RangeOf(const Aabb2D& box) const;
    uint32_t NextStamp();
    void AddToCells(int id, const CellRange& r);
    void RemoveFromCells(int id, const CellRange& r);

    template <typename F>
    void VisitCell(int x, int y, uint32_t stamp, F& fn) {
        auto it = cells_.find(Key(x, y));
        if (it == cells_.end()) return;
        for (int id : it->second) {
            if (proxies_[id].stamp == stamp) continue;
            proxies_[id].stamp = stamp;
            fn(id);
        }
    }
    template <typename F>
    void VisitLarge(uint32_t stamp, F& fn) {
        for (int id : large_) {
            if (proxies_[id].stamp == stamp) continue;
            proxies_[id].stamp = stamp;
            fn(id);
        }
    }
    template <typename F>
    void WalkSegment(Vector2 from, Vector2 to, F&& visit) const;

    float cellSize_;
    float invCell_;
    std::unordered_map<uint64_t, std::vector<int>> cells_;
    std::vector<Proxy> proxies_;
    std::vector<int> large_;
    uint32_t stamp_ = 0;
};

template <typename F>
void SpatialHashGrid::WalkSegment(Vector2 from, Vector2 to, F&& visit) const {
    int x = CellOf(from.x), y = CellOf(from.y);
    int ex = CellOf(to.x), ey = CellOf(to.y);
    Vector2 d = to - from;
    int stepX = d.x > 0 ? 1 : (d.x < 0 ? -1 : 0);
    int stepY = d.y > 0 ? 1 : (d.y < 0 ? -1 : 0);
    // Parameter along the segment at which the next vertical / horizontal cell border is crossed.
    auto firstCross = [&](float start, float dir, int cell, int step) {
        if (step == 0) return INFINITY;
        float border = (step > 0 ? float(cell + 1) : float(cell)) * cellSize_;
        return (border - start) / dir;
    };
    float tMaxX = firstCross(from.x, d.x, x, stepX), tMaxY = firstCross(from.y, d.y, y, stepY);
    float tDeltaX = stepX ? cellSize_ / std::fabs(d.x) : INFINITY;
    float tDeltaY = stepY ? cellSize_ / std::fabs(d.y) : INFINITY;
    int64_t guard = int64_t(std::abs(int64_t(ex) - x)) + std::abs(int64_t(ey) - y) + 2;
    visit(x, y);
    while ((x != ex || y != ey) && guard-- > 0) {
        if (tMaxX < tMaxY) {
            x += stepX;
            tMaxX += tDeltaX;
        } else {
            y += stepY;
            tMaxY += tDeltaY;
        }
        visit(x, y);
    }
}

}  // namespace engine
