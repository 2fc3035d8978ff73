#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/panel/ui/bottom/ui_bottom_base.hpp"
#include "game/ui/tab_info.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class Player;
class ScriptableDungeonBase;

// One dungeon of the dungeon page: its name and description, today's entries left as a text and a bar, and one
// of four looks of its button (enter, enter for ruby, no entries, level needed). A tap opens the dungeon's popup.
class UIBottomDungeonSlot : public engine::Component {
public:
    const ScriptableDungeonBase* dungeonInfo = nullptr;
    engine::Ref<engine::ui::Text> txt_dungeonName;
    engine::Ref<engine::ui::Text> txt_dungeonDesc;
    engine::Ref<engine::ui::Text> txt_playCount;
    engine::Ref<engine::ui::Slider> slider_playCount;
    engine::Ref<engine::GameObject> obj_enterButton;
    engine::Ref<engine::GameObject> obj_rubyEnterButton;  // may be absent
    engine::Ref<engine::GameObject> obj_disableCountButton;
    engine::Ref<engine::GameObject> obj_disableLevelButton;
    engine::Ref<engine::ui::Text> txt_disableLevelButton;
    engine::Ref<engine::ui::Text> txt_rubyPrice;
    // Shown while the tamer is outside the town, where no dungeon can be entered.
    engine::Ref<engine::GameObject> obj_townOnly;

    void Initialize();
    virtual void RefreshStatus(const Player& player, int32_t played, int32_t neededLevel);
    void SetButtonState(int32_t state);
    void OnClickSlot();
    void VisitFields(engine::FieldVisitor& v) override;
};

// An advance dungeon's entry shows its name and description only.
class UIBottomAdvanceDungeonSlot : public UIBottomDungeonSlot {
public:
    void RefreshStatus(const Player&, int32_t, int32_t) override {}
};

// The dungeon page of the bottom panel: tabs of dungeon entries, refreshed on opening and whenever a play is
// counted while the page is shown.
class UIBottomDungeon : public UIBottomBase {
public:
    std::vector<TabInfo_panel> tabInfos;
    std::vector<engine::Ref<UIBottomDungeonSlot>> dungeonSlots;

    void Open() override;
    void Close() override;
    void InitializeObserver() override;
    void ChangeDungeonPlayCount(const DungeonPlayCountMessage& message);
    void RefreshList();
    void OnClickTab(int tab);

    // Builds the page (closed) filling the parent, with one entry per shipped dungeon, in two tabs.
    static UIBottomDungeon* Create(engine::Transform* parent);
    static void RegisterMethods();
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
