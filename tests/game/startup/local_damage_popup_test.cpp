#include <gtest/gtest.h>

#include "engine/text/localization.hpp"
#include "game/startup/ui/ui_local_damage_popup.hpp"

namespace {

using Outcome = engine::DamagedFile::Outcome;

// Every outcome reads as a sentence of the player's language that names the file and where it went.
TEST(LocalDamageNotice, EachOutcomeNamesTheFileInBothLanguages) {
    ASSERT_TRUE(engine::Localization::Load(engine::Localization::DefaultFolder()));
    const std::filesystem::path data = "/home/p/.local/share/tamer";
    const Outcome outcomes[] = {Outcome::RestoredFromBackup, Outcome::CloudOffered,   Outcome::Remade,
                                Outcome::EntriesDropped,     Outcome::BackupSetAside, Outcome::CannotRemake};
    for (const char* language : {"ko", "en"}) {
        ASSERT_TRUE(engine::Localization::SetLanguage(language, false));
        for (Outcome outcome : outcomes) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(static_cast<int>(outcome)));
            engine::DamagedFile f{data / "backend" / "identity.key",
                                  data / "backend" / "identity.key.damaged-9",
                                  "why",
                                  outcome,
                                  {"Volume"}};
            const std::string text = game::UILocalDamagePopup::Describe(f, data);
            EXPECT_EQ(text.find("M_"), std::string::npos) << text;
            EXPECT_EQ(text.find('{'), std::string::npos) << text;
            EXPECT_NE(text.find("backend/identity.key"), std::string::npos) << text;
            if (outcome == Outcome::EntriesDropped) {
                EXPECT_NE(text.find("Volume"), std::string::npos) << text;
            } else if (outcome == Outcome::CannotRemake) {
                // The copy to send is named in full, so the player can find it outside the game.
                EXPECT_NE(text.find((data / "backend" / "identity.key.damaged-9").string()), std::string::npos) << text;
            } else {
                EXPECT_NE(text.find("backend/identity.key.damaged-9"), std::string::npos) << text;
            }
        }
    }
    engine::Localization::ResetForTests();
}

}  // namespace
