#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/data/stage_type.hpp"
#include "game/panel/ui/bottom/ui_bottom_base.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class UIBottomLock;
class UIBottomSkillListSlot;
class UIBottomSummon;
class UIBottom_MenuTab;

// The character panel at the foot of the play screen: the tab bar and, above it, one page per tab, at most one
// shown, the tab chosen last remembered. While the player is in an automatic stage the panel is locked open with
// the battle status strip in place of the pages.
//
// Pages are attached by their owners: build the page under `PageArea()` and hand it to `AttachPage` with its tab.
class UIBottom : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<UIBottomLock> bottomLock;
    engine::Ref<UIBottom_MenuTab> menuTab;
    std::array<engine::Ref<UIBottomBase>, BottomTabCount> contents;
    BottomTabType currentTab = BottomTabType::stat;
    bool isPrepared = false;
    bool isLocked = false;
    bool isShow = false;

    void Initialize();
    void InitializeObserver();
    void Open();
    void Close();
    bool IsShow() const { return isShow; }
    BottomTabType GetCurrentType() const { return currentTab; }
    void OnClickTab(BottomTabType tab);
    void SetActiveLockBottom(bool lock, StageType stageType);
    // The summon page's slots and modes, forwarded to the first summon page; none without one.
    UIBottomSkillListSlot* GetUISummonSlot_FirstMonster();
    UIBottomSkillListSlot* GetMonsterSlot_EnableAttach();
    void StartAttachSlot(int32_t monsterKey);
    void SetSetMonsterMixState(bool enable, bool refreshSlots);

    // Where pages are built: the panel's body above the tab bar.
    engine::Transform* PageArea() const;
    // Puts `page` at its tab in place of what was there. A page attached after start-up
    // is initialised and subscribed at once, and opened when its tab is showing.
    void AttachPage(BottomTabType tab, UIBottomBase* page);

    void Update() override;

    // Height of the tab bar along the bottom of the screen; the play controls sit above it.
    static constexpr float TabBarHeight = 96;
    // Height of the pages above the tab bar: the open panel ends below the chat strip, which moves up over it.
    static constexpr float PanelHeight = 490;
    // The close button beside the raised chat strip, at the right end of the panel's top edge.
    static constexpr engine::Vector2 CloseButtonSize{56, 48};
    static constexpr float CloseButtonMargin = 4;

    // Builds the panel, its tab bar and its lock strip over `parent`; the pages come from their owners.
    static UIBottom* Create(engine::Transform* parent);

private:
    void SelectTab(BottomTabType tab, bool force);
    UIBottomSummon* SummonPage() const;

    engine::Ref<engine::Transform> pageArea;
    bool initialized_ = false;
    bool observing_ = false;
};

}  // namespace game
