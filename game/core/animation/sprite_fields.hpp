#pragma once

#include <vector>

#include "engine/core/fields.hpp"
#include "game/data/sprite_ref.hpp"

namespace game {

// A list of sprites as its references ("sheet#frame"), for templates, copies and dumps.
void VisitSpriteRefs(engine::FieldVisitor& v, const char* name, std::vector<SpriteRef>& sprites);

// Registers the actor and animation components by type name, for templates.
void RegisterCoreComponents();

}  // namespace game
