#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace protocol {

enum class BodyProblem { None, Malformed, TooDeep, NonFinite, IntegerOutOfRange };

struct ParsedBody {
    nlohmann::json value;
    BodyProblem problem = BodyProblem::None;
    bool Ok() const { return problem == BodyProblem::None; }
};

// Parses a JSON text received from the other side: refuses malformed text, nesting deeper than
// kMaxJsonDepth, numbers that are not finite (such as 1e999) and integers written without a fraction or
// exponent that do not fit a signed 64-bit integer (they would silently become a rounded double). Never throws.
ParsedBody ParseBody(std::string_view text);

}  // namespace protocol
