/*
 * Opens the SQLite save, repairs it where it can, and runs the statements and transactions of the
 * rest of the save code. Open checks the save and its backup before opening the save for use,
 * moves a damaged file aside, then restores the backup or salvages readable rows. Only after that
 * does it publish the shared connection, and queries made without one throw. RunInTransaction
 * groups writes and reports failure as false, while KeepBackup refreshes the copy that a later
 * Open can fall back on. Disk faults are kept apart from damage, so that a full or refusing disk
 * does not get a good save moved away.
 */
#include "game/save/local_database.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cstdio>
#include <ctime>

#include "engine/app/damaged_file.hpp"
#include "engine/app/data_folder.hpp"
#include "engine/app/private_files.hpp"
#include "engine/app/storage_fault.hpp"
#include "engine/core/clock.hpp"
#include "engine/log/log.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/backend/server_table_util.hpp"
#include "game/core/screens/storage_fault_screen.hpp"
#include "game/data/scriptable_quest.hpp"
#include "game/save/purchase_ledger.hpp"
#include "game/save/save_file_check.hpp"

namespace game {

std::vector<ServerLogBatch> LocalDatabase::pendingServerLogs;
std::string LocalDatabase::databaseFileName = "android.dump";
// Null whenever the save is not open; Open sets it as its last step.
std::unique_ptr<SqliteDatabase> LocalDatabase::connection;
std::optional<platform::SavedGame> LocalDatabase::cloudSaveGame;
bool LocalDatabase::firstSavePending = true;
LocalDatabase::LocalTime LocalDatabase::lastServerSaveTime{};
LocalDatabase::LocalTime LocalDatabase::lastOverallLogTime{};
platform::SavedGames* LocalDatabase::savedGames = nullptr;

namespace {
// The store answers through its own poll, which the service's frame runs.
[[maybe_unused]] const bool savedGamesPolled = (
    BackEndServerManager::pollSavedGames =
        [] {
            // The pointer is read on each poll because this hook is installed during static
            // initialisation, when savedGames is still null.
            if (LocalDatabase::savedGames) LocalDatabase::savedGames->Poll();
        },
    true);
}  // namespace
std::string LocalDatabase::signedInUserId;
// What the latest Open found wrong, cleared at its start. Open also reads the last entry back to
// decide whether rows must be salvaged.
std::vector<engine::DamagedFile> LocalDatabase::openDamage;
int LocalDatabase::serverSaveStepCount = 0;

namespace {

// Run in full on each Open, and also the pattern that SaveFileCheck is built from. IF NOT EXISTS
// leaves an existing table as it is, so editing a column here does not change saves already on
// disk. The column order of characters is relied on by the insert and the reader in the character
// code. `Index` is quoted because it is an SQL keyword.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS database_log (version INTEGER NOT NULL, PRIMARY KEY(version))",
    "CREATE TABLE IF NOT EXISTS account_certify (google_id TEXT NOT NULL, PRIMARY KEY(google_id))",
    "CREATE TABLE IF NOT EXISTS cloud_loadTime (IptTime TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS local_saveTime (IptTime TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS device_moves_taken (document TEXT NOT NULL, PRIMARY KEY(document))",
    "CREATE TABLE IF NOT EXISTS characters (name TEXT NOT NULL COLLATE NOCASE, tamerGrade INTEGER NOT NULL, "
    "x REAL NOT NULL, y REAL NOT NULL, level INTEGER NOT NULL, experience INTEGER NOT NULL, gold REAL NOT NULL, "
    "bmGem INTEGER NOT NULL, freeGem INTEGER NOT NULL, ruby INTEGER NOT NULL, enchantStone INTEGER NOT NULL, "
    "stat_attack INTEGER NOT NULL, stat_healthMax INTEGER NOT NULL, stat_healthRecovery INTEGER NOT NULL, "
    "attach_EquipIndex INTEGER NOT NULL, attach_CostumeIndex INTEGER NOT NULL, attach_PetIndex INTEGER NOT NULL, "
    "gachaLevel INTEGER NOT NULL, gachaExp INTEGER NOT NULL, TotalPayValue INTEGER NOT NULL, "
    "UseTotalPayValue INTEGER NOT NULL, LastUptMin INTEGER NOT NULL, respawnKey INTEGER NOT NULL, "
    "Advance INTEGER NOT NULL, PropCount INTEGER NOT NULL, PostRewardCount INTEGER NOT NULL, PRIMARY KEY(name))",
    "CREATE TABLE IF NOT EXISTS character_equipments (character TEXT NOT NULL, `Index` INTEGER NOT NULL, "
    "level INTEGER NOT NULL, amount INTEGER NOT NULL, cardSlot1 INTEGER NOT NULL, cardSlot2 INTEGER NOT NULL, "
    "PRIMARY KEY(character, `Index`))",
    "CREATE TABLE IF NOT EXISTS character_costumes (character TEXT NOT NULL, `Index` INTEGER NOT NULL, "
    "level INTEGER NOT NULL, amount INTEGER NOT NULL, PRIMARY KEY(character, `Index`))",
    "CREATE TABLE IF NOT EXISTS character_armor (character TEXT NOT NULL, `Index` INTEGER NOT NULL, "
    "level INTEGER NOT NULL, amount INTEGER NOT NULL, cardSlot1 INTEGER NOT NULL, cardSlot2 INTEGER NOT NULL, "
    "PRIMARY KEY(character, `Index`))",
    "CREATE TABLE IF NOT EXISTS character_attach_summons (character TEXT NOT NULL, SlotIndex INTEGER NOT NULL, "
    "Value INTEGER NOT NULL, PRIMARY KEY(character, SlotIndex))",
    "CREATE TABLE IF NOT EXISTS character_summons (character TEXT NOT NULL, `Index` INTEGER NOT NULL, "
    "amount INTEGER NOT NULL, level INTEGER NOT NULL, exp INTEGER NOT NULL, itemAmount INTEGER NOT NULL, "
    "advance INTEGER NOT NULL, PRIMARY KEY(character, `Index`))",
    "CREATE TABLE IF NOT EXISTS character_packages (character TEXT NOT NULL, `Index` INTEGER NOT NULL, "
    "IptTotalDay INTEGER NOT NULL, State INTEGER NOT NULL, PRIMARY KEY(character, `Index`))",
    "CREATE TABLE IF NOT EXISTS character_dungeons (character TEXT NOT NULL, `Index` INTEGER NOT NULL, "
    "DayNo INTEGER NOT NULL, PlayCount INTEGER NOT NULL, Score INTEGER NOT NULL, PRIMARY KEY(character, `Index`))",
    "CREATE TABLE IF NOT EXISTS character_season_pass (character TEXT NOT NULL, IntKey INTEGER NOT NULL, "
    "FreePassCount INTEGER NOT NULL, BMPassCount INTEGER NOT NULL, State INTEGER NOT NULL, DayNo INTEGER NOT NULL, "
    "Progress INTEGER NOT NULL, PRIMARY KEY(character, IntKey))",
    "CREATE TABLE IF NOT EXISTS character_quests (character TEXT NOT NULL, QuestIntKey INTEGER NOT NULL, "
    "`Index` INTEGER NOT NULL, Progress INTEGER NOT NULL, Completed INTEGER NOT NULL, "
    "PRIMARY KEY(character, QuestIntKey))",
    "CREATE TABLE IF NOT EXISTS character_content_resource (character TEXT NOT NULL, `Index` INTEGER NOT NULL, "
    "Amount INTEGER NOT NULL, PRIMARY KEY(character, `Index`))",
    "CREATE TABLE IF NOT EXISTS character_progress_mission (character TEXT NOT NULL, IntKey INTEGER NOT NULL, "
    "Progress INTEGER NOT NULL, PRIMARY KEY(character, IntKey))",
    "CREATE TABLE IF NOT EXISTS character_completed_mission (character TEXT NOT NULL, Chapter INTEGER NOT NULL, "
    "BitValue INTEGER NOT NULL, PRIMARY KEY(character, Chapter))",
};

// Steps to the end even when rows is null, because a statement that writes does its work only
// while it is stepped.
void RunStatement(SqliteStatement& st, std::vector<SqlRow>* rows) {
    while (st.Step()) {
        if (!rows) continue;
        SqlRow row;
        int n = st.ColumnCount();
        row.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) row.push_back(st.Column(i));
        rows->push_back(std::move(row));
    }
}

