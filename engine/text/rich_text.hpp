#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RichTextColor {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    bool operator==(const RichTextColor&) const = default;
};

// Style of a run; unset colour and size mean the text element's own.
struct RichTextStyle {
    std::optional<RichTextColor> color;
    bool bold = false;
    bool italic = false;
    std::optional<float> size;
    bool operator==(const RichTextStyle&) const = default;
};

struct RichTextRun {
    std::string text;
    RichTextStyle style;
    bool operator==(const RichTextRun&) const = default;
};

// Splits text with <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, <b>, <i> and <size=N> tags (and their closing
// tags) into styled runs, for world text and UI text alike. Tag and colour names ignore case. Tags nest; a closing
// tag ends the innermost open tag of its name, and a tag still open at the end applies to the end. Unknown or
// malformed tags, and closing tags with nothing open, stay in the text as written. Adjacent runs of the same style
// are merged and empty runs dropped.
std::vector<RichTextRun> ParseRichText(std::string_view text);
// The visible text: the runs' texts joined.
std::string StripRichText(std::string_view text);

// Makes text from other players (chat lines, names) show as written: every "<" becomes "‹" (U+2039), which the
// parser keeps as text, so no tag can open.
std::string EscapeRichText(std::string_view text);

// A colour name known to <color=...>, case-insensitively.
std::optional<RichTextColor> NamedRichTextColor(std::string_view name);

}  // namespace engine
