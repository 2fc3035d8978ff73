// The settings file as the game reads it at start: written into a data folder of its own and loaded through
// PlayerPrefs. A bad file is moved aside and the defaults are used; a good one survives a save and a reload.
#include <nlohmann/json.hpp>

#include "engine/app/data_folder.hpp"
#include "engine/app/player_prefs.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

using engine::PlayerPrefs;

struct Seen {
    std::string key;
    std::string type;
    int i = 0;
    float f = 0;
    std::string s;
};

std::vector<Seen> ReadBack(const nlohmann::json& doc) {
    std::vector<Seen> out;
    if (!doc["values"].is_object()) return out;
    for (const auto& [key, entry] : doc["values"].items()) {
        // An entry the reader cannot read is dropped from the settings, so only typed ones are read back.
        if (!entry.is_object() || entry.size() != 1) continue;
        Seen v;
        v.key = key;
        v.type = entry.begin().key();
        if (v.type == "int") v.i = PlayerPrefs::GetInt(key, 0);
        if (v.type == "float") v.f = PlayerPrefs::GetFloat(key, 0.0f);
        if (v.type == "string") v.s = PlayerPrefs::GetString(key);
        out.push_back(std::move(v));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = fuzz::ScratchFolder() / "data";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    engine::DataFolder::SetOverride(folder);
    fuzz::WriteFile(PlayerPrefs::FilePath(), fuzz::Text(data, size));
    PlayerPrefs::ResetForTests();

    (void)PlayerPrefs::GetInt("fuzz.missing", 7);
    if (!std::filesystem::exists(PlayerPrefs::FilePath(), ec)) return 0;  // refused and moved aside

    nlohmann::json doc = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (doc.is_discarded() || !doc.contains("values")) fuzz::Fail("a file that is no settings document was kept");
    std::vector<Seen> before = ReadBack(doc);
    PlayerPrefs::SetInt("fuzz.touched", 1);
    if (!PlayerPrefs::Save()) fuzz::Fail("settings read from a good file cannot be saved");
    PlayerPrefs::ResetForTests();
    std::vector<Seen> after = ReadBack(doc);
    if (PlayerPrefs::GetInt("fuzz.touched") != 1) fuzz::Fail("a saved setting was lost on reload");
    for (size_t n = 0; n < before.size(); ++n) {
        const Seen& a = before[n];
        const Seen& b = after[n];
        if (a.i != b.i || !(a.f == b.f || (a.f != a.f && b.f != b.f)) || a.s != b.s)
            fuzz::Fail("setting \"" + a.key + "\" changed through a save and a reload");
    }
    return 0;
}
