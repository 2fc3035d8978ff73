#pragma once

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Transform;
class Scene;

// Copies an object tree: GameObjects, Transforms and components with their stored fields (VisitFields).
// References inside the copied tree point to the copy; references outside it stay. The copy goes under `parent`
// (its scene), or becomes a root of the active scene; it is woken (Awake/OnEnable) once complete, if active.
// The copy's root is named after the original with "(Clone)" appended. Null (logged) when the original is null.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position, Transform* parent = nullptr);
// Copies into a given scene as a root object.
GameObject* InstantiateInScene(const GameObject* original, Scene& scene);

// A text dump of a tree: names, active flags, layers, tags, transforms and every component's fields, one per line,
// indented by depth; references are shown as paths from the dumped root (or "<outside> name").
std::string DumpTree(const GameObject& root);

// Path of an object from the root of its tree ("a/b/c").
std::string PathOf(const GameObject& obj);

}  // namespace engine
