#pragma once

#include "game/panel/ui/equip/ui_bottom_equip_base.hpp"

namespace engine {
class Transform;
}

namespace game {

// The mission relic entry of the equipment page: opening it opens the relic list popup over the page, closing it
// closes the popup.
class UIBottomEquip_missionRelic : public UIBottomEquip_base {
public:
    void Open() override;
    void Close() override;
    static UIBottomEquip_missionRelic* Create(engine::Transform* parent);
};

}  // namespace game
