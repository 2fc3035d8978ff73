#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/recycling_list.hpp"
#include "game/data/character_records.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace engine::ui

namespace game {

// One ranking line: rank, nickname, shown score and, for the first ranks, a coloured icon; a tap opens the ranked
// player's information. The popup's own line is one too, filled by the popup.
class UIRankingSlot : public engine::ui::ScrollEntry<RankEntry> {
public:
    engine::Ref<engine::ui::Image> RankIcon;
    engine::Ref<engine::ui::Text> RankText;
    engine::Ref<engine::ui::Text> NickNameText;
    engine::Ref<engine::ui::Text> ScoreText;
    engine::Ref<engine::ui::Button> SelectButton;
    std::string NickName;

    void UpdateScrollObject(const RankEntry& entry, int32_t itemIndex) override;
    static engine::Color GetRankIconColor(int32_t rank);

    void VisitFields(engine::FieldVisitor& v) override;
};

// One server ranking at a time: its title, the top list and the player's own line. Kept five minutes for the
// ranking last loaded, over the backend link's own three-minute cache.
class UIRankingPopup : public engine::Component {
public:
    static engine::Ref<UIRankingPopup>& instance();

    engine::Ref<engine::ui::Text> RankingNameText;
    engine::Ref<UIRankingSlot> MyRankingSlot;
    engine::Ref<UIRankingSlot> RankingSlotPrefab;
    engine::Ref<engine::GameObject> RankPanel;
    engine::Ref<engine::ui::ScrollRect> dynamicScrollRect;
    // Said in the list's place while nobody is ranked yet.
    engine::Ref<engine::ui::Text> EmptyRankText;
    std::vector<engine::Color> iconRankColor{engine::Color(1.0f, 0.84f, 0.0f, 1.0f),
                                             engine::Color(0.78f, 0.8f, 0.82f, 1.0f),
                                             engine::Color(0.8f, 0.5f, 0.2f, 1.0f)};

    std::string selectTableName;
    std::chrono::system_clock::time_point refreshTime{};
    // The ranking's score writes when it was last read here.
    int32_t readAtScoreWrites = 0;
    std::vector<RankEntry> CacheRankList;
    int32_t CacheMyRank = -1;
    int64_t CacheMyRankScore = -1;
    engine::ui::RecyclingScrollList<RankEntry> rankScroll;
    bool isScrollInitiated = false;
    int32_t divGap = 1;

    void OpenStageRanking();
    void OpenPVPRanking();
    void OpenRanking(const std::string& tableKey, const std::string& title, int32_t gap);
    void RefreshRankingList(int32_t gap);
    void CloseRanking();
    int32_t GetDivGap() const { return divGap; }

    // The score as the list shows it: divided by the divisor, truncated, at least 0; 0 for a divisor of 0.
    static std::string ShownScore(int64_t score, int32_t gap);

    static UIRankingPopup* Create(engine::Transform* parent);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
