#pragma once

#include <functional>

#include "engine/core/math.hpp"

namespace engine {

class GameObject;
class Object;

// A property of a component reached through a getter and setter, with the component that owns it (a tween of
// the property dies with that owner).
template <typename T>
struct TweenProperty {
    Object* owner = nullptr;
    std::function<T()> get;
    std::function<void(T)> set;

    explicit operator bool() const { return owner && get && set; }
};

// How authored tweens find the properties of kinds this library cannot name (it sits below drawing and
// widgets): the colour of a sprite, image or text, the alpha of a canvas group, the anchored position of a UI
// rectangle. The layers that define those kinds add finders at start-up; finders are tried in the order added and
// the first that answers for the object wins.
class TweenBindings {
public:
    using ColorFinder = std::function<TweenProperty<Color>(GameObject&)>;
    using FloatFinder = std::function<TweenProperty<float>(GameObject&)>;
    using Vector2Finder = std::function<TweenProperty<Vector2>(GameObject&)>;

    static void AddColor(ColorFinder finder);
    // An alpha of its own (a canvas group), tried before the alpha of a colour.
    static void AddAlpha(FloatFinder finder);
    static void AddAnchoredPosition(Vector2Finder finder);

    static TweenProperty<Color> FindColor(GameObject& object);
    // An alpha finder's answer, else the alpha channel of the object's colour.
    static TweenProperty<float> FindAlpha(GameObject& object);
    static TweenProperty<Vector2> FindAnchoredPosition(GameObject& object);

    static void ResetForTests();
};

}  // namespace engine
