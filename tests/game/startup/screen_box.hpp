#pragma once

#include <algorithm>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace startup_test {

// Where a UI object lies on screen: the bounds of its world corners, named after the object.
struct Box {
    std::string name;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

inline Box BoxOf(const engine::GameObject* go) {
    const auto corners = go->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    Box b{go->name, corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const auto& c : corners) {
        b.x0 = std::min(b.x0, c.x);
        b.y0 = std::min(b.y0, c.y);
        b.x1 = std::max(b.x1, c.x);
        b.y1 = std::max(b.y1, c.y);
    }
    return b;
}

inline bool Overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

}  // namespace startup_test
