#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/damaged_file.hpp"
#include "game/save/sqlite_database.hpp"
#include "platform/gameservices/saved_games.hpp"

namespace game {

class Player;
struct SaveCharacterDB;

// Game log texts of one category waiting for the next server save.
struct ServerLogBatch {
    std::string category;
    std::vector<std::string> entries;
};

// The save database of every character on the device ("android.dump" in the data folder), its schedule of saves,
// and the cloud copy in the saved game "GPGSGameSave". Static state only.
class LocalDatabase {
public:
    using LocalTime = std::chrono::system_clock::time_point;

    static std::vector<ServerLogBatch> pendingServerLogs;
    static std::string databaseFileName;
    static std::unique_ptr<SqliteDatabase> connection;
    static std::optional<platform::SavedGame> cloudSaveGame;
    static bool firstSavePending;
    static LocalTime lastServerSaveTime;
    static LocalTime lastOverallLogTime;
    // How many times this run refreshed the server copies (backup, server copy, cloud copy, logs).
    static int serverSaveStepCount;
    // The game services' saved-game store (null when not available) and the signed-in account's identifier.
    static platform::SavedGames* savedGames;
    static std::string signedInUserId;

    // What the last Open found damaged (the database, its good copy), for the start screen to tell the player.
    static std::vector<engine::DamagedFile> openDamage;

    // Schema and connection. A database that is not a database, is empty, fails its integrity check, holds a table
    // of another shape or a value its column cannot hold is moved aside and replaced by the last good copy, or, when
    // there is none, by a new database holding what could be read of it; false only when no database could be
    // opened. A good copy that fails the same checks is moved aside too. A file the disk keeps from being read or
    // written (full, read-only, no rights, an I/O error) is not damaged: everything is left as it was, the fault is
    // added to openDamage, and Open answers false.
    static bool Open();
    // The game-services account this device's save belongs to, read from the database (or its good copy) without
    // opening it for use: its id; an empty text when the device holds no save of an account; nullopt when it holds
    // one whose account cannot be read.
    static std::optional<std::string> StoredAccountId();
    static std::filesystem::path GetDatabasePath();
    static std::filesystem::path GetBackupPath();
    static std::vector<SqlRow> ExecuteQuery(const std::string& sql, const SqlParams& params = {});
    static void ExecuteNonQuery(const std::string& sql, const SqlParams& params = {});
    static SqlValue ExecuteScalar(const std::string& sql, const SqlParams& params = {});
    // True when the action and the commit succeeded; otherwise everything is rolled back, logged, and false; a
    // disk or folder that refused it is told to the player too.
    static bool RunInTransaction(const std::function<void()>& action);
    // Logs a write of `file` that its disk or folder refused and tells the player through the screen installed
    // for it (the game plays on only for them to stop: every later write would be refused too).
    static void TellStorageFault(const std::filesystem::path& file, engine::StorageFault fault,
                                 const std::string& reason);
    static bool CheckAccount();
    static void SetCloudSaveTime(std::chrono::system_clock::time_point utc);
    static std::chrono::system_clock::time_point GetCloudSaveTime();
    // Copies the database to the backup file; false (logged) on failure.
    static bool KeepBackup();

    // Whole characters.
    static std::vector<std::string> GetCharacterNames();
    static bool CharacterExists(const std::string& name);
    static Player* LoadCharacter(const std::string& name);
    static void SaveCharacter(const Player& player);
    static void InsertCharacter(const Player& player);
    static void DeleteCharacter(const std::string& name);
    // The player templates a loaded character is copied from ("Entities/Players"); tests may set their own.
    static std::vector<const Player*> GetPlayerTemplates();
    static void SetPlayerTemplatesForTests(std::vector<const Player*> templates);

    // Side tables.
    static void LoadEquipments(Player& p);
    static void LoadCostumes(Player& p);
    static void LoadArmors(Player& p);
    static void LoadSummons(Player& p);
    static void LoadAttachSummons(Player& p);
    static void LoadPackages(Player& p);
    static void LoadDungeons(Player& p);
    static void LoadSeasonPass(Player& p);
    static void LoadQuests(Player& p);
    static void LoadContentResources(Player& p);
    static void LoadProgressMissions(Player& p);
    static void LoadCompletedMissions(Player& p);
    static void SaveEquipments(const Player& p);
    static void SaveCostumes(const Player& p);
    static void SaveArmors(const Player& p);
    static void SaveSummons(const Player& p);
    static void SaveAttachSummons(const Player& p);
    static void SavePackages(const Player& p);
    static void SaveDungeons(const Player& p);
    static void SaveSeasonPass(const Player& p);
    static void SaveQuests(const Player& p);
    static void SaveContentResources(const Player& p);
    static void SaveProgressMissions(const Player& p);
    static void SaveCompletedMissions(const Player& p);

    // Save schedule and cloud copy. The save entries answer whether the character was written.
    static bool LocalSave(Player& player);
    static bool ServerSave(Player& player);
    static void CloudSave();
    static bool OpenCloudSave(std::function<void(bool)> callback);
    static bool OpenSavedGame(const std::string& name, platform::SavedGames::OpenHandler callback);
    // True when the local characters were replaced by those of the document.
    static bool CloudLoad(const std::string& bytes);
    // Replaces every local character by those of the records, all or nothing; false (logged) when a record
    // cannot be rebuilt or the write fails.
    // `alongside` runs inside the same transaction (its throw undoes the replacement too).
    static bool ReplaceCharacters(const std::vector<SaveCharacterDB>& records,
                                  const std::function<void()>& alongside = {});
    // Device moves whose document replaced the local characters, by the document's identity.
    static bool DeviceMoveTaken(const std::string& document);
    static void MarkDeviceMoveTaken(const std::string& document);
    static void AddServerLog(const std::string& category, const std::string& text);
    static void FlushServerLogs(const Player& player);
    static std::string BuildOverallLog(const Player& player);

    static void ResetForTests();

private:
    // TellStorageFault for an error whose cause is the disk's or the folder's.
    static void TellIfDiskRefused(const std::filesystem::path& file, const std::exception& error);
    // Logs and notes a file the disk keeps from being used; false, for Open to answer.
    static bool LeaveAsItWas(const std::filesystem::path& file, const SqliteError& error);
    static Player* ReadCharacter(const std::string& name);
    static void RunServerSaveSteps(Player& player);
    static void AfterSuccessfulSave(const Player& player);
    static SqliteDatabase& Db();
};

// "yyyy-MM-dd HH:mm:ss" of a UTC time, and back (nullopt for text that is not such a time).
std::string FormatSaveTime(std::chrono::system_clock::time_point utc);
std::optional<std::chrono::system_clock::time_point> ParseSaveTime(const std::string& text);

}  // namespace game
