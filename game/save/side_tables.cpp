#include <fmt/format.h>

#include <limits>

#include "engine/core/game_object.hpp"
#include "game/core/player/player.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/missions/tables/scriptable_quest.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/save/local_database.hpp"
#include "game/shop/scriptable_shop.hpp"

namespace game {

namespace {

int64_t Int64(const SqlRow& row, size_t i) {
    if (i >= row.size() || !std::holds_alternative<int64_t>(row[i]))
        throw SqliteError(20, fmt::format("column {} is not an integer", i));
    return std::get<int64_t>(row[i]);
}

int32_t Int32(const SqlRow& row, size_t i) {
    int64_t v = Int64(row, i);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw SqliteError(20, fmt::format("column {} holds {}, outside 32 bits", i, v));
    return static_cast<int32_t>(v);
}

SqlParams Who(const Player& p) { return {{"character", p.gameObject()->name}}; }

template <typename Fn>
void ForRows(const char* sql, const Player& p, Fn fn) {
    for (const auto& row : LocalDatabase::ExecuteQuery(sql, Who(p))) fn(row);
}

// One INSERT OR REPLACE per slot, through the statement kept prepared on the connection.
template <typename Slot, typename Fn>
void UpsertAll(const char* sql, const Player& p, const std::vector<Slot>& slots, Fn bind) {
    if (slots.empty()) return;
    const std::string& name = p.gameObject()->name;
    if (!LocalDatabase::connection) throw SqliteError(21, "the save database is not open");
    SqliteStatement& st = LocalDatabase::connection->Prepared(sql);
    for (const auto& s : slots) {
        st.Bind("@character", std::string_view(name));
        bind(st, s);
        while (st.Step()) {
        }
        st.Reset();
    }
}

void B(SqliteStatement& st, const char* name, int64_t v) { st.Bind(name, v); }

void DeleteFor(const char* table, const Player& p) {
    LocalDatabase::ExecuteNonQuery(fmt::format("DELETE FROM {} WHERE character = @character", table), Who(p));
}

bool MonsterSummonable(int32_t key) {
    const auto& dict = ScriptableMonster::Instance().dict;
    auto it = dict.find(key);
    return it != dict.end() && it->second.enableSummon;
}

}  // namespace

void LocalDatabase::LoadEquipments(Player& p) {
    p.equipments.clear();
    ForRows(
        "SELECT `Index`, `level`, `amount`, `cardSlot1`, `cardSlot2` FROM character_equipments WHERE "
        "`character`=@character",
        p, [&](const SqlRow& r) {
            int32_t index = Int32(r, 0);
            if (!ScriptableWeapon::Instance().GetWeaponInfo(index)) return;
            EquipmentSlot s;
            s.Index = index, s.Level = Int32(r, 1), s.Amount = Int32(r, 2);
            s.CardSlot1 = Int32(r, 3), s.CardSlot2 = Int32(r, 4);
            p.equipments.push_back(s);
        });
}

void LocalDatabase::LoadCostumes(Player& p) {
    p.costumes.clear();
    ForRows("SELECT `Index`, `level`, `amount` FROM character_costumes WHERE `character`=@character", p,
            [&](const SqlRow& r) {
                int32_t index = Int32(r, 0);
                if (!ScriptableCostume::Instance().GetCostumeInfo(index)) return;
                CostumeSlot s;
                s.Index = index, s.Level = Int32(r, 1), s.Amount = Int32(r, 2);
                p.costumes.push_back(s);
            });
}

void LocalDatabase::LoadArmors(Player& p) {
    p.armors.clear();
    ForRows(
        "SELECT `Index`, `level`, `amount`, `cardSlot1`, `cardSlot2` FROM character_armor WHERE "
        "`character`=@character",
        p, [&](const SqlRow& r) {
            int32_t index = Int32(r, 0);
            if (!ScriptableArmor::Instance().GetArmorInfo(index)) return;
            ArmorSlot s;
            s.Index = index, s.Level = Int32(r, 1), s.Amount = Int32(r, 2);
            s.CardSlot1 = Int32(r, 3), s.CardSlot2 = Int32(r, 4);
            p.armors.push_back(s);
        });
}

void LocalDatabase::LoadSummons(Player& p) {
    p.summons.clear();
    ForRows(
        "SELECT `Index`, `amount`, `level`, `exp`, `itemAmount`, `advance` FROM character_summons WHERE "
        "`character`=@character",
        p, [&](const SqlRow& r) {
            int32_t index = Int32(r, 0);
            if (!MonsterSummonable(index)) return;
            SummonSlot s;
            s.intKey = index, s.amount = Int32(r, 1), s.level = Int32(r, 2), s.exp = Int64(r, 3);
            s.itemAmount = Int32(r, 4), s.advance = Int32(r, 5);
            p.summons.push_back(s);
        });
}

void LocalDatabase::LoadAttachSummons(Player& p) {
    p.attachSummons.clear();
    ForRows("SELECT `SlotIndex`, `Value` FROM character_attach_summons WHERE `character`=@character", p,
            [&](const SqlRow& r) {
                AttachSummonSlot s;
                s.SlotIndex = Int32(r, 0);
                s.Value = Int32(r, 1);
                if (!MonsterSummonable(s.Value)) return;
                p.attachSummons.push_back(s);
            });
}

void LocalDatabase::LoadPackages(Player& p) {
    p.packages.clear();
    ForRows("SELECT `Index`, `IptTotalDay`, `State` FROM character_packages WHERE `character`=@character", p,
            [&](const SqlRow& r) {
                int32_t index = Int32(r, 0);
                if (!ScriptableShop::Instance().dict.count(index)) return;
                p.packages.push_back({index, Int32(r, 1), Int32(r, 2)});
            });
}

void LocalDatabase::LoadDungeons(Player& p) {
    p.dungeons.clear();
    ForRows("SELECT `Index`, `DayNo`, `PlayCount`, `Score` FROM character_dungeons WHERE `character`=@character", p,
            [&](const SqlRow& r) {
                p.dungeons.push_back({Int32(r, 0), Int32(r, 1), Int32(r, 2), Int32(r, 3)});
            });
}

void LocalDatabase::LoadSeasonPass(Player& p) {
    p.seasonPassList.clear();
    ForRows(
        "SELECT `IntKey`, `FreePassCount`, `BMPassCount`, `State`, `DayNo`, `Progress` FROM "
        "character_season_pass WHERE `character`=@character",
        p, [&](const SqlRow& r) {
            int32_t key = Int32(r, 0);
            if (!ScriptableShop::Instance().FindShopInfo(key)) return;
            p.seasonPassList.push_back({key, Int32(r, 1), Int32(r, 2), Int32(r, 3), Int32(r, 4), Int32(r, 5)});
        });
}

void LocalDatabase::LoadQuests(Player& p) {
    p.quests.clear();
    ForRows(
        "SELECT `QuestIntKey`, `Index`, `Progress`, `Completed` FROM character_quests WHERE "
        "`character`=@character",
        p, [&](const SqlRow& r) {
            int32_t key = Int32(r, 0);
            int32_t index = Int32(r, 1);
            if (!ScriptableQuestBase::Defines(key)) return;
            p.quests.push_back({key, index, Int32(r, 2), Int32(r, 3)});
        });
}

void LocalDatabase::LoadContentResources(Player& p) {
    ForRows("SELECT `Index`, `Amount` FROM character_content_resource WHERE `character`=@character", p,
            [&](const SqlRow& r) {
                p.ContentResources.push_back({Int32(r, 0), Int64(r, 1)});
            });
}

void LocalDatabase::LoadProgressMissions(Player& p) {
    ForRows("SELECT `IntKey`, `Progress` FROM character_progress_mission WHERE `character`=@character", p,
            [&](const SqlRow& r) {
                ProgressMissionSlot s;
                s.IntKey = Int32(r, 0);
                s.Progress = Int32(r, 1);
                p.progressMissions.push_back(s);
            });
}

void LocalDatabase::LoadCompletedMissions(Player& p) {
    ForRows("SELECT `Chapter`, `BitValue` FROM character_completed_mission WHERE `character`=@character", p,
            [&](const SqlRow& r) {
                p.completedMissions.push_back({Int32(r, 0), Int32(r, 1)});
            });
}

void LocalDatabase::SaveEquipments(const Player& p) {
    UpsertAll(
        "INSERT OR REPLACE INTO character_equipments VALUES (@character, @Index, @level, @amount, @cardSlot1, "
        "@cardSlot2)",
        p, p.equipments, [](SqliteStatement& st, const EquipmentSlot& s) {
            B(st, "@Index", s.Index), B(st, "@level", s.Level), B(st, "@amount", s.Amount);
            B(st, "@cardSlot1", s.CardSlot1), B(st, "@cardSlot2", s.CardSlot2);
        });
}

void LocalDatabase::SaveCostumes(const Player& p) {
    UpsertAll("INSERT OR REPLACE INTO character_costumes VALUES (@character, @Index, @level, @amount)", p, p.costumes,
              [](SqliteStatement& st, const CostumeSlot& s) {
                  B(st, "@Index", s.Index), B(st, "@level", s.Level), B(st, "@amount", s.Amount);
              });
}

void LocalDatabase::SaveArmors(const Player& p) {
    UpsertAll(
        "INSERT OR REPLACE INTO character_armor VALUES (@character, @Index, @level, @amount, @cardSlot1, "
        "@cardSlot2)",
        p, p.armors, [](SqliteStatement& st, const ArmorSlot& s) {
            B(st, "@Index", s.Index), B(st, "@level", s.Level), B(st, "@amount", s.Amount);
            B(st, "@cardSlot1", s.CardSlot1), B(st, "@cardSlot2", s.CardSlot2);
        });
}

void LocalDatabase::SaveSummons(const Player& p) {
    UpsertAll(
        "INSERT OR REPLACE INTO character_summons VALUES (@character, @Index, @amount, @level, @exp, "
        "@itemAmount, @advance)",
        p, p.summons, [](SqliteStatement& st, const SummonSlot& s) {
            B(st, "@Index", s.intKey), B(st, "@amount", s.amount), B(st, "@level", s.level);
            B(st, "@exp", s.exp), B(st, "@itemAmount", s.itemAmount), B(st, "@advance", s.advance);
        });
}

void LocalDatabase::SaveAttachSummons(const Player& p) {
    UpsertAll("INSERT OR REPLACE INTO character_attach_summons VALUES (@character, @SlotIndex, @Value)", p,
              p.attachSummons, [](SqliteStatement& st, const AttachSummonSlot& s) {
                  B(st, "@SlotIndex", s.SlotIndex), B(st, "@Value", s.Value);
              });
}

void LocalDatabase::SavePackages(const Player& p) {
    UpsertAll("INSERT OR REPLACE INTO character_packages VALUES (@character, @Index, @IptTotalDay, @State)", p,
              p.packages, [](SqliteStatement& st, const PackageSlot& s) {
                  B(st, "@Index", s.Index), B(st, "@IptTotalDay", s.IptTotalDay), B(st, "@State", s.State);
              });
}

void LocalDatabase::SaveDungeons(const Player& p) {
    UpsertAll("INSERT OR REPLACE INTO character_dungeons VALUES (@character, @Index, @DayNo, @PlayCount, @Score)", p,
              p.dungeons, [](SqliteStatement& st, const DungeonSlot& s) {
                  B(st, "@Index", s.Index), B(st, "@DayNo", s.DayNo), B(st, "@PlayCount", s.PlayCount);
                  B(st, "@Score", s.Score);
              });
}

void LocalDatabase::SaveSeasonPass(const Player& p) {
    UpsertAll(
        "INSERT OR REPLACE INTO character_season_pass VALUES (@character, @IntKey, @FreePassCount, "
        "@BMPassCount, @State, @DayNo, @Progress)",
        p, p.seasonPassList, [](SqliteStatement& st, const SeasonPassSlot& s) {
            B(st, "@IntKey", s.IntKey), B(st, "@FreePassCount", s.FreePassCount);
            B(st, "@BMPassCount", s.BMPassCount), B(st, "@State", s.State), B(st, "@DayNo", s.DayNo);
            B(st, "@Progress", s.Progress);
        });
}

void LocalDatabase::SaveQuests(const Player& p) {
    UpsertAll(
        "INSERT OR REPLACE INTO character_quests VALUES (@character, @QuestIntKey, @Index, @Progress, "
        "@Completed)",
        p, p.quests, [](SqliteStatement& st, const QuestSlot& s) {
            B(st, "@QuestIntKey", s.QuestIntKey), B(st, "@Index", s.Index), B(st, "@Progress", s.Progress);
            B(st, "@Completed", s.Completed);
        });
}

// The three lists the player removes entries from are rewritten whole, so a removed entry loses its row. An
// empty list still clears the table: otherwise the last spent resource would come back on the next load.
void LocalDatabase::SaveContentResources(const Player& p) {
    DeleteFor("character_content_resource", p);
    UpsertAll("INSERT OR REPLACE INTO character_content_resource VALUES (@character, @Index, @Amount )", p,
              p.ContentResources, [](SqliteStatement& st, const ContentResourceSlot& s) {
                  B(st, "@Index", s.Index), B(st, "@Amount", s.Amount);
              });
}

void LocalDatabase::SaveProgressMissions(const Player& p) {
    DeleteFor("character_progress_mission", p);
    UpsertAll("INSERT OR REPLACE INTO character_progress_mission VALUES (@character, @IntKey, @Progress )", p,
              p.progressMissions, [](SqliteStatement& st, const ProgressMissionSlot& s) {
                  B(st, "@IntKey", s.IntKey), B(st, "@Progress", s.Progress);
              });
}

void LocalDatabase::SaveCompletedMissions(const Player& p) {
    DeleteFor("character_completed_mission", p);
    UpsertAll("INSERT OR REPLACE INTO character_completed_mission VALUES (@character, @Chapter, @BitValue )", p,
              p.completedMissions, [](SqliteStatement& st, const CompletedMissionSlot& s) {
                  B(st, "@Chapter", s.Chapter), B(st, "@BitValue", s.BitValue);
              });
}

}  // namespace game
