#pragma once

#include <string>

#include "engine/core/math.hpp"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace game {

// The world objects of the breakable and usable props, built in code as the map's other objects are: a trigger
// the player walks into, the pictures and animations each prop switches, and a speech bubble over it. Each returns
// the prop's root object, active.
engine::GameObject* BuildPropBoxObject(engine::Scene& scene, engine::Transform* parent, engine::Vector2 at,
                                       int propIntKey);
// A pedlar's box, unbound until its pedlar claims it.
engine::GameObject* BuildPropPedlarBoxObject(engine::Scene& scene, engine::Transform* parent, engine::Vector2 at);
engine::GameObject* BuildPropSignObject(engine::Scene& scene, engine::Transform* parent, engine::Vector2 at,
                                        const std::string& messageKey);
engine::GameObject* BuildPropItemObject(engine::Scene& scene, engine::Transform* parent, engine::Vector2 at);
engine::GameObject* BuildPropSkillItemObject(engine::Scene& scene, engine::Transform* parent, engine::Vector2 at);

}  // namespace game
