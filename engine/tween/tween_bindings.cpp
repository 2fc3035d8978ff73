/*
 * Keeps process-wide lists of finders and asks them in turn for a property of an object. FindAlpha
 * falls back to a property built on the colour's getter and setter when no alpha finder answers.
 */
#include "engine/tween/tween_bindings.hpp"

#include <utility>
#include <vector>

namespace engine {
namespace {

struct Finders {
    std::vector<TweenBindings::ColorFinder> color;
    std::vector<TweenBindings::FloatFinder> alpha;
    std::vector<TweenBindings::Vector2Finder> anchoredPosition;
};

// Built on first use, so finders can be added during static initialisation of other units.
Finders& State() {
    static Finders finders;
    return finders;
}

template <typename T, typename F>
TweenProperty<T> FirstAnswer(const std::vector<F>& finders, GameObject& object) {
    for (const F& find : finders) {
        // Calling an empty std::function would throw.
        if (!find) continue;
        TweenProperty<T> property = find(object);
        if (property) return property;
    }
    return {};
}

}  // namespace

void TweenBindings::AddColor(ColorFinder finder) { State().color.push_back(std::move(finder)); }

void TweenBindings::AddAlpha(FloatFinder finder) { State().alpha.push_back(std::move(finder)); }

void TweenBindings::AddAnchoredPosition(Vector2Finder finder) { State().anchoredPosition.push_back(std::move(finder)); }

TweenProperty<Color> TweenBindings::FindColor(GameObject& object) { return FirstAnswer<Color>(State().color, object); }

TweenProperty<float> TweenBindings::FindAlpha(GameObject& object) {
    if (auto alpha = FirstAnswer<float>(State().alpha, object)) return alpha;
    TweenProperty<Color> color = FindColor(object);
    if (!color) return {};
    TweenProperty<float> alpha;
    alpha.owner = color.owner;
    alpha.get = [get = color.get] { return get().a; };
    // Reads the colour afresh on each set, so only alpha changes: (1, 0.5, 0, 1) set to 0.25 gives
    // (1, 0.5, 0, 0.25), and a colour tween running alongside keeps its red, green and blue.
    alpha.set = [get = color.get, set = color.set](float a) {
        Color c = get();
        c.a = a;
        set(c);
    };
    return alpha;
}

TweenProperty<Vector2> TweenBindings::FindAnchoredPosition(GameObject& object) {
    return FirstAnswer<Vector2>(State().anchoredPosition, object);
}

void TweenBindings::ResetForTests() { State() = Finders{}; }

}  // namespace engine
