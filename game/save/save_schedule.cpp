#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

#include "engine/app/player_prefs.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/backend/server_table_util.hpp"
#include "game/core/player/player.hpp"
#include "game/save/local_database.hpp"
#include "game/save/save_character_db.hpp"

namespace game {

namespace {

constexpr const char* kCloudSaveName = "GPGSGameSave";

int64_t WholeSecondsBetween(LocalDatabase::LocalTime from, LocalDatabase::LocalTime to) {
    return std::chrono::duration_cast<std::chrono::seconds>(to - from).count();
}

// The UTC time of the last character save on this device, kept with the save itself: the cloud copy this device
// wrote is older than the saves made after it, which a restore must not undo.
void StampLocalSave(LocalDatabase::LocalTime utc) {
    LocalDatabase::ExecuteNonQuery("DELETE FROM local_saveTime");
    LocalDatabase::ExecuteNonQuery("INSERT INTO local_saveTime VALUES (@IptTime)", {{"IptTime", FormatSaveTime(utc)}});
}

std::optional<LocalDatabase::LocalTime> LastLocalSave() {
    auto rows = LocalDatabase::ExecuteQuery("SELECT `IptTime` FROM local_saveTime");
    if (rows.empty() || !std::holds_alternative<std::string>(rows.front().front())) return std::nullopt;
    return ParseSaveTime(std::get<std::string>(rows.front().front()));
}

// A save's minute stamp, on the clock the offline reward reads, never earlier than the last one: a clock set back
// behind a save pays no span twice, before or after it.
void StampSaveMinute(Player& player) {
    player.LastUptMin = std::max(player.LastUptMin, BackEndServerManager::ServerMinutesSince2021());
}

bool WriteCharacter(Player& player) {
    bool ok = LocalDatabase::RunInTransaction([&] {
        LocalDatabase::SaveCharacter(player);
        StampLocalSave(engine::Clock::UtcNow());
    });
    if (!ok) {
        engine::Log::Error("The character {} was not saved; the database keeps its last good save.",
                           player.gameObject()->name);
    }
    return ok;
}

// The cloud copy is the player's other copy of their progress: a disk that stops keeping it is told as the save's.
void TellIfCloudCopyRefused(const platform::SavedGames::WriteOutcome& failure) {
    if (failure.fault == engine::StorageFault::None) {
        if (!failure.error.empty()) engine::Log::Warning("The cloud copy was not written: {}", failure.error);
        return;
    }
    LocalDatabase::TellStorageFault(failure.file, failure.fault, failure.error);
}

}  // namespace

void LocalDatabase::AfterSuccessfulSave(const Player& player) {
    engine::PlayerPrefs::SetInt("DBCheck_PlayerLevel", player.level);
}

// The good copy is refreshed with the server copies rather than on every frequent save: a full copy of the file
// is flushed to disk, which is too slow for the frame that asks for a quick save.
void LocalDatabase::RunServerSaveSteps(Player& player) {
    KeepBackup();
    ++serverSaveStepCount;
    ServerTableUtil::SaveCharacterToServer(player);
    CloudSave();
    FlushServerLogs(player);
}

bool LocalDatabase::LocalSave(Player& player) {
    // The check tells the player of a clock far from the server's itself, once, and ends the game.
    if (!BackEndServerManager::CheckTime()) return false;
    ServerTableUtil::RefreshTokenIfDue();
    StampSaveMinute(player);
    if (!WriteCharacter(player)) return false;
    AfterSuccessfulSave(player);

    if (firstSavePending) {
        RunServerSaveSteps(player);
        firstSavePending = false;
        lastServerSaveTime = engine::Clock::UtcNow();
        lastOverallLogTime = lastServerSaveTime;
        ServerTableUtil::InsertGameLog("Overall", BuildOverallLog(player));
        return true;
    }
    LocalTime t = engine::Clock::UtcNow();
    int64_t s = WholeSecondsBetween(lastServerSaveTime, t);
    int64_t l = WholeSecondsBetween(lastOverallLogTime, t);
    if (l > 999) {
        lastOverallLogTime = engine::Clock::UtcNow();
        ServerTableUtil::InsertGameLog("Overall", BuildOverallLog(player));
    }
    if (s > 599) {
        lastServerSaveTime = engine::Clock::UtcNow();
        RunServerSaveSteps(player);
    }
    return true;
}

bool LocalDatabase::ServerSave(Player& player) {
    // The check tells the player of a clock far from the server's itself, once, and ends the game.
    if (!BackEndServerManager::CheckTime()) return false;
    StampSaveMinute(player);
    if (!WriteCharacter(player)) return false;
    AfterSuccessfulSave(player);
    RunServerSaveSteps(player);
    return true;
}

void LocalDatabase::CloudSave() {
    auto now = engine::Clock::UtcNow();
    try {
        SetCloudSaveTime(now);
    } catch (const SqliteError& e) {
        engine::Log::Error("The cloud save time could not be stored: {}", e.what());
    }
    if (!cloudSaveGame) return;

    CloudDB doc;
    doc.SaveTime = FormatSaveTime(now);
    try {
        for (const auto& name : GetCharacterNames()) {
            Player* p = LoadCharacter(name);
            if (!p) continue;
            doc.Characters.push_back(SaveCharacterDB::FromPlayer(*p));
            engine::Object::Destroy(p->gameObject());
        }
    } catch (const SqliteError& e) {
        engine::Log::Error("The cloud copy was not written: the characters could not be read ({}).", e.what());
        return;
    }
    std::string text = doc.ToJsonText();
    if (!savedGames) return;
    if (cloudSaveGame->isOpen) {
        savedGames->CommitUpdate(*cloudSaveGame, text, TellIfCloudCopyRefused);
        return;
    }
    OpenSavedGame(cloudSaveGame->name, [text](const platform::SavedGame* game, const std::string& error) {
        if (!error.empty() || !game) return;
        cloudSaveGame = *game;
        if (savedGames) savedGames->CommitUpdate(*game, text, TellIfCloudCopyRefused);
    });
}

bool LocalDatabase::OpenCloudSave(std::function<void(bool)> callback) {
    return OpenSavedGame(kCloudSaveName,
                         [callback = std::move(callback)](const platform::SavedGame* game, const std::string&) {
                             if (game)
                                 cloudSaveGame = *game;
                             else
                                 cloudSaveGame.reset();
                             if (callback) callback(true);
                         });
}

bool LocalDatabase::OpenSavedGame(const std::string& name, platform::SavedGames::OpenHandler callback) {
    if (!savedGames) return false;
    if (!callback) {
        engine::Log::Warning("A saved game was asked for without an answer to give it to.");
        return false;
    }
    savedGames->OpenWithAutomaticConflictResolution(name, std::move(callback));
    return true;
}

bool LocalDatabase::CloudLoad(const std::string& bytes) {
    if (!cloudSaveGame || !cloudSaveGame->isOpen) return false;
    std::string error;
    auto doc = CloudDB::FromJsonText(bytes, &error);
    if (!doc) {
        engine::Log::Error("The cloud copy is not a readable document ({}); nothing was restored.", error);
        return false;
    }
    if (!doc->SaveTime.empty()) {
        auto saved = ParseSaveTime(doc->SaveTime);
        if (!saved) {
            engine::Log::Error("The cloud copy has an unreadable save time \"{}\"; nothing was restored.",
                               doc->SaveTime);
            return false;
        }
        auto local = GetCloudSaveTime();
        if (local != std::chrono::system_clock::time_point{} && local > *saved) return false;
        if (auto lastLocal = LastLocalSave(); lastLocal && *lastLocal > *saved) {
            engine::Log::Info(
                "The cloud copy of {} is older than the last save on this device ({}); it is not restored.",
                doc->SaveTime, FormatSaveTime(*lastLocal));
            return false;
        }
    }
    if (doc->Characters.empty()) return false;

    if (!ReplaceCharacters(doc->Characters)) return false;
    KeepBackup();
    return true;
}

bool LocalDatabase::ReplaceCharacters(const std::vector<SaveCharacterDB>& records,
                                      const std::function<void()>& alongside) {
    // Every character is built before anything is deleted, and the replacement is one transaction, so a bad
    // record or a failed write leaves the local characters as they were.
    auto templates = GetPlayerTemplates();
    std::vector<Player*> players;
    auto destroyAll = [&] {
        for (Player* p : players) engine::Object::Destroy(p->gameObject());
    };
    for (const auto& record : records) {
        Player* p = SaveCharacterDB::ToPlayer(record, templates);
        if (!p) {
            engine::Log::Error("The character {} could not be rebuilt; nothing was restored.", record.name);
            destroyAll();
            return false;
        }
        players.push_back(p);
    }
    bool ok = RunInTransaction([&] {
        for (const auto& name : GetCharacterNames()) DeleteCharacter(name);
        for (Player* p : players) SaveCharacter(*p);
        if (alongside) alongside();
    });
    destroyAll();
    if (!ok) {
        engine::Log::Error("The characters could not be written; the local characters are kept.");
        return false;
    }
    return true;
}

void LocalDatabase::AddServerLog(const std::string& category, const std::string& text) {
    auto it = std::find_if(pendingServerLogs.begin(), pendingServerLogs.end(),
                           [&](const ServerLogBatch& b) { return b.category == category; });
    if (it == pendingServerLogs.end()) it = pendingServerLogs.insert(pendingServerLogs.end(), {category, {}});
    it->entries.push_back(text);
}

void LocalDatabase::FlushServerLogs(const Player& player) {
    if (pendingServerLogs.empty()) return;
    for (const auto& batch : pendingServerLogs) {
        if (batch.entries.empty()) continue;
        std::string text;
        for (const auto& e : batch.entries) text += e + " / ";
        ServerTableUtil::InsertGameLog(batch.category, player.gameObject()->name + " : " + text);
    }
    pendingServerLogs.clear();
}

std::string LocalDatabase::BuildOverallLog(const Player& player) {
    const float rate = player.GetExpRate_F2();
    const ProgressMissionSlot* main = const_cast<Player&>(player).GetMainMissionSlot();
    return fmt::format("lv: {} / exp: {} / mi: {} / gem: b {} , f {} / ruby: {} / tp: {},{}", player.level, rate,
                       main ? main->IntKey : 0, player._bmGem, player._freeGem, player.ruby, player.UseTotalPayValue,
                       player.TotalPayValue);
}

}  // namespace game
