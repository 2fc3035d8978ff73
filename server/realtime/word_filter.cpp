/*
 * Masks banned words in two passes: Apply marks the bytes of every match in a per-byte mask, then
 * rebuilds the text from it. Matching runs on a lower-cased copy of the same length, so its
 * offsets hold for the original, whose unmatched text keeps its case.
 */
#include "server/realtime/word_filter.hpp"

#include <algorithm>

namespace server::realtime {

namespace {

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// In UTF-8, each byte of a character after its first has the form 10xxxxxx.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

WordFilter::WordFilter(std::vector<std::string> words) {
    for (auto& w : words) {
        // An empty word would match at every position.
        if (!w.empty()) words_.push_back(LowerAscii(w));
    }
    // Longer words first, so a word inside a longer one does not leave the rest of the longer one showing.
    std::sort(words_.begin(), words_.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
}

std::string WordFilter::Apply(std::string_view text, std::string_view replacement) const {
    if (words_.empty() || text.empty()) return std::string(text);
    std::string lower = LowerAscii(text);
    std::vector<bool> hidden(text.size(), false);
    bool any = false;
    for (const auto& word : words_) {
        // The search resumes one byte on, so overlapping matches are hidden too: "aa" in "aaa"
        // hides all three letters.
        for (std::size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
            // Only matches that start and end on character boundaries.
            if (IsContinuationByte(text[at])) continue;
            std::size_t end = at + word.size();
            if (end < text.size() && IsContinuationByte(text[end])) continue;
            std::fill(hidden.begin() + static_cast<std::ptrdiff_t>(at),
                      hidden.begin() + static_cast<std::ptrdiff_t>(end), true);
            any = true;
        }
    }
    if (!any) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!hidden[i]) {
            out.push_back(text[i]);
        } else if (!IsContinuationByte(text[i])) {
            // Only a character's first byte emits the replacement: a hidden three-byte character
            // yields one, its two continuation bytes nothing.
            out.append(replacement);
        }
    }
    return out;
}

}  // namespace server::realtime
