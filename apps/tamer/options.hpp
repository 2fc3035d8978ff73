#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamer_app {

// The command line of the game.
struct Options {
    bool headless = false;
    std::optional<int64_t> frames;  // run this many frames, then exit 0
    std::string dataDir;            // empty: the default data folder
    std::optional<uint32_t> seed;
    std::string serverUrl;    // empty: the backend service runs inside the game
    std::string screenshot;   // write the last frame here as PNG
    bool quitInPlay = false;  // end after the first frame of play
    std::string autostart;    // nickname the start screen is pressed through with; empty: a person plays
    std::string contentDir;   // empty: found beside the program (see engine::ContentRoot)
    bool help = false;        // print the usage and exit
    bool version = false;     // print the version and exit
    bool fullscreen = false;  // open the window over the whole screen
    int windowWidth = 0;      // 0: the default window size
    int windowHeight = 0;
    bool verbose = false;  // the developer's trace lines too, in the terminal and the log
};

struct ParseResult {
    bool ok = false;
    std::string error;  // what was wrong, for the usage message
};

// Options are listed once in options.cpp (kOptions): name, value placeholder, help text and how to store the value.
// Adding an option means adding a field above and one entry there.
ParseResult ParseOptions(const std::vector<std::string_view>& args, Options& out);
std::string Usage(std::string_view program);

}  // namespace tamer_app
