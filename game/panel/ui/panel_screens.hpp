#pragma once

#include "engine/core/ref.hpp"
#include "game/ui/screen_set.hpp"

namespace game {

class UIBottom;
class UICardDetailPopup;
class UIContentItemDetailPopup;
class UICostumePopup;
class UIEquipPopup;
class UIEquipRelicListPopup;
class UIMissionRelicDetailPopup;
class UIPartyPopup;
class UISkillPopup;
class UISummonPopup;

// The character panel's screens on the play screen: the bottom panel with the popups over it (`BuildCharacterPanel`)
// and the party popup (built with the chat, whose party tab opens it).
class PanelScreens final : public ScreenSetOf<PanelScreens> {
public:
    engine::Ref<UIBottom> bottom;
    engine::Ref<UIEquipPopup> equipPopup;
    engine::Ref<UICostumePopup> costumePopup;
    engine::Ref<UISummonPopup> summonPopup;
    engine::Ref<UICardDetailPopup> cardDetailPopup;
    engine::Ref<UIContentItemDetailPopup> contentItemDetailPopup;
    engine::Ref<UIMissionRelicDetailPopup> missionRelicDetailPopup;
    engine::Ref<UIEquipRelicListPopup> equipRelicListPopup;
    engine::Ref<UISkillPopup> skillPopup;
    engine::Ref<UIPartyPopup> partyPopup;

    void InitializeScreens() override;
    void InitializeObservers() override;
    // Shuts the popups over the panel, then the panel, then the detail popups and the party popup.
    void CloseAll() override;
};

}  // namespace game
