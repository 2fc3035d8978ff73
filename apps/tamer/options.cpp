/*
 * Parses the command line from one table, kOptions, which also produces the usage text.
 * ParseOptions goes through the arguments from left to right, finds the row for each name, works
 * out where its value comes from and lets Apply store it in Options. The first error ends the
 * parse, and out keeps whatever earlier arguments had already stored.
 */
#include "apps/tamer/options.hpp"

#include <fmt/format.h>

#include <charconv>
#include <limits>

#include "platform/backend/http_connection.hpp"

namespace tamer_app {
namespace {

// Succeeds only when the whole text is one number in the range of T. "12x" fails because reading
// stops at the x, although out may already hold 12, so callers parse into a local first. Spaces
// and a leading plus are refused too.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

// "WIDTHxHEIGHT" within what a window can be.
bool ParseWindowSize(std::string_view text, int& width, int& height) {
    constexpr int kSmallest = 100;
    constexpr int kLargest = 16384;
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    // Splits at the first x: "720x1280" gives 720 and 1280, while "720x1280x2" fails because
    // "1280x2" is not a number. A missing side is empty and fails as well.
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    // Both limits are inclusive, so 100x16384 passes and 99x500 does not. The outputs are written
    // only after this check, so a refused size leaves them as they were.
    if (w < kSmallest || h < kSmallest || w > kLargest || h > kLargest) return false;
    width = w;
    height = h;
    return true;
}

// One row of the table. Each row sets one of flag, text or apply, and Apply calls the last without
// a null check, so a row with none of them must not exist. The placeholder in value is more than
// help text: it decides whether ParseOptions takes a value for the option.
struct OptionSpec {
    std::string_view name;
    std::string_view value = {};  // placeholder in the usage; empty for a flag
    std::string_view help;
    bool Options::*flag = nullptr;         // a flag, set when given
    std::string Options::*text = nullptr;  // a value that must not be empty
    // Any other value: stores it; false when it is malformed.
    bool (*apply)(Options& o, std::string_view value) = nullptr;
};

// Usage prints the rows in this order. Names must be unique, since the lookup in ParseOptions
// keeps the last match.
const OptionSpec kOptions[] = {
    {.name = "--help", .help = "print this help and exit", .flag = &Options::help},
    {.name = "--version", .help = "print the version and exit", .flag = &Options::version},
    {.name = "--fullscreen",
     .help = "open over the whole screen (F11 switches between the two)",
     .flag = &Options::fullscreen},
    {.name = "--window-size",
     .value = "WxH",
     .help = "size of the window, such as 720x1280 (default 540x960)",
     .apply = [](Options& o, std::string_view v) { return ParseWindowSize(v, o.windowWidth, o.windowHeight); }},
    {.name = "--verbose",
     .help = "write the developer's trace lines too, to the terminal and the log",
     .flag = &Options::verbose},
    {.name = "--headless", .help = "run without a window, sound or GPU", .flag = &Options::headless},
    {.name = "--frames",
     .value = "N",
     .help = "run N frames, then exit",
     .apply =
         [](Options& o, std::string_view v) {
             int64_t n = 0;
             // Zero is accepted and stored, which differs from an unset frames.
             if (!ParseNumber(v, n) || n < 0) return false;
             o.frames = n;
             return true;
         }},
    {.name = "--data-dir", .value = "DIR", .help = "folder for saves, settings and logs", .text = &Options::dataDir},
    {.name = "--content-dir",
     .value = "DIR",
     .help = "the game's content folder (default: share/tamer/content beside the program)",
     .text = &Options::contentDir},
    {.name = "--autostart",
     .value = "NICKNAME",
     .help = "press through the start screen: choose NICKNAME for a new account, then start",
     .text = &Options::autostart},
    {.name = "--quit-in-play",
     .help = "end after the first frame of play (for timing the start-up)",
     .flag = &Options::quitInPlay},
    {.name = "--screenshot",
     .value = "FILE",
     .help = "write the last frame as a PNG file (with --frames)",
     .text = &Options::screenshot},
    {.name = "--seed",
     .value = "N",
     .help = "seed of the random source (0..4294967295)",
     .apply =
         [](Options& o, std::string_view v) {
             uint32_t s = 0;
             // The unsigned 32-bit type enforces the range: 4294967295 fits, while 4294967296 and
             // -1 are refused.
             if (!ParseNumber(v, s)) return false;
             o.seed = s;
             return true;
         }},
    {.name = "--server",
     .value = "URL",
     .help = "use the backend service at URL (http://HOST:PORT, or https://HOST[:PORT]) instead of starting one",
     .apply =
         [](Options& o, std::string_view v) {
             // Parsing serves only as a check here; the text is stored as it was given.
             if (!platform::ServiceAddress::Parse(v)) return false;
             o.serverUrl = std::string(v);
             return true;
         }},
};

// Stores what the option was given; false when the value is malformed.
bool Apply(const OptionSpec& spec, Options& out, std::string_view value) {
    if (spec.flag) {
        out.*spec.flag = true;
        return true;
    }
    if (spec.text) {
        // An empty string in Options stands for "not given", so "--data-dir=" is refused rather
        // than silently meaning the default.
        if (value.empty()) return false;
        out.*spec.text = std::string(value);
        return true;
    }
    return spec.apply(out, value);
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string_view>& args, Options& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view inlineValue;
        bool hasInline = false;
        // Only arguments that begin with "--" are split, and only at the first equals sign:
        // "--data-dir=a=b" gives the value "a=b". hasInline is needed because "--data-dir=" has a
        // value that is present but empty.
        if (size_t eq = arg.find('='); eq != std::string_view::npos && arg.rfind("--", 0) == 0) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInline = true;
        }
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& s : kOptions)
            if (s.name == arg) spec = &s;
        // Reports args[i] rather than arg, so the message shows the argument as typed, with any
        // "=value" part.
        if (!spec) return {false, fmt::format("unknown option '{}'", args[i])};
        std::string_view value;
        if (!spec->value.empty()) {
            if (hasInline) {
                value = inlineValue;
            } else if (i + 1 < args.size()) {
                // Advancing i uses up the next argument whatever it looks like, so "--frames
                // --verbose" is reported as a bad value for --frames.
                value = args[++i];
            } else {
                return {false, fmt::format("{} needs a value {}", spec->name, spec->value)};
            }
        } else if (hasInline) {
            return {false, fmt::format("{} takes no value", spec->name)};
        }
        if (!Apply(*spec, out, value)) return {false, fmt::format("bad value '{}' for {}", value, spec->name)};
    }
    return {true, {}};
}

std::string Usage(std::string_view program) {
    std::string out = fmt::format("usage: {} [options]\n", program);
    for (const OptionSpec& s : kOptions) {
        std::string left = s.value.empty() ? std::string(s.name) : fmt::format("{} {}", s.name, s.value);
        // The left column is padded to 20 characters, which "--autostart NICKNAME" fills exactly.
        // A longer entry is not cut but pushes its help text to the right.
        out += fmt::format("  {:<20} {}\n", left, s.help);
    }
    return out;
}

}  // namespace tamer_app
