#include "protocol/typed_value.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "protocol/operations.hpp"

namespace protocol {

using nlohmann::json;

std::string NumberText(const json& number) {
    if (number.is_number_integer()) return number.dump();
    double d = number.get<double>();
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15) {
        return std::to_string(static_cast<int64_t>(d));
    }
    // nlohmann writes doubles in shortest round-trip form.
    return number.dump();
}

json ToTyped(const json& plain) {
    switch (plain.type()) {
        case json::value_t::string:
            return json{{kTypeString, plain}};
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return json{{kTypeNumber, NumberText(plain)}};
        case json::value_t::boolean:
            return json{{kTypeBool, plain}};
        case json::value_t::array: {
            json list = json::array();
            for (const auto& item : plain) list.push_back(ToTyped(item));
            return json{{kTypeList, std::move(list)}};
        }
        case json::value_t::object:
            return json{{kTypeMap, ToTypedRow(plain)}};
        default:
            return json{{kTypeNull, true}};
    }
}

json ToTypedRow(const json& plainColumns) {
    json out = json::object();
    if (!plainColumns.is_object()) return out;
    for (const auto& [key, value] : plainColumns.items()) out[key] = ToTyped(value);
    return out;
}

std::optional<int64_t> ParseInt64(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> ParseDouble(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<json> FromTyped(const json& typed) {
    if (!typed.is_object() || typed.size() != 1) return std::nullopt;
    auto first = typed.begin();
    const std::string& key = first.key();
    const json& value = first.value();
    if (key == kTypeString) {
        if (!value.is_string()) return std::nullopt;
        return value;
    }
    if (key == kTypeNumber) {
        if (!value.is_string()) return std::nullopt;
        const auto& text = value.get_ref<const std::string&>();
        if (auto i = ParseInt64(text)) return json(*i);
        if (auto d = ParseDouble(text)) return json(*d);
        return std::nullopt;
    }
    if (key == kTypeBool) {
        if (!value.is_boolean()) return std::nullopt;
        return value;
    }
    if (key == kTypeNull) return json(nullptr);
    if (key == kTypeList) {
        if (!value.is_array()) return std::nullopt;
        json list = json::array();
        for (const auto& item : value) {
            auto plain = FromTyped(item);
            if (!plain) return std::nullopt;
            list.push_back(std::move(*plain));
        }
        return list;
    }
    if (key == kTypeMap) {
        if (!value.is_object()) return std::nullopt;
        json map = json::object();
        for (const auto& [k, v] : value.items()) {
            auto plain = FromTyped(v);
            if (!plain) return std::nullopt;
            map[k] = std::move(*plain);
        }
        return map;
    }
    return std::nullopt;
}

namespace {

const json* TypedField(const json& row, std::string_view column, std::string_view type) {
    if (!row.is_object()) return nullptr;
    auto it = row.find(column);
    if (it == row.end() || !it->is_object()) return nullptr;
    auto inner = it->find(type);
    if (inner == it->end()) return nullptr;
    return &*inner;
}

}  // namespace

std::optional<std::string> ReadS(const json& row, std::string_view column) {
    const json* v = TypedField(row, column, kTypeString);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

std::optional<int64_t> ReadInt64(const json& row, std::string_view column) {
    const json* v = TypedField(row, column, kTypeNumber);
    if (!v || !v->is_string()) return std::nullopt;
    const auto& text = v->get_ref<const std::string&>();
    if (auto i = ParseInt64(text)) return i;
    // A whole number written with a fraction ("3.0") still reads as an integer when it fits.
    auto d = ParseDouble(text);
    if (!d || *d != std::trunc(*d) || *d < -9.2e18 || *d > 9.2e18) return std::nullopt;
    return static_cast<int64_t>(*d);
}

std::optional<int32_t> ReadInt32(const json& row, std::string_view column) {
    auto v = ReadInt64(row, column);
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(*v);
}

std::optional<double> ReadDouble(const json& row, std::string_view column) {
    const json* v = TypedField(row, column, kTypeNumber);
    if (!v || !v->is_string()) return std::nullopt;
    return ParseDouble(v->get_ref<const std::string&>());
}

std::optional<bool> ReadBool(const json& row, std::string_view column) {
    const json* v = TypedField(row, column, kTypeBool);
    if (!v || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

bool AllNumbersFinite(const json& value) {
    // Iterative so that a deeply nested document cannot exhaust the stack.
    std::vector<const json*> pending{&value};
    while (!pending.empty()) {
        const json* v = pending.back();
        pending.pop_back();
        if (v->is_number_float()) {
            if (!std::isfinite(v->get<double>())) return false;
        } else if (v->is_structured()) {
            for (const auto& child : *v) pending.push_back(&child);
        }
    }
    return true;
}

namespace {

// Depth of a value and of its typed form in one walk; `typed` adds the one-key wrapper of every level.
int DepthOf(const json& value, bool typed) {
    if (!value.is_structured()) return typed ? 1 : 0;
    int deepest = 0;
    for (const auto& child : value) deepest = std::max(deepest, DepthOf(child, typed));
    if (!typed) return 1 + deepest;
    // {"L": [...]} or {"M": {...}}: the wrapper and the container; an empty one still has both.
    return 2 + (value.empty() ? 0 : deepest);
}

}  // namespace

int JsonDepth(const json& value) { return DepthOf(value, false); }

int TypedDepth(const json& plain) { return DepthOf(plain, true); }

bool FitsRowAnswer(const json& plain) { return kRowAnswerEnvelopeDepth + TypedDepth(plain) <= kMaxJsonDepth; }

}  // namespace protocol
