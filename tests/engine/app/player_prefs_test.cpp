/*
 * Checks the stored settings through their whole life: set in memory, written to settings.json by
 * Save or AutoSave, and read again on first use after a restart. Restart drops the state in memory
 * while the files stay, so whatever a test sees afterwards came from disk. Damage is handled at
 * two levels: a file that cannot be read as a whole is renamed aside, while a single bad entry is
 * dropped and its neighbours kept. Interrupted writes and a read-only load for a second running
 * copy are covered too.
 */
#include "engine/app/player_prefs.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/atomic_file.hpp"
#include "engine/app/data_folder.hpp"
#include "engine/log/log.hpp"
#include "tests/engine/app/temp_folder.hpp"

namespace engine {
namespace {

using testing::ReadAll;
using testing::TempFolder;
using testing::WriteRaw;

// Points the data folder at a temporary one, so the real settings of the user are not touched.
// Three classes hold process-wide state here, and TearDown resets them all.
struct StoredSettings : ::testing::Test {
    void SetUp() override {
        DataFolder::SetOverride(temp.path());
        PlayerPrefs::ResetForTests();
    }
    void TearDown() override {
        AtomicFile::ResetForTests();
        PlayerPrefs::ResetForTests();
        DataFolder::ResetForTests();
    }
    // What a new run of the program sees.
    void Restart() {
        // Unsaved values are lost here, as in a killed process. The stop switch of AtomicFile is
        // cleared as well, so writes work again, but the folder override stays and the next load
        // finds the same files.
        AtomicFile::ResetForTests();
        PlayerPrefs::ResetForTests();
    }
    // Looks for the text anywhere in a file name, in the top folder alone. The tests use it for
    // names whose last part they cannot know beforehand.
    std::vector<std::filesystem::path> FilesNamed(std::string_view part) {
        std::vector<std::filesystem::path> found;
        for (const auto& e : std::filesystem::directory_iterator(temp.path())) {
            if (e.path().filename().string().find(part) != std::string::npos) found.push_back(e.path());
        }
        return found;
    }
    TempFolder temp;
};

TEST_F(StoredSettings, ValuesSurviveARestartOnlyWhenSaved) {
    PlayerPrefs::SetInt("volume", 7);
    PlayerPrefs::SetFloat("bgm", 0.25f);
    PlayerPrefs::SetString("name", "테이머");
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 7);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Set after the save, so it exists in memory alone and must be missing after the restart.
    PlayerPrefs::SetInt("unsaved", 1);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("bgm"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "테이머");
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
    EXPECT_EQ(PlayerPrefs::FilePath(), temp.path() / "settings.json");
}

TEST_F(StoredSettings, MissingOrOtherTypedKeysGiveTheDefault) {
    PlayerPrefs::SetString("key", "text");
    // The key exists but holds text. A getter of another type neither converts nor fails; it gives
    // the caller's default.
    EXPECT_EQ(PlayerPrefs::GetInt("key", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("key", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("absent", -3), -3);
    EXPECT_EQ(PlayerPrefs::GetString("absent", "dflt"), "dflt");
    PlayerPrefs::SetInt("key", 9);  // another type replaces the value
    EXPECT_EQ(PlayerPrefs::GetString("key", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("key"), 9);
}

TEST_F(StoredSettings, ExtremeValuesRoundTrip) {
    PlayerPrefs::SetInt("min", INT32_MIN);
    PlayerPrefs::SetInt("max", INT32_MAX);
    // This value lies below the smallest normal float, and a third has no exact decimal form. Both
    // are compared for equality, so the file must hold enough digits to bring back the same bits.
    PlayerPrefs::SetFloat("tiny", 1.0e-38f);
    PlayerPrefs::SetFloat("third", 1.0f / 3.0f);
    PlayerPrefs::SetString("quote", "a\"b\\c\n{}");
    PlayerPrefs::SetString("", "empty key");
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT32_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("max"), INT32_MAX);
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1.0e-38f);
    EXPECT_EQ(PlayerPrefs::GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(PlayerPrefs::GetString("quote"), "a\"b\\c\n{}");
    EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
}

TEST_F(StoredSettings, CrashBetweenTempWriteAndRenameKeepsTheLastSave) {
    PlayerPrefs::SetInt("level", 1);
    ASSERT_TRUE(PlayerPrefs::Save());

    // From here a save writes its temporary file and stops, so settings.json still holds level 1
    // while memory holds 2.
    AtomicFile::SetStopBeforeRenameForTests(true);
    PlayerPrefs::SetInt("level", 2);
    EXPECT_FALSE(PlayerPrefs::Save());
    ASSERT_EQ(FilesNamed(".tmp-").size(), 1u);  // the half-finished write, as a crash leaves it

    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 1);
    EXPECT_TRUE(FilesNamed(".tmp-").empty());  // the stray temporary file is cleared away on load
    PlayerPrefs::SetInt("level", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
}

TEST_F(StoredSettings, StrayTemporaryFileWithNewerDataIsNotLoaded) {
    PlayerPrefs::SetInt("level", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // The name follows the leftover pattern, and its text breaks off in the middle of an entry.
    // Loading has to take settings.json and ignore this one.
    WriteRaw(temp.path() / "settings.json.tmp-Ab12Cd", R"({"format":1,"values":{"level":{"int)");
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 1);
}

// A copy of the game that finds its data folder held by another reads the language it is to speak and leaves every
// file as it found it: a bad settings file stays in place, a write of the other copy in progress stays, and
// nothing is saved over either.
TEST_F(StoredSettings, ReadingWithoutWritingLeavesEveryFileAsItWas) {
    PlayerPrefs::SetString("Language", "en");
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string good = ReadAll(PlayerPrefs::FilePath());
    const auto inProgress = temp.path() / "settings.json.tmp-Ab12Cd";
    WriteRaw(inProgress, "the other copy's write");
    Restart();
    // Has to come before the first getter, which would otherwise load in the normal way and clear
    // away the temporary file. After it, setters still change memory, but Save refuses.
    PlayerPrefs::LoadWithoutWriting();
    EXPECT_EQ(PlayerPrefs::GetString("Language"), "en");
    PlayerPrefs::SetInt("volume", 3);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(ReadAll(PlayerPrefs::FilePath()), good);
    EXPECT_TRUE(std::filesystem::exists(inProgress));

    // The same bad text would be renamed aside by a normal load. Here the getter gives its
    // default, no damage is reported and the file keeps its name.
    WriteRaw(PlayerPrefs::FilePath(), "{ not json");
    Restart();
    PlayerPrefs::LoadWithoutWriting();
    EXPECT_EQ(PlayerPrefs::GetString("Language", "none"), "none");
    EXPECT_TRUE(PlayerPrefs::Damage().empty());
    EXPECT_EQ(ReadAll(PlayerPrefs::FilePath()), "{ not json");
    EXPECT_TRUE(FilesNamed(".damaged-").empty());
}

TEST_F(StoredSettings, CorruptFileIsSetAsideWithALogLine) {
    struct Case {
        const char* name;
        std::string contents;
    };
    // All of these fail as a whole: the text does not parse, or it has no "values" object to take
    // entries from.
    const Case cases[] = {
        {"truncated", R"({"format":1,"values":{"level":{"int":)"},
        {"empty", ""},
        {"not an object", "[1,2,3]"},
        {"no values", R"({"format":1})"},
        {"values not an object", R"({"format":1,"values":[1]})"},
        {"binary", std::string("\x00\xff\xfe", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file set aside by the previous case would otherwise be counted with the one expected
        // below.
        for (const auto& old : FilesNamed(".damaged-")) std::filesystem::remove(old);
        WriteRaw(PlayerPrefs::FilePath(), c.contents);
        Restart();
        LogCapture log;
        // The first getter after a restart triggers the load, so the log has to be captured before
        // this line.
        EXPECT_EQ(PlayerPrefs::GetInt("level", 42), 42);
        EXPECT_EQ(log.Count("unreadable"), 1);
        EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::FilePath()));
        auto aside = FilesNamed(".damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadAll(aside[0]), c.contents);  // kept byte for byte
        EXPECT_TRUE(log.Contains(aside[0].filename().string()));

        // The bad file has been moved away, so saving makes a new settings.json. The load after
        // that finds nothing wrong and the count of files set aside stays at one.
        PlayerPrefs::SetInt("level", 5);
        ASSERT_TRUE(PlayerPrefs::Save());
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 5);
        EXPECT_EQ(FilesNamed(".damaged-").size(), 1u);
    }
}

TEST_F(StoredSettings, AnEntryThatCannotBeReadIsDroppedByKeyAndEveryOtherEntryKept) {
    struct Case {
        const char* name;
        const char* entry;
    };
    // The first integer is 2^40, too large for 32 bits; the second is 2^64 - 1, which does not
    // even fit a signed 64-bit number. 1e300 is a valid double but lies far above the largest
    // float, about 3.4e38.
    const Case cases[] = {
        {"untyped entry", R"("Volume":5)"},
        {"two types in one entry", R"("Volume":{"int":1,"float":2})"},
        {"wrong type", R"("Volume":{"float":"loud"})"},
        {"int out of range", R"("Volume":{"int":1099511627776})"},
        {"int past 2^63", R"("Volume":{"int":18446744073709551615})"},
        {"float too large for a float", R"("Volume":{"float":1e300})"},
        {"unknown type", R"("Volume":{"bool":true})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bad entry stands between good ones, so a reader that gave up at it would lose the
        // entries that follow.
        const std::string text = std::string(R"({"format":1,"values":{"CerityGuid":{"string":"device-1"},)") + c.entry +
                                 R"(,"GPGSLoad":{"int":1},"Music":{"float":0.5}}})";
        WriteRaw(PlayerPrefs::FilePath(), text);
        Restart();
        LogCapture log;
        EXPECT_EQ(PlayerPrefs::GetString("CerityGuid"), "device-1");
        EXPECT_EQ(PlayerPrefs::GetInt("GPGSLoad"), 1);
        EXPECT_EQ(PlayerPrefs::GetFloat("Music"), 0.5f);
        EXPECT_FALSE(PlayerPrefs::HasKey("Volume"));
        EXPECT_EQ(log.Count("\"Volume\""), 1);
        ASSERT_EQ(PlayerPrefs::Damage().size(), 1u);
        EXPECT_EQ(PlayerPrefs::Damage()[0].outcome, engine::DamagedFile::Outcome::EntriesDropped);
        // The damage report names the lost key, and the file is not set aside, since the rest of
        // it was usable.
        EXPECT_EQ(PlayerPrefs::Damage()[0].entries, std::vector<std::string>{"Volume"});
        EXPECT_TRUE(FilesNamed(".damaged-").empty());
        EXPECT_EQ(ReadAll(PlayerPrefs::FilePath()), text);  // not written until something changes

        // A changed value makes the next save rewrite the file from memory, where the bad entry no
        // longer exists. That is why the following load reports no damage.
        PlayerPrefs::SetInt("GPGSLoad", 2);
        ASSERT_TRUE(PlayerPrefs::Save());
        Restart();
        EXPECT_EQ(PlayerPrefs::GetString("CerityGuid"), "device-1");
        EXPECT_EQ(PlayerPrefs::GetInt("GPGSLoad"), 2);
        EXPECT_TRUE(PlayerPrefs::Damage().empty());
    }
}

TEST_F(StoredSettings, NonFiniteFloatIsRefusedSoTheFileStaysReadable) {
    PlayerPrefs::SetFloat("speed", 2.0f);
    LogCapture log;
    // JSON has no form for NaN or infinity, so such a value is turned away when it is set. The
    // earlier 2.0 stays, and a key that had no value is not created.
    PlayerPrefs::SetFloat("speed", std::nanf(""));
    PlayerPrefs::SetFloat("other", INFINITY);
    EXPECT_EQ(log.Count("cannot be stored"), 2);
    EXPECT_EQ(PlayerPrefs::GetFloat("speed"), 2.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey("other"));
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetFloat("speed"), 2.0f);
    EXPECT_TRUE(FilesNamed(".damaged-").empty());
}

TEST_F(StoredSettings, InvalidUtf8TextStillSaves) {
    // The bytes ff and fe never occur in UTF-8. One such text must not stop the other settings
    // from being saved; only its readable start is checked, which leaves open what becomes of the
    // bad bytes.
    PlayerPrefs::SetString("chat", std::string("ok\xff\xfe", 4));
    PlayerPrefs::SetInt("level", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("chat").substr(0, 2), "ok");
}

TEST_F(StoredSettings, DeletionsPersist) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    // The key is already in the saved file, so the deletion has to reach the disk through the next
    // Save, or the restart would bring it back.
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(StoredSettings, SaveCreatesTheDataFolder) {
    DataFolder::SetOverride(temp.path() / "fresh" / "data");
    // SetUp has already reset the settings for the first folder. Resetting again after the
    // override changes makes them start from the new folder, which does not exist until Save
    // creates it.
    PlayerPrefs::ResetForTests();
    PlayerPrefs::SetInt("x", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(std::filesystem::exists(temp.path() / "fresh" / "data" / "settings.json"));
}

TEST_F(StoredSettings, AutoSaveWritesChangesWithoutAnExplicitSave) {
    PlayerPrefs::SetInt("MoveIndex", 1);
    // The argument is the current time, passed in so that the test need not wait. The first change
    // is written at once; at 10.5 the last write is too recent, and by 11.0 enough time has
    // passed.
    EXPECT_TRUE(PlayerPrefs::AutoSave(10.0));
    ASSERT_TRUE(std::filesystem::exists(PlayerPrefs::FilePath()));
    auto written = std::filesystem::last_write_time(PlayerPrefs::FilePath());

    PlayerPrefs::SetFloat("BGSound", 0.5f);
    // Waiting also returns true, so the result does not tell whether anything was written. The
    // unchanged file time below does.
    EXPECT_TRUE(PlayerPrefs::AutoSave(10.5));  // too soon: waits
    EXPECT_EQ(std::filesystem::last_write_time(PlayerPrefs::FilePath()), written);
    // Replaces the value that is still waiting, so the write at 11.0 stores 0.4 and the 0.5 never
    // reaches the file.
    PlayerPrefs::SetFloat("BGSound", 0.4f);
    EXPECT_TRUE(PlayerPrefs::AutoSave(11.0));

    Restart();  // as if the process had been killed
    EXPECT_EQ(PlayerPrefs::GetInt("MoveIndex"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("BGSound"), 0.4f);
}

TEST_F(StoredSettings, AutoSaveWithoutChangesWritesNothing) {
    EXPECT_TRUE(PlayerPrefs::AutoSave(0.0));
    // Reading with a default does not store that default, so there is still no change to write and
    // no file appears.
    EXPECT_EQ(PlayerPrefs::GetInt("x", 3), 3);
    EXPECT_TRUE(PlayerPrefs::AutoSave(5.0));
    EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::FilePath()));
}

}  // namespace
}  // namespace engine
