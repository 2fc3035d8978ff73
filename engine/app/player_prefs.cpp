/*
 * Keeps typed settings in a map that is filled from a JSON file on first use and written back as a
 * whole. Getters, setters and Damage go through EnsureLoaded; changes only mark the state dirty,
 * and Save or AutoSave later writes it. A damaged file is moved aside before anything may be
 * written in its place, and if that fails saving stays blocked. All of it shares one state without
 * a lock.
 */
#include "engine/app/player_prefs.hpp"

#include <chrono>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/app/atomic_file.hpp"
#include "engine/app/damaged_file.hpp"
#include "engine/app/data_folder.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;
using Json = nlohmann::json;

constexpr int kFormatVersion = 1;

struct PrefsState {
    bool loaded = false;
    bool dirty = false;
    // Set when a bad file could not be moved aside: saving would overwrite it, so saving is refused.
    bool saveBlocked = false;
    // Lets the first AutoSave write at once, whatever the clock reads, since lastWrite means
    // nothing until then.
    bool everWritten = false;
    double lastWrite = 0;
    // Fixed when the settings are loaded: a data folder override set later does not change where
    // Save writes until the state is reset.
    std::filesystem::path path;
    // The transparent comparison lets a string_view key be looked up without building a string.
    std::map<std::string, Value, std::less<>> values;
    std::vector<DamagedFile> damage;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// Reads every entry that can be read. An entry that cannot is left out and its key added to `dropped`; false (with
// the reason) only when the text holds no entries at all to read.
bool ParseValues(const std::string& text, std::map<std::string, Value, std::less<>>& out,
                 std::vector<std::string>& dropped, std::string& reason) {
    // With exceptions off, a syntax error gives a discarded value to test for instead of a throw.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        reason = "not valid JSON";
        return false;
    }
    if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
        reason = "no \"values\" object";
        return false;
    }
    const std::string file = PlayerPrefs::FilePath().filename().string();
    for (const auto& [key, entry] : doc["values"].items()) {
        // An entry is an object with one member whose name is the type, such as {"int": 5}.
        if (!entry.is_object() || entry.size() != 1) {
            Log::Warning("Setting \"{}\" in {} is not one typed value; it was dropped.", key, file);
            dropped.push_back(key);
            continue;
        }
        auto only = entry.begin();
        const std::string& type = only.key();
        const Json& value = only.value();
        // Numbers past 2^63 arrive unsigned and must not wrap into range; a float must stay finite as a float,
        // or the next save would write a file that is refused on the following start.
        const bool intInRange =
            value.is_number_unsigned()
                ? value.get<uint64_t>() <= INT32_MAX
                : value.is_number_integer() && value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX;
        // For example, 3000000000 is above INT32_MAX and is dropped, while -5 arrives signed and
        // passes. A whole number such as 3 is accepted under "float", but 1e39 becomes infinite as
        // a float and is dropped.
        if (type == "int" && intInRange) {
            out[key] = static_cast<int>(value.get<int64_t>());
        } else if (type == "float" && value.is_number() && std::isfinite(value.get<float>())) {
            out[key] = value.get<float>();
        } else if (type == "string" && value.is_string()) {
            out[key] = value.get<std::string>();
        } else {
            Log::Warning("Setting \"{}\" in {} has a bad {} value ({}); it was dropped.", key, file, type,
                         value.dump(-1, ' ', false, Json::error_handler_t::replace));
            dropped.push_back(key);
        }
    }
    return true;
}

void EnsureLoaded() {
    auto& s = State();
    if (s.loaded) return;
    // Set before reading, so a missing or damaged file counts as loaded too and is not tried again
    // on each call.
    s.loaded = true;
    s.dirty = false;
    s.saveBlocked = false;
    s.values.clear();
    s.damage.clear();
    s.path = PlayerPrefs::FilePath();
    AtomicFile::RemoveLeftovers(s.path);

    std::error_code ec;
    // No file yet is the normal first start: no values and no damage. The error_code form keeps a
    // failing check from throwing; it ends here as well.
    if (!std::filesystem::exists(s.path, ec)) return;
    std::string reason;
    auto text = AtomicFile::Read(s.path, &reason);
    std::map<std::string, Value, std::less<>> values;
    std::vector<std::string> dropped;
    if (text && ParseValues(*text, values, dropped, reason)) {
        s.values = std::move(values);
        // Dropping entries does not mark the state dirty, so the file keeps them until some other
        // change is saved, which writes only the values held here.
        if (!dropped.empty()) {
            std::string keys;
            for (const auto& k : dropped) keys += (keys.empty() ? "" : ", ") + k;
            s.damage.push_back(
                {s.path, {}, "entries that cannot be read: " + keys, DamagedFile::Outcome::EntriesDropped, dropped});
        }
        return;
    }
    // An empty path means the file is still in place, which decides between a fresh start and
    // blocked saving below.
    std::filesystem::path aside = SetAsideDamagedFile(s.path);
    s.damage.push_back({s.path, aside, reason, DamagedFile::Outcome::Remade, {}});
    if (!aside.empty()) {
        Log::Warning("Settings file {} is unreadable ({}); moved it to {} and using default settings.", s.path.string(),
                     reason, aside.filename().string());
    } else {
        s.damage.back().outcome = DamagedFile::Outcome::CannotRemake;
        s.saveBlocked = true;
        Log::Error(
            "Settings file {} is unreadable ({}) and could not be moved aside; using default settings and "
            "not saving over it.",
            s.path.string(), reason);
    }
}

