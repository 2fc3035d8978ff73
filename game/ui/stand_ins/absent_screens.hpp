#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/log/log.hpp"

namespace game {

class Entity;

// Stand-ins for the windows, popups and panels that the UI manager holds and that later work builds. Each offers
// the operations the manager calls, doing nothing but noting the call when a test traces them.
class AbsentScreen : public engine::Component {
public:
    static void StartTrace() {
        tracing() = true;
        trace().clear();
    }
    static void StopTrace() { tracing() = false; }
    static std::vector<std::string>& trace() {
        static std::vector<std::string> calls;
        return calls;
    }

protected:
    static void Record(const char* call) {
        if (tracing()) trace().emplace_back(call);
    }

private:
    static bool& tracing() {
        static bool on = false;
        return on;
    }
};

class UIDailyReward : public AbsentScreen {
public:
    static int tryOpenCount;
    static void TryOpen() { ++tryOpenCount; }
    virtual void OnClickClose() { Record("UIDailyReward.OnClickClose"); }
};

// Windows that keep their single instance themselves.
class UIEventPopup : public AbsentScreen {
public:
    static engine::Ref<UIEventPopup>& instance() {
        static engine::Ref<UIEventPopup> one;
        return one;
    }
    virtual void ClosePanel() { Record("UIEventPopup.ClosePanel"); }
    virtual void OpenPanel() { Record("UIEventPopup.OpenPanel"); }
};

class UIRestorePackagePopup : public AbsentScreen {
public:
    virtual void Close() { Record("UIRestorePackagePopup.Close"); }
};

class UISeasonPass : public AbsentScreen {
public:
    virtual void Initalize() { Record("UISeasonPass.Initalize"); }
    virtual void InitializeObserver() { Record("UISeasonPass.InitializeObserver"); }
    virtual void ClosePanel() { Record("UISeasonPass.ClosePanel"); }
    virtual void OpenPanel() { Record("UISeasonPass.OpenPanel"); }
};

class UIOfflineRewardPopup : public AbsentScreen {
public:
    virtual void Close() { Record("UIOfflineRewardPopup.Close"); }
};

class UILeftWindow : public AbsentScreen {
public:
    virtual void Initialize() { Record("UILeftWindow.Initialize"); }
    virtual void InitializeObserver() { Record("UILeftWindow.InitializeObserver"); }
    bool open = true;
    void Open() { open = true; }
    void Close() { open = false; }
    virtual bool IsOpenMissionTab() const { return false; }
    virtual void SetMissionAlarm(bool on) {
        Record(on ? "UILeftWindow.SetMissionAlarm(true)" : "UILeftWindow.SetMissionAlarm(false)");
    }
};

class UIMinimapController : public AbsentScreen {
public:
    std::vector<Entity*> items;
    void OnAddItem(Entity* entity);
    void OnRemoveItem(Entity* entity);
};

class UIMissionRelicDetailPopup : public AbsentScreen {
public:
    virtual void Close() { Record("UIMissionRelicDetailPopup.Close"); }
};

class UIGuideDialogue : public AbsentScreen {
public:
};

class UIGuideMessage : public AbsentScreen {
public:
};

class UIReviewPopup : public AbsentScreen {
public:
    virtual void OnNoButton() { Record("UIReviewPopup.OnNoButton"); }
};

class BackEndSaveReward : public AbsentScreen {
public:
    virtual void GetRewardButton() { Record("BackEndSaveReward.GetRewardButton"); }
};

class UIMissionPopup : public AbsentScreen {
public:
    virtual void Initialize() { Record("UIMissionPopup.Initialize"); }
    virtual void InitializeObserver() { Record("UIMissionPopup.InitializeObserver"); }
    virtual void Close() { Record("UIMissionPopup.Close"); }
    virtual void Open(int tab) { Record(tab == 0 ? "UIMissionPopup.Open(0)" : "UIMissionPopup.Open"); }
    virtual bool IsOpen() const { return false; }
};

class DialogueDetailMissionPopup : public AbsentScreen {
public:
    virtual void Close() { Record("DialogueDetailMissionPopup.Close"); }
    // Shows what the outcome at the result index of the mission item leads to; the popup itself is not built yet.
    struct Request {
        int32_t missionItemKey = 0;
        int32_t resultIndex = 0;
    };
    std::vector<Request> opened;
    void Open(int32_t missionItemKey, int32_t resultIndex) {
        Record("DialogueDetailMissionPopup.Open");
        opened.push_back({missionItemKey, resultIndex});
    }
};

class UIGuideManager : public AbsentScreen {
public:
    virtual void InitializeObserver() { Record("UIGuideManager.InitializeObserver"); }
    // Completes the NPC talk step of the guide with the chosen answer.
    virtual void CompleteNpcTalkGuide(int32_t, int32_t) { Record("UIGuideManager.CompleteNpcTalkGuide"); }
};

class UIEquipRelicListPopup : public AbsentScreen {
public:
    std::function<bool()> ownerShown;
    virtual void Open(std::function<bool()> shown) {
        ownerShown = std::move(shown);
        Record("UIEquipRelicListPopup.Open");
    }
    virtual void Close() { Record("UIEquipRelicListPopup.Close"); }
};

class Npc;

class UISubMissionPopup : public AbsentScreen {
public:
    virtual void Close() { Record("UISubMissionPopup.Close"); }
    // Until the offer popup is built, opening it takes the offer: the mission's first item is accepted and the
    // offering NPC refreshes its mark and talk state.
    virtual void Open(int32_t missionKey, Npc* npc);
};

// A pulse played on a control after a successful level-up; counts the pulses asked for.
class LevelUpIconEvent : public AbsentScreen {
public:
    int starts = 0;
    void StartLevelUpIconEvent() {
        ++starts;
        Record("LevelUpIconEvent.StartLevelUpIconEvent");
    }
};

class UIWorldMap : public AbsentScreen {
public:
    virtual void Close() { Record("UIWorldMap.Close"); }
    // The automatic walk's target marked on the world map.
    engine::Vector3 autoMovePos;
    bool hasAutoMovePos = false;
    void SetAutoMovePos(engine::Vector3 position) {
        autoMovePos = position;
        hasAutoMovePos = true;
    }
};

}  // namespace game
