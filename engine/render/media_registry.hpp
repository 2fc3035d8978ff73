#pragma once

namespace engine {

// Registers every engine component and content loader (drawing, sound, maps, physics, navigation, tweens and
// widgets), so templates and content can name them. Safe to call again.
void RegisterMediaComponents();

}  // namespace engine