const SaveFileCheck& Check() {
    static const SaveFileCheck check(kSchema);
    return check;
}

// The write-ahead log and shared-memory files move along with the database. Left behind, they
// could be paired with the new file made under the same name, and the old file would lose changes
// held only in its log.
std::filesystem::path SetAside(const std::filesystem::path& file) {
    return engine::SetAsideDamagedFile(file, {"-wal", "-shm"});
}

// Shows at most three problems: five of them give "a; b; c; and 2 more", while three give no tail.
// The complete list goes to the log through LogProblems.
std::string Joined(const std::vector<std::string>& problems) {
    std::string out;
    for (size_t i = 0; i < problems.size() && i < 3; ++i) out += (i ? "; " : "") + problems[i];
    if (problems.size() > 3) out += fmt::format("; and {} more", problems.size() - 3);
    return out;
}

// Every problem gets its own line, so each names its table, row and column.
void LogProblems(const std::filesystem::path& file, const std::vector<std::string>& problems) {
    for (const auto& p : problems) engine::Log::Error("{}: {}", file.filename().string(), p);
}

}  // namespace

// Writes whole seconds only, so a time that goes through here and back through ParseSaveTime loses
// its fraction.
std::string FormatSaveTime(std::chrono::system_clock::time_point utc) {
    engine::DateTime d = engine::Clock::ToUtc(utc);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", d.year, d.month, d.day, d.hour, d.minute, d.second);
}

