// Frames of the game's own play screen as a new player reaches it (embedded service, start screen, nickname, the
// meadow), headless and in turbo: the meadow's frame with no monster near, beside the frame of the fight once the
// tamer has walked into the spawners and turned automatic play on. Figures are the main thread's CPU time per
// frame: the median and the 99th percentile of each.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/played_game.hpp"
#include "bench/samples.hpp"

namespace {

using bench::MonstersOut;
using bench::PlayedGame;

constexpr int kMeasuredFrames = 1200;

void Report(benchmark::State& state, const std::vector<double>& samples) {
    state.counters["median_ms"] = bench::Median(samples) * 1000.0;
    state.counters["p99_ms"] = bench::Percentile(samples, 0.99) * 1000.0;
    state.counters["budget_ms"] = 2.0;
}

// One road for both figures, in order: the meadow as the tamer arrives, then the fight.
PlayedGame& Road() {
    static PlayedGame game;
    return game;
}

void Measure(benchmark::State& state, PlayedGame& game) {
    std::vector<double> samples;
    for (auto _ : state) {
        samples.clear();
        for (int i = 0; i < kMeasuredFrames; ++i) samples.push_back(game.Frame());
    }
    Report(state, samples);
    state.counters["monsters"] = static_cast<double>(MonstersOut());
}

void BM_MeadowFrameWithNoMonsterNear(benchmark::State& state) {
    PlayedGame& game = Road();
    if (!game.error().empty()) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    game.Until([] { return false; }, 2);
    Measure(state, game);
}
BENCHMARK(BM_MeadowFrameWithNoMonsterNear)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MeadowFrameFightingOnAutomaticPlay(benchmark::State& state) {
    PlayedGame& game = Road();
    if (!game.error().empty() || !game.IntoTheFight()) {
        state.SkipWithError(game.error().empty() ? "no fight was reached" : game.error().c_str());
        return;
    }
    game.Until([] { return false; }, 3);
    Measure(state, game);
}
BENCHMARK(BM_MeadowFrameFightingOnAutomaticPlay)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
