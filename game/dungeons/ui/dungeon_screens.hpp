#pragma once

#include "engine/core/ref.hpp"
#include "game/ui/screen_set.hpp"

namespace game {

class UIDamageRaceDungeonPopup;
class UIDungeonMatchingPopup;
class UIDungeonResultPopup;
class UIFieldDungeonPopup;
class UIPvpDungeonPopup;
class UIPvpMatchingPopup;
class UIStageStatus;
class UIStageStatus_boss;
class UISummonDungeonPopup;

// The dungeons' screens on the play screen, built by `AttachDungeonUi`: the map-name and boss bars, the entry
// popups of the summon, field, damage race and duel dungeons, the result and the two matching screens.
class DungeonScreens final : public ScreenSetOf<DungeonScreens> {
public:
    engine::Ref<UIStageStatus> stageStatus;
    // The boss bar of the summon and trainer dungeons, shown over the locked bottom view.
    engine::Ref<UIStageStatus_boss> stageStatus_boss;
    engine::Ref<UISummonDungeonPopup> summonDungeonPopup;
    engine::Ref<UIFieldDungeonPopup> fieldDungeonPopup;
    engine::Ref<UIDamageRaceDungeonPopup> damageRaceDungeonPopup;
    engine::Ref<UIPvpDungeonPopup> pvpDungeonPopup;
    engine::Ref<UIDungeonResultPopup> dungeonResultPopup;
    engine::Ref<UIDungeonMatchingPopup> dungeonMatchingPopup;
    engine::Ref<UIPvpMatchingPopup> pvpMatchingPopup;

    // Shuts the dungeons' entry popups and the result.
    void CloseAll() override;
};

}  // namespace game
