#pragma once

#include <string_view>

namespace protocol {

// Status codes the service answers with (HTTP status; the client reports them as text, such as "403").
namespace status {
inline constexpr int kOk = 200;
inline constexpr int kCreated = 201;
inline constexpr int kNoContent = 204;
inline constexpr int kBadRequest = 400;
inline constexpr int kUnauthorized = 401;
inline constexpr int kForbidden = 403;
inline constexpr int kNotFound = 404;
inline constexpr int kMethodNotAllowed = 405;
inline constexpr int kConflict = 409;
inline constexpr int kPreconditionFailed = 412;
inline constexpr int kPayloadTooLarge = 413;
inline constexpr int kUnprocessable = 422;
inline constexpr int kTooManyRequests = 429;
inline constexpr int kInternalError = 500;
inline constexpr int kUnavailable = 503;
}  // namespace status

// Error codes (the "errorCode" text of a refused call).
namespace error {
// Every unauthorised answer (no, unknown, expired or revoked session; a wrong password; a locked
// certification row) carries "401": the game reads that error code as "refuse play".
inline constexpr std::string_view kUnauthorized = "401";
inline constexpr std::string_view kBlockedUser = "BlockedUser";
inline constexpr std::string_view kForbidden = "ForbiddenException";
inline constexpr std::string_view kMalformedJson = "MalformedJson";
inline constexpr std::string_view kNonFiniteNumber = "NonFiniteNumber";
inline constexpr std::string_view kBadParameter = "BadParameterException";
inline constexpr std::string_view kUndefinedParameter = "UndefinedParameterException";
inline constexpr std::string_view kUnknownOperation = "UnknownOperation";
inline constexpr std::string_view kMethodNotAllowed = "MethodNotAllowed";
inline constexpr std::string_view kNotFound = "NotFoundException";
inline constexpr std::string_view kTableNotFound = "TableNotFound";
inline constexpr std::string_view kRowNotFound = "RowNotFound";
inline constexpr std::string_view kDuplicated = "DuplicatedParameterException";
inline constexpr std::string_view kTableDisabled = "TableDisabled";
inline constexpr std::string_view kPreconditionFailed = "PreconditionFailed";
inline constexpr std::string_view kRowTooLarge = "RowTooLarge";
inline constexpr std::string_view kRequestTooLarge = "RequestTooLarge";
inline constexpr std::string_view kTooManyRequests = "TooManyRequests";
// An idempotency key sent again with another operation or body.
inline constexpr std::string_view kIdempotencyKeyReused = "IdempotencyKeyReused";
inline constexpr std::string_view kInternal = "InternalError";
inline constexpr std::string_view kUnavailable = "ServiceUnavailable";
}  // namespace error

// Message fragments the game looks for.
inline constexpr std::string_view kBlockedUserMessage = "blocked user";

}  // namespace protocol
