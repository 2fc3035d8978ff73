#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "game/ui/tab_info.hpp"

namespace engine {
class Transform;
}

namespace game {

class ObserverMessage;
class UIMissionPopup_detail;
class UIMissionPopup_list;
class UIMissionPopup_quest;
class UIMissionPopup_waitList;

// The mission window: the missions in progress with the detail of the selected one, the sub missions waiting to be
// taken, and the quests. It owns no mission data; its views read the local player.
class UIMissionPopup : public engine::Component {
public:
    enum class MissionTab : int32_t { mission = 0, waitMission = 1, quest = 2 };
    static constexpr const char* EmptyText = "-";
    static constexpr size_t TabCount = 3;

    engine::Ref<engine::GameObject> panel;
    std::array<TabInfo_panel, TabCount> tabInfos;
    engine::Ref<UIMissionPopup_detail> missionPopup_detail;
    engine::Ref<UIMissionPopup_list> missionPopup_list;
    engine::Ref<UIMissionPopup_waitList> missionPopup_waitList;
    engine::Ref<UIMissionPopup_quest> missionPopup_quest;
    bool isShow = false;
    int32_t selectIndex = 0;
    MissionTab currentTab = MissionTab::mission;

    void Initialize();
    void InitializeObserver();
    void Open(int index);
    void Close();
    bool IsShow() const { return isShow; }
    void OnClickTab(int tab);
    void SetTab(int tab);
    void RefreshMission(int index);
    void RefreshObserver(const ObserverMessage& message);

    void VisitFields(engine::FieldVisitor& v) override;
    static UIMissionPopup* Create(engine::Transform* parent);

private:
    bool observing = false;
};

}  // namespace game