std::optional<std::chrono::system_clock::time_point> ParseSaveTime(const std::string& text) {
    int y, mo, d, h, mi, s;
    // Catches trailing text: a complete time fills six fields, while "2024-03-05 07:08:09x" also
    // fills this one, giving 7, and is refused. Text that is too short gives fewer than 6.
    char tail;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
        return std::nullopt;
    // Checked before the casts to unsigned below. Second 60 is let through for leap seconds and
    // carries over, so 23:59:60 becomes 00:00:00 of the next day.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60)
        return std::nullopt;
    using namespace std::chrono;
    year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // Refuses days the month does not have: 2023-02-30 passes the range test above but fails here.
    if (!ymd.ok()) return std::nullopt;
    // The clock counts in units too fine to reach every four-digit year: refuse what it cannot hold.
    const seconds at = sys_days(ymd).time_since_epoch() + hours(h) + minutes(mi) + seconds(s);
    // Compared in seconds, because converting to the clock's own unit first could already
    // overflow. With 64-bit nanoseconds the clock ends in 2262, so the year 2500 is refused. The
    // casts round toward zero, which keeps both bounds inside the clock's range.
    if (at < duration_cast<seconds>(system_clock::time_point::min().time_since_epoch()) ||
        at > duration_cast<seconds>(system_clock::time_point::max().time_since_epoch()))
        return std::nullopt;
    return system_clock::time_point(at);
}

std::filesystem::path LocalDatabase::GetDatabasePath() { return engine::DataFolder::Path() / databaseFileName; }

// Appends to the file name without a separator, giving "android.dump.backup" beside the save. It
// follows databaseFileName, so a renamed save gets its own backup.
std::filesystem::path LocalDatabase::GetBackupPath() {
    auto p = GetDatabasePath();
    p += ".backup";
    return p;
}

