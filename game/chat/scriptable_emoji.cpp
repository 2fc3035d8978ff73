/*
 * Loads the emoji table from its JSON file on first use and keeps it in one function-local slot,
 * which the test reset empties so that the next use reads the file again.
 */
#include "game/chat/scriptable_emoji.hpp"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/resources.hpp"
#include "engine/log/log.hpp"

namespace game {

namespace {

std::unique_ptr<ScriptableEmoji>& Slot() {
    static std::unique_ptr<ScriptableEmoji> table;
    return table;
}

std::vector<SpriteRef> ReadList(const nlohmann::json& j, const char* key) {
    std::vector<SpriteRef> out;
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return out;
    // Items that are not strings are skipped and later ones move up: ["a", 5, "b"] puts "b" at
    // index 2, not 3.
    for (const auto& item : *it)
        if (item.is_string()) out.push_back({item.get<std::string>()});
    return out;
}

}  // namespace

ScriptableEmoji& ScriptableEmoji::Instance() {
    auto& slot = Slot();
    if (slot) return *slot;
    // The slot is filled before the file is read, so a failed load is kept too and warns once, not
    // on each call.
    slot = std::make_unique<ScriptableEmoji>();
    auto path = engine::Resources::ResolvePath("tables/" + std::string(DataName) + ".json");
    std::ifstream in;
    if (path) in.open(*path);
    nlohmann::json j = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    if (!j.is_object()) {
        engine::Log::Warning("The emoji table {} could not be read", DataName);
        return *slot;
    }
    slot->sprites = ReadList(j, "sprites");
    slot->iconBubbleSprites = ReadList(j, "iconBubbleSprites");
    return *slot;
}

void ScriptableEmoji::ResetForTests() { Slot().reset(); }

}  // namespace game
