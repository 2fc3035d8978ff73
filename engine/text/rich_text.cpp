/*
 * Turns tagged text into styled runs in one pass, with colour lookup, stripping and escaping
 * around it. Run gathers plain bytes in pending_ and offers each "<...>" to Apply, which flushes
 * those bytes in the style so far before it changes the open tags. Each ParseRichText call uses a
 * fresh Parser, so nothing carries over between texts. StripRichText joins the runs of the same
 * parse and therefore removes exactly the tags the parser accepts.
 */
#include "engine/text/rich_text.hpp"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

constexpr std::string_view kEscapedLessThan = "\xE2\x80\xB9";  // U+2039

// Changes ASCII letters only and ignores the locale, so the bytes of multi-byte UTF-8 characters
// pass through unchanged.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#FF8000" gives 255, 128 (8 * 16 + 0), 0 and alpha 255. A value without "#" is looked up as a
// name.
std::optional<RichTextColor> ParseColor(std::string_view value) {
    if (value.empty()) return std::nullopt;
    if (value[0] != '#') return NamedRichTextColor(value);
    value.remove_prefix(1);
    if (value.size() != 6 && value.size() != 8) return std::nullopt;
    // Alpha starts at 255 and keeps that value when only six digits are given.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < value.size(); i += 2) {
        int hi = HexDigit(value[i]);
        int lo = HexDigit(value[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return RichTextColor{bytes[0], bytes[1], bytes[2], bytes[3]};
}

// The whole value must be a plain positive number. "12.5" is accepted; "20px" and "1e2" are
// refused because parsing stops at the letter, before the end.
std::optional<float> ParseSize(std::string_view value) {
    if (value.empty() || value[0] == '+' || value[0] == '-') return std::nullopt;
    float size = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size, std::chars_format::fixed);
    // from_chars also reads "inf" and "nan", which the isfinite test turns away.
    if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(size) || size <= 0) {
        return std::nullopt;
    }
    return size;
}

// pending_ holds text that belongs to the style of the tags open now, so every change to those
// tags must flush first. Colours and sizes need stacks to bring back the outer value when a tag
// closes; for bold and italic a depth is enough.
class Parser {
public:
    // Scanning by bytes is sound for UTF-8, where "<" and ">" never occur inside a longer
    // character.
    std::vector<RichTextRun> Run(std::string_view text) {
        size_t pos = 0;
        while (pos < text.size()) {
            if (text[pos] == '<') {
                size_t close = text.find('>', pos + 1);
                if (close != std::string_view::npos && Apply(text.substr(pos + 1, close - pos - 1))) {
                    pos = close + 1;
                    continue;
                }
            }
            // A "<" that opens no valid tag is kept and the scan moves on by one byte. In "a <
            // <b>x</b>" the first "<" is tried with " <b" and refused, and the real <b> after it
            // is still found.
            pending_ += text[pos];
            ++pos;
        }
        Flush();
        return std::move(runs_);
    }

private:
    RichTextStyle Current() const {
        RichTextStyle style;
        if (!colors_.empty()) style.color = colors_.back();
        if (!sizes_.empty()) style.size = sizes_.back();
        style.bold = bold_ > 0;
        style.italic = italic_ > 0;
        return style;
    }

    // Merging happens here: in "a<b></b>c" the closing tag finds pending_ empty, and the final
    // flush appends "c" to the run "a", since both are plain.
    void Flush() {
        if (pending_.empty()) return;
        RichTextStyle style = Current();
        if (!runs_.empty() && runs_.back().style == style) {
            runs_.back().text += pending_;
        } else {
            runs_.push_back({std::move(pending_), style});
        }
        // A moved-from string has unspecified content, so it is cleared before more text is
        // gathered.
        pending_.clear();
    }

