#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/recycling_list.hpp"
#include "game/backend/ranking_records.hpp"
#include "game/social/guild_records.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class InputField;
class ScrollRect;
class Text;
}  // namespace engine::ui

namespace game {

class UIGuildSlot;

// The guild window: random guilds, creating a guild for gems, finding one by name, one guild's page with its
// members, join requests, leaving, and managing the own guild's members and applicants by position. Every change
// is a call to the service followed by a reload; the service decides who may do what.
class UIServerGuild : public engine::Component {
public:
    using Time = std::chrono::system_clock::time_point;
    using GuildPtr = std::shared_ptr<GuildInfo>;

    static engine::Ref<UIServerGuild>& instance();

    int32_t NeedGem = 1000;
    std::vector<engine::Color> GuildPositionColor{engine::Color(1.0f, 0.73f, 0.0f, 1.0f),
                                                  engine::Color(0.45f, 0.75f, 1.0f, 1.0f),
                                                  engine::Color(0.75f, 0.75f, 0.75f, 1.0f)};

    engine::Ref<engine::GameObject> GuildPanel;
    engine::Ref<engine::GameObject> CreatePanel;
    engine::Ref<engine::GameObject> SearchPanel;
    engine::Ref<engine::GameObject> GuildInfoPanel;
    engine::Ref<engine::GameObject> ManagerPanel;
    engine::Ref<engine::GameObject> ManagerPopUPPanel;
    engine::Ref<engine::GameObject> JoinManagerPanel;

    engine::Ref<UIGuildSlot> guildSlotPrefab;
    engine::Ref<engine::Transform> guildContent;
    engine::Ref<engine::GameObject> obj_guildList;
    engine::Ref<engine::GameObject> obj_emptyGuild;
    engine::Ref<engine::GameObject> CreateButton;
    engine::Ref<engine::GameObject> MyGuildButton;
    engine::Ref<engine::GameObject> ManagerButton;
    engine::Ref<engine::GameObject> GuildJoinButton;
    engine::Ref<engine::GameObject> GuildExitButton;
    engine::Ref<engine::ui::InputField> GuildSearchInput;
    engine::Ref<engine::ui::InputField> GuildCreateInput;
    // On the create panel: what a guild costs and the gems the player has.
    engine::Ref<engine::ui::Text> GuildPriceText;
    engine::Ref<engine::ui::Text> GuildNameText;
    engine::Ref<engine::ui::Text> GuildMemberCountText;
    engine::Ref<engine::GameObject> GuildMemberInfoSlotPrefab;
    engine::Ref<engine::ui::ScrollRect> guildInfoDynamicScrollRect;
    engine::Ref<engine::GameObject> GuildMemberManagerSlotPrefab;
    engine::Ref<engine::ui::ScrollRect> guildManagerDynamicScrollRect;
    engine::Ref<engine::ui::Text> ManagerPopUPNickNameText;
    engine::Ref<engine::ui::Text> ManagerPopUPPositionNameText;
    engine::Ref<engine::ui::Image> ManagerPopUPIconImage;
    engine::Ref<engine::GameObject> ManagerPopUPMasterButton;
    engine::Ref<engine::GameObject> ManagerPopUPViceButton;
    engine::Ref<engine::GameObject> ManagerPopUPReleaseViceButton;
    engine::Ref<engine::GameObject> ManagerPopUPDeleteButton;
    engine::Ref<engine::ui::ScrollRect> guildJoinDynamicScrollRect;
    engine::Ref<engine::GameObject> guildJoinSlotPrefab;

    std::vector<GuildPtr> guildList;
    Time guildRefreshTime{};
    std::vector<GuildJoinUserInfo> joinUserList;
    Time joinRefreshTime{};
    Time refreshButtonTime{};
    std::string shownGuildInDate;
    GuildPtr shownGuild;
    std::optional<GuildUserInfo> selectedMember;
    engine::ui::RecyclingScrollList<GuildUserInfo> memberInfoScroll;
    engine::ui::RecyclingScrollList<GuildUserInfo> memberManagerScroll;
    engine::ui::RecyclingScrollList<GuildJoinUserInfo> joinRequestScroll;
    bool memberInfoScrollReady = false;
    bool memberManagerScrollReady = false;
    bool joinRequestScrollReady = false;

    void GuildPanelOpen();
    void GuildPanelClose();
    void GuildListRefresh();
    void CreateOpen();
    void CreateClose();
    void CreateGuild();
    void MyGuildOpen();
    void SearchOpen();
    void SearchClose();
    void SerarchGuild();
    void GuildInfoOpen(const std::string& guildInDate, GuildPtr guild, bool reload);
    void GuildInfoClose();
    void RefreshButtonOn();
    void GuildJoin();
    void GuildExit();
    static std::vector<GuildUserInfo> GuildMemberOrder(const std::vector<GuildUserInfo>& members);
    void GuildManagerPanelOpen();
    void GuildManagerPanelClose();
    void ManagerPopUPOpen(const GuildUserInfo& member);
    void ManagerPopUPClose();
    void NominateMaster();
    void NominateViceMaster();
    void ReleaseViceMaster();
    void ExpelMember();
    void GuildJoinPanelOpen();
    void GuildJoinPanelClose();
    void GuildJoinListRefresh();
    void JoinApply(const GuildJoinUserInfo& request);
    void JoinDelete(const GuildJoinUserInfo& request);

    // The colour of a position; white for a value the window has no colour for.
    engine::Color PositionColor(GuildPosition position) const;

    // Builds the window with its panels, hidden, under a parent.
    static UIServerGuild* Create(engine::Transform* parent);

    void Awake() override;
    void OnDestroy() override;

private:
    enum class ManageAction { NominateMaster, NominateViceMaster, ReleaseViceMaster, Expel };
    void Manage(ManageAction action);
};

}  // namespace game
