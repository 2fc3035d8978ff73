#pragma once

#include <optional>

#include "engine/core/math.hpp"

namespace engine {

// Axis-aligned box in world units.
struct Aabb2D {
    Vector2 min;
    Vector2 max;

    static Aabb2D FromCenter(Vector2 center, Vector2 halfSize) { return {center - halfSize, center + halfSize}; }
    Vector2 center() const { return (min + max) * 0.5f; }
    Vector2 halfSize() const { return (max - min) * 0.5f; }
    bool Overlaps(const Aabb2D& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// A collider's world shape: a circle, or an axis-aligned box.
struct Shape2D {
    enum class Kind { Circle, Box };
    Kind kind = Kind::Circle;
    Vector2 center;
    float radius = 0;  // circles
    Vector2 halfSize;  // boxes

    static Shape2D Circle(Vector2 c, float r) { return {Kind::Circle, c, r, {}}; }
    static Shape2D Box(Vector2 c, Vector2 half) { return {Kind::Box, c, 0, half}; }
    Aabb2D bounds() const {
        return kind == Kind::Circle ? Aabb2D::FromCenter(center, {radius, radius})
                                    : Aabb2D::FromCenter(center, halfSize);
    }
};

namespace shapes2d {

// Touching counts as overlapping, as with the engine's box tests.
bool CircleOverlapsShape(Vector2 c, float r, const Shape2D& s);
bool ShapesOverlap(const Shape2D& a, const Shape2D& b);

struct SegmentHit {
    float fraction = 0;  // 0..1 along the segment
    Vector2 point;
    Vector2 normal;
};

// First crossing of the segment from `from` to `to` with the shape's outline; a segment starting inside hits at
// fraction 0 with the normal pointing back along the segment.
std::optional<SegmentHit> SegmentCast(Vector2 from, Vector2 to, const Shape2D& s);

// The smallest move of `moving` that ends its overlap with `fixed` (zero when they do not overlap), or none when they
// are apart.
std::optional<Vector2> Separation(const Shape2D& moving, const Shape2D& fixed);

}  // namespace shapes2d
}  // namespace engine
