#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Transform;
}
namespace engine::ui {
class Button;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class ObserverMessage;
class Player;

// One row of the mission tracker: a short objective line, the count and the place it leads to, a progress bar and a
// completion mark. Its two buttons report the mission's position in the player's progress list.
class UILeftMissionSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txt_missionName;
    engine::Ref<engine::ui::Text> txt_missionInfo;
    engine::Ref<engine::ui::Slider> slider_progress;
    engine::Ref<engine::GameObject> obj_complete;
    engine::Ref<engine::ui::Button> btn_move;
    int32_t missionIndex = 0;
    std::function<void(int32_t)> onClickSlotDelegate;
    std::function<void(int32_t)> onClickMoveDelegate;

    void SetDelegate(int32_t index, std::function<void(int32_t)> onClickSlot, std::function<void(int32_t)> onClickMove);
    void OnClickSlot();
    void OnClickMove();
    void VisitFields(engine::FieldVisitor& v) override;
};

// The mission tab of the left window: the local player's missions in progress, the main mission first, then the
// sub missions the most advanced first. It rebuilds on every mission message while it is shown.
class UILeftMission : public engine::Component {
public:
    static constexpr size_t NameMaxUnits = 10;

    struct MissionProgressInfo {
        int32_t missionIndex = 0;
        float progressRate = 0;
    };

    engine::Ref<engine::GameObject> panel;
    engine::Ref<UILeftMissionSlot> originalSlot;
    engine::Ref<engine::Transform> content;
    bool isShow = false;

    void Open();
    void Close();
    bool IsShow() const { return isShow; }
    void Refresh();
    void Refresh(Player& player);
    void InitializeObserver();
    void RefreshObserver(const ObserverMessage& message);
    void OnClickSlot(int32_t missionIndex);
    void OnClickMove(int32_t missionIndex);
    // While a height is set (screen pixels), rows that would reach below it stay hidden: the open bottom panel's
    // raised chat strip lies there. With none, every row shows again.
    void KeepRowsAbove(std::optional<float> screenY);
    // The move button of the first row while the tracker is shown; null otherwise.
    engine::ui::Button* GetFirstMissionButton() const;
    // The objective line as the row shows it: more than ten UTF-16 units are cut to nine and "..".
    static std::string ShortLine(const std::string& line);
    // The row's second line: the count against the goal, then the name of the map the mission leads to when known.
    static std::string InfoLine(const Player& player, int32_t missionIndex);

    void VisitFields(engine::FieldVisitor& v) override;

    // Builds the tracker's list under the tab panel, hidden, with rows of that width.
    static UILeftMission* Create(engine::Transform* parent, float rowWidth);

private:
    void ApplyRowFloor();

    bool observing = false;
    std::optional<float> rowFloor;
    int shownRows = 0;
};

}  // namespace game
