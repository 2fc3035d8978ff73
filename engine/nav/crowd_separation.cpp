/*
 * Pushes overlapping circles apart by sorting them into a square grid and testing each moving one
 * against the nine cells around it. Every pass of Resolve rebuilds the grid, finds neighbours by
 * binary search and lets PushApart edit the bodies in place. Positions shift during a pass while
 * the grid keeps the cells from its start, so a later pass picks up overlaps that earlier pushes
 * made.
 */
#include "engine/nav/crowd_separation.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int64_t kRowStride = int64_t(1) << 32;

}  // namespace

// Packs row and column into one key, so cells sort row by row. Floor keeps negative coordinates
// out of cell zero: at cell size 1, (-0.3, 2.5) is column -1, row 2.
int64_t CrowdSeparation::CellOf(Vector2 p) const {
    const auto cx = static_cast<int64_t>(std::floor(p.x / cellSize_));
    const auto cy = static_cast<int64_t>(std::floor(p.y / cellSize_));
    return cy * kRowStride + cx;
}

void CrowdSeparation::BuildGrid() {
    // Cells as wide as the largest finite diameter put two overlapping bodies in the same or
    // adjoining cells. The 0.05 minimum keeps CellOf from dividing by zero.
    float largest = 0.05f;
    for (const Body& b : bodies)
        if (std::isfinite(b.radius)) largest = std::max(largest, b.radius);
    cellSize_ = largest * 2;
    grid_.clear();
    grid_.reserve(bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) grid_.push_back({CellOf(bodies[i].position), static_cast<uint32_t>(i)});
    std::sort(grid_.begin(), grid_.end(),
              [](const Entry& a, const Entry& b) { return a.cell != b.cell ? a.cell < b.cell : a.index < b.index; });
}

void CrowdSeparation::PushApart(size_t i, size_t j) {
    Body& a = bodies[i];
    Body& b = bodies[j];
    Vector2 d = a.position - b.position;
    const float reach = a.radius + b.radius;
    float dist = d.magnitude();
    // Written as a negation so that a NaN distance also leaves the pair alone.
    if (!(dist < reach)) return;
    if (dist < 1e-5f) {
        // Bodies on one point part along a direction fixed by their places in the list.
        const float angle = static_cast<float>((i * 7919 + j * 104729) % 360) * Mathf::Deg2Rad;
        d = {std::cos(angle), std::sin(angle)};
        dist = 0;
    } else {
        d = d / dist;
    }
    // Radii of 0.5 at distance 0.6 overlap by 0.4: two movers take 0.2 each, a lone mover takes it
    // all.
    const float overlap = reach - dist;
    if (a.moving && b.moving) {
        a.position += d * (overlap * 0.5f);
        b.position -= d * (overlap * 0.5f);
    } else if (a.moving) {
        a.position += d * overlap;
    } else if (b.moving) {
        b.position -= d * overlap;
    }
}

void CrowdSeparation::Resolve(int passes) {
    if (bodies.size() < 2) return;
    bool anyMoving = false;
    for (const Body& b : bodies) anyMoving = anyMoving || b.moving;
    if (!anyMoving) return;
    for (int pass = 0; pass < passes; ++pass) {
        BuildGrid();
        for (size_t i = 0; i < bodies.size(); ++i) {
            if (!bodies[i].moving) continue;
            const Vector2 p = bodies[i].position;
            const auto cx = static_cast<int64_t>(std::floor(p.x / cellSize_));
            const auto cy = static_cast<int64_t>(std::floor(p.y / cellSize_));
            for (int64_t dy = -1; dy <= 1; ++dy) {
                for (int64_t dx = -1; dx <= 1; ++dx) {
                    const int64_t cell = (cy + dy) * kRowStride + (cx + dx);
                    auto it = std::lower_bound(grid_.begin(), grid_.end(), cell,
                                               [](const Entry& e, int64_t c) { return e.cell < c; });
                    for (; it != grid_.end() && it->cell == cell; ++it) {
                        const size_t j = it->index;
                        // A pair of moving bodies is handled once, from its lower index.
                        if (j == i || (bodies[j].moving && j < i)) continue;
                        PushApart(i, j);
                    }
                }
            }
        }
    }
}

}  // namespace engine
