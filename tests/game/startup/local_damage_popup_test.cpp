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

// A disk that will not take the save names its fault and the folder, in full, in the player's language; it speaks
// of no network and asks for nothing to be sent, since nothing is damaged.
TEST(LocalDamageNotice, EachDiskFaultNamesTheFaultAndTheFolderInBothLanguages) {
    ASSERT_TRUE(engine::Localization::Load(engine::Localization::DefaultFolder()));
    const std::filesystem::path data = "/home/p/.local/share/tamer";
    struct Case {
        engine::StorageFault fault;
        const char* en;
        const char* ko;
    };
    const Case cases[] = {
        {engine::StorageFault::DiskFull, "is full", "가득 차"},
        {engine::StorageFault::ReadOnly, "read-only", "읽기 전용"},
        {engine::StorageFault::NoPermission, "not allowed", "권한"},
        {engine::StorageFault::IoError, "read or write error", "오류"},
    };
    for (const auto& c : cases) {
        for (const char* language : {"en", "ko"}) {
            SCOPED_TRACE(std::string(language) + " " + c.en);
            ASSERT_TRUE(engine::Localization::SetLanguage(language, false));
            engine::DamagedFile f{
                data / "backend" / "service.db", {}, "disk I/O error", Outcome::LeftAsItWas, {}, c.fault};
            const std::string text = game::UILocalDamagePopup::Describe(f, data);
            EXPECT_NE(text.find(std::string(language) == "en" ? c.en : c.ko), std::string::npos) << text;
            EXPECT_NE(text.find((data / "backend").string()), std::string::npos) << text;
            for (const char* never : {"network", "support", "네트워크", "고객센터", "M_", "{"})
                EXPECT_EQ(text.find(never), std::string::npos) << text;
        }
    }
    engine::Localization::ResetForTests();
}

}  // namespace
