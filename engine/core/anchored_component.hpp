#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

// A component that places its object by a position against anchors (a UI rectangle) rather than by its Transform.
// Code that moves objects of any kind (position tweens) moves this position when the object has one.
class AnchoredComponent : public Component {
public:
    virtual Vector2 anchoredPosition() const = 0;
    virtual void SetAnchoredPosition(Vector2 v) = 0;
};

}  // namespace engine