// Returns true only with connection set. After a false return it stays null and Db() throws. The
// steps depend on their order: close the old connection, check both files, move damaged ones
// aside, restore or salvage, and only then open for use.
bool LocalDatabase::Open() {
    engine::DataFolder::Ensure();
    const auto path = GetDatabasePath();
    const auto backupPath = GetBackupPath();
    // Closed before the files are checked, moved or replaced, so that no old handle still works on
    // them.
    connection.reset();
    PurchaseLedger::DatabaseChanged();
    openDamage.clear();

    // Asked before files are moved, and needed again for the restore: an empty problem list alone
    // does not tell whether there is a backup at all.
    const bool haveBackup = std::filesystem::exists(backupPath);
    // A first start stopped between making the file and its first write leaves it empty, with no good copy yet:
    // it holds nothing, and is a new save rather than a damaged one.
    if (!haveBackup && engine::DatabaseFileEmpty(path)) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    std::vector<std::string> problems;
    std::vector<std::string> backupProblems;
    // Remembers which of the two files is being examined, so that the catch reports the right one.
    std::filesystem::path checking = path;
    try {
        problems = Check().Problems(path);
        checking = backupPath;
        backupProblems = Check().Problems(backupPath);
    } catch (const SqliteError& e) {
        return LeaveAsItWas(checking, e);
    }
    // The backup is dealt with first, so that the restore further down never copies from a damaged
    // one.
    if (!backupProblems.empty()) {
        LogProblems(backupPath, backupProblems);
        engine::DamagedFile d{
            backupPath, SetAside(backupPath), Joined(backupProblems), engine::DamagedFile::Outcome::BackupSetAside, {}};
        engine::Log::Error("The good copy of the save database {} cannot be used; it was moved to {}.",
                           backupPath.string(),
                           d.setAside.empty() ? "(nowhere: it could not be moved)" : d.setAside.string());
        // A backup that stays in place would be written over by the next save's backup.
        if (d.setAside.empty()) d.outcome = engine::DamagedFile::Outcome::CannotRemake;
        // A bad backup gets its own entry only when the save itself is good; otherwise the entry
        // for the save covers the event. The log has both in either case.
        if (problems.empty()) openDamage.push_back(d);
    }
    if (!problems.empty()) {
        LogProblems(path, problems);
        // CloudOffered is the starting outcome and stays unless the backup is restored or the move
        // fails. The salvage step below looks for exactly this value.
        engine::DamagedFile d{path, SetAside(path), Joined(problems), engine::DamagedFile::Outcome::CloudOffered, {}};
        // Stops here because going on would open the damaged file for use and write to it.
        if (d.setAside.empty()) {
            engine::Log::Error("The save database {} cannot be used and could not be moved aside; it is kept as it is.",
                               path.string());
            d.outcome = engine::DamagedFile::Outcome::CannotRemake;
            openDamage.push_back(d);
            return false;
        }
        engine::Log::Error("The save database {} cannot be used; it was moved to {}.", path.string(),
                           d.setAside.string());
        if (haveBackup && backupProblems.empty()) {
            try {
                // The path is free by now, as the damaged file was moved away. The temporary
                // database object closes the backup at the end of this statement.
                SqliteDatabase(backupPath, SqliteDatabase::Mode::Inspect).BackupTo(path);
                d.outcome = engine::DamagedFile::Outcome::RestoredFromBackup;
                engine::Log::Warning("The save database was restored from the last good copy {}.", backupPath.string());
            } catch (const SqliteError& e) {
                // The damaged file is already aside; a disk that will not take the good copy leaves that copy as is.
                if (engine::StorageFaultOfSqlite(e.code(), e.systemErrno()) != engine::StorageFault::None) {
                    // Two entries result: this one for the file moved aside, then the one
                    // LeaveAsItWas adds for the disk fault.
                    openDamage.push_back(d);
                    return LeaveAsItWas(path, e);
                }
                engine::Log::Error("The last good copy of the save database could not be restored: {}", e.what());
                // A restore that broke off may leave a partial file. It is removed so that the
                // schema and the salvaged rows below go into a new database.
                std::error_code ec;
                std::filesystem::remove(path, ec);
            }
        }
        // Added only now because the list stores a copy, and the outcome has to be settled before
        // that.
        openDamage.push_back(d);
    }

    // Held locally until schema and salvage have succeeded, so a failure on the way does not leave
    // a half-prepared database in connection.
    std::unique_ptr<SqliteDatabase> db;
    try {
        db = std::make_unique<SqliteDatabase>(path);
        for (const char* sql : kSchema) db->Exec(sql);
        // True only when the save was moved aside and no backup was restored. A restored save
        // already has its rows, and an entry about the backup names another file.
        if (!openDamage.empty() && openDamage.back().file == path &&
            openDamage.back().outcome == engine::DamagedFile::Outcome::CloudOffered) {
            int kept = 0;
            // The salvaged rows go in together: if an error comes before the COMMIT, none of them
            // are kept.
            db->Exec("BEGIN IMMEDIATE");
            kept = Check().Salvage(openDamage.back().setAside, *db);
            db->Exec("COMMIT");
            engine::Log::Warning("No good copy of the save database was found; {} rows that could be read were kept.",
                                 kept);
        }
    } catch (const SqliteError& e) {
        if (engine::StorageFaultOfSqlite(e.code(), e.systemErrno()) != engine::StorageFault::None)
            return LeaveAsItWas(path, e);
        engine::Log::Error("The save database {} could not be opened: {}", path.string(), e.what());
        return false;
    }
    connection = std::move(db);
    engine::Log::Debug("connected to database");
    return true;
}

// Records the error for the player and returns false, so that Open can return the call directly.
// Open's check step calls it for whatever SqliteError it gets, so the fault may also be None.
bool LocalDatabase::LeaveAsItWas(const std::filesystem::path& file, const SqliteError& error) {
    const engine::StorageFault fault = engine::StorageFaultOfSqlite(error.code(), error.systemErrno());
    engine::Log::Error("The save database {} cannot be used: {} ({}); every file was left as it was.", file.string(),
                       engine::DescribeStorageFault(fault), error.what());
    openDamage.push_back({file, {}, error.what(), engine::DamagedFile::Outcome::LeftAsItWas, {}, fault});
    return false;
}

