#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/ui/tab_info.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class OtherPlayer;
class Player;
class UISpritePivotSetter;

enum class PartyTabType : int32_t { nearPlayer = 0, party = 1 };
enum class PartySortType : int32_t { distance = 0, level = 1 };

// One row of the party popup: level, name, costume preview and distance of another player, with its actions.
class UIPartyPopupSlot : public engine::Component {
public:
    using Action = std::function<void(int32_t)>;

    engine::Ref<engine::ui::Text> txt_level;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Image> img_preview;
    engine::Ref<UISpritePivotSetter> pivotSetter;
    engine::Ref<engine::ui::Text> txt_distance;
    engine::Ref<engine::GameObject> obj_disableInvite;
    engine::Ref<engine::ui::Text> txt_button;
    Action onClickSlotDelegate;
    Action onClickButtonDelegate;
    Action onClickWhisper;
    int32_t slotIndex = 0;

    void InitSlot(int32_t index, Action slot, Action button, Action whisper);
    void SetSlot(const Player& local, const OtherPlayer* other);
    void SetDisable();
    void OnClickSlot();
    void OnClickParty();
    void OnClickWhisper();
    void VisitFields(engine::FieldVisitor& v) override;

    static UIPartyPopupSlot* Create(engine::Transform* parent, const char* name, const char* buttonTerm);
};

// The party popup: nearby players with an invite button, the party members with a kick button, both sortable
// by distance or level; any row opens the player's profile or a whisper.
class UIPartyPopup : public engine::Component {
public:
    static constexpr int32_t maxNearRows = 21;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> obj_near_empty;
    engine::Ref<engine::GameObject> obj_party_empty;
    std::array<TabInfo_panel, 2> tabInfos;
    engine::Ref<engine::ui::Text> txt_party;
    std::vector<engine::Ref<UIPartyPopupSlot>> partySlots;
    engine::Ref<UIPartyPopupSlot> originalNearPlayerSlot;
    engine::Ref<engine::Transform> nearPlayerContent;
    std::array<TabInfo, 2> sortButtons;

    int32_t currentTab = 0;
    int32_t sortType = 0;
    bool isShow = false;
    bool isPartySlotsBound = false;
    std::vector<engine::Ref<OtherPlayer>> partyList;
    std::vector<engine::Ref<OtherPlayer>> nearPlayerList;

    // The popup the UI manager holds, for the party code's refresh calls.
    static void TryRefreshInstance();

    virtual void Open();
    virtual void Close();
    void OnClickTab(int32_t tab);
    void OnClickSortDistance();
    void OnClickSortLevel();
    void TryRefresh_Party();
    void SetSortType(int32_t type);
    void Refresh(int32_t tab);
    void RefreshCurrentTab();
    void RefreshParty();
    void RefreshNearPlayers();
    void SearchNearPlayers();
    std::vector<engine::Ref<OtherPlayer>> SortPlayers(const Player& local,
                                                      const std::vector<engine::Ref<OtherPlayer>>& list) const;
    void OnClickPartyMember(int32_t index);
    void OnClickKick(int32_t index);
    void OnClickPartyWhisper(int32_t index);
    void OnClickNearPlayer(int32_t index);
    void OnClickInvite(int32_t index);
    void OnClickNearWhisper(int32_t index);
    void OpenWhisper(OtherPlayer* other);
    void OpenUserInfo(OtherPlayer* other);

    // The popup, closed, under the parent.
    static UIPartyPopup* Create(engine::Transform* parent);
    static void RegisterMethods();

private:
    OtherPlayer* Entry(const std::vector<engine::Ref<OtherPlayer>>& list, int32_t index) const;
};

}  // namespace game
