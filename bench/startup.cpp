// Process start of the game to its first frame of play, headless, through the whole start-up flow of a new
// account (embedded service, sign-in, version check, certification, cloud save, character creation), beside
// process start to the first (empty) frame; and the game's peak memory over a minute of play.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Seconds from the game's start to the first output line that holds `marker`, the game run in a window of SDL's
// dummy video driver (software drawing, nothing shown) at its own frame pacing, as a person's start waits; negative
// when the line never came or the game did not exit cleanly.
double WallSecondsToLine(const std::string& dataDir, const std::string& marker) {
    const std::string game = std::string(TAMER_BUILD_DIR) + "/bin/tamer";
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + game + " --data-dir " + dataDir +
                                " --autostart Bench1 --quit-in-play --frames 3600 2>&1";
    const auto started = std::chrono::steady_clock::now();
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    double seconds = -1;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        if (seconds < 0 && std::strstr(line, marker.c_str()))
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    const int status = ::pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return seconds;
}

// A new player: launch to the first panel a person can tap (the terms, or the nickname panel), in wall-clock time.
void BM_WallClockStartToFirstUsablePanel(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = FreshDataDir();
        const double seconds = WallSecondsToLine(dir, "the first panel a player can use is shown");
        std::filesystem::remove_all(dir);
        if (seconds < 0) {
            state.SkipWithError("the first panel never showed, or the game did not exit cleanly");
            return;
        }
        state.SetIterationTime(seconds);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WallClockStartToFirstUsablePanel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A returning player (account and character made by an earlier, untimed start): launch to the first frame of play,
// in wall-clock time.
void BM_WallClockReturningStartToFirstFrameOfPlay(benchmark::State& state) {
    const std::string dir = FreshDataDir();
    if (WallSecondsToLine(dir, "Quitting after the first frame of play") < 0) {
        state.SkipWithError("the first start did not reach play");
        return;
    }
    for (auto _ : state) {
        const double seconds = WallSecondsToLine(dir, "Quitting after the first frame of play");
        if (seconds < 0) {
            state.SkipWithError("the returning start did not reach play");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WallClockReturningStartToFirstFrameOfPlay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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