// Works without an open connection and has three answers. An id means that account was found in
// the save or, failing that, in its backup. An empty string means there is no save, or a readable
// one with neither account nor characters. No value means a save exists but its owner cannot be
// told, for instance when characters are present without an account row; callers should not treat
// that as unowned.
std::optional<std::string> LocalDatabase::StoredAccountId() {
    bool anySave = false;
    for (const auto& file : {GetDatabasePath(), GetBackupPath()}) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        anySave = true;
        try {
            SqliteDatabase db(file, SqliteDatabase::Mode::Inspect);
            SqliteStatement& st = db.Prepared("SELECT google_id FROM account_certify WHERE google_id != 'a'");
            if (st.Step()) {
                SqlValue v = st.Column(0);
                if (const auto* id = std::get_if<std::string>(&v); id && !id->empty()) return *id;
            }
            // A save with no account row has never been signed in to: nothing of an account to lose.
            SqliteStatement& names = db.Prepared("SELECT count(*) FROM characters");
            // The comparison covers the type as well as the number, so only an integer 0 counts as
            // having no characters.
            if (names.Step() && names.Column(0) == SqlValue(int64_t{0})) return std::string();
        } catch (const SqliteError& e) {
            engine::Log::Warning("{}: the account it belongs to cannot be read: {}", file.filename().string(),
                                 e.what());
        }
    }
    if (!anySave) return std::string();
    return std::nullopt;
}

// The single way in for the query helpers, so using them before a successful Open gives an
// SqliteError rather than a null dereference.
SqliteDatabase& LocalDatabase::Db() {
    if (!connection) throw SqliteError(21, "the save database is not open");
    return *connection;
}

// The rows are collected before returning, so the caller may run other statements, even the same
// SQL, while going through them.
std::vector<SqlRow> LocalDatabase::ExecuteQuery(const std::string& sql, const SqlParams& params) {
    SqliteStatement& st = Db().Prepared(sql);
    st.Bind(params);
    std::vector<SqlRow> rows;
    RunStatement(st, &rows);
    st.Reset();
    return rows;
}

void LocalDatabase::ExecuteNonQuery(const std::string& sql, const SqlParams& params) {
    SqliteStatement& st = Db().Prepared(sql);
    st.Bind(params);
    RunStatement(st, nullptr);
    st.Reset();
}

// Returns a default-constructed SqlValue when the query gives no row, so callers test the type
// before using it.
SqlValue LocalDatabase::ExecuteScalar(const std::string& sql, const SqlParams& params) {
    SqliteStatement& st = Db().Prepared(sql);
    st.Bind(params);
    SqlValue v;
    if (st.Step()) v = st.Column(0);
    // Only one row was stepped, so the statement may still be in the middle of its read. Without
    // the reset it would keep that read open on the database.
    st.Reset();
    return v;
}

// Runs action as one unit: true after the commit, false after an error, which is logged and not
// passed on. BEGIN IMMEDIATE takes the write lock at once, so a busy database fails before action
// has run. Calls do not nest: SQLite refuses the inner BEGIN, the inner action is skipped and
// false comes back. Only the database is rolled back; objects that action changed in memory stay
// changed.
bool LocalDatabase::RunInTransaction(const std::function<void()>& action) {
    try {
        Db().Exec("BEGIN IMMEDIATE");
    } catch (const std::exception& e) {
        engine::Log::Error("Transaction Error! {}", e.what());
        TellIfDiskRefused(GetDatabasePath(), e);
        return false;
    }
    try {
        action();
        Db().Exec("COMMIT");
        return true;
    } catch (const std::exception& e) {
        try {
            // After some errors, such as a full disk, SQLite may already have rolled back by
            // itself, and another ROLLBACK would fail. Autocommit being off shows that a
            // transaction is still open. The connection is tested too, as Db() throws when there
            // is none.
            if (connection && !sqlite3_get_autocommit(connection->handle())) connection->Exec("ROLLBACK");
        } catch (const std::exception&) {
        }
        engine::Log::Error("Transaction Error! {}", e.what());
        TellIfDiskRefused(GetDatabasePath(), e);
        return false;
    }
}

