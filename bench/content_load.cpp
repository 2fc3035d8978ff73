/*
 * Times how long the game's data tables take to load from a cold start, one by one, all together,
 * and together with the localized texts. Each iteration throws away what is loaded with the timer
 * stopped, then touches the tables with the timer running, so the first Instance() call after a
 * reset carries the load. A table that Cold does not reset would be loaded once and then measured
 * as a plain lookup.
 */
#include <benchmark/benchmark.h>

#include "engine/assets/resources.hpp"
#include "engine/text/localization.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/scriptable_character_sprites.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_dialogue.hpp"
#include "game/data/scriptable_equip.hpp"

namespace {

// Forgets every loaded table and file so the next read starts from disk.
void Cold() {
    // The loaded assets go as well as the tables, or a table could be rebuilt from files still
    // held in memory. A new table needs a line here before it is measured.
    engine::Resources::UnloadAll();
    game::ScriptableContents::ResetForTests();
    game::ScriptableWeapon::ResetForTests();
    game::ScriptableArmor::ResetForTests();
    game::ScriptableCostume::ResetForTests();
    game::ScriptableDialogue::ResetForTests();
    game::ScriptableCharacterSprites::ResetForTests();
}

// Runs touch once per iteration with the reset left out of the time. What touch reads has to be
// among the things Cold forgets.
template <typename Touch>
void ColdLoad(benchmark::State& state, Touch touch) {
    for (auto _ : state) {
        state.PauseTiming();
        Cold();
        state.ResumeTiming();
        touch();
    }
}

void BM_ContentTable(benchmark::State& state) {
    // The size is passed to DoNotOptimize so that the compiler cannot drop the access that
    // triggers the load.
    ColdLoad(state, [] { benchmark::DoNotOptimize(game::ScriptableContents::Instance().dict.size()); });
}
void BM_WeaponTable(benchmark::State& state) {
    ColdLoad(state, [] { benchmark::DoNotOptimize(game::ScriptableWeapon::Instance().dict.size()); });
}
void BM_ArmorTable(benchmark::State& state) {
    ColdLoad(state, [] { benchmark::DoNotOptimize(game::ScriptableArmor::Instance().dict.size()); });
}
void BM_CostumeTableWithSpriteSets(benchmark::State& state) {
    ColdLoad(state, [] { benchmark::DoNotOptimize(game::ScriptableCostume::Instance().costumeInfos.size()); });
}
void BM_DialogueTable(benchmark::State& state) {
    ColdLoad(state, [] { benchmark::DoNotOptimize(game::ScriptableDialogue::Instance().dict.size()); });
}
void BM_EveryTable(benchmark::State& state) {
    ColdLoad(state, [] {
        size_t n = game::ScriptableContents::Instance().dict.size() + game::ScriptableWeapon::Instance().dict.size() +
                   game::ScriptableArmor::Instance().dict.size() +
                   game::ScriptableCostume::Instance().costumeInfos.size() +
                   game::ScriptableDialogue::Instance().dict.size();
        benchmark::DoNotOptimize(n);
    });
    // A fixed number printed beside the result for comparison; nothing here checks the time
    // against it.
    state.counters["budget_ms"] = 300;
}
void BM_EveryTableAndTexts(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Cold();
        // Cold leaves the texts alone, so they are reset here; otherwise only the first iteration
        // would pay for loading them.
        engine::Localization::ResetForTests();
        state.ResumeTiming();
        benchmark::DoNotOptimize(game::ScriptableContents::Instance().dict.size());
        benchmark::DoNotOptimize(game::ScriptableWeapon::Instance().dict.size());
        benchmark::DoNotOptimize(game::ScriptableArmor::Instance().dict.size());
        benchmark::DoNotOptimize(game::ScriptableCostume::Instance().costumeInfos.size());
        benchmark::DoNotOptimize(game::ScriptableDialogue::Instance().dict.size());
        // One lookup is enough to bring the texts in after the reset.
        benchmark::DoNotOptimize(engine::Localization::GetText("Item_Name_Gold"));
    }
}

BENCHMARK(BM_ContentTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeaponTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArmorTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CostumeTableWithSpriteSets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogueTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryTableAndTexts)->Unit(benchmark::kMillisecond);

}  // namespace
