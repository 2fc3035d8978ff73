#pragma once

#include <string_view>

namespace protocol {

// Number of UTF-16 units of a UTF-8 text; -1 when the text is not valid UTF-8.
int Utf16Length(std::string_view utf8);

// A nickname: valid UTF-8, 1 to maxLength UTF-16 units, every character a Unicode letter or decimal digit
// (Korean syllables count as letters; blanks, underscores and punctuation do not).
bool IsValidNickname(std::string_view utf8, int maxLength = 18);

// Nicknames are unique regardless of ASCII letter case (as SQLite's NOCASE compares them): "bob" and "Bob" name
// one account; other letters, Korean included, compare as they are.
struct NicknameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// A login id for id/password accounts: 1 to 64 ASCII letters, digits, "_", "-", "." or "@".
bool IsLoginId(std::string_view id);

}  // namespace protocol
