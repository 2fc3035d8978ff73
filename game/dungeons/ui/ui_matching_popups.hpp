#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/backend/ranking_records.hpp"
#include "game/data/stage_type.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class TweenCanvasGroupAlpha;
class TweenScale;

// One revealed opponent of the race matching.
class UIDungeonMatchingPopupSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<TweenCanvasGroupAlpha> tween_alpha;
    engine::Ref<TweenScale> tween_scale;

    void SetSlot(const std::string& nickname);
    void ShowSlot();
    void VisitFields(engine::FieldVisitor& v) override;
};

// The race matching: the opponents already found are revealed one by one in random order at random short waits,
// with a counter; the last step hands the list on to start the race.
class UIDungeonMatchingPopup : public engine::Component {
public:
    using MatchingEnd = std::function<void(const std::vector<RaceOpponentInfo>*)>;
    static constexpr float minShowInterval = 0.2f;
    static constexpr float maxShowInterval = 1.0f;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<UIDungeonMatchingPopupSlot> originalSlot;
    engine::Ref<engine::Transform> content;
    engine::Ref<engine::ui::Text> progress_txt;
    engine::Ref<engine::ui::Slider> progress_slider;

    bool isShow = false;
    // The list as opened; absent when opened without one.
    std::optional<std::vector<RaceOpponentInfo>> userInfos;
    MatchingEnd onMatchingEnd;
    std::vector<std::string> nicknames;
    DungeonType dungeonType = DungeonType::None;
    std::vector<engine::Ref<UIDungeonMatchingPopupSlot>> slotList;
    int32_t showCount = 0;
    float showInterval = 0;
    float showTimer = 0;

    void Open(const std::vector<RaceOpponentInfo>* users, const MatchingEnd& callback);
    void StartMatching(const std::vector<std::string>* names, DungeonType kind);
    void SetProgress(int32_t done, int32_t total);
    void EndMatching();
    void Close();
    bool IsShow() const { return isShow; }
    void Update() override;

    static UIDungeonMatchingPopup* Create(engine::Transform* parent);
    void VisitFields(engine::FieldVisitor& v) override;
};

// The short versus screen of a PvP match: both places and nicknames, a start line that grows, holds and darkens,
// then a widening band; at its close time it hands the opponent on to start the fight.
class UIPvpMatchingPopup : public engine::Component {
public:
    using MatchingEnd = std::function<void(const PvpOpponentInfo&)>;
    enum class AnimationState { startLine = 0, startLineHold = 1, bgAni = 2, startIdle = 3, attack = 4, endIdle = 5 };
    static constexpr float startLineDuration = 0.15f;
    static constexpr float startLineHoldDuration = 0.4f;
    static constexpr float bgAniDuration = 0.1f;
    static constexpr float bgGrowLimit = 0.3f;
    static constexpr float bgWidthPerStep = 720;

    engine::Ref<engine::GameObject> panel;
    std::vector<engine::Ref<engine::ui::Text>> txt_playerNames;
    engine::Ref<engine::GameObject> obj_startLine;
    engine::Ref<engine::GameObject> obj_contents;
    engine::Ref<engine::Transform> trans_startLine;
    engine::Ref<engine::ui::Image> img_startLine;
    engine::Ref<engine::ui::RectTransform> animation_bg;
    float popupCloseTime = 2.0f;

    AnimationState animationState = AnimationState::startLine;
    float stateTime = 0;
    float startLineTime = 0;
    float bgTime = 0;
    float openTime = 0;
    PvpOpponentInfo opponent;
    MatchingEnd onMatchingEnd;
    bool isShow = false;

    void Open(const PvpOpponentInfo& opponent, int32_t myRank, const MatchingEnd& callback);
    void Close();
    bool IsShow() const { return isShow; }
    void Update() override;
    void Update_Animation(float dt);
    void SetAnimationState(AnimationState state);
    void UpdateStartLineScale();
    void UpdateStartLineColor();
    void UpdateBackgroundWidth();
    void GrowBackground(float dt);

    static UIPvpMatchingPopup* Create(engine::Transform* parent);
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
