#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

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
        s.Index = 1000 + i, s.Level = i, s.Amount = 1, s.CardSlot1 = i, s.CardSlot2 = -i;
        p.equipments.push_back(s);
    }
    for (int i = 0; i < 40; ++i) p.summons.push_back({2000 + i, i, i, 1'000'000LL * i, i, i % 5});
    for (int i = 0; i < 30; ++i) p.quests.push_back({3000 + i, i, i * 7, i % 2});
    for (int i = 0; i < 80; ++i) p.ContentResources.push_back({4000 + i, 10LL * i});
    for (int i = 0; i < 50; ++i) {
        ProgressMissionSlot m;
        m.IntKey = 5000 + i, m.Progress = i;
        p.progressMissions.push_back(m);
    }
}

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
    engine::GameObject* go;
    Player* player;
};

void BM_FullCharacterSave(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        bool ok = LocalDatabase::RunInTransaction([&] { LocalDatabase::SaveCharacter(*s.player); });
        benchmark::DoNotOptimize(ok);
    }
    state.counters["rows"] = 261;
}
BENCHMARK(BM_FullCharacterSave)->Unit(benchmark::kMillisecond);

// The same save followed by the good copy kept after every successful save.
void BM_FullCharacterSaveWithBackup(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        bool ok = LocalDatabase::RunInTransaction([&] { LocalDatabase::SaveCharacter(*s.player); });
        ok = ok && LocalDatabase::KeepBackup();
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_FullCharacterSaveWithBackup)->Unit(benchmark::kMillisecond);

// Bare SQLite: one transaction inserting the same rows with positional parameters into the same tables.
void BM_BareSqliteTransaction(benchmark::State& state) {
    Setup s;
    sqlite3* db = LocalDatabase::connection->handle();
    auto prep = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        return st;
    };
    sqlite3_stmt* ch = prep(
        "INSERT OR REPLACE INTO characters VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,"
        "?14,?15,?16,?17,?18,?19,?20,?21,?22,?23,?24,?25,?26)");
    sqlite3_stmt* eq = prep("INSERT OR REPLACE INTO character_equipments VALUES (?1,?2,?3,?4,?5,?6)");
    sqlite3_stmt* su = prep("INSERT OR REPLACE INTO character_summons VALUES (?1,?2,?3,?4,?5,?6,?7)");
    sqlite3_stmt* qu = prep("INSERT OR REPLACE INTO character_quests VALUES (?1,?2,?3,?4,?5)");
    sqlite3_stmt* crDel = prep("DELETE FROM character_content_resource WHERE character = ?1");
    sqlite3_stmt* cr = prep("INSERT OR REPLACE INTO character_content_resource VALUES (?1,?2,?3)");
    sqlite3_stmt* pmDel = prep("DELETE FROM character_progress_mission WHERE character = ?1");
    sqlite3_stmt* pm = prep("INSERT OR REPLACE INTO character_progress_mission VALUES (?1,?2,?3)");
    auto run = [](sqlite3_stmt* st) {
        sqlite3_step(st);
        sqlite3_reset(st);
    };
    const Player& p = *s.player;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(ch, 1, "Bench", -1, SQLITE_STATIC);
        for (int i = 2; i <= 26; ++i) sqlite3_bind_int64(ch, i, i);
        run(ch);
        for (const auto& e : p.equipments) {
            sqlite3_bind_text(eq, 1, "Bench", -1, SQLITE_STATIC);
            sqlite3_bind_int64(eq, 2, e.Index), sqlite3_bind_int64(eq, 3, e.Level), sqlite3_bind_int64(eq, 4, e.Amount);
            sqlite3_bind_int64(eq, 5, e.CardSlot1), sqlite3_bind_int64(eq, 6, e.CardSlot2);
            run(eq);
        }
        for (const auto& m : p.summons) {
            sqlite3_bind_text(su, 1, "Bench", -1, SQLITE_STATIC);
            sqlite3_bind_int64(su, 2, m.intKey), sqlite3_bind_int64(su, 3, m.amount),
                sqlite3_bind_int64(su, 4, m.level);
            sqlite3_bind_int64(su, 5, m.exp), sqlite3_bind_int64(su, 6, m.itemAmount),
                sqlite3_bind_int64(su, 7, m.advance);
            run(su);
        }
        for (const auto& q : p.quests) {
            sqlite3_bind_text(qu, 1, "Bench", -1, SQLITE_STATIC);
            sqlite3_bind_int64(qu, 2, q.QuestIntKey), sqlite3_bind_int64(qu, 3, q.Index);
            sqlite3_bind_int64(qu, 4, q.Progress), sqlite3_bind_int64(qu, 5, q.Completed);
            run(qu);
        }
        sqlite3_bind_text(crDel, 1, "Bench", -1, SQLITE_STATIC);
        run(crDel);
        for (const auto& c : p.ContentResources) {
            sqlite3_bind_text(cr, 1, "Bench", -1, SQLITE_STATIC);
            sqlite3_bind_int64(cr, 2, c.Index), sqlite3_bind_int64(cr, 3, c.Amount);
            run(cr);
        }
        sqlite3_bind_text(pmDel, 1, "Bench", -1, SQLITE_STATIC);
        run(pmDel);
        for (const auto& m : p.progressMissions) {
            sqlite3_bind_text(pm, 1, "Bench", -1, SQLITE_STATIC);
            sqlite3_bind_int64(pm, 2, m.IntKey), sqlite3_bind_int64(pm, 3, m.Progress);
            run(pm);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    for (sqlite3_stmt* st : {ch, eq, su, qu, crDel, cr, pmDel, pm}) sqlite3_finalize(st);
}
BENCHMARK(BM_BareSqliteTransaction)->Unit(benchmark::kMillisecond);

}  // namespace
