// The cloud copy of every character as the save store reads it before restoring: the document and its save
// time, then each character rebuilt from the player template as a restore does. A refused document names its
// reason; an accepted one written again reads back the same.
#include <memory>

#include "engine/core/game_object.hpp"
#include "fuzz/fuzz_support.hpp"
#include "game/core/player/player.hpp"
#include "game/save/local_database.hpp"
#include "game/save/save_character_db.hpp"
#include "tests/support/headless_world.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto* world = new tamer_test::HeadlessWorld();
    static const game::Player* templatePlayer = [] {
        engine::GameObject* t = world->Create("PlayerTemplate");
        auto* p = t->AddComponent<game::Player>();
        t->SetActive(false);
        return p;
    }();
    std::string text(fuzz::Text(data, size));
    if (auto when = game::ParseSaveTime(text)) {
        auto back = game::ParseSaveTime(game::FormatSaveTime(*when));
        if (!back || *back != *when) fuzz::Fail("a save time changed through its text");
    }
    std::string error;
    auto doc = game::CloudDB::FromJsonText(text, &error);
    if (!doc) {
        if (error.empty()) fuzz::Fail("a refused document without a reason");
        return 0;
    }
    (void)game::ParseSaveTime(doc->SaveTime);
    std::string written = doc->ToJsonText();
    auto again = game::CloudDB::FromJsonText(written, &error);
    if (!again) fuzz::Fail("an accepted document written again is refused: " + error);
    if (again->ToJsonText() != written) fuzz::Fail("a document changed through writing: " + written);
    for (const auto& record : doc->Characters) {
        game::Player* p = game::SaveCharacterDB::ToPlayer(record, {templatePlayer});
        if (!p) fuzz::Fail("a character could not be rebuilt from the template");
        (void)game::SaveCharacterDB::FromPlayer(*p);
        engine::Object::Destroy(p->gameObject());
    }
    world->Step();
    return 0;
}
