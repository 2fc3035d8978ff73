#pragma once

#include "engine/core/ref.hpp"
#include "game/ui/screen_set.hpp"

namespace game {

class UICardBoxDetailPopup;
class UICraftPopup;
class UIItemSettingPopup;
class UIMixMonsterPopup;
class UIMonsterGetPopup;
class UISkillItemDetailPopup;

// The crafting's screens on the play screen, built by `AttachCraftingUi`: the craft and mix popups, the card box
// and skill item details, the item setting and the new monster's fanfare.
class CraftingScreens final : public ScreenSetOf<CraftingScreens> {
public:
    engine::Ref<UICraftPopup> craftPopup;
    engine::Ref<UIMixMonsterPopup> mixMonsterPopup;
    engine::Ref<UICardBoxDetailPopup> cardBoxDetailPopup;
    engine::Ref<UIItemSettingPopup> itemSettingPopup;
    engine::Ref<UISkillItemDetailPopup> skillItemDetailPopup;
    engine::Ref<UIMonsterGetPopup> monsterGetPopup;

    // Shuts the crafting's windows.
    void CloseAll() override;
};

}  // namespace game
