/*
 * Builds service answers and reads their error fields back. An answer carries either a JSON value
 * or ready-written text, and BodyText() decides which is sent.
 */
#include "protocol/answer.hpp"

namespace protocol {

Answer Answer::Success(nlohmann::json body, int status) {
    Answer a;
    a.status = status;
    // A null body goes out as {} rather than null.
    a.body = body.is_null() ? nlohmann::json::object() : std::move(body);
    return a;
}

Answer Answer::SuccessText(std::string text) {
    Answer a;
    a.text = std::move(text);
    return a;
}

std::string Answer::BodyText() const {
    if (!text.empty()) return text;
    // Invalid UTF-8 is replaced in the output; the default handler would throw.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Answer Answer::Error(int status, std::string_view errorCode, std::string_view message) {
    Answer a;
    a.status = status;
    a.body = {{"errorCode", std::string(errorCode)}, {"message", std::string(message)}};
    return a;
}

namespace {
std::string TextField(const nlohmann::json& body, const char* key) {
    // Looking up a key is only meaningful in an object, so arrays, plain values and null give
    // empty text.
    if (!body.is_object()) return {};
    auto it = body.find(key);
    if (it == body.end() || !it->is_string()) return {};
    return it->get<std::string>();
}
}  // namespace

std::string ErrorCodeOf(const nlohmann::json& body) { return TextField(body, "errorCode"); }
std::string MessageOf(const nlohmann::json& body) { return TextField(body, "message"); }

}  // namespace protocol
