#include "protocol/json_body.hpp"

#include "protocol/operations.hpp"
#include "protocol/typed_value.hpp"

namespace protocol {

ParsedBody ParseBody(std::string_view text) {
    ParsedBody out;
    bool tooDeep = false;
    auto guard = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kMaxJsonDepth) tooDeep = true;
        return !tooDeep;
    };
    try {
        out.value = nlohmann::json::parse(text.begin(), text.end(), guard);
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
    }
    return out;
}

}  // namespace protocol
