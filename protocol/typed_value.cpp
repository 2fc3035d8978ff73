#include "protocol/typed_value.hpp"

#include <algorithm>
#include <cctype>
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

namespace {

// Reads plain JSON text and writes its typed form; every Read* answers false on text that is not well formed.
class TypedWriter {
public:
    TypedWriter(std::string_view text, std::string& out) : text_(text), out_(out) {}

    bool Members(bool (*skip)(std::string_view)) {
        Space();
        if (!Take('{')) return false;
        Space();
        if (Take('}')) return End();
        bool first = true;
        for (;;) {
            Space();
            const std::size_t keyStart = at_;
            if (!String()) return false;
            const std::string_view key = text_.substr(keyStart, at_ - keyStart);
            const std::string_view name = key.substr(1, key.size() - 2);
            Space();
            if (!Take(':')) return false;
            if (skip && skip(name)) {
                const std::size_t mark = out_.size();
                if (!Value(0)) return false;
                out_.resize(mark);
            } else {
                const std::size_t mark = out_.size();
                if (!first) out_ += ',';
                out_.append(key);
                out_ += ':';
                if (!Value(0)) {
                    out_.resize(mark);
                    return false;
                }
                first = false;
            }
            Space();
            if (Take(',')) continue;
            if (Take('}')) return End();
            return false;
        }
    }

private:
    static constexpr int kMostNesting = 64;

    bool End() {
        Space();
        return at_ == text_.size();
    }
    void Space() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }
    bool Take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool Literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }
    // Skips a string token (quotes included) after checking its escapes and its UTF-8.
    bool String() {
        if (!Take('"')) return false;
        while (at_ < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                if (at_ + 1 >= text_.size()) return false;
                const char e = text_[at_ + 1];
                if (e == 'u') {
                    if (at_ + 6 > text_.size()) return false;
                    for (std::size_t i = at_ + 2; i < at_ + 6; ++i) {
                        if (!std::isxdigit(static_cast<unsigned char>(text_[i]))) return false;
                    }
                    at_ += 6;
                } else if (std::string_view("\"\\/bfnrt").find(e) != std::string_view::npos) {
                    at_ += 2;
                } else {
                    return false;
                }
                continue;
            }
            if (c < 0x80) {
                ++at_;
                continue;
            }
            if (!Utf8()) return false;
        }
        return false;
    }
    // One multi-byte UTF-8 sequence, as the parser accepts it (no overlong forms, no surrogates, up to U+10FFFF).
    bool Utf8() {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text_[i]); };
        const unsigned char c = byte(at_);
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (at_ + length > text_.size()) return false;
        if (byte(at_ + 1) < low || byte(at_ + 1) > high) return false;
        for (std::size_t i = at_ + 2; i < at_ + length; ++i) {
            if (byte(i) < 0x80 || byte(i) > 0xBF) return false;
        }
        at_ += length;
        return true;
    }
    bool Digits() {
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
        return at_ > start;
    }
    bool Number() {
        const std::size_t start = at_;
        Take('-');
        if (Take('0')) {
            if (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') return false;
        } else if (!Digits()) {
            return false;
        }
        bool whole = true;
        if (Take('.')) {
            whole = false;
            if (!Digits()) return false;
        }
        if (Take('e') || Take('E')) {
            whole = false;
            if (!Take('+')) Take('-');
            if (!Digits()) return false;
        }
        const std::string_view token = text_.substr(start, at_ - start);
        out_ += "{\"N\":\"";
        // An integer that surely fits 64 bits is written as it stands; any other number as the parser reads it.
        if (whole && token.size() <= 18 && token != "-0") {
            out_.append(token);
        } else {
            const json number = json::parse(token, nullptr, false);
            if (!number.is_number()) return false;
            out_ += NumberText(number);
        }
        out_ += "\"}";
        return true;
    }
    bool Value(int depth) {
        if (depth > kMostNesting) return false;
        Space();
        if (at_ >= text_.size()) return false;
        const char c = text_[at_];
        if (c == '"') {
            const std::size_t start = at_;
            if (!String()) return false;
            out_ += "{\"S\":";
            out_.append(text_.substr(start, at_ - start));
            out_ += '}';
            return true;
        }
        if (c == '{') {
            ++at_;
            out_ += "{\"M\":{";
            Space();
            if (!Take('}')) {
                for (;;) {
                    Space();
                    const std::size_t keyStart = at_;
                    if (!String()) return false;
                    out_.append(text_.substr(keyStart, at_ - keyStart));
                    Space();
                    if (!Take(':')) return false;
                    out_ += ':';
                    if (!Value(depth + 1)) return false;
                    Space();
                    if (Take(',')) {
                        out_ += ',';
                        continue;
                    }
                    if (Take('}')) break;
                    return false;
                }
            }
            out_ += "}}";
            return true;
        }
        if (c == '[') {
            ++at_;
            out_ += "{\"L\":[";
            Space();
            if (!Take(']')) {
                for (;;) {
                    if (!Value(depth + 1)) return false;
                    Space();
                    if (Take(',')) {
                        out_ += ',';
                        continue;
                    }
                    if (Take(']')) break;
                    return false;
                }
            }
            out_ += "]}";
            return true;
        }
        if (Literal("true")) {
            out_ += "{\"BOOL\":true}";
            return true;
        }
        if (Literal("false")) {
            out_ += "{\"BOOL\":false}";
            return true;
        }
        if (Literal("null")) {
            out_ += "{\"NULL\":true}";
            return true;
        }
        return Number();
    }

    std::string_view text_;
    std::string& out_;
    std::size_t at_ = 0;
};

}  // namespace

bool AppendTypedMembers(std::string_view plainObject, std::string& out, bool (*skip)(std::string_view name)) {
    const std::size_t mark = out.size();
    TypedWriter writer(plainObject, out);
    if (writer.Members(skip)) return true;
    out.resize(mark);
    return false;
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
