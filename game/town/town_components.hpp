#pragma once

namespace game {

// Registers the town's components by type name, for templates.
void RegisterTownComponents();

}  // namespace game
