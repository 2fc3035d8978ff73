/*
 * Records which sprites content refers to and checks later that they exist. Table readers call the
 * static Note, which passes each reference to the innermost live recorder of the thread;
 * CheckSpriteUses then takes the gathered list and turns each unresolved one into a content
 * problem.
 */
#include "game/data/sprite_uses.hpp"

#include <map>

#include "engine/assets/resources.hpp"
#include "engine/render/sprite.hpp"

namespace game {
namespace {
thread_local SpriteUseRecorder* active = nullptr;
}  // namespace

// Remembers the recorder it displaces, which the destructor puts back. Recorders must therefore
// end in reverse order of creation and on the thread that created them, as local variables do.
SpriteUseRecorder::SpriteUseRecorder() : outer_(active) { active = this; }

SpriteUseRecorder::~SpriteUseRecorder() { active = outer_; }

void SpriteUseRecorder::Note(const std::string& file, const std::string& row, const std::string& field,
                             const SpriteRef& ref) {
    if (active && !ref.empty()) active->Add({file, row, field, ref.reference});
}

void SpriteUseRecorder::Note(const std::string& file, const std::string& row, const std::string& field,
                             const std::vector<SpriteRef>& refs) {
    // Goes through the single-reference overload, so empty items are skipped while the others keep
    // their list position in the field name.
    for (size_t i = 0; i < refs.size(); ++i) Note(file, row, field + "[" + std::to_string(i) + "]", refs[i]);
}

void CheckSpriteUses(const std::vector<SpriteUse>& uses, ContentProblems& problems) {
    engine::RegisterRenderLoaders();
    // A failed load is tried again on every call, so each sheet is asked for once.
    std::map<std::string, const engine::SpriteSheet*> sheets;
    for (const SpriteUse& use : uses) {
        if (use.reference.empty()) continue;
        const std::string& ref = use.reference;
        size_t hash = ref.find('#');
        if (hash == std::string::npos) {
            if (!engine::Resources::Load<engine::Sprite>(ref))
                problems.Add(use.file, use.row, use.field, "names the image \"" + ref + "\", which does not exist");
            continue;
        }
        std::string sheetPath = ref.substr(0, hash), frame = ref.substr(hash + 1);
        // A sheet that fails to load stays in the map as null, so later frames of it are still
        // reported, without another load.
        auto [it, first] = sheets.try_emplace(sheetPath, nullptr);
        if (first) it->second = engine::Resources::Load<engine::SpriteSheet>(sheetPath);
        const engine::SpriteSheet* sheet = it->second;
        if (!sheet)
            problems.Add(use.file, use.row, use.field,
                         "names a frame of the sprite sheet \"" + sheetPath + "\", which does not load");
        else if (!sheet->GetSprite(frame))
            problems.Add(use.file, use.row, use.field,
                         "names the frame \"" + frame + "\", which the sprite sheet \"" + sheetPath + "\" lacks");
    }
}

}  // namespace game
