#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/data/npc_info.hpp"

namespace engine {
class GameObjectTemplate;
}

namespace game {

class ContentProblems;

// The NPC table: the named NPCs, the citizen kinds and the three actor templates, loaded once from
// content/tables/ScriptableNpc.json. The idle speech lines and dialogue greetings are fixed tables of the class.
class ScriptableNpc {
public:
    static constexpr std::string_view DataName = "ScriptableNpc";

    const engine::GameObjectTemplate* baseNpc = nullptr;
    const engine::GameObjectTemplate* battleNpc = nullptr;
    const engine::GameObjectTemplate* baseCitizen = nullptr;
    std::vector<NpcInfo> npcInfos;
    std::vector<CitizenSpawnInfo> citizenSpawnInfos;
    std::vector<const ScriptableCharacterSprites*> citizenSprites;
    // npcInfos by intKey; built at load.
    std::unordered_map<int32_t, const BaseNpcInfo*> dict;

    static const std::vector<NpcSpeechInfo> npcSpeechInfos;
    static const std::vector<DialogueStartMessageInfo> dialogueStartMessageInfos;

    ScriptableNpc() = default;
    ScriptableNpc(const ScriptableNpc&) = delete;
    ScriptableNpc& operator=(const ScriptableNpc&) = delete;

    // The table, loaded on first use. A table that does not load is reported and kept empty.
    static ScriptableNpc& Instance();
    // Tests put a table of their own in place; null goes back to loading the content file.
    static void SetInstanceForTests(std::unique_ptr<ScriptableNpc> table);
    static void ResetForTests() { SetInstanceForTests(nullptr); }

    // Reads a table; problems name the file, row and field.
    static std::unique_ptr<ScriptableNpc> FromJson(const nlohmann::json& doc, const std::string& file,
                                                   ContentProblems& problems);
    static std::unique_ptr<ScriptableNpc> Load(ContentProblems& problems);

    // Indexes npcInfos by key; the vector must not change afterwards.
    void BuildDictionary();
    // The named NPC of a key, or null.
    const NpcInfo* FindNpcInfo(int32_t key) const;

    // The idle lines of a speech type; null when the type has none.
    static const std::vector<std::string>* GetSpeechKeys(NpcSpeechType speechType);
    // The greeting record of a speech type; null for none and for types without one.
    static const DialogueStartMessageInfo* GetDialogueStartMessage(NpcSpeechType speechType);
};

}  // namespace game
