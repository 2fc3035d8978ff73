#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

// What a platform identity token vouches for. The token is base64url(JSON claims) "." base64url(HMAC-SHA256 of
// the first part under the shared identity key); the platform game-services stand-in signs it and the service
// verifies it.
struct IdentityClaims {
    std::string playerId;
    std::string displayName;
    int64_t issuedAt = 0;
    int64_t expiresAt = 0;
};

inline constexpr std::size_t kIdentityKeyBytes = 32;

// A new random key as hex text.
std::string NewIdentityKeyHex();
// The key bytes of a hex key text; absent unless it decodes to at least kIdentityKeyBytes bytes.
std::optional<std::vector<unsigned char>> DecodeIdentityKey(std::string_view hex);

// Empty when the key is not valid.
std::string SignIdentityToken(const IdentityClaims& claims, std::string_view keyHex);
// Absent when the signature does not match, the claims are malformed, or the token is expired at nowUnix.
std::optional<IdentityClaims> VerifyIdentityToken(std::string_view token, std::string_view keyHex, int64_t nowUnix);

std::string Base64UrlEncode(const void* data, std::size_t size);
std::optional<std::string> Base64UrlDecode(std::string_view text);

}  // namespace protocol

#include <filesystem>

namespace protocol {

// Reads the hex key kept in the file, or writes a new random one there (permissions 0600, created without
// ever being readable by others). Absent on failure, with the reason in error (and the system's errno in
// `systemErrno`, when given and a system call failed; 0 otherwise).
std::optional<std::string> LoadOrCreateIdentityKeyFile(const std::filesystem::path& file, std::string& error,
                                                       int* systemErrno = nullptr);
// True for the name a new key of `file` is written under before it is linked into place, by any process.
bool IsIdentityKeyLeftover(const std::filesystem::path& file, const std::filesystem::path& candidate);

}  // namespace protocol
