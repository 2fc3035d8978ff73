#pragma once

#include "engine/core/ref.hpp"
#include "game/ui/screen_set.hpp"

namespace game {

class MoveMapEffect;
class UIMinimapController;
class UIWorldMap;

// The stage's screens on the play screen, built by `AttachStageUi`: the minimap, the world map and the warp effect
// between maps.
class StageScreens final : public ScreenSetOf<StageScreens> {
public:
    engine::Ref<UIMinimapController> minimapController;
    engine::Ref<UIWorldMap> worldMap;
    engine::Ref<MoveMapEffect> moveMapEffect;

    // Shuts the world map.
    void CloseAll() override;
};

}  // namespace game
