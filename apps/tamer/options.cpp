#include "apps/tamer/options.hpp"

#include <fmt/format.h>

#include <charconv>
#include <limits>

#include "platform/backend/http_connection.hpp"

namespace tamer_app {
namespace {

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

struct OptionSpec {
    std::string_view name;
    std::string_view value;  // placeholder in the usage; empty for a flag
    std::string_view help;
    // Stores the value; false when it is malformed.
    bool (*apply)(Options& o, std::string_view value);
};

const OptionSpec kOptions[] = {
    {"--help", "", "print this help and exit",
     [](Options& o, std::string_view) {
         o.help = true;
         return true;
     }},
    {"--headless", "", "run without a window, sound or GPU",
     [](Options& o, std::string_view) {
         o.headless = true;
         return true;
     }},
    {"--frames", "N", "run N frames, then exit",
     [](Options& o, std::string_view v) {
         int64_t n = 0;
         if (!ParseNumber(v, n) || n < 0) return false;
         o.frames = n;
         return true;
     }},
    {"--data-dir", "DIR", "folder for saves, settings and logs",
     [](Options& o, std::string_view v) {
         if (v.empty()) return false;
         o.dataDir = std::string(v);
         return true;
     }},
    {"--content-dir", "DIR", "the game's content folder (default: share/tamer/content beside the program)",
     [](Options& o, std::string_view v) {
         if (v.empty()) return false;
         o.contentDir = std::string(v);
         return true;
     }},
    {"--autostart", "NICKNAME", "press through the start screen: choose NICKNAME for a new account, then start",
     [](Options& o, std::string_view v) {
         if (v.empty()) return false;
         o.autostart = std::string(v);
         return true;
     }},
    {"--quit-in-play", "", "end after the first frame of play (for timing the start-up)",
     [](Options& o, std::string_view) {
         o.quitInPlay = true;
         return true;
     }},
    {"--screenshot", "FILE", "write the last frame as a PNG file (with --frames)",
     [](Options& o, std::string_view v) {
         if (v.empty()) return false;
         o.screenshot = std::string(v);
         return true;
     }},
    {"--seed", "N", "seed of the random source (0..4294967295)",
     [](Options& o, std::string_view v) {
         uint32_t s = 0;
         if (!ParseNumber(v, s)) return false;
         o.seed = s;
         return true;
     }},
    {"--server", "URL",
     "use the backend service at URL (http://HOST:PORT, or https://HOST[:PORT]) instead of starting one",
     [](Options& o, std::string_view v) {
         if (!platform::ServiceAddress::Parse(v)) return false;
         o.serverUrl = std::string(v);
         return true;
     }},
};

}  // namespace

ParseResult ParseOptions(const std::vector<std::string_view>& args, Options& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view inlineValue;
        bool hasInline = false;
        if (size_t eq = arg.find('='); eq != std::string_view::npos && arg.rfind("--", 0) == 0) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInline = true;
        }
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& s : kOptions)
            if (s.name == arg) spec = &s;
        if (!spec) return {false, fmt::format("unknown option '{}'", args[i])};
        std::string_view value;
        if (!spec->value.empty()) {
            if (hasInline) {
                value = inlineValue;
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return {false, fmt::format("{} needs a value {}", spec->name, spec->value)};
            }
        } else if (hasInline) {
            return {false, fmt::format("{} takes no value", spec->name)};
        }
        if (!spec->apply(out, value)) return {false, fmt::format("bad value '{}' for {}", value, spec->name)};
    }
    return {true, {}};
}

std::string Usage(std::string_view program) {
    std::string out = fmt::format("usage: {} [options]\n", program);
    for (const OptionSpec& s : kOptions) {
        std::string left = s.value.empty() ? std::string(s.name) : fmt::format("{} {}", s.name, s.value);
        out += fmt::format("  {:<18} {}\n", left, s.help);
    }
    return out;
}

}  // namespace tamer_app
