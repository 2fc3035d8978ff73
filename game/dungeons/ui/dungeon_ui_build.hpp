#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/data/sprite_ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {
class BaseUITweener;
class TweenCanvasGroupAlpha;
class TweenScale;
}  // namespace game

namespace game::dungeon_ui {

// Builders shared by the dungeon screens. Positions are anchored positions under the given anchor (also the pivot).

// A full-screen dimmed backdrop holding a centred frame of the given size; answers the frame.
engine::GameObject* Backdrop(engine::Transform* parent, const std::string& name, engine::Vector2 frameSize,
                             engine::GameObject*& panel);
engine::ui::Text* Label(engine::Transform* parent, const std::string& name, int fontSize, engine::Vector2 anchor,
                        engine::Vector2 size, engine::Vector2 position, bool left = false);
// A grey cover over an area that swallows its clicks.
engine::GameObject* Cover(engine::Transform* over, const std::string& name);
// A vertical scrolling list of fixed cells, anchored at the top of the parent; answers its content.
engine::Transform* ScrollList(engine::Transform* parent, const std::string& name, engine::Vector2 size,
                              engine::Vector2 position, engine::Vector2 cell);

// A row's highlight, stopped until played: a fade from `fromAlpha` (the row gets the canvas group it drives) and a
// shrink from `fromScale`.
void HighlightTweens(engine::GameObject* row, float fromAlpha, float fromScale, float duration,
                     engine::Ref<TweenCanvasGroupAlpha>& alpha, engine::Ref<TweenScale>& scale);
// Plays a tween again from its beginning.
void Replay(BaseUITweener* tween);
// The exit of a dungeon bar: until it opens, a message with the whole seconds left; then a confirmation whose
// acceptance runs `leave`.
void AskToLeave(std::chrono::system_clock::time_point exitEnableTime, std::function<void()> leave);

}  // namespace game::dungeon_ui
