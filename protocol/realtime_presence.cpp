#include "protocol/realtime_presence.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace protocol::realtime {

namespace {

std::optional<int32_t> ParseInt(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

template <typename T>
std::optional<T> ParseFinite(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(value)) return std::nullopt;
    return value;
}

template <typename T>
std::string WriteNumber(T value) {
    std::array<char, 64> buffer{};
    auto [ptr, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (ec != std::errc()) return "0";
    return std::string(buffer.data(), ptr);
}

// Truncates toward zero into int32, saturating; NaN gives 0.
int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

std::string PresenceChannelName(std::string_view number) {
    return std::string(kPresenceChannelPrefix) + std::string(number);
}

std::optional<int32_t> PresenceChannelNumber(std::string_view name, int32_t limit) {
    if (name.substr(0, kPresenceChannelPrefix.size()) != kPresenceChannelPrefix) return std::nullopt;
    std::string_view digits = name.substr(kPresenceChannelPrefix.size());
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    if (digits.size() > 1 && digits.front() == '0') return std::nullopt;
    int32_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value >= limit) return std::nullopt;
    return value;
}

std::string ChattStreamJson::ToJsonText() const {
    nlohmann::json j{{"stream", stream}};
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<ChattStreamJson> ChattStreamJson::FromJsonText(std::string_view text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    auto it = j.find("stream");
    if (it == j.end() || !it->is_array()) return std::nullopt;
    ChattStreamJson out;
    for (const auto& item : *it) {
        if (!item.is_string()) return std::nullopt;
        out.stream.push_back(item.get<std::string>());
    }
    return out;
}

ChattStreamJson ChattSyncInfo::ToStream() const {
    ChattStreamJson s;
    s.stream = {
        std::to_string(CostumeIndex),
        std::to_string(CostumeLevel),
        std::to_string(BattleType),
        WriteNumber(PositionX),
        WriteNumber(PositionY),
        std::to_string(AdvanceArea),
        std::to_string(LocationArea),
        std::to_string(MonsterSlot1_IntKey),
        std::to_string(MonsterSlot1_Level),
        std::to_string(MonsterSlot2_IntKey),
        std::to_string(MonsterSlot2_Level),
        WriteNumber(std::isfinite(Damage) ? std::trunc(Damage) : 0.0),
        std::to_string(Level),
        std::to_string(TruncateToInt32(static_cast<double>(Speed * 100.0f))),
    };
    return s;
}

std::optional<ChattSyncInfo> ChattSyncInfo::FromStream(const ChattStreamJson& stream) {
    const auto& s = stream.stream;
    if (s.size() != kFieldCount) return std::nullopt;
    std::array<int32_t, kFieldCount> ints{};
    for (std::size_t i : {0u, 1u, 2u, 5u, 6u, 7u, 8u, 9u, 10u, 12u, 13u}) {
        auto v = ParseInt(s[i]);
        if (!v) return std::nullopt;
        ints[i] = *v;
    }
    auto x = ParseFinite<float>(s[3]);
    auto y = ParseFinite<float>(s[4]);
    auto damage = ParseFinite<double>(s[11]);
    if (!x || !y || !damage) return std::nullopt;
    ChattSyncInfo info;
    info.CostumeIndex = ints[0];
    info.CostumeLevel = ints[1];
    info.BattleType = ints[2];
    info.PositionX = *x;
    info.PositionY = *y;
    info.AdvanceArea = ints[5];
    info.LocationArea = ints[6];
    info.MonsterSlot1_IntKey = ints[7];
    info.MonsterSlot1_Level = ints[8];
    info.MonsterSlot2_IntKey = ints[9];
    info.MonsterSlot2_Level = ints[10];
    info.Damage = *damage;
    info.Level = ints[12];
    // Divided rather than multiplied by 0.01, so a speed read back writes the same text again.
    info.Speed = static_cast<float>(ints[13]) / 100.0f;
    return info;
}

std::optional<ChattSyncInfo> ChattSyncInfo::FromWireText(std::string_view text) {
    auto stream = ChattStreamJson::FromJsonText(text);
    if (!stream) return std::nullopt;
    return FromStream(*stream);
}

}  // namespace protocol::realtime
