#pragma once

#include "game/panel/ui/bottom/ui_bottom_base.hpp"

namespace engine {
class Transform;
}

namespace game {

// Holds the place of a bottom panel page that is not built yet and says so on screen.
class UIBottomAbsentPage : public UIBottomBase {
public:
    BottomTabType tab = BottomTabType::stat;
    static UIBottomAbsentPage* Create(engine::Transform* parent, BottomTabType tab);
};

}  // namespace game
