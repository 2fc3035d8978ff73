#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace protocol {

// Type keys of a typed column value: a one-key object whose key names the type.
inline constexpr std::string_view kTypeString = "S";
inline constexpr std::string_view kTypeNumber = "N";
inline constexpr std::string_view kTypeList = "L";
inline constexpr std::string_view kTypeMap = "M";
inline constexpr std::string_view kTypeBool = "BOOL";
inline constexpr std::string_view kTypeNull = "NULL";

// Writes pass plain values; reads answer typed ones. Numbers become their text ("120", "1.5").
nlohmann::json ToTyped(const nlohmann::json& plain);
// Typed object of a whole row: every column typed.
nlohmann::json ToTypedRow(const nlohmann::json& plainColumns);
// ToTypedRow written as text straight from the JSON text of the plain columns (an object), without building
// either document: appends the typed members, comma-separated and without the braces, leaving out members whose
// name `skip` answers true for. Answers false and appends nothing when the text is not a well-formed object of
// valid UTF-8 (the caller then falls back to the documents).
bool AppendTypedMembers(std::string_view plainObject, std::string& out, bool (*skip)(std::string_view name) = nullptr);
// The plain value of a typed one; absent when the shape is not a typed value or a number text does not parse.
std::optional<nlohmann::json> FromTyped(const nlohmann::json& typed);

// Text of a number as "N" carries it: integers without a fraction, other values in shortest round-trip form.
std::string NumberText(const nlohmann::json& number);

// Readers of a typed column of a row (an object). Absent when the column is missing, has another type, or its
// number is not finite or outside the target range.
std::optional<std::string> ReadS(const nlohmann::json& row, std::string_view column);
std::optional<int64_t> ReadInt64(const nlohmann::json& row, std::string_view column);
std::optional<int32_t> ReadInt32(const nlohmann::json& row, std::string_view column);
std::optional<double> ReadDouble(const nlohmann::json& row, std::string_view column);
std::optional<bool> ReadBool(const nlohmann::json& row, std::string_view column);

// Parses number text strictly (whole text, finite).
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// True when every number in the document is finite.
bool AllNumbersFinite(const nlohmann::json& value);

// Nesting of a JSON value: 0 for a scalar, 1 + the deepest member for a list or map (1 when empty).
int JsonDepth(const nlohmann::json& value);
// Nesting of ToTyped(plain), computed without building it: every list or map level becomes two.
int TypedDepth(const nlohmann::json& plain);
// Levels around a column's typed value in the deepest answer that carries rows: {"rows": [{column: ...}]}.
inline constexpr int kRowAnswerEnvelopeDepth = 3;
// Whether a stored column value can be answered: its typed form inside any row answer stays within the nesting
// that ParseBody (and so the game's client) accepts. The service refuses values that do not fit.
bool FitsRowAnswer(const nlohmann::json& plain);

}  // namespace protocol
