#pragma once

#include <chrono>
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

struct DungeonDamageRaceRewardInfo;
struct DungeonPvpRewardInfo;

// One rank reward of the damage race: a place or a top-percentage band, and the reward.
class UIDamageRaceDungeonPopupRewardSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txt_rank;
    engine::Ref<engine::ui::Text> txt_reward;

    void Initialize(const DungeonDamageRaceRewardInfo& info);
    void VisitFields(engine::FieldVisitor& v) override;
};

// The entry of the damage race: its rank rewards, today's entries, how many tamers take part in the race's
// ranking, and the enter button that starts the matching.
class UIDamageRaceDungeonPopup : public engine::Component {
public:
    static constexpr int joinPlayerCountCacheSeconds = 120;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<UIDamageRaceDungeonPopupRewardSlot> originalSlot;
    engine::Ref<engine::Transform> content;
    engine::Ref<engine::GameObject> rankInfoPanel;
    engine::Ref<engine::ui::Text> txt_rankInfo;
    engine::Ref<engine::ui::Text> txt_enterCount;

    bool isShow = false;
    bool isInitialized = false;
    int32_t joinPlayerCount = 0;
    std::chrono::system_clock::time_point joinPlayerCountExpireTime = std::chrono::system_clock::time_point::min();

    void Open();
    void Initialize();
    void OnClickOpenRank();
    void OnClickCloseRank();
    void OnClickEnter();
    void Close();
    bool IsShow() const { return isShow; }

    static UIDamageRaceDungeonPopup* Create(engine::Transform* parent);
    static void RegisterMethods();
    void VisitFields(engine::FieldVisitor& v) override;
};

// One rank reward of the PvP ranking.
class UIPvpDungeonPopupRewardSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txt_rank;
    engine::Ref<engine::ui::Text> txt_reward;

    void Initialize(const DungeonPvpRewardInfo& info);
    void VisitFields(engine::FieldVisitor& v) override;
};

// The entry of PvP: the ranking's rewards, today's entries, the enter button (or a disabled one while the PvP
// table sets no daily limit) and the PvP ranking.
class UIPvpDungeonPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<UIPvpDungeonPopupRewardSlot> originalSlot;
    engine::Ref<engine::Transform> content;
    engine::Ref<engine::GameObject> obj_enterButton;
    engine::Ref<engine::GameObject> obj_disableButton;
    engine::Ref<engine::ui::Text> txt_enterCount;

    bool isInitialized = false;
    bool isShow = false;

    void Open();
    void Close();
    void Initialize();
    bool IsShow() const { return isShow; }
    void OnClickEnter();
    void OnClickRubyEnter() { OnClickEnter(); }
    void OpenPVPRanking();
    void SetEnterState(int32_t state);

    static UIPvpDungeonPopup* Create(engine::Transform* parent);
    static void RegisterMethods();
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
