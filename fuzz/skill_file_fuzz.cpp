// Skill definition files as the game loads them from its skill folder. The input is split at lines "----" into
// up to four files, so that definitions can name each other. Problems are reported, never thrown.
#include "fuzz/fuzz_support.hpp"
#include "game/core/skills/scriptable_skill.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = fuzz::ScratchFolder() / "skills";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    std::string_view text = fuzz::Text(data, size);
    for (int n = 0; n < 4 && !text.empty(); ++n) {
        size_t cut = n < 3 ? text.find("\n----\n") : std::string_view::npos;
        fuzz::WriteFile(folder / ("skill_" + std::to_string(n) + ".json"), text.substr(0, cut));
        text = cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 6);
    }
    std::vector<std::string> problems;
    bool ok = game::ScriptableSkill::LoadSkills(folder.string(), problems);
    if (ok != problems.empty()) fuzz::Fail("the load's outcome does not match its problems");
    for (const auto& [key, skill] : game::ScriptableSkill::dict()) {
        if (!skill) continue;
        if (game::ScriptableSkill::Find(key) != skill.get()) fuzz::Fail("a loaded skill is not found by its key");
        (void)game::ScriptableSkill::FindByName(skill->name);
    }
    return 0;
}
