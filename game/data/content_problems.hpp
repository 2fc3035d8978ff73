#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One thing wrong with content: the file, the row (position, and key when known) and the field.
struct ContentProblem {
    std::string file;   // content path, such as "tables/ScriptableWeapon.json"
    std::string row;    // such as "weaponInfos[3] (intKey 12)"; empty for the file as a whole
    std::string field;  // empty when the row or file as a whole is wrong
    std::string message;

    // "file: row: field: message", leaving out empty parts.
    std::string ToString() const;
};

class ContentProblems {
public:
    void Add(std::string file, std::string row, std::string field, std::string message);
    const std::vector<ContentProblem>& items() const { return items_; }
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }
    // Any problem whose text contains all of the parts given.
    bool Contains(std::string_view file, std::string_view row = {}, std::string_view field = {}) const;
    std::string ToString() const;
    void Append(const ContentProblems& other);

private:
    std::vector<ContentProblem> items_;
};

// Thrown by a table's first load under strict content checking (tests, CI) when its content has problems.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const ContentProblems& problems);
    const ContentProblems& problems() const { return problems_; }

private:
    ContentProblems problems_;
};

// Logs each problem of a finished load; under strict checking (Resources::strict()) throws ContentError instead.
void ReportContentProblems(std::string_view table, const ContentProblems& problems);

}  // namespace game
