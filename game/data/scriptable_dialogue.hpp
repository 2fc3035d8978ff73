#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

class ContentProblems;

// One scripted conversation step.
struct DialogueInfo {
    int32_t intKey = 0;
    std::string selectName;  // term of the choice label that leads here
    std::vector<std::string> messages;
    std::vector<int32_t> selectIndexes;  // empty: no choice follows
    bool isLastDialogue = false;
    int32_t lastEventIndex = 0;
};

// Every dialogue by key; keys are unique across both lists.
class ScriptableDialogue {
public:
    static constexpr std::string_view DataName = "ScriptableDialogue";

    std::vector<DialogueInfo> dialogueInfos;
    std::vector<DialogueInfo> missionDialogueInfos;
    std::unordered_map<int32_t, const DialogueInfo*> dict;

    static ScriptableDialogue& Instance();
    // Null when the key is absent.
    const DialogueInfo* Find(int32_t key) const;
    bool Contains(int32_t key) const { return dict.contains(key); }
    // Fills dict from both lists; a repeated key is a problem and keeps the first record.
    void BuildDictionary(ContentProblems* problems = nullptr);

    static std::unique_ptr<ScriptableDialogue> Load(ContentProblems& problems);
    static void ResetForTests();
};

}  // namespace game
