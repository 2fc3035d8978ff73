#pragma once

#include "engine/core/ref.hpp"
#include "game/ui/screen_set.hpp"

namespace game {

class ItemPickupAlarm;

// The props' screens on the play screen, built by `AttachStageUi`: the notices of items picked up.
class PropScreens final : public ScreenSetOf<PropScreens> {
public:
    engine::Ref<ItemPickupAlarm> itemPickupAlarm;
};

}  // namespace game
