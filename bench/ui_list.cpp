// Layout and drawing of a recycling list of 1,000 rows, one frame per iteration, through the headless renderer.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/render/headless_render_backend.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/recycling_list.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

using namespace engine;
using namespace engine::ui;
using engine::ui::Image;

constexpr int kRows = 1000;

// Fills one row view: the base class takes the item first, then the label gets new rich text.
// Building that string is part of the measured cost whenever a row is filled.
struct BenchRow : ScrollEntry<int> {
    Ref<Text> label;
    void UpdateScrollObject(const int& item, int32_t itemIndex) override {
        ScrollEntry<int>::UpdateScrollObject(item, itemIndex);
        // The level wraps at 99: item 98 shows Lv.98, item 99 shows Lv.0 and item 100 shows Lv.1.
        if (label) label->SetText(fmt::format("행 {} <color=#FFBB00>Lv.{}</color>", item, item % 99));
    }
    void VisitFields(FieldVisitor& v) override {
        ScrollEntry<int>::VisitFields(v);
        v.Field("label", label);
    }
};

// A canvas with a 400x600 scroll view over 1,000 rows of 40 with 6 between them.
struct ListScene {
    // The UI system is given the address of this member, so it must outlive the scene. It does,
    // because the destructor body resets the scenes before any member is destroyed.
    HeadlessRenderBackend backend{1280, 720};
    Scene* scene = nullptr;
    UISystem* ui = nullptr;
    ScrollRect* scroll = nullptr;
    RecyclingScrollList<int> list;

    ListScene() {
        SceneManager::ResetForTests();
        Time::ResetForTests();
        scene = &SceneManager::CreateScene("bench");
        ui = &UISystem::Install(*scene);
        ui->SetRenderBackend(&backend);
        backend.SetRecording(false);
        Canvas* canvas = Controls::CreateCanvas(*scene, "Canvas");
        scroll = Controls::CreateScrollView(canvas->transform(), "List");
        Controls::Place(scroll->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 600});
        GameObject* row = Controls::CreateUIObject("Row", canvas->transform());
        Controls::Place(row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 40});
        row->AddComponent<Image>()->color = Color(0.2f, 0.2f, 0.25f, 1.0f);
        Text* label = Controls::CreateText(row->transform(), "Label", "", 18, Color::white(), TextAnchor::MiddleLeft);
        label->rectTransform()->Stretch();
        row->AddComponent<BenchRow>()->label = label;
        // This row hangs directly under the canvas, outside the scroll view, so it is switched off
        // to keep it out of the drawn frames.
        row->SetActive(false);
        std::vector<int> items;
        for (int i = 0; i < kRows; ++i) items.push_back(i);
        list.spacing = 6;
        list.Initiate(scroll, std::move(items), 0, row);
        // The first layout and draw happen here, which keeps their one-time cost out of the timed
        // loops.
        Frame();
    }
    ~ListScene() { SceneManager::ResetForTests(); }

    // Layout runs before drawing so that the draw sees the current scroll position and row texts.
    // The backend's call count is read only after EndFrame has closed a frame.
    void Frame() {
        ui->ForceUpdateCanvases();
        backend.BeginFrame();
        ui->DrawCanvases();
        backend.EndFrame();
    }
};

// Nothing moves between iterations, so this is the baseline for the two benchmarks below.
void BM_UiListFrameStill(benchmark::State& state) {
    ListScene s;
    for (auto _ : state) s.Frame();
    state.counters["row_views"] = s.list.rowViewCount();
    state.counters["draw_calls"] = static_cast<double>(s.backend.lastFrameCallCount());
}
BENCHMARK(BM_UiListFrameStill)->Unit(benchmark::kMicrosecond);

// Scrolls 23 units a frame, so a row leaves and another is filled every other frame; back to the top at the end.
void BM_UiListFrameScrolling(benchmark::State& state) {
    ListScene s;
    for (auto _ : state) {
        // Checked before scrolling, so the frame after a jump is already 23 units down. With 46
        // units per row and 600 visible, one pass takes roughly 2,000 frames, and the jump back
        // hardly weighs on the average.
        if (s.scroll->normalizedPosition().y <= 0.0f) s.list.JumpTo(0);
        s.scroll->ScrollBy({0, 23.0f});
        s.Frame();
    }
    state.counters["row_views"] = s.list.rowViewCount();
    state.counters["draw_calls"] = static_cast<double>(s.backend.lastFrameCallCount());
}
BENCHMARK(BM_UiListFrameScrolling)->Unit(benchmark::kMicrosecond);

// Jumps across the whole list every frame: every row view is refilled.
void BM_UiListFrameJumping(benchmark::State& state) {
    ListScene s;
    int target = 0;
    for (auto _ : state) {
        // 97 and 1,000 share no factor, so all 1,000 rows are targeted before one repeats: 97, 194
        // and so on to 970, then 1067 wraps to 67.
        target = (target + 97) % kRows;
        s.list.JumpTo(target);
        s.Frame();
    }
    state.counters["row_views"] = s.list.rowViewCount();
}
BENCHMARK(BM_UiListFrameJumping)->Unit(benchmark::kMicrosecond);

}  // namespace
