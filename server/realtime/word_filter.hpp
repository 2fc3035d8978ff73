#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace server::realtime {

// Replaces the banned words of a chat text, one replacement per character of the word. Latin letters match
// without regard to case; other characters match exactly.
class WordFilter {
public:
    WordFilter() = default;
    explicit WordFilter(std::vector<std::string> words);

    std::string Apply(std::string_view text, std::string_view replacement) const;
    bool empty() const { return words_.empty(); }

private:
    std::vector<std::string> words_;  // lower-cased, non-empty
};

}  // namespace server::realtime