    // Applies the tag between "<" and ">"; false when it is not a tag we know in a valid form.
    bool Apply(std::string_view inner) {
        if (inner.empty()) return false;
        if (inner[0] == '/') {
            std::string name = Lower(inner.substr(1));
            if (name == "b") return Pop(bold_);
            if (name == "i") return Pop(italic_);
            if (name == "color") return PopStack(colors_);
            if (name == "size") return PopStack(sizes_);
            return false;
        }
        // Without "=", eq is npos and the name is the whole tag. "<b=1>" has a value, so it is not
        // taken as bold.
        size_t eq = inner.find('=');
        std::string name = Lower(inner.substr(0, eq));
        if (eq == std::string_view::npos) {
            if (name == "b") return Push(bold_);
            if (name == "i") return Push(italic_);
            return false;
        }
        std::string_view value = inner.substr(eq + 1);
        if (name == "color") {
            // The value is parsed before the flush, so a malformed tag leaves the parser untouched
            // and becomes part of the surrounding text.
            auto color = ParseColor(value);
            if (!color) return false;
            Flush();
            colors_.push_back(*color);
            return true;
        }
        if (name == "size") {
            auto size = ParseSize(value);
            if (!size) return false;
            Flush();
            sizes_.push_back(*size);
            return true;
        }
        return false;
    }

    bool Push(int& depth) {
        Flush();
        ++depth;
        return true;
    }
    // Refusing at depth 0 keeps the count from going negative and leaves the stray closing tag in
    // the text. Each kind of tag is tracked by itself, so in "<b><i>x</b>y" the "y" is italic
    // only.
    bool Pop(int& depth) {
        if (depth == 0) return false;
        Flush();
        --depth;
        return true;
    }
    template <typename T>
    bool PopStack(std::vector<T>& stack) {
        if (stack.empty()) return false;
        Flush();
        stack.pop_back();
        return true;
    }

    std::vector<RichTextRun> runs_;
    std::string pending_;
    std::vector<RichTextColor> colors_;
    std::vector<float> sizes_;
    int bold_ = 0;
    int italic_ = 0;
};

}  // namespace

// The name is lowered before comparing, so entries in the table must be written in lower case.
std::optional<RichTextColor> NamedRichTextColor(std::string_view name) {
    struct Named {
        std::string_view name;
        RichTextColor color;
    };
    static constexpr Named kNames[] = {
        {"aqua", {0, 255, 255, 255}},    {"black", {0, 0, 0, 255}},           {"blue", {0, 0, 255, 255}},
        {"brown", {165, 42, 42, 255}},   {"cyan", {0, 255, 255, 255}},        {"darkblue", {0, 0, 160, 255}},
        {"fuchsia", {255, 0, 255, 255}}, {"green", {0, 128, 0, 255}},         {"grey", {128, 128, 128, 255}},
        {"gray", {128, 128, 128, 255}},  {"lightblue", {173, 216, 230, 255}}, {"lime", {0, 255, 0, 255}},
        {"magenta", {255, 0, 255, 255}}, {"maroon", {128, 0, 0, 255}},        {"navy", {0, 0, 128, 255}},
        {"olive", {128, 128, 0, 255}},   {"orange", {255, 165, 0, 255}},      {"purple", {128, 0, 128, 255}},
        {"red", {255, 0, 0, 255}},       {"silver", {192, 192, 192, 255}},    {"teal", {0, 128, 128, 255}},
        {"white", {255, 255, 255, 255}}, {"yellow", {255, 255, 0, 255}},
    };
    std::string lower = Lower(name);
    for (const auto& n : kNames) {
        if (n.name == lower) return n.color;
    }
    return std::nullopt;
}

std::vector<RichTextRun> ParseRichText(std::string_view text) { return Parser().Run(text); }

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const auto& run : ParseRichText(text)) out += run.text;
    return out;
}

// Only "<" needs replacing, since a ">" without it starts nothing. Each one grows from one byte to
// three, so "<b>" takes five bytes and the reserved size is just a starting point.
std::string EscapeRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<') {
            out += kEscapedLessThan;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace engine