// Null both for a missing key and for a value of another type, so the getters fall back to their
// default in either case. The pointer leads into the map and holds only until that entry is
// changed or erased.
template <typename T>
const T* Find(std::string_view key) {
    EnsureLoaded();
    auto& values = State().values;
    auto it = values.find(key);
    if (it == values.end()) return nullptr;
    return std::get_if<T>(&it->second);
}

void Put(std::string_view key, Value value) {
    EnsureLoaded();
    auto& s = State();
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        // An equal value leaves the state clean and costs no write. Variants of different types
        // are unequal, so replacing int 1 with float 1 does count as a change.
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        s.values.emplace(std::string(key), std::move(value));
    }
    s.dirty = true;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Put(key, value); }

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("Setting \"{}\" not changed: {} cannot be stored.", key, value);
        return;
    }
    Put(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool PlayerPrefs::HasKey(std::string_view key) {
    EnsureLoaded();
    return State().values.find(key) != State().values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    EnsureLoaded();
    auto& s = State();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    EnsureLoaded();
    auto& s = State();
    if (s.values.empty()) return;
    s.values.clear();
    s.dirty = true;
}

bool PlayerPrefs::Save() {
    EnsureLoaded();
    auto& s = State();
    if (!s.dirty) return true;
    if (s.saveBlocked) {
        Log::Error("Settings not saved: {} could not be moved aside earlier.", s.path.string());
        return false;
    }
    // Each value is stored under its type's name because JSON alone would not tell an int 1 from a
    // float 1 on the next read.
    Json values = Json::object();
    for (const auto& [key, value] : s.values) {
        if (const int* i = std::get_if<int>(&value)) {
            values[key] = {{"int", *i}};
        } else if (const float* f = std::get_if<float>(&value)) {
            values[key] = {{"float", *f}};
        } else {
            values[key] = {{"string", std::get<std::string>(value)}};
        }
    }
    Json doc = {{"format", kFormatVersion}, {"values", std::move(values)}};
    // Invalid UTF-8 in a key or value is replaced rather than failing the whole save.
    std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    if (!AtomicFile::Write(s.path, text)) return false;
    // Cleared only after a successful write, so a failed save is tried again by the next call.
    s.dirty = false;
    return true;
}

bool PlayerPrefs::AutoSave(double nowSeconds, double minInterval) {
    auto& s = State();
    // Returns before Save so that a frame loop does not cause the file to be read when no setting
    // has been used.
    if (!s.loaded || !s.dirty) return true;
    // With an interval of 1.0 and a last write at 10.0, a change at 10.4 waits and is saved from
    // 11.0 on. True here means that no write failed, not that the change is on disk. A direct Save
    // does not move lastWrite.
    if (s.everWritten && nowSeconds - s.lastWrite < minInterval) return true;
    // A failed write waits for the interval as well rather than retrying every frame.
    s.everWritten = true;
    s.lastWrite = nowSeconds;
    return Save();
}

const std::vector<DamagedFile>& PlayerPrefs::Damage() {
    EnsureLoaded();
    return State().damage;
}

void PlayerPrefs::LoadWithoutWriting() {
    auto& s = State();
    s = PrefsState{};
    // Marking the state loaded keeps EnsureLoaded from running later, with its clean-up and moving
    // aside; the block makes Save refuse as soon as something is dirty.
    s.loaded = true;
    s.saveBlocked = true;
    s.path = FilePath();
    std::string reason;
    // Collected only because ParseValues needs it: dropped entries are logged, but Damage stays
    // empty after this kind of load.
    std::vector<std::string> dropped;
    if (auto text = AtomicFile::Read(s.path, &reason); !text || !ParseValues(*text, s.values, dropped, reason))
        s.values.clear();
}

std::filesystem::path PlayerPrefs::FilePath() { return DataFolder::Path() / "settings.json"; }

void PlayerPrefs::ResetForTests() { State() = PrefsState{}; }

}  // namespace engine
