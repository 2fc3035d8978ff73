// The equipment page's weapon list: opening it and scrolling it one frame at a time with 500 owned weapons,
// beside the same page over an empty table. Each frame lays the canvas out and draws it through the headless
// renderer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/frame_loop.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/headless_render_backend.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/character_panel.hpp"
#include "game/panel/ui/equip/ui_bottom_equip.hpp"
#include "game/panel/ui/equip/ui_bottom_equip_base.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace {

using namespace engine;

// The character panel over a portrait canvas, with a local player owning every weapon of a table of `count`.
struct PanelScene {
    HeadlessRenderBackend backend{720, 1280};
    FrameLoop loop;
    Scene* scene = nullptr;
    ui::UISystem* ui = nullptr;
    game::UIBottom* bottom = nullptr;
    game::Player* player = nullptr;

    explicit PanelScene(int count) {
        SceneManager::ResetForTests();
        Time::ResetForTests();
        game::ObserverManager::ResetForTests();
        game::GameUIManager::ResetForTests();
        game::ScriptableWeapon& table = game::ScriptableWeapon::Instance();
        table.weaponInfos.clear();
        for (int i = 0; i < count; ++i) {
            auto w = std::make_shared<game::WeaponInfo>();
            w->intKey = 100000 + i;
            w->itemName = "Weapon_01";
            w->grade = i % 8;
            w->enableMix = true;
            table.weaponInfos.push_back(std::move(w));
        }
        table.BuildDictionary();
        scene = &SceneManager::CreateScene("bench");
        ui = &ui::UISystem::Install(*scene);
        ui->SetRenderBackend(&backend);
        backend.SetRecording(false);
        ui::Canvas* canvas = ui::Controls::CreateCanvas(*scene, "Canvas", {720, 1280}, 1.0f);
        auto* manager =
            ui::Controls::CreateUIObject("GameUIManager", canvas->transform())->AddComponent<game::GameUIManager>();
        game::BuildCharacterPanel(canvas->transform(), *manager);
        bottom = game::PanelScreens::Of(*manager).bottom.get();
        player = scene->CreateGameObject("Tamer")->AddComponent<game::Player>();
        game::Player::localPlayer = player;
        for (int i = 0; i < count; ++i) {
            game::EquipmentSlot slot;
            slot.Index = 100000 + i;
            slot.Level = 1 + i % 200;
            slot.Amount = i % 9;
            player->equipments.push_back(slot);
        }
        Frame();
    }
    ~PanelScene() {
        game::Player::localPlayer = nullptr;
        SceneManager::ResetForTests();
        game::ObserverManager::ResetForTests();
        game::GameUIManager::ResetForTests();
        game::ScriptableWeapon::ResetForTests();
    }

    void Frame() {
        loop.RunFrames(1, 1.0 / 60.0);
        ui->ForceUpdateCanvases();
        backend.BeginFrame();
        ui->DrawCanvases();
        backend.EndFrame();
    }
    ui::ScrollRect* WeaponScroll() {
        auto* page = dynamic_cast<game::UIBottomEquip*>(bottom->contents[1].get());
        return page->contents[0]->transform()->Find("scroll")->gameObject()->GetComponent<ui::ScrollRect>();
    }
};

// Opening the panel on the equipment page and drawing the first frame (the cells are built on the first opening).
void BM_EquipListOpen(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<PanelScene>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        s->bottom->OnClickTab(game::BottomTabType::equip);
        s->Frame();
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EquipListOpen)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame of the open list while it scrolls 23 units a frame, back to the top at the end.
void BM_EquipListScrollFrame(benchmark::State& state) {
    PanelScene s(static_cast<int>(state.range(0)));
    s.bottom->OnClickTab(game::BottomTabType::equip);
    s.Frame();
    ui::ScrollRect* scroll = s.WeaponScroll();
    for (auto _ : state) {
        if (scroll->normalizedPosition().y <= 0.0f) scroll->SetNormalizedPosition({0, 1});
        scroll->ScrollBy({0, 23.0f});
        s.Frame();
    }
    state.counters["draw_calls"] = static_cast<double>(s.backend.lastFrameCallCount());
}
BENCHMARK(BM_EquipListScrollFrame)->Arg(0)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
