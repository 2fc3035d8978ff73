/*
 * Measures what a full character save costs and how much of that is SQLite itself. A fixture opens
 * the game's database in an empty temporary folder and fills one player; the game's save and a
 * hand-written set of prepared statements then store that player over the same connection. The
 * last benchmark runs both in turns and reports the ratio of their medians. Any failed save ends
 * its benchmark with an error, so no figure comes from work that was not done.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/samples.hpp"
#include "engine/app/data_folder.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "game/core/player/player.hpp"
#include "game/save/local_database.hpp"

using namespace game;

namespace {

std::filesystem::path BenchFolder() {
    return std::filesystem::temp_directory_path() / ("tamer-bench-save-" + std::to_string(::getpid()));
}

// A realistic character: 60 equipment rows, 40 summons, 30 quests, 80 content resources, 50 missions.
void Fill(Player& p) {
    for (int i = 0; i < 60; ++i) {
        EquipmentSlot s;
        // Each list counts its keys up from its own base, so no key repeats within a list:
        // equipment runs from 1000 to 1059.
        s.Index = 1000 + i, s.Level = i, s.Amount = 1, s.CardSlot1 = i, s.CardSlot2 = -i;
        p.equipments.push_back(s);
    }
    for (int i = 0; i < 40; ++i) {
        SummonSlot s;
        s.intKey = 2000 + i, s.amount = i, s.level = i, s.exp = 1'000'000LL * i, s.itemAmount = i, s.advance = i % 5;
        p.summons.push_back(s);
    }
    for (int i = 0; i < 30; ++i) p.quests.push_back({3000 + i, i, i * 7, i % 2});
    for (int i = 0; i < 80; ++i) p.ContentResources.push_back({4000 + i, 10LL * i});
    for (int i = 0; i < 50; ++i) {
        ProgressMissionSlot m;
        m.IntKey = 5000 + i, m.Progress = i;
        p.progressMissions.push_back(m);
    }
}

// The order in the constructor puts the database in the bench folder: the old folder goes, the
// override is set, and only then is the database opened. The destructor resets the database before
// it deletes the folder beneath it.
struct Setup {
    Setup() {
        std::filesystem::remove_all(BenchFolder());
        engine::DataFolder::SetOverride(BenchFolder());
        LocalDatabase::ResetForTests();
        LocalDatabase::Open();
        go = engine::SceneManager::GetActiveScene().CreateGameObject("Bench");
        player = go->AddComponent<Player>();
        Fill(*player);
    }
    ~Setup() {
        LocalDatabase::ResetForTests();
        engine::DataFolder::SetOverride({});
        std::filesystem::remove_all(BenchFolder());
    }
    // Plain pointers to an object made in the active scene; Setup does not delete it.
    engine::GameObject* go;
    Player* player;
};

void BM_FullCharacterSave(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        if (!LocalDatabase::RunInTransaction([&] { LocalDatabase::SaveCharacter(*s.player); })) {
            // SkipWithError only marks the run as failed, so the return is needed to leave the
            // loop.
            state.SkipWithError("the full save failed");
            return;
        }
    }
    // One character row, 60 equipments, 40 summons, 30 quests, 80 resources and 50 missions: 1 +
    // 60 + 40 + 30 + 80 + 50 = 261. Written by hand, so it must change along with Fill.
    state.counters["rows"] = 261;
}
BENCHMARK(BM_FullCharacterSave)->Unit(benchmark::kMillisecond);

// The same save followed by the good copy kept after every successful save.
void BM_FullCharacterSaveWithBackup(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        if (!LocalDatabase::RunInTransaction([&] { LocalDatabase::SaveCharacter(*s.player); }) ||
            !LocalDatabase::KeepBackup()) {
            state.SkipWithError("the save or its backup failed");
            return;
        }
    }
}
BENCHMARK(BM_FullCharacterSaveWithBackup)->Unit(benchmark::kMillisecond);

// Bare SQLite: one transaction inserting the same rows with positional parameters into the same tables. Every
// return code is checked; the first failure is kept in error().
class BareSave {
public:
    // The connection is borrowed and never closed here, and its tables must already exist or
    // preparing fails. Statements are prepared once, which keeps SQL parsing out of the timed
    // saves. A failure shows up in error() and makes every Save answer false.
    explicit BareSave(sqlite3* db) : db_(db) {
        // No columns are named, so the number of values must equal the number of columns. A column
        // added to one of these tables makes its statement fail to prepare.
        ch_ = Prepare(
            "INSERT OR REPLACE INTO characters VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,"
            "?14,?15,?16,?17,?18,?19,?20,?21,?22,?23,?24,?25,?26)");
        eq_ = Prepare("INSERT OR REPLACE INTO character_equipments VALUES (?1,?2,?3,?4,?5,?6)");
        su_ = Prepare("INSERT OR REPLACE INTO character_summons VALUES (?1,?2,?3,?4,?5,?6,?7)");
        qu_ = Prepare("INSERT OR REPLACE INTO character_quests VALUES (?1,?2,?3,?4,?5)");
        crDel_ = Prepare("DELETE FROM character_content_resource WHERE character = ?1");
        cr_ = Prepare("INSERT OR REPLACE INTO character_content_resource VALUES (?1,?2,?3)");
        pmDel_ = Prepare("DELETE FROM character_progress_mission WHERE character = ?1");
        pm_ = Prepare("INSERT OR REPLACE INTO character_progress_mission VALUES (?1,?2,?3)");
    }
    ~BareSave() {
        // Finalizing a null statement does nothing, so this also holds after a failed Prepare.
        for (sqlite3_stmt* st : {ch_, eq_, su_, qu_, crDel_, cr_, pmDel_, pm_}) sqlite3_finalize(st);
    }
    // A copy would finalize the same statements a second time.
    BareSave(const BareSave&) = delete;
    BareSave& operator=(const BareSave&) = delete;

    // The whole character in one transaction; false when any call failed (the transaction is then rolled back).
    bool Save(const Player& p) {
        // An error is final: after the first one no later call touches the database.
        if (!error_.empty()) return false;
        // IMMEDIATE takes the write lock at once, so a busy database fails here and not halfway
        // through the rows. Nothing is open after a failed begin, hence no rollback.
        if (!Check(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), "begin")) return false;
        bool ok = Rows(p);
        ok = ok && Check(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), "commit");
        // Also covers a failed commit, which can leave the transaction open. Its own result is
        // ignored, so error() keeps the first cause.
        if (!ok) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return ok;
    }
    const std::string& error() const { return error_; }

private:
    // Every call hangs on ok, so after the first failure the loops run out without binding or
    // executing anything more.
    bool Rows(const Player& p) {
        bool ok = Text(ch_, 1);
        // The character row is filler: column 2 gets 2, column 26 gets 26. Only the name in column
        // 1 is real text.
        for (int i = 2; i <= 26; ++i) ok = ok && Int(ch_, i, i);
        ok = ok && Run(ch_);
        for (const auto& e : p.equipments) {
            ok = ok && Text(eq_, 1) && Int(eq_, 2, e.Index) && Int(eq_, 3, e.Level) && Int(eq_, 4, e.Amount) &&
                 Int(eq_, 5, e.CardSlot1) && Int(eq_, 6, e.CardSlot2) && Run(eq_);
        }
        for (const auto& m : p.summons) {
            ok = ok && Text(su_, 1) && Int(su_, 2, m.intKey) && Int(su_, 3, m.amount) && Int(su_, 4, m.level) &&
                 Int(su_, 5, m.exp) && Int(su_, 6, m.itemAmount) && Int(su_, 7, m.advance) && Run(su_);
        }
        for (const auto& q : p.quests) {
            ok = ok && Text(qu_, 1) && Int(qu_, 2, q.QuestIntKey) && Int(qu_, 3, q.Index) && Int(qu_, 4, q.Progress) &&
                 Int(qu_, 5, q.Completed) && Run(qu_);
        }
        // The resources and, below, the missions are cleared for this character and written anew,
        // while equipment, summons and quests are only inserted or replaced.
        ok = ok && Text(crDel_, 1) && Run(crDel_);
        for (const auto& c : p.ContentResources) {
            ok = ok && Text(cr_, 1) && Int(cr_, 2, c.Index) && Int(cr_, 3, c.Amount) && Run(cr_);
        }
        ok = ok && Text(pmDel_, 1) && Run(pmDel_);
        for (const auto& m : p.progressMissions) {
            ok = ok && Text(pm_, 1) && Int(pm_, 2, m.IntKey) && Int(pm_, 3, m.Progress) && Run(pm_);
        }
        return ok;
    }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* st = nullptr;
        Check(sqlite3_prepare_v2(db_, sql, -1, &st, nullptr), sql);
        return st;
    }
    bool Text(sqlite3_stmt* st, int index) {
        // SQLITE_STATIC tells SQLite not to copy the text, which is fine for a literal that lives
        // as long as the program.
        return Check(sqlite3_bind_text(st, index, "Bench", -1, SQLITE_STATIC), "bind");
    }
    bool Int(sqlite3_stmt* st, int index, int64_t value) { return Check(sqlite3_bind_int64(st, index, value), "bind"); }
    bool Run(sqlite3_stmt* st) {
        const int rc = sqlite3_step(st);
        // Reset comes before the check so that the statement can be bound again even after a
        // failure; SQLite refuses to bind to one that is still being stepped. A finished step
        // answers SQLITE_DONE, which is turned into the SQLITE_OK that Check accepts.
        sqlite3_reset(st);
        return Check(rc == SQLITE_DONE ? SQLITE_OK : rc, sqlite3_sql(st));
    }
    bool Check(int rc, const char* what) {
        if (rc == SQLITE_OK) return true;
        // Keeps the first failure only. A locked database at the start reads "bare SQLite failed
        // (database is locked): begin".
        if (error_.empty()) error_ = std::string("bare SQLite failed (") + sqlite3_errstr(rc) + "): " + what;
        return false;
    }

    sqlite3* db_;
    std::string error_;
    sqlite3_stmt* ch_ = nullptr;
    sqlite3_stmt* eq_ = nullptr;
    sqlite3_stmt* su_ = nullptr;
    sqlite3_stmt* qu_ = nullptr;
    sqlite3_stmt* crDel_ = nullptr;
    sqlite3_stmt* cr_ = nullptr;
    sqlite3_stmt* pmDel_ = nullptr;
    sqlite3_stmt* pm_ = nullptr;
};

void BM_BareSqliteTransaction(benchmark::State& state) {
    Setup s;
    // Declared after the fixture, so it is destroyed first and its statements are finalized before
    // the database is reset.
    BareSave bare(LocalDatabase::connection->handle());
    for (auto _ : state) {
        if (!bare.Save(*s.player)) {
            state.SkipWithError(bare.error().c_str());
            return;
        }
    }
}
BENCHMARK(BM_BareSqliteTransaction)->Unit(benchmark::kMillisecond);

// Wall time and not the thread's CPU time, because a commit also waits for the disk and that wait
// is part of a save.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The full save and the bare transaction of the same rows on the same database, taking turns; the ratio is the
// save's median over the bare median. The Time column is one full save.
void BM_SaveOverBareRatio(benchmark::State& state) {
    Setup s;
    BareSave bare(LocalDatabase::connection->handle());
    bench::Turns turns;
    auto fullSave = [&] {
        const auto start = std::chrono::steady_clock::now();
        const bool saved = LocalDatabase::RunInTransaction([&] { LocalDatabase::SaveCharacter(*s.player); });
        // A negative time tells Turns that the work failed; the round is then dropped and Round
        // answers false.
        return saved ? SecondsSince(start) : -1;
    };
    auto bareSave = [&] {
        const auto start = std::chrono::steady_clock::now();
        return bare.Save(*s.player) ? SecondsSince(start) : -1;
    };
    for (auto _ : state) {
        if (!turns.Round(fullSave, bareSave)) {
            // Only the bare side records an error text, so an empty one means that the game's save
            // failed.
            state.SkipWithError(bare.error().empty() ? "the full save failed" : bare.error().c_str());
            return;
        }
        state.SetIterationTime(turns.LastFirst());
    }
    state.counters["save_ms"] = turns.FirstMedian() * 1e3;
    state.counters["bare_ms"] = turns.SecondMedian() * 1e3;
    state.counters["ratio"] = turns.Ratio();
}
// Manual time is needed because each iteration runs both sides; the measured loop would otherwise
// charge the bare save to the Time column too.
BENCHMARK(BM_SaveOverBareRatio)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
