#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/realtime_presence.hpp"

namespace game {

using protocol::realtime::ChattStreamJson;
using protocol::realtime::ChattSyncInfo;

enum class ChatType : int32_t { Normal = 0, Whisper = 1 };

// The payload of one chat line; four texts on the wire in field order.
struct ChattJsonInfo {
    int32_t ChattingType = 0;
    int32_t Ranking = -1;
    int32_t CostumeIndex = 1;
    std::string Msg;

    static constexpr std::size_t kFieldCount = 4;

    ChattStreamJson ToStream() const;
    // Nothing unless there are exactly four texts and the first three are decimal integers.
    static std::optional<ChattJsonInfo> FromStream(const ChattStreamJson& stream);

    std::string ToWireText() const { return ToStream().ToJsonText(); }
    // Nothing when the text is not the envelope or the envelope is not a payload.
    static std::optional<ChattJsonInfo> FromWireText(std::string_view text);
};

// A notification of the chat service: what the game does with it and the text of a system line.
struct NoticeChatData {
    int32_t saveType = -1;
    std::string msg;

    // Nothing when the text is not a JSON object whose saveType is an integer (msg is optional text).
    static std::optional<NoticeChatData> FromJsonText(std::string_view text);
};

// One line as the chat manager keeps it.
struct ChatEntry {
    std::string senderName;
    ChattJsonInfo payload;
    bool isSystemMsg = false;
    // A line the game wrote from its tables: builds its words again in the current language.
    std::function<std::string()> rebuild;

    virtual ~ChatEntry() = default;
};

// A whisper line: the entry with its receiver.
struct WhisperEntry : ChatEntry {
    std::string receiverName;
};

// One list of lines, oldest first: the normal history of every line, or one whisper partner's.
struct ChatHistory {
    ChatType chatType = ChatType::Normal;
    std::string whisperPartner;
    // Entries are shared between the normal history and a partner's history.
    std::deque<std::shared_ptr<ChatEntry>> entries;
};

}  // namespace game