// Lets through only SQLite errors that stem from storage. Others, such as a broken constraint or
// an exception from action, are left to the caller's log line.
void LocalDatabase::TellIfDiskRefused(const std::filesystem::path& file, const std::exception& error) {
    const auto* sqlite = dynamic_cast<const SqliteError*>(&error);
    if (!sqlite) return;
    const engine::StorageFault fault = engine::StorageFaultOfSqlite(sqlite->code(), sqlite->systemErrno());
    if (fault != engine::StorageFault::None) TellStorageFault(file, fault, error.what());
}

void LocalDatabase::TellStorageFault(const std::filesystem::path& file, engine::StorageFault fault,
                                     const std::string& reason) {
    engine::Log::Error("{} cannot be written: {} ({}); what was saved before stays as it was.", file.string(),
                       engine::DescribeStorageFault(fault), reason);
    // No screen may be installed yet, in which case the log line above is the only report.
    if (StorageFaultScreen* screen = StorageFaultScreen::Installed())
        screen->ShowStorageFault({file, {}, reason, engine::DamagedFile::Outcome::LeftAsItWas, {}, fault});
}

// Not a pure check: the first call on a save without an account row binds it to signedInUserId and
// returns true. That id must therefore be set beforehand. Later calls return true only for the
// same id.
bool LocalDatabase::CheckAccount() {
    auto rows = ExecuteQuery("SELECT * FROM account_certify WHERE google_id != 'a'");
    if (!rows.empty()) {
        const SqlValue& v = rows.front().front();
        return std::holds_alternative<std::string>(v) && std::get<std::string>(v) == signedInUserId;
    }
    ExecuteNonQuery("INSERT INTO account_certify VALUES (@google_id)", {{"google_id", signedInUserId}});
    return true;
}

bool LocalDatabase::DeviceMoveTaken(const std::string& document) {
    return !ExecuteQuery("SELECT document FROM device_moves_taken WHERE document = @document", {{"document", document}})
                .empty();
}

// The document is the primary key, so OR IGNORE makes marking it a second time do nothing instead
// of throwing.
void LocalDatabase::MarkDeviceMoveTaken(const std::string& document) {
    ExecuteNonQuery("INSERT OR IGNORE INTO device_moves_taken VALUES (@document)", {{"document", document}});
}

// The table has no key, so the old time is deleted before the new one is inserted; otherwise rows
// would pile up and GetCloudSaveTime might read an old one.
void LocalDatabase::SetCloudSaveTime(std::chrono::system_clock::time_point utc) {
    ExecuteNonQuery("DELETE FROM cloud_loadTime WHERE IptTime != '' ");
    ExecuteNonQuery("INSERT INTO cloud_loadTime VALUES (@IptTime)", {{"IptTime", FormatSaveTime(utc)}});
}

// A missing or unreadable time comes back as the clock's epoch, 1970-01-01, which compares as
// older than a real save time.
std::chrono::system_clock::time_point LocalDatabase::GetCloudSaveTime() {
    auto rows = ExecuteQuery("SELECT `IptTime` FROM cloud_loadTime WHERE IptTime != '' ");
    if (!rows.empty() && std::holds_alternative<std::string>(rows.front().front())) {
        if (auto t = ParseSaveTime(std::get<std::string>(rows.front().front()))) return *t;
    }
    return std::chrono::system_clock::time_point{};
}

// Overwrites the copy that Open restores from, so call it when the open save is in a state worth
// returning to. Failure is logged and returned as false, and the open save stays usable.
bool LocalDatabase::KeepBackup() {
    if (!connection) return false;
    try {
        connection->BackupTo(GetBackupPath());
        return true;
    } catch (const SqliteError& e) {
        engine::Log::Warning("The good copy of the save database could not be written: {}", e.what());
        TellIfDiskRefused(GetBackupPath(), e);
        return false;
    }
}

// Puts the static state back to its starting values so that one test does not affect the next. A
// new static field that tests can change belongs here as well. The save files on disk are not
// deleted here.
void LocalDatabase::ResetForTests() {
    pendingServerLogs.clear();
    databaseFileName = "android.dump";
    connection.reset();
    PurchaseLedger::DatabaseChanged();
    cloudSaveGame.reset();
    firstSavePending = true;
    lastServerSaveTime = {};
    lastOverallLogTime = {};
    savedGames = nullptr;
    signedInUserId.clear();
    serverSaveStepCount = 0;
    openDamage.clear();
    // The empty list removes the template override.
    SetPlayerTemplatesForTests({});
    ServerTableUtil::lastTokenRefreshTime.reset();
    ScriptableQuestBase::ResetForTests();
}

}  // namespace game
