#pragma once

#include <string>
#include <string_view>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/bottom/ui_bottom_lock.hpp"
#include "game/panel/ui/bottom/ui_bottom_menu_tab.hpp"
#include "game/panel/ui/character_panel.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/ui/uifw_fixture.hpp"

namespace panel_test {

// The first object of that name under `t`, depth first.
inline engine::GameObject* FindNamed(engine::Transform* t, std::string_view name) {
    if (!t) return nullptr;
    if (t->gameObject()->name == name) return t->gameObject();
    for (engine::Transform* c : t->children())
        if (engine::GameObject* found = FindNamed(c, name)) return found;
    return nullptr;
}

// The character panel built as the game builds it, over a UI manager, with the hub and the local player reset.
class PanelTest : public uifw_test::UiFrameworkFixture {
protected:
    PanelTest() {
        Reset();
        chat = Make("Chat")->AddComponent<uifw_test::ChatProbe>();
        game::UIChatting::instance() = chat;
        manager = Make("GameUIManager")->AddComponent<game::GameUIManager>();
        game::HudScreens::Of(*manager).playerController = Make("Controls")->AddComponent<game::UIPlayerController>();
        // The panel is laid out for the portrait screen: a 720 x 1280 root at half scale fits the test screen.
        engine::GameObject* portrait = Make("UIRoot");
        engine::ui::Controls::Place(portrait, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {720, 1280});
        portrait->transform()->SetLocalScale({0.5f, 0.5f, 1});
        uiRoot = portrait->transform();
        game::BuildCharacterPanel(uiRoot, *manager);
        bottom = game::PanelScreens::Of(*manager).bottom.get();
    }
    ~PanelTest() override { Reset(); }

    static void Reset() {
        game::Player::localPlayer = nullptr;
        game::ObserverManager::ResetForTests();
        game::StageManager::ResetForTests();
    }

    game::Player* MakeLocalPlayer() {
        auto* p = world.Create("Tamer")->AddComponent<game::Player>();
        game::Player::localPlayer = p;
        return p;
    }
    // A local player and the first frame, after which the panel is prepared and hidden.
    game::Player* StartPlaying() {
        game::Player* p = MakeLocalPlayer();
        world.Step();
        return p;
    }
    engine::GameObject* TabButton(game::BottomTabType tab) {
        return bottom->menuTab->tabButtons[static_cast<size_t>(tab)]->gameObject();
    }
    // A press held for one frame, as a hold-to-repeat button needs to act once.
    void PressOneFrame(engine::GameObject* go) {
        events().PointerDown(CentreOf(go));
        world.Step();
        events().PointerUp(CentreOf(go));
    }
    void TapTab(game::BottomTabType tab) { Click(TabButton(tab)); }
    void TapClose() { Click(FindNamed(bottom->panel->transform(), "btn_close")); }
    bool PageShown(game::BottomTabType tab) {
        game::UIBottomBase* page = bottom->contents[static_cast<size_t>(tab)].get();
        return page && page->isShow && page->gameObject()->activeInHierarchy();
    }
    int ShownPages() {
        int n = 0;
        for (int i = 0; i < game::BottomTabCount; ++i) n += PageShown(static_cast<game::BottomTabType>(i));
        return n;
    }

    // The system messages shown, oldest first.
    const std::vector<std::string>& Messages() const { return chat->texts; }
    std::string LastMessage() const { return chat->texts.empty() ? std::string() : chat->texts.back(); }

    uifw_test::ChatProbe* chat = nullptr;
    game::GameUIManager* manager = nullptr;
    game::UIBottom* bottom = nullptr;
    engine::Transform* uiRoot = nullptr;
};

}  // namespace panel_test
