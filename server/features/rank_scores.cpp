#include "server/features/rank_scores.hpp"

#include "server/store/store.hpp"

namespace server {

namespace {

constexpr std::string_view kSchema = R"sql(
CREATE TABLE IF NOT EXISTS feature_rank_scores (
    ranking TEXT NOT NULL,
    account TEXT NOT NULL,
    score INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    PRIMARY KEY (ranking, account)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS feature_rank_scores_order ON feature_rank_scores (ranking, score DESC, seq);
)sql";

// The seqs come from the store, in the write that stores the score: a later update of an account commits after
// the earlier one and so gets the larger seq, whichever instance makes it, and no write waits on Redis. The
// counter starts past the seqs stored before it was kept here. On PostgreSQL a sequence, which concurrent writes
// share without waiting for each other; on SQLite, whose writes take turns, a row.
constexpr std::string_view kSeqSchemaPostgres = R"sql(
CREATE SEQUENCE IF NOT EXISTS feature_rank_seq;
SELECT setval('feature_rank_seq', stored.top) FROM (SELECT MAX(seq) AS top FROM feature_rank_scores) AS stored
WHERE stored.top IS NOT NULL AND NOT (SELECT is_called FROM feature_rank_seq);
)sql";
constexpr std::string_view kSeqSchemaSqlite = R"sql(
CREATE TABLE IF NOT EXISTS feature_rank_seq (last INTEGER NOT NULL);
INSERT INTO feature_rank_seq (last) SELECT COALESCE(MAX(seq), 0) FROM feature_rank_scores
WHERE NOT EXISTS (SELECT 1 FROM feature_rank_seq);
)sql";

}  // namespace

void MigrateRankScores(Store& store) {
    store.Migrate(kSchema);
    store.Migrate(store.dialect() == db::Dialect::PostgreSQL ? kSeqSchemaPostgres : kSeqSchemaSqlite);
}

uint64_t NextRankSeq(db::Connection& db) {
    if (db.dialect() == db::Dialect::PostgreSQL) {
        auto q = db.Cached("SELECT nextval('feature_rank_seq')");
        q->Step();
        return static_cast<uint64_t>(q->Int64(0));
    }
    db.Cached("UPDATE feature_rank_seq SET last = last + 1")->Run();
    auto q = db.Cached("SELECT last FROM feature_rank_seq");
    q->Step();
    return static_cast<uint64_t>(q->Int64(0));
}

std::vector<RankedAccount> StoredRankPart(db::Connection& db, std::string_view uuid, int64_t maxScore,
                                          const std::optional<RankedAccount>& after, std::size_t count) {
    std::vector<RankedAccount> rows;
    auto take = [&](db::Statement& q) {
        while (q.Step()) rows.push_back(RankedAccount{q.Text(0), q.Int64(1), static_cast<uint64_t>(q.Int64(2)), 0});
    };
    const auto limit = static_cast<int64_t>(count);
    if (!after) {
        auto q = db.Cached(
            "SELECT account, score, seq FROM feature_rank_scores WHERE ranking = ?1 AND score <= ?2 AND score >= 0 "
            "ORDER BY score DESC, seq LIMIT ?3");
        q->Bind(1, uuid).Bind(2, maxScore).Bind(3, limit);
        take(*q);
        return rows;
    }
    {
        auto q = db.Cached(
            "SELECT account, score, seq FROM feature_rank_scores WHERE ranking = ?1 AND score = ?2 AND seq > ?3 "
            "ORDER BY seq LIMIT ?4");
        q->Bind(1, uuid).Bind(2, after->score).Bind(3, static_cast<int64_t>(after->seq)).Bind(4, limit);
        take(*q);
    }
    if (rows.size() < count) {
        auto q = db.Cached(
            "SELECT account, score, seq FROM feature_rank_scores WHERE ranking = ?1 AND score < ?2 AND score >= 0 "
            "ORDER BY score DESC, seq LIMIT ?3");
        q->Bind(1, uuid).Bind(2, after->score).Bind(3, limit - static_cast<int64_t>(rows.size()));
        take(*q);
    }
    return rows;
}

}  // namespace server
