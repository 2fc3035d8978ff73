/*
 * Gathers the faults found in content and turns them into log lines or an exception once a load
 * has finished. Problems stay in the order they were added, and that order carries through to the
 * joined text and the log. The closing report does nothing for an empty list.
 */
#include "game/data/content_problems.hpp"

#include "engine/assets/resources.hpp"
#include "engine/log/log.hpp"

namespace game {

std::string ContentProblem::ToString() const {
    std::string s = file;
    // Only row and field are optional: with an empty row the text reads "file: field: message".
    for (const std::string* part : {&row, &field}) {
        if (part->empty()) continue;
        s += ": ";
        s += *part;
    }
    s += ": ";
    s += message;
    return s;
}

void ContentProblems::Add(std::string file, std::string row, std::string field, std::string message) {
    items_.push_back({std::move(file), std::move(row), std::move(field), std::move(message)});
}

// The parts must all match within one problem, each as a substring of its own field; an empty part
// matches everything.
bool ContentProblems::Contains(std::string_view file, std::string_view row, std::string_view field) const {
    for (const ContentProblem& p : items_) {
        if (p.file.find(file) == std::string::npos) continue;
        if (!row.empty() && p.row.find(row) == std::string::npos) continue;
        if (!field.empty() && p.field.find(field) == std::string::npos) continue;
        return true;
    }
    return false;
}

std::string ContentProblems::ToString() const {
    std::string s;
    for (const ContentProblem& p : items_) {
        if (!s.empty()) s += '\n';
        s += p.ToString();
    }
    return s;
}

void ContentProblems::Append(const ContentProblems& other) {
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
}

ContentError::ContentError(const ContentProblems& problems)
    : std::runtime_error("content problems:\n" + problems.ToString()), problems_(problems) {}

void ReportContentProblems(std::string_view table, const ContentProblems& problems) {
    if (problems.empty()) return;
    // Logging comes before the strict check, so the log holds the whole list even when the
    // exception follows.
    for (const ContentProblem& p : problems.items()) engine::Log::Error("{}", p.ToString());
    if (engine::Resources::strict()) throw ContentError(problems);
    engine::Log::Warning("{}: {} content problem(s); the rows concerned were left out", table, problems.size());
}

}  // namespace game
