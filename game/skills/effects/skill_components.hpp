#pragma once

#include <string>

#include "engine/core/game_object.hpp"

namespace game {

// Registers the components that skill templates name (effects, animations, marker) by type name.
void RegisterSkillComponents();

// The root of the skill template at a content path under "templates/", or null for an empty path or a template
// that does not load. Loaded templates are kept by path; a failed load is tried again at the next use.
const engine::GameObject* LoadSkillTemplateRoot(const std::string& path);

// A component of a skill template's root, or null.
template <typename T>
const T* LoadSkillTemplate(const std::string& path) {
    const engine::GameObject* root = LoadSkillTemplateRoot(path);
    return root ? root->GetComponent<T>() : nullptr;
}

}  // namespace game
