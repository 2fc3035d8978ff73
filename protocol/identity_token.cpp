/*
 * Makes and checks signed identity tokens and keeps the key they are signed with. A token is
 * base64url JSON claims, a dot, and a base64url HMAC-SHA256 of the encoded claims. Signing and
 * verifying both take the key as hex and decode it for the one call. LoadOrCreateIdentityKeyFile()
 * supplies that hex text from a file, creating the file on first use even when several processes
 * start together.
 */
#include "protocol/identity_token.hpp"

#include <sodium.h>

#include <nlohmann/json.hpp>

namespace protocol {

namespace {
bool SodiumReady() {
    // A static local is initialised once, even with several threads calling; sodium_init() returns
    // a negative value only on failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}
}  // namespace

std::string Base64UrlEncode(const void* data, std::size_t size) {
    SodiumReady();
    // The macro's length includes the terminating null, which the resize below cuts off: 32 bytes
    // take 44 characters here and leave 43.
    std::string out(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), static_cast<const unsigned char*>(data), size,
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.resize(std::char_traits<char>::length(out.c_str()));
    return out;
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
    SodiumReady();
    // Decoded data is never longer than its text, so this size is enough. With no characters to
    // ignore and no end pointer given, a stray character or padding makes the decoding fail.
    std::string out(text.size(), '\0');
    std::size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                          &length, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0) {
        return std::nullopt;
    }
    out.resize(length);
    return out;
}

std::string NewIdentityKeyHex() {
    SodiumReady();
    unsigned char key[kIdentityKeyBytes];
    randombytes_buf(key, sizeof key);
    // Two digits for each byte, plus the terminating null.
    char hex[kIdentityKeyBytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, key, sizeof key);
    sodium_memzero(key, sizeof key);
    return hex;
}

std::optional<std::vector<unsigned char>> DecodeIdentityKey(std::string_view hex) {
    SodiumReady();
    // The extra byte keeps the buffer from being empty when hex is.
    std::vector<unsigned char> key(hex.size() / 2 + 1);
    std::size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, sodium_hex2bin stops at a non-hex character without failing, so the
    // end is compared as well. Keys longer than kIdentityKeyBytes are accepted.
    if (sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, &length, &end) != 0 ||
        end != hex.data() + hex.size() || length < kIdentityKeyBytes) {
        return std::nullopt;
    }
    key.resize(length);
    return key;
}

namespace {
// Uses the init, update and final calls because they accept a key of any length, while the
// one-shot function expects a fixed size. The result is raw bytes, not text.
std::string Mac(std::string_view message, const std::vector<unsigned char>& key) {
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, key.data(), key.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()), message.size());
    crypto_auth_hmacsha256_final(&state, mac);
    return std::string(reinterpret_cast<const char*>(mac), sizeof mac);
}
}  // namespace

std::string SignIdentityToken(const IdentityClaims& claims, std::string_view keyHex) {
    auto key = DecodeIdentityKey(keyHex);
    // An empty string is the only sign that the key could not be decoded.
    if (!key) return {};
    nlohmann::json j = {
        {"sub", claims.playerId}, {"name", claims.displayName}, {"iat", claims.issuedAt}, {"exp", claims.expiresAt}};
    std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string head = Base64UrlEncode(text.data(), text.size());
    // The MAC covers the encoded text, so verifying can check it before decoding or parsing any
    // claims.
    std::string mac = Mac(head, *key);
    sodium_memzero(key->data(), key->size());
    return head + "." + Base64UrlEncode(mac.data(), mac.size());
}

