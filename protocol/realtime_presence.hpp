#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The presence bus: channels "QRN_" + n and the player state record they carry.
namespace protocol::realtime {

inline constexpr std::string_view kPresenceChannelPrefix = "QRN_";

// "QRN_" + number.
std::string PresenceChannelName(std::string_view number);
// The n of "QRN_n" when the name is that form with n a plain decimal below limit (no sign, no leading zero).
std::optional<int32_t> PresenceChannelNumber(std::string_view name, int32_t limit);

// The envelope of packed records: {"stream":[texts]} written without spaces.
struct ChattStreamJson {
    std::vector<std::string> stream;

    std::string ToJsonText() const;
    // Nothing unless the text is a JSON object with a "stream" array of strings.
    static std::optional<ChattStreamJson> FromJsonText(std::string_view text);
};

// One player's visible state, fourteen texts in this order on the wire. Numbers are written and read in one
// invariant form (decimal point ".", no grouping) whatever the process locale.
struct ChattSyncInfo {
    int32_t CostumeIndex = 0;
    int32_t CostumeLevel = 0;
    int32_t BattleType = 0;
    float PositionX = 0.0f;
    float PositionY = 0.0f;
    int32_t AdvanceArea = 0;
    int32_t LocationArea = 0;
    int32_t MonsterSlot1_IntKey = -1;
    int32_t MonsterSlot1_Level = 1;
    int32_t MonsterSlot2_IntKey = -1;
    int32_t MonsterSlot2_Level = 1;
    double Damage = 0.0;
    int32_t Level = 0;
    float Speed = 0.0f;

    static constexpr std::size_t kFieldCount = 14;

    ChattStreamJson ToStream() const;
    // Nothing unless there are exactly 14 texts, each a whole number of the field's type (or a finite number
    // for the positions and the damage).
    static std::optional<ChattSyncInfo> FromStream(const ChattStreamJson& stream);

    std::string ToWireText() const { return ToStream().ToJsonText(); }
    static std::optional<ChattSyncInfo> FromWireText(std::string_view text);
};

}  // namespace protocol::realtime
