/*
 * Overlap, ray and push-out arithmetic for circles and axis-aligned boxes, written as free
 * functions that keep no state. CircleOverlapsShape and ShapesOverlap answer yes or no,
 * SegmentCast finds where a segment first meets a shape, and Separation gives the vector that
 * moves one shape out of another. The circle-against-box cases rest on ClosestOnBox, which reduces
 * the box to a single point. Overlap tests accept touching shapes, while Separation returns
 * nothing for them, so a body resting exactly against a wall gets no push.
 */
#include "engine/physics/shapes_2d.hpp"

#include <algorithm>
#include <cmath>

namespace engine::shapes2d {

namespace {

Vector2 ClosestOnBox(Vector2 p, const Shape2D& box) {
    Vector2 lo = box.center - box.halfSize, hi = box.center + box.halfSize;
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

std::optional<SegmentHit> SegmentCircle(Vector2 from, Vector2 to, Vector2 c, float r) {
    Vector2 d = to - from;
    Vector2 f = from - c;
    // Zero or less means the start is inside the circle or on its outline. A zero-length segment
    // there still hits, with a zero normal.
    float cc = Vector2::Dot(f, f) - r * r;
    if (cc <= 0) {
        Vector2 n = d.sqrMagnitude() > 0 ? (-d).normalized() : Vector2{};
        return SegmentHit{0, from, n};
    }
    float a = Vector2::Dot(d, d);
    if (a <= 0) return std::nullopt;
    float b = 2 * Vector2::Dot(f, d);
    float disc = b * b - 4 * a * cc;
    if (disc < 0) return std::nullopt;
    // The smaller root is the entry point. The start is outside here, so both roots share a sign
    // and a negative one means the circle lies behind. From (0,0) to (10,0) with a circle of
    // radius 1 at (5,0): a=100, b=-100, cc=24, disc=400, t=0.4, hit at (4,0).
    float t = (-b - std::sqrt(disc)) / (2 * a);
    if (t < 0 || t > 1) return std::nullopt;
    Vector2 p = from + d * t;
    return SegmentHit{t, p, (p - c).normalized()};
}

std::optional<SegmentHit> SegmentBox(Vector2 from, Vector2 to, const Shape2D& box) {
    Vector2 lo = box.center - box.halfSize, hi = box.center + box.halfSize;
    Vector2 d = to - from;
    if (from.x >= lo.x && from.x <= hi.x && from.y >= lo.y && from.y <= hi.y) {
        Vector2 n = d.sqrMagnitude() > 0 ? (-d).normalized() : Vector2{};
        return SegmentHit{0, from, n};
    }
    // tmin and tmax bound the part of the segment inside the slabs tested so far; once they cross,
    // the box is missed.
    float tmin = 0, tmax = 1;
    Vector2 normal;
    const float o[2] = {from.x, from.y}, dir[2] = {d.x, d.y}, mn[2] = {lo.x, lo.y}, mx[2] = {hi.x, hi.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(dir[axis]) < 1e-12f) {
            if (o[axis] < mn[axis] || o[axis] > mx[axis]) return std::nullopt;
            continue;
        }
        float inv = 1.0f / dir[axis];
        float t1 = (mn[axis] - o[axis]) * inv, t2 = (mx[axis] - o[axis]) * inv;
        // The entry side faces against the motion: moving up an axis enters at the low side (-1),
        // moving down it swaps the two crossings and enters at the high side (+1).
        float sign = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        // The latest entry over both axes is the real one, so its axis supplies the normal; on an
        // exact corner tie x keeps it.
        if (t1 > tmin) {
            tmin = t1;
            normal = axis == 0 ? Vector2{sign, 0} : Vector2{0, sign};
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    return SegmentHit{tmin, from + d * tmin, normal};
}

}  // namespace

bool CircleOverlapsShape(Vector2 c, float r, const Shape2D& s) {
    if (s.kind == Shape2D::Kind::Circle) {
        float rr = r + s.radius;
        return (c - s.center).sqrMagnitude() <= rr * rr;
    }
    return (c - ClosestOnBox(c, s)).sqrMagnitude() <= r * r;
}

bool ShapesOverlap(const Shape2D& a, const Shape2D& b) {
    if (a.kind == Shape2D::Kind::Circle) return CircleOverlapsShape(a.center, a.radius, b);
    if (b.kind == Shape2D::Kind::Circle) return CircleOverlapsShape(b.center, b.radius, a);
    return a.bounds().Overlaps(b.bounds());
}

std::optional<SegmentHit> SegmentCast(Vector2 from, Vector2 to, const Shape2D& s) {
    return s.kind == Shape2D::Kind::Circle ? SegmentCircle(from, to, s.center, s.radius) : SegmentBox(from, to, s);
}

std::optional<Vector2> Separation(const Shape2D& m, const Shape2D& f) {
    using K = Shape2D::Kind;
    if (m.kind == K::Circle && f.kind == K::Circle) {
        Vector2 d = m.center - f.center;
        float rr = m.radius + f.radius;
        float dist2 = d.sqrMagnitude();
        if (dist2 >= rr * rr) return std::nullopt;
        float dist = std::sqrt(dist2);
        // With coinciding centres there is no direction to normalise, so the push goes straight
        // up.
        Vector2 n = dist > 1e-6f ? d / dist : Vector2{0, 1};
        return n * (rr - dist);
    }
    if (m.kind == K::Circle) {
        Vector2 q = ClosestOnBox(m.center, f);
        Vector2 d = m.center - q;
        float dist2 = d.sqrMagnitude();
        if (dist2 > 0) {
            if (dist2 >= m.radius * m.radius) return std::nullopt;
            float dist = std::sqrt(dist2);
            return d / dist * (m.radius - dist);
        }
        // Centre inside the box: leave through the nearest side.
        Vector2 lo = f.center - f.halfSize, hi = f.center + f.halfSize;
        // Depth from each side. For a box spanning x 0 to 4 and a circle of radius 1 at x=1, left
        // is 1 and the push is -2, leaving the centre at -1, just touching.
        float left = m.center.x - lo.x, right = hi.x - m.center.x, down = m.center.y - lo.y, up = hi.y - m.center.y;
        float best = std::min({left, right, down, up});
        if (best == left) return Vector2{-(left + m.radius), 0};
        if (best == right) return Vector2{right + m.radius, 0};
        if (best == down) return Vector2{0, -(down + m.radius)};
        return Vector2{0, up + m.radius};
    }
    if (f.kind == K::Circle) {
        // Swapping the arguments reaches the circle-against-box branch above; the sign flips
        // because the push was computed for the other shape.
        auto s = Separation(f, m);
        if (!s) return std::nullopt;
        return -*s;
    }
    Vector2 d = m.center - f.center;
    float px = m.halfSize.x + f.halfSize.x - std::fabs(d.x);
    float py = m.halfSize.y + f.halfSize.y - std::fabs(d.y);
    if (px <= 0 || py <= 0) return std::nullopt;
    // Pushes along the axis of least penetration, away from the fixed centre. Equal depths go to
    // y, and equal centres to the positive side.
    if (px < py) return Vector2{d.x < 0 ? -px : px, 0};
    return Vector2{0, d.y < 0 ? -py : py};
}

}  // namespace engine::shapes2d
