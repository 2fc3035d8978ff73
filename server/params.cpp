/*
 * Reads typed fields out of a request's JSON body and throws a Refusal when one is missing or
 * wrong. Lookups go through one helper, so an absent key, a null value and a body that is no
 * object are the same case: missing. The object and list readers return references into the body,
 * which must outlive them.
 */
#include "server/params.hpp"

#include <fmt/format.h>

#include "protocol/error_codes.hpp"
#include "protocol/operations.hpp"
#include "server/clock.hpp"

namespace server {

using nlohmann::json;
namespace status = protocol::status;
namespace error = protocol::error;

namespace {
const json* Find(const json& body, std::string_view key) {
    if (!body.is_object()) return nullptr;
    auto it = body.find(key);
    if (it == body.end() || it->is_null()) return nullptr;
    return &*it;
}

// Missing and Bad differ in their error code. Being noreturn, they let callers use the value right
// after the check.
[[noreturn]] void Missing(std::string_view key) {
    throw Refusal(status::kBadRequest, error::kUndefinedParameter, fmt::format("{} is missing", key));
}

[[noreturn]] void Bad(std::string_view key, std::string_view why) {
    throw Refusal(status::kBadRequest, error::kBadParameter, fmt::format("{} {}", key, why));
}
}  // namespace

// The limit is in bytes and inclusive. An empty string counts as present and is returned as such.
std::optional<std::string> OptionalString(const json& body, std::string_view key, std::size_t maxBytes) {
    const json* v = Find(body, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) Bad(key, "must be a string");
    const auto& s = v->get_ref<const std::string&>();
    if (s.size() > maxBytes) Bad(key, "is too long");
    return s;
}

std::string RequireString(const json& body, std::string_view key, std::size_t maxBytes) {
    auto s = OptionalString(body, key, maxBytes);
    if (!s) Missing(key);
    return *s;
}

std::string RequireDateTime(const json& body, std::string_view key) {
    auto s = RequireString(body, key, 64);
    if (!ParseDateTime(s)) Bad(key, "must be " + DateTimeRule());
    return s;
}

std::string RequireIdentifier(const json& body, std::string_view key) {
    auto s = RequireString(body, key, protocol::kMaxIdentifierLength);
    if (!protocol::IsIdentifier(s)) Bad(key, "is not a valid name");
    return s;
}

// The fallback is returned without a range check. A number written as 5.0 is refused, since JSON
// parsing makes it a float.
int64_t OptionalInt(const json& body, std::string_view key, int64_t fallback, int64_t min, int64_t max) {
    const json* v = Find(body, key);
    if (!v) return fallback;
    if (!v->is_number_integer()) Bad(key, "must be an integer");
    // An unsigned value too large for int64_t is capped instead of wrapping: 18446744073709551615
    // would otherwise turn into -1 and could pass a range that allows it.
    int64_t value = v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)
                        ? INT64_MAX
                        : v->get<int64_t>();
    if (value < min || value > max) Bad(key, fmt::format("must be between {} and {}", min, max));
    return value;
}

int64_t RequireInt(const json& body, std::string_view key, int64_t min, int64_t max) {
    // Checked first, so that the 0 passed below cannot stand in for an absent field.
    if (!Find(body, key)) Missing(key);
    return OptionalInt(body, key, 0, min, max);
}

bool OptionalBool(const json& body, std::string_view key, bool fallback) {
    const json* v = Find(body, key);
    if (!v) return fallback;
    if (!v->is_boolean()) Bad(key, "must be true or false");
    return v->get<bool>();
}

const json& RequireObject(const json& body, std::string_view key) {
    const json* v = Find(body, key);
    if (!v) Missing(key);
    if (!v->is_object()) Bad(key, "must be an object");
    return *v;
}

const json& RequireArray(const json& body, std::string_view key) {
    const json* v = Find(body, key);
    if (!v) Missing(key);
    if (!v->is_array()) Bad(key, "must be a list");
    return *v;
}

}  // namespace server
