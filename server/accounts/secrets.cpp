/*
 * Wraps libsodium to make session tokens, hash them, and hash and verify passwords; each function
 * calls Ready first, so callers need not initialise the library.
 */
#include "server/accounts/secrets.hpp"

#include <sodium.h>

#include "protocol/identity_token.hpp"

namespace server {

namespace {
void Ready() {
    static const bool ready = sodium_init() >= 0;
    (void)ready;
}
}  // namespace

std::string NewSessionToken() {
    Ready();
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return protocol::Base64UrlEncode(bytes, sizeof bytes);
}

// Uses neither key nor salt, so a token gives the same 64 hex digits each time and can be looked
// up by its hash.
std::string HashToken(std::string_view token) {
    Ready();
    unsigned char hash[32];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr,
                       0);
    char hex[sizeof hash * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    return hex;
}

std::string HashPassword(std::string_view password, PasswordCost cost) {
    Ready();
    char out[crypto_pwhash_STRBYTES];
    unsigned long long ops =
        cost == PasswordCost::Minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    std::size_t mem = cost == PasswordCost::Minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    // The output string carries its own salt and cost limits, so VerifyPassword needs no cost
    // argument and accepts hashes made at either cost.
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), ops, mem, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return {};
    }
    return out;
}

bool VerifyPassword(std::string_view hash, std::string_view password) {
    Ready();
    std::string text(hash);
    // An empty hash, which HashPassword gives on failure, matches no password.
    if (text.empty() || text.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(text.c_str(), password.data(), password.size()) == 0;
}

}  // namespace server
