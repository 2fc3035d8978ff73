#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>

namespace game {

// Stand-in for the quest definitions until the missions subsystem lands: the defined quest keys, or no table at
// all, in which case every stored quest is kept.
struct ScriptableQuestBase {
    static std::optional<std::unordered_set<int32_t>> dict;
    static bool Defines(int32_t key) { return !dict || dict->count(key) > 0; }
    static void ResetForTests() { dict.reset(); }
};

}  // namespace game
