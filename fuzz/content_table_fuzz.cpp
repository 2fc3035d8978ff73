// A content table as the game reads it at start. The first byte picks the file the rest replaces in a copy of
// the content folder; the table is then loaded through the engine's resources with its own loader. Problems
// are reported, never thrown.
#include <fstream>
#include <iterator>

#include "engine/assets/resources.hpp"
#include "fuzz/fuzz_support.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/scriptable_character_sprites.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_dialogue.hpp"
#include "game/data/scriptable_equip.hpp"

namespace {

// One case for the harness: a file below the content root and the loader to run once that file is
// replaced.
struct Table {
    const char* file;
    void (*load)();
};

template <typename T>
void Load() {
    // The collected problems are dropped: a bad table may be reported here without failing the
    // run.
    game::ContentProblems problems;
    (void)T::Load(problems);
}
void LoadSprites() {
    game::ContentProblems problems;
    (void)game::ScriptableCharacterSprites::Load("tables/CharacterSprites/Tamer_01", &problems);
}

// The first input byte modulo the row count picks the row, so with nine rows byte 10 picks row 1,
// ScriptableArmor. Reordering or inserting rows changes which table a saved input reaches. Several
// rows share the ScriptableContents loader but replace a different file before it runs.
const Table kTables[] = {
    {"tables/ScriptableWeapon.json", Load<game::ScriptableWeapon>},
    {"tables/ScriptableArmor.json", Load<game::ScriptableArmor>},
    {"tables/ScriptableCostume.json", Load<game::ScriptableCostume>},
    {"tables/ScriptableDialogue.json", Load<game::ScriptableDialogue>},
    {"tables/ScriptableContents.json", Load<game::ScriptableContents>},
    {"tables/ContentItems/card_boxes.json", Load<game::ScriptableContents>},
    {"tables/ContentItems/potions.json", Load<game::ScriptableContents>},
    {"tables/ContentDatas/skill_items.json", Load<game::ScriptableContents>},
    {"tables/CharacterSprites/Tamer_01.json", LoadSprites},
};
constexpr size_t kTableCount = sizeof(kTables) / sizeof(kTables[0]);

std::string ReadOriginal(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path root = [] {
        auto tables = fuzz::CopyOfContent("tables");
        fuzz::CopyOfContent("sprites");
        fuzz::CopyOfContent("localization");
        // The parent of the copied tables folder is the scratch content folder, so the writes
        // below land in the copy.
        engine::Resources::SetContentRoot(tables.parent_path());
        return tables.parent_path();
    }();
    // Must be read before the first WriteFile below, while the copy still holds the content
    // unchanged.
    static std::vector<std::string> originals = [] {
        std::vector<std::string> out;
        for (const Table& t : kTables) out.push_back(ReadOriginal(root / t.file));
        return out;
    }();
    if (size < 1) return 0;
    const size_t pick = data[0] % kTableCount;
    const Table& table = kTables[pick];
    fuzz::WriteFile(root / table.file, fuzz::Text(data + 1, size - 1));
    // A table still cached from an earlier input would keep the new file from being read.
    engine::Resources::UnloadAll();
    game::ScriptableCharacterSprites::ResetForTests();
    table.load();
    // Puts the file back, so the next input again differs from the content in one file only and
    // its result does not depend on the inputs before it.
    fuzz::WriteFile(root / table.file, originals[pick]);
    return 0;
}
