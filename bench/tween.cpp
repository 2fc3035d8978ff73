// Tweens stepped by their scene's manager: 1,000 looping transform tweens, and short popup-like sequences, four
// made every frame and each finished after 0.75 s; figures are per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/tweens.hpp"

using namespace engine;

namespace {

// Measures tween updates without a full frame loop: Stage makes a scene of plain objects, the
// benchmarks attach tweens to their transforms, and Frame advances engine time and updates that
// scene's manager. Scene and time state are global, so Stage resets both before it builds, and one
// Stage should live at a time.
constexpr double kFrame = 1.0 / 60.0;

struct Stage {
    Scene* scene;
    std::vector<GameObject*> objects;

    explicit Stage(int count) {
        SceneManager::ResetForTests();
        Time::ResetForTests();
        scene = &SceneManager::CreateScene("Bench");
        for (int i = 0; i < count; ++i) objects.push_back(scene->CreateGameObject("o"));
    }
    ~Stage() { SceneManager::ResetForTests(); }

    void Frame() {
        // Must precede Update, which is passed the delta this call sets.
        Time::BeginFrame(kFrame);
        TweenManager::Get(*scene).Update(Time::deltaTime());
    }
};

void BM_LoopingTransformTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Stage stage(count);
    for (int i = 0; i < count; ++i) {
        Transform* t = stage.objects[i]->transform();
        // Endless loops keep the load constant for any number of iterations. Durations spread from
        // 1.0 to 1.6 s, so the tweens do not all turn round on the same frame.
        Tweens::LocalMove(t, Vector3(static_cast<float>(i % 50), 3, 0), 1.0f + (i % 7) * 0.1f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutSine);
    }
    for (auto _ : state) stage.Frame();
    state.counters["tweens"] = count;
}
BENCHMARK(BM_LoopingTransformTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ShortSequencesMadeAndFinished(benchmark::State& state) {
    Stage stage(200);
    int64_t frame = 0;
    for (auto _ : state) {
        // Grow, hold, shrink, on the objects in turn.
        for (int k = 0; k < 4; ++k) {
            // An object comes round again after 200 / 4 = 50 frames, while its sequence lasts 0.15
            // + 0.4 + 0.2 = 0.75 s, or 45 frames, so two sequences do not scale one transform
            // together. Keep that margin when changing the counts or durations.
            Transform* t = stage.objects[(frame * 4 + k) % 200]->transform();
            Tweens::Sequence()
                .Append(Tweens::Scale(t, 1.1f, 0.15f).SetEase(Ease::OutBack))
                .AppendInterval(0.4)
                .Append(Tweens::Scale(t, 0.0f, 0.2f))
                .AppendCallback([] {});
        }
        stage.Frame();
        ++frame;
    }
    state.counters["live"] = static_cast<double>(TweenManager::Get(*stage.scene).activeCount());
}
BENCHMARK(BM_ShortSequencesMadeAndFinished)->Unit(benchmark::kMicrosecond);

}  // namespace
