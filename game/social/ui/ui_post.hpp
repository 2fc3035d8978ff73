#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/social/post_level_rewards.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class Player;
struct SpriteRef;

// The first row of the post box: the next unclaimed level reward with its claim button, disabled below its level.
class UIPostLevelRewardSlot : public engine::Component, public PostLevelRewards {
public:
    engine::Ref<engine::ui::Text> LevelText;
    engine::Ref<engine::ui::Text> MsgText;
    engine::Ref<engine::ui::Text> AmountText;
    engine::Ref<engine::GameObject> obj_disableButton;

    static bool EnableSlot(const Player& player);
    static bool EnableSlot();
    void RefreshSlot();
    void DisableSlot();
    void OnClickSlot();
};

// One post.
struct PostInfo {
    std::string Indate;
    std::string ItemName;
    int64_t Amount = 0;
    std::string Title;
    std::chrono::system_clock::time_point ExpireTime{};
    std::string Msg;
};

// One post row.
class UIPostSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Text> TimeText;
    engine::Ref<engine::ui::Text> PostMsgText;
    engine::Ref<engine::ui::Text> MsgText;
    engine::Ref<engine::ui::Image> ItemIcon;
    engine::Ref<engine::ui::Text> AmountText;
    engine::Ref<engine::ui::Button> RecvButton;

    void VisitFields(engine::FieldVisitor& v) override;
};

// The mailbox: the operators' posts, each received once with its reward, behind the level reward row; beside them
// the rank reward posts, which no view lists.
class UIPost : public engine::Component {
public:
    static engine::Ref<UIPost>& instance();

    engine::Ref<UIPostSlot> postSlotPrefab;
    engine::Ref<engine::Transform> content;
    engine::Ref<UIPostLevelRewardSlot> levelRewardSlot;
    engine::Ref<engine::GameObject> PostPanel;
    engine::Ref<engine::GameObject> EmptyPostPanel;

    std::vector<PostInfo> PostInfoList;
    std::chrono::system_clock::time_point lastRefreshTime{};
    // The reward posts of the season-reward rankings: only the last ranking that answered.
    std::vector<PostInfo> RacePostInfoList;
    std::chrono::system_clock::time_point lastRaceRefreshTime{};

    void OpenPanel();
    void ClosePanel();
    void RefreshPanel();
    void RecvPostItem(const PostInfo& post);
    bool AddResource(const std::string& itemName, int64_t amount);
    bool CanAddResource(const std::string& itemName) const;
    const SpriteRef* GetResourceImage(const std::string& itemName) const;
    void RefreshRacePanel();
    void RecvRacePostItem(const PostInfo& post);
    void OpenRankPostPanel();

    static UIPost* Create(engine::Transform* parent);

    void Awake() override;
    void OnDestroy() override;

private:
    void RemovePost(const std::string& indate);
    void RemoveRacePost(const std::string& indate);
    // Adds a reward the service has handed over; one the game cannot add is shown as not received.
    void GrantReceived(const std::string& indate, const std::string& itemName, int64_t amount);
};

}  // namespace game
