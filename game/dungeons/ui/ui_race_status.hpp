#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/backend/ranking_records.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/dungeons/race/race_ranking.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class TweenCanvasGroupAlpha;
class TweenScale;

// One row of the race's live ranking: place, name, score and the bar of the floor being fought.
class UIStageStatus_damageRaceRankSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txt_rank;
    engine::Ref<engine::ui::Text> txt_name;
    engine::Ref<engine::ui::Text> txt_score;
    engine::Ref<engine::ui::Image> rankIcon;
    engine::Ref<engine::GameObject> obj_empty;
    engine::Ref<engine::Transform> trans_health;
    engine::Ref<engine::ui::Image> img_currentHealth;
    engine::Ref<engine::ui::Image> img_nextHealth;
    engine::Ref<TweenCanvasGroupAlpha> tween_alpha;
    engine::Ref<TweenScale> tween_scale;

    void SetSlot(int32_t rank, const std::string& name, double damage, bool highlight);
    void SetEmpty(bool empty);
    void VisitFields(engine::FieldVisitor& v) override;
};

// The race's live ranking: once a second the opponents' replayed damage moves on, they are sorted, and the local
// player is shown with its nearest neighbours.
class UIStageStatus_damageRaceRank : public engine::Component {
public:
    static constexpr float dungeonPlayTime = RaceRankEntry::dungeonPlayTime;
    static constexpr float startDelayTime = 6;
    static constexpr float refreshInterval = 1;

    std::vector<engine::Ref<UIStageStatus_damageRaceRankSlot>> slots;
    float refreshTimer = 0;
    float playTime = 0;
    std::vector<RaceRankEntry> rankEntries;
    std::string myNickname;
    bool isPaused = false;
    int32_t lastMyRank = -1;

    static std::vector<RaceOpponentInfo>& GetTempUserInfos() { return DamageRaceFillIns(); }
    void SetUserInfos(const std::vector<RaceOpponentInfo>* users);
    void OnEnable() override { isPaused = true; }
    void Update() override;
    void Refresh();

    void VisitFields(engine::FieldVisitor& v) override;
};

// The bar over a damage race: time left, the boss's floor health coloured by floor, the floor counter, the exit
// and the live ranking.
class UIStageStatus_damageRace : public engine::Component {
public:
    static constexpr double exitDelaySeconds = 5;
    static constexpr double timeBarSeconds = 60;

    engine::Ref<engine::Transform> trans_timeBar;
    engine::Ref<engine::Transform> trans_healthBar;
    engine::Ref<engine::ui::Image> img_currentHealth;
    engine::Ref<engine::ui::Image> img_nextHealth;
    engine::Ref<engine::ui::Text> txt_floor;
    engine::Ref<TweenScale> tweenFloor;
    engine::Ref<UIStageStatus_damageRaceRank> damageRaceRank;
    engine::Ref<engine::ui::Text> txt_name;

    std::chrono::system_clock::time_point endTime{};
    std::chrono::system_clock::time_point exitEnableTime{};

    static const std::array<engine::Color, 6>& floorHealthColors();
    static const std::array<engine::Color, 4>& rankColors();
    static engine::Color GetRankColor(int32_t rank);
    static engine::Color GetFloorCurrentHealthColor(int32_t floor);
    static engine::Color GetFloorNextHealthColor(int32_t floor);

    void Open(std::chrono::system_clock::time_point end, const std::vector<RaceOpponentInfo>* users);
    void Close();
    bool IsOpen() const;
    void SetDamageRaceHealthColor(int32_t floor);
    void ChangeDamageRaceHealth(const DamageRaceHealthMessage& message);
    void InitializeObserver();
    void OnClickExit();
    void SetExitEnableTime();
    void Update() override;

    static UIStageStatus_damageRace* Create(engine::Transform* parent);
    static void RegisterMethods();
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
