#include "game/data/content_problems.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_dialogue.hpp"
#include "game/data/scriptable_equip.hpp"

namespace game {

std::unique_ptr<ScriptableContents> ScriptableContents::Load(ContentProblems&) {
    return std::make_unique<ScriptableContents>();
}
std::unique_ptr<ScriptableWeapon> ScriptableWeapon::Load(ContentProblems&) {
    return std::make_unique<ScriptableWeapon>();
}
std::unique_ptr<ScriptableArmor> ScriptableArmor::Load(ContentProblems&) { return std::make_unique<ScriptableArmor>(); }
std::unique_ptr<ScriptableCostume> ScriptableCostume::Load(ContentProblems&) {
    return std::make_unique<ScriptableCostume>();
}
std::unique_ptr<ScriptableDialogue> ScriptableDialogue::Load(ContentProblems&) {
    return std::make_unique<ScriptableDialogue>();
}

void ScriptableDialogue::BuildDictionary(ContentProblems*) {
    dict.clear();
    for (const auto& d : dialogueInfos) dict.emplace(d.intKey, &d);
    for (const auto& d : missionDialogueInfos) dict.emplace(d.intKey, &d);
}

}  // namespace game