std::optional<IdentityClaims> VerifyIdentityToken(std::string_view token, std::string_view keyHex, int64_t nowUnix) {
    if (token.size() > 4096) return std::nullopt;
    auto key = DecodeIdentityKey(keyHex);
    if (!key) return std::nullopt;
    // Base64url contains no dot, so the first one ends the claims; a second would land in the MAC
    // part and make its decoding fail.
    auto dot = token.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::string_view head = token.substr(0, dot);
    auto given = Base64UrlDecode(token.substr(dot + 1));
    std::string expected = Mac(head, *key);
    sodium_memzero(key->data(), key->size());
    // The sizes must match first, because sodium_memcmp reads that many bytes from both sides. It
    // takes the same time wherever the bytes differ.
    if (!given || given->size() != expected.size() ||
        sodium_memcmp(given->data(), expected.data(), expected.size()) != 0) {
        return std::nullopt;
    }
    auto text = Base64UrlDecode(head);
    if (!text) return std::nullopt;
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    auto sub = j.find("sub");
    auto name = j.find("name");
    auto iat = j.find("iat");
    auto exp = j.find("exp");
    // The subject must be non-empty text and both times whole numbers; the name is optional and
    // stays empty when missing or of another type.
    if (sub == j.end() || !sub->is_string() || sub->get_ref<const std::string&>().empty() || exp == j.end() ||
        !exp->is_number_integer() || iat == j.end() || !iat->is_number_integer()) {
        return std::nullopt;
    }
    IdentityClaims claims;
    claims.playerId = sub->get<std::string>();
    if (name != j.end() && name->is_string()) claims.displayName = name->get<std::string>();
    claims.issuedAt = iat->get<int64_t>();
    claims.expiresAt = exp->get<int64_t>();
    // The last second still counts: with expiresAt 1000 the token passes at 1000 and is refused at
    // 1001.
    if (claims.expiresAt < nowUnix) return std::nullopt;
    return claims;
}

}  // namespace protocol

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace protocol {

namespace {

constexpr std::string_view kNewKeyMarker = ".new-";

}  // namespace

// Compares file names only, not directories. For a key file id.key, id.key.new-123 matches, while
// id.key.new- and id.key.new-12a do not.
bool IsIdentityKeyLeftover(const std::filesystem::path& file, const std::filesystem::path& candidate) {
    const std::string prefix = file.filename().string() + std::string(kNewKeyMarker);
    const std::string name = candidate.filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> LoadOrCreateIdentityKeyFile(const std::filesystem::path& file, std::string& error,
                                                       int* systemErrno) {
    auto fail = [&](std::string reason, int number) -> std::optional<std::string> {
        if (number != 0) reason += std::string(": ") + std::strerror(number);
        error = std::move(reason);
        if (systemErrno) *systemErrno = number;
        return std::nullopt;
    };
    std::error_code ec;
    // A failure here is not reported by itself; it shows when the open below fails.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!std::filesystem::exists(file, ec)) {
        // The key is written whole under a name of this process's own and only then linked into place, so a process
        // killed half-way never leaves an empty or partial key file; a link that finds the file made meanwhile by
        // another process uses that one's key.
        const std::string temp = file.string() + std::string(kNewKeyMarker) + std::to_string(::getpid());
        // Truncating lets a leftover from an earlier process with the same id be reused. Only the
        // owner may read or write the file.
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return fail("Cannot create the identity key file " + file.string(), errno);
        std::string key = NewIdentityKeyHex() + "\n";
        // Flushed to disk before the link, so the final name does not appear ahead of its
        // contents.
        bool ok = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
        // Saved now because close() may change errno; the link's own error is kept before remove()
        // for the same reason.
        const int writeErrno = ok ? 0 : errno;
        ::close(fd);
        const int linked = ok ? ::link(temp.c_str(), file.c_str()) : -1;
        const int linkErrno = ok ? errno : writeErrno;
        // The temporary name goes in either case; after a successful link the data lives on under
        // the final name.
        std::filesystem::remove(temp, ec);
        if (linked == 0) {
            // Drops the newline, so the caller gets the same text a later run reads with getline.
            key.pop_back();
            return key;
        }
        // EEXIST means another process made the file first, and its key is read below.
        if (!ok || linkErrno != EEXIST) return fail("Cannot write the identity key file " + file.string(), linkErrno);
    }
    struct stat st {};
    // Takes away group and other access: mode 0644 has 044 in those bits and becomes 0600, while
    // 0600 is left alone.
    if (::stat(file.c_str(), &st) == 0 && (st.st_mode & 077) != 0) ::chmod(file.c_str(), 0600);
    std::ifstream in(file);
    std::string key;
    std::getline(in, key);
    // Only the first line counts. A file that cannot be opened leaves key empty and ends here too.
    if (!DecodeIdentityKey(key)) {
        error = "The identity key file " + file.string() + " does not hold a valid key";
        return std::nullopt;
    }
    return key;
}

}  // namespace protocol
