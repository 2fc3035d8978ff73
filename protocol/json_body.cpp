#include "protocol/json_body.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "protocol/operations.hpp"
#include "protocol/typed_value.hpp"

namespace protocol {

namespace {

using nlohmann::json;

// The parser turns an integer literal too large for 64 bits into a double; a number that could have come from
// such a literal is whole and at least 2^63 in size.
bool MayBeOversizedInteger(const json& value) {
    std::vector<const json*> pending{&value};
    while (!pending.empty()) {
        const json* v = pending.back();
        pending.pop_back();
        if (v->is_number_unsigned()) {
            if (v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return true;
        } else if (v->is_number_float()) {
            double d = v->get<double>();
            if (std::fabs(d) >= 9.2e18 && d == std::trunc(d)) return true;
        } else if (v->is_structured()) {
            for (const auto& child : *v) pending.push_back(&child);
        }
    }
    return false;
}

// Reads the number texts themselves: a literal with neither fraction nor exponent that did not fit a signed
// 64-bit integer.
struct IntegerLiteralCheck {
    bool oversized = false;

    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t value) {
        if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) oversized = true;
        return !oversized;
    }
    bool number_float(json::number_float_t, const json::string_t& text) {
        if (text.find_first_of(".eE") == json::string_t::npos) oversized = true;
        return !oversized;
    }
    bool string(json::string_t&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(json::string_t&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

bool HoldsOversizedInteger(std::string_view text) {
    IntegerLiteralCheck check;
    json::sax_parse(text.begin(), text.end(), &check, json::input_format_t::json, false);
    return check.oversized;
}

// The most brackets open at once, outside strings. It is never below the depth the parser's callback reports
// (for the part of the text the parser reads before any error), so a text within the limit by this count parses
// the same without the callback.
int MostOpenBrackets(std::string_view text) {
    int open = 0;
    int most = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            most = std::max(most, ++open);
        } else if (c == ']' || c == '}') {
            --open;
        }
    }
    return most;
}

}  // namespace

ParsedBody ParseBody(std::string_view text) {
    ParsedBody out;
    // Nearly every text is far within the depth limit: it is parsed without the per-event callback that
    // watches the depth, which costs more than the parse itself.
    const bool shallow = MostOpenBrackets(text) <= kMaxJsonDepth;
    bool tooDeep = false;
    auto guard = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kMaxJsonDepth) tooDeep = true;
        return !tooDeep;
    };
    try {
        out.value = shallow ? nlohmann::json::parse(text.begin(), text.end())
                            : nlohmann::json::parse(text.begin(), text.end(), guard);
    } catch (const nlohmann::json::exception& e) {
        out.value = nullptr;
        // A number too large for a double (1e999, out_of_range 406) is how a non-finite value shows in JSON text.
        constexpr int kNumberOverflow = 406;
        out.problem = tooDeep                   ? BodyProblem::TooDeep
                      : e.id == kNumberOverflow ? BodyProblem::NonFinite
                                                : BodyProblem::Malformed;
        return out;
    }
    if (tooDeep) {
        out.value = nullptr;
        out.problem = BodyProblem::TooDeep;
    } else if (out.value.is_discarded()) {
        out.value = nullptr;
        out.problem = BodyProblem::Malformed;
    } else if (!AllNumbersFinite(out.value)) {
        out.value = nullptr;
        out.problem = BodyProblem::NonFinite;
    } else if (MayBeOversizedInteger(out.value) && HoldsOversizedInteger(text)) {
        out.value = nullptr;
        out.problem = BodyProblem::IntegerOutOfRange;
    }
    return out;
}

}  // namespace protocol
