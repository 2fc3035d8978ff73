// Process start of the game to its first frame of play, headless, through the whole start-up flow of a new
// account (embedded service, sign-in, version check, certification, cloud save, character creation), beside
// process start to the first (empty) frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string FreshDataDir() {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("tamer-bench-startup-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    return dir.string();
}

void RunGame(benchmark::State& state, const std::string& arguments) {
    const std::string game = std::string(TAMER_BUILD_DIR) + "/bin/tamer";
    for (auto _ : state) {
        state.PauseTiming();
        std::string dir = FreshDataDir();
        std::string command = game + " --headless --data-dir " + dir + " " + arguments + " > /dev/null 2>&1";
        state.ResumeTiming();
        int rc = std::system(command.c_str());
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        if (rc != 0) state.SkipWithError("the game did not exit cleanly");
        state.ResumeTiming();
    }
}

void BM_ProcessStartToEmptyFrame(benchmark::State& state) { RunGame(state, "--frames 1"); }
BENCHMARK(BM_ProcessStartToEmptyFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ProcessStartToFirstFrameOfPlay(benchmark::State& state) {
    RunGame(state, "--autostart Bench1 --quit-in-play --frames 100000");
}
BENCHMARK(BM_ProcessStartToFirstFrameOfPlay)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
