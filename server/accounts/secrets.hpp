#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/settings.hpp"

namespace server {

// A new random session token (URL-safe text).
std::string NewSessionToken();
// What the store keeps of a token: its BLAKE2b hash as hex, so a copied database holds no usable token.
std::string HashToken(std::string_view token);
// Argon2id hash string of a password; empty when hashing failed (out of memory).
std::string HashPassword(std::string_view password, PasswordCost cost);
bool VerifyPassword(std::string_view hash, std::string_view password);

}  // namespace server
