// The cloud copy of every character as the save store reads it before restoring: the document and its save
// time. A refused document names its reason; an accepted one written again reads back the same.
#include "fuzz/fuzz_support.hpp"
#include "game/save/local_database.hpp"
#include "game/save/save_character_db.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
    return 0;
}
