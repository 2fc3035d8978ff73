#pragma once

namespace game {

// Registers the prop and drop components by type name, so their templates can be read.
void RegisterPropComponents();

}  // namespace game
