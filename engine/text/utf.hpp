#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Text is UTF-8; where characters are counted, they are counted in UTF-16 units (a code point above U+FFFF counts
// two). Malformed UTF-8 bytes read as U+FFFD, one per byte, and count one unit each.

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Reads the code point starting at `offset` and moves `offset` past it. At or past the end it returns U+FFFD and
// leaves `offset` at the end.
char32_t DecodeUtf8(std::string_view text, size_t& offset);
void AppendUtf8(std::string& out, char32_t codePoint);
inline size_t Utf16Units(char32_t codePoint) { return codePoint >= 0x10000 && codePoint <= 0x10FFFF ? 2 : 1; }

size_t Utf16Length(std::string_view text);
// The longest prefix of at most `maxUnits` UTF-16 units. A code point that does not fit whole is left out, so a
// surrogate pair is never split.
std::string TruncateUtf16(std::string_view text, size_t maxUnits);
// The code points lying wholly inside the UTF-16 unit range [start, start + length); a pair cut by either end of the
// range is left out. A start past the end gives an empty text.
std::string SubstringUtf16(std::string_view text, size_t start, size_t length = std::string_view::npos);

// Unicode general categories: letters (Lu, Ll, Lt, Lm, Lo: Hangul syllables and Jamo included) and decimal digits
// (Nd, any script).
bool IsLetter(char32_t codePoint);
bool IsDigit(char32_t codePoint);
inline bool IsLetterOrDigit(char32_t codePoint) { return IsLetter(codePoint) || IsDigit(codePoint); }

// Iterates the code points of a UTF-8 text: `for (char32_t c : CodePoints(text))`; `offset()` of the iterator is
// the byte position of the current code point.
class CodePoints {
public:
    class Iterator {
    public:
        using value_type = char32_t;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(std::string_view text, size_t offset) : text_(text), offset_(offset) { Read(); }
        char32_t operator*() const { return current_; }
        Iterator& operator++() {
            offset_ = next_;
            Read();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return offset_ == other.offset_; }
        size_t offset() const { return offset_; }
        // Bytes of the current code point in the text.
        size_t size() const { return next_ - offset_; }

    private:
        void Read() {
            next_ = offset_;
            current_ = offset_ < text_.size() ? DecodeUtf8(text_, next_) : 0;
        }
        std::string_view text_;
        size_t offset_ = 0;
        size_t next_ = 0;
        char32_t current_ = 0;
    };

    explicit CodePoints(std::string_view text) : text_(text) {}
    Iterator begin() const { return Iterator(text_, 0); }
    Iterator end() const { return Iterator(text_, text_.size()); }

private:
    std::string_view text_;
};

}  // namespace engine
