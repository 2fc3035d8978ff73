/*
 * Converts chat payloads and service notices between their structs and text. Reading is strict:
 * one malformed field refuses the whole record by returning nothing. FromWireText decodes the
 * envelope and hands it to FromStream, the mirror of ToStream.
 */
#include "game/chat/chat_records.hpp"

#include <charconv>
#include <nlohmann/json.hpp>

namespace game {

namespace {

// A plain decimal integer ("-" allowed), read the same whatever the process locale.
std::optional<int32_t> ParseDecimal(const std::string& text) {
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used: "12a" stops early and "3000000000" overflows int32, so both are
    // refused.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

ChattStreamJson ChattJsonInfo::ToStream() const {
    ChattStreamJson out;
    // FromStream reads by position, so this order must match its indexes; a default payload gives
    // "0", "-1", "1" and an empty text.
    out.stream = {std::to_string(ChattingType), std::to_string(Ranking), std::to_string(CostumeIndex), Msg};
    return out;
}

std::optional<ChattJsonInfo> ChattJsonInfo::FromStream(const ChattStreamJson& stream) {
    if (stream.stream.size() != kFieldCount) return std::nullopt;
    auto type = ParseDecimal(stream.stream[0]);
    auto rank = ParseDecimal(stream.stream[1]);
    auto costume = ParseDecimal(stream.stream[2]);
    if (!type || !rank || !costume) return std::nullopt;
    ChattJsonInfo info;
    info.ChattingType = *type;
    info.Ranking = *rank;
    info.CostumeIndex = *costume;
    info.Msg = stream.stream[3];
    return info;
}

std::optional<ChattJsonInfo> ChattJsonInfo::FromWireText(std::string_view text) {
    auto stream = ChattStreamJson::FromJsonText(text);
    if (!stream) return std::nullopt;
    return FromStream(*stream);
}

std::optional<NoticeChatData> NoticeChatData::FromJsonText(std::string_view text) {
    // With exceptions off, malformed text gives a discarded value instead of throwing.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    auto type = j.find("saveType");
    if (type == j.end() || !type->is_number_integer()) return std::nullopt;
    int64_t value = type->get<int64_t>();
    // Checked at 64 bits, so that 3000000000 is refused instead of being cut to int32.
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    NoticeChatData out;
    out.saveType = static_cast<int32_t>(value);
    auto msg = j.find("msg");
    if (msg != j.end()) {
        if (!msg->is_string()) return std::nullopt;
        out.msg = msg->get<std::string>();
    }
    return out;
}

}  // namespace game
