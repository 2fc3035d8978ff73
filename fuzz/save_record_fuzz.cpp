// One character's record with its slot lists, as the save store reads it back from a copy. A refused record
// names its reason; an accepted one written again reads back the same.
#include <nlohmann/json.hpp>

#include "fuzz/fuzz_support.hpp"
#include "game/save/save_character_db.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json doc = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (doc.is_discarded()) return 0;
    std::string error;
    auto record = game::SaveCharacterDB::FromJson(doc, &error);
    if (!record) {
        if (error.empty()) fuzz::Fail("a refused record without a reason");
        return 0;
    }
    nlohmann::json written = record->ToJson();
    auto again = game::SaveCharacterDB::FromJson(written, &error);
    if (!again) fuzz::Fail("an accepted record written again is refused: " + error);
    if (again->ToJson() != written) fuzz::Fail("a record changed through writing: " + written.dump());
    return 0;
}
