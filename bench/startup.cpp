// Process start of the game to its first frame of play, headless, through the whole start-up flow of a new
// account (embedded service, sign-in, version check, certification, cloud save, character creation), beside
// process start to the first (empty) frame; and the game's peak memory over a minute of play.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/samples.hpp"

extern char** environ;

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

// Peak resident memory (MB) of one run of the game, read from its own resource use when it ends; negative when it
// could not be started or did not exit cleanly.
double PeakMegabytesOfOneRun(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The game through the start-up flow into play and a minute of play frames (3,600), headless; peak memory of the
// whole run. The Time column is one run.
void BM_PeakMemoryInPlay(benchmark::State& state) {
    const std::string game = std::string(TAMER_BUILD_DIR) + "/bin/tamer";
    std::vector<double> peaks;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = FreshDataDir();
        state.ResumeTiming();
        const double peak =
            PeakMegabytesOfOneRun({game, "--headless", "--data-dir", dir, "--autostart", "Bench1", "--frames", "3600"});
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
        if (peak < 0) {
            state.SkipWithError("the game did not exit cleanly");
            return;
        }
        peaks.push_back(peak);
    }
    state.counters["peak_MB"] = bench::Median(peaks);
}
BENCHMARK(BM_PeakMemoryInPlay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
