/*
 * Holds the readers of sprite references, colours and vectors, whose checks go beyond a single
 * JSON type test. Each one builds its result in locals and assigns it once every part has passed,
 * so a refused value leaves the caller's field as it was.
 */
#include "game/data/json_field.hpp"

namespace game {
namespace {

// A relative content path with no "..", no absolute start and no backslashes; the sprite loader resolves it inside
// the content folder later.
bool IsContentRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    if (path.find('\0') != std::string_view::npos || (path.size() >= 2 && path[1] == ':')) return false;
    // Compares whole segments: "a/../b" is refused at its second segment, while "a..b" passes
    // because dots inside a name are harmless to the path.
    while (!path.empty()) {
        size_t slash = path.find('/');
        if (path.substr(0, slash) == "..") return false;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return true;
}

}  // namespace

bool JsonField<SpriteRef>::Read(const nlohmann::json& j, SpriteRef& out, std::string& why) {
    if (!j.is_string()) {
        why = "must be a sprite reference text";
        return false;
    }
    std::string ref = j.get<std::string>();
    if (!ref.empty()) {
        // Just the part before '#' is checked as a path; without '#', find gives npos and substr
        // keeps everything. An empty text skips this check and clears the reference, but "#2" is
        // refused for its empty path.
        if (!IsContentRelative(std::string_view(ref).substr(0, ref.find('#')))) {
            why = "must name a sprite inside the content folder";
            return false;
        }
    }
    out.reference = std::move(ref);
    return true;
}

bool JsonField<engine::Color>::Read(const nlohmann::json& j, engine::Color& out, std::string& why) {
    if (j.is_string()) {
        if (auto c = engine::Color::ParseHex(j.get<std::string>())) {
            out = *c;
            return true;
        }
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so [1, 0.5, 0] reads as an opaque colour.
        float v[4] = {0, 0, 0, 1};
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) {
                ok = false;
                break;
            }
            double d = j[i].get<double>();
            // Written as a negated range so that NaN, which fails both comparisons, is refused
            // too.
            if (!(d >= 0.0 && d <= 1.0)) {
                ok = false;
                break;
            }
            v[i] = static_cast<float>(d);
        }
        if (ok) {
            out = engine::Color(v[0], v[1], v[2], v[3]);
            return true;
        }
    }
    why = "must be a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] with components 0..1";
    return false;
}

bool JsonField<engine::Vector2>::Read(const nlohmann::json& j, engine::Vector2& out, std::string& why) {
    if (j.is_array() && j.size() == 2) {
        float x = 0, y = 0;
        std::string inner;
        // The component's own message in inner is dropped; the caller gets one message for the
        // whole vector.
        if (JsonField<float>::Read(j[0], x, inner) && JsonField<float>::Read(j[1], y, inner)) {
            out = {x, y};
            return true;
        }
    }
    why = "must be a vector [x, y] of finite numbers";
    return false;
}

}  // namespace game
