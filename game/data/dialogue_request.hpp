#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace game {

// One top-level choice of a conversation: the node it starts and what its final node reports to.
struct DialogueEntry {
    DialogueEntry() = default;
    DialogueEntry(int32_t key, std::function<void(int32_t)> event, std::function<void(int32_t)> detail = nullptr)
        : dialogueKey(key), onEvent(std::move(event)), onDetail(std::move(detail)) {}

    int32_t dialogueKey = 0;
    std::function<void(int32_t)> onEvent;
    std::function<void(int32_t)> onDetail;
    bool closeOnEvent = true;
    bool advanceOnSkip = false;
};

// What a caller opens the conversation window with: greeting lines (terms) and the top-level choices.
struct DialogueRequest {
    // The event a final node's first choice reports; the second reports one more, and so on.
    static constexpr int32_t startSelectIndex = 2;

    DialogueRequest() = default;
    DialogueRequest(std::vector<std::string> lines, std::vector<DialogueEntry> choices, bool details)
        : messages(std::move(lines)), entries(std::move(choices)), showDetailButtons(details) {}

    std::vector<std::string> messages;
    std::vector<DialogueEntry> entries;
    bool showDetailButtons = false;
};

}  // namespace game
