#pragma once

#include "game/panel/ui/bottom/ui_bottom_base.hpp"

namespace engine {
class Transform;
}

namespace game {

// The bottom panel's shop page: showing it opens the shop popup, hiding it closes the popup.
class UIBottomShop : public UIBottomBase {
public:
    void Open() override;
    void Close() override;

    static UIBottomShop* Create(engine::Transform* parent);
};

}  // namespace game
