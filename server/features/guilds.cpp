/*
 * Runs guilds on three tables: guilds, members and join requests. Each handler reads its
 * parameters, then does its checks and changes inside one Read or Write call on the store, and
 * reports a failed check by throwing a Refusal. An account is in at most one guild, and its join
 * requests are deleted when it becomes a member. The master is recorded twice, in the guild row
 * and as a member position, so code that changes one must change the other. Permission questions
 * go to JudgeGuildAction, and Enforce turns its ruling into a refusal.
 */
#include "server/features/guilds.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "protocol/error_codes.hpp"
#include "protocol/names.hpp"
#include "protocol/operations.hpp"
#include "protocol/typed_value.hpp"
#include "server/features/account_lookup.hpp"
#include "server/features/guild_rules.hpp"
#include "server/params.hpp"
#include "server/service.hpp"

namespace server {

using nlohmann::json;
using protocol::Answer;
namespace status = protocol::status;
namespace error = protocol::error;

namespace {

// The account alone is the key of the members table, which is what limits an account to one guild.
// Join requests are keyed by guild and account, so an account may wait at several guilds but once
// at each. That key starts with the guild, so counting or deleting by account relies on the
// separate account index.
constexpr std::string_view kSchema = R"sql(
CREATE TABLE IF NOT EXISTS feature_guilds (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    master TEXT NOT NULL,
    goods INTEGER NOT NULL,
    extra TEXT NOT NULL,
    created TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS feature_guild_members (
    account TEXT PRIMARY KEY,
    guild TEXT NOT NULL,
    position TEXT NOT NULL,
    joined TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS feature_guild_members_guild ON feature_guild_members (guild, joined);
CREATE TABLE IF NOT EXISTS feature_guild_applicants (
    guild TEXT NOT NULL,
    account TEXT NOT NULL,
    applied TEXT NOT NULL,
    PRIMARY KEY (guild, account)
);
CREATE INDEX IF NOT EXISTS feature_guild_applicants_account ON feature_guild_applicants (account);
)sql";

// A row of feature_guilds without its creation time. The random listing fills in only id, name and
// master, so goods and extra are meaningful only in records from LoadGuild.
struct GuildRecord {
    std::string id;
    std::string name;
    std::string master;
    int64_t goods = 0;
    json extra = json::object();
};

// Where an account belongs and with what rights; an account without a guild has no Membership at
// all, not an empty one.
struct Membership {
    std::string guild;
    GuildPosition position = GuildPosition::member;
};

// Marked noreturn because callers use the optional they tested right after calling it.
[[noreturn]] void GuildNotFound() { throw Refusal(status::kNotFound, error::kNotFound, "guild not found"); }
[[noreturn]] void NotInGuild() { throw Refusal(status::kNotFound, error::kNotFound, "you are not in a guild"); }

std::optional<GuildRecord> LoadGuild(db::Connection& db, std::string_view id) {
    auto q = db.Cached("SELECT id, name, master, goods, extra FROM feature_guilds WHERE id = ?1");
    q->Bind(1, id);
    if (!q->Step()) return std::nullopt;
    // The false argument makes the parser return a discarded value instead of throwing when the
    // stored text is not JSON.
    GuildRecord g{q->Text(0), q->Text(1), q->Text(2), q->Int64(3), json::parse(q->TextView(4), nullptr, false)};
    // A discarded value is not an object either, so unreadable extras become an empty object and
    // the guild can still be shown. GuildTyped relies on this when it walks the entries.
    if (!g.extra.is_object()) g.extra = json::object();
    return g;
}

// Most handlers here start with this lookup: it answers both which guild the caller may act on and
// which position they act from.
std::optional<Membership> MembershipOf(db::Connection& db, std::string_view account) {
    auto q = db.Cached("SELECT guild, position FROM feature_guild_members WHERE account = ?1");
    q->Bind(1, account);
    if (!q->Step()) return std::nullopt;
    // An unknown position text counts as plain member, so a bad row never grants management
    // rights.
    return Membership{q->Text(0), ParsePosition(q->TextView(1)).value_or(GuildPosition::member)};
}

// COUNT yields one row even when nothing matches, so the result of Step needs no check and an
// unknown guild gives 0.
int64_t MemberCount(db::Connection& db, std::string_view guild) {
    auto q = db.Cached("SELECT COUNT(*) FROM feature_guild_members WHERE guild = ?1");
    q->Bind(1, guild);
    q->Step();
    return q->Int64(0);
}

// Counts across all guilds, because the limit on waiting requests is per account.
int64_t PendingApplications(db::Connection& db, std::string_view account) {
    auto q = db.Cached("SELECT COUNT(*) FROM feature_guild_applicants WHERE account = ?1");
    q->Bind(1, account);
    q->Step();
    return q->Int64(0);
}

// Longest-serving first. The literal in the query must stay equal to what PositionText gives for
// viceMaster.
std::vector<std::string> ViceMasters(db::Connection& db, std::string_view guild) {
    auto q = db.Cached(
        "SELECT account FROM feature_guild_members WHERE guild = ?1 AND position = 'viceMaster' ORDER BY joined");
    q->Bind(1, guild);
    std::vector<std::string> out;
    while (q->Step()) out.push_back(q->Text(0));
    return out;
}

// Changes only the member row. When the master changes, the caller must update the master column
// of the guild as well.
void SetPosition(db::Connection& db, std::string_view account, GuildPosition position) {
    auto q = db.Cached("UPDATE feature_guild_members SET position = ?2 WHERE account = ?1");
    q->Bind(1, account).Bind(2, PositionText(position));
    q->Run();
}

// Used for the founder and for approved applicants alike. The plain INSERT fails on the primary
// key if the account already has a guild, so callers check membership first to give a proper
// refusal. It does not check that the guild has room.
void AddMember(db::Connection& db, std::string_view guild, std::string_view account, GuildPosition position,
               const std::string& now) {
    auto q = db.Cached("INSERT INTO feature_guild_members (account, guild, position, joined) VALUES (?1, ?2, ?3, ?4)");
    q->Bind(1, account).Bind(2, guild).Bind(3, PositionText(position)).Bind(4, std::string_view(now));
    q->Run();
    // A member has no join requests waiting anywhere.
    auto d = db.Cached("DELETE FROM feature_guild_applicants WHERE account = ?1");
    d->Bind(1, account);
    d->Run();
}

// The guild as one read of it answers: every column typed.
json GuildTyped(db::Connection& db, const GuildRecord& g) {
    const std::vector<std::string> vices = ViceMasters(db, g.id);
    std::vector<std::string> keys = vices;
    // The master's nickname is fetched in the same lookup as those of the vice masters.
    keys.push_back(g.master);
    const auto accounts = AccountsByKeys(db, keys);
    auto nick = [&](const std::string& key) {
        // An account that no longer exists keeps its place in the answer with an empty nickname.
        const auto it = accounts.find(key);
        return it == accounts.end() ? std::string() : it->second.nickname;
    };
    json viceList = json::array();
    for (const std::string& v : vices) {
        // The list is put together by hand in typed form: each entry is a map under "M", and the
        // whole array goes under "L" below.
        viceList.push_back(
            json{{"M", json{{"nickname", protocol::ToTyped(nick(v))}, {"inDate", protocol::ToTyped(v)}}}});
    }
    json out = json::object();
    // Extras go in first, so that the built-in columns assigned after them win if a stored extra
    // has the same name.
    for (const auto& [key, value] : g.extra.items()) out[key] = protocol::ToTyped(value);
    out["guildName"] = protocol::ToTyped(g.name);
    out["inDate"] = protocol::ToTyped(g.id);
    // Counted on each read rather than stored, so joining, leaving and expelling have no counter
    // to keep in step.
    out["memberCount"] = protocol::ToTyped(MemberCount(db, g.id));
    out["masterNickname"] = protocol::ToTyped(nick(g.master));
    out["masterInDate"] = protocol::ToTyped(g.master);
    out["goodsCount"] = protocol::ToTyped(g.goods);
    out["viceMemberList"] = json{{"L", std::move(viceList)}};
    return out;
}

// Checked in two steps: RequireString takes the text within a wide bound, then IsValidNickname
// applies the real length and the allowed characters. Only creation uses it; a search by name
// takes other texts too and simply finds nothing.
std::string RequireGuildName(const json& body) {
    std::string name = RequireString(body, "guildName", 256);
    if (!protocol::IsValidNickname(name, GuildsModule::kMaxNameLength)) {
        throw Refusal(status::kBadRequest, error::kBadParameter,
                      fmt::format("guildName must be 1 to {} letters or digits", GuildsModule::kMaxNameLength));
    }
    return name;
}

// The extra guild fields given at creation: a few named numbers or short texts, kept as they were given.
json RequireExtraFields(const json& body) {
    // A missing value and an explicit null both mean no extras. The order matters, as the const
    // lookup must not run on a missing key.
    if (!body.contains("fields") || body["fields"].is_null()) return json::object();
    const json& fields = RequireObject(body, "fields");
    if (fields.size() > static_cast<std::size_t>(GuildsModule::kMaxExtraFields)) {
        throw Refusal(status::kBadRequest, error::kBadParameter, "fields has too many entries");
    }
    // These are the names GuildTyped writes itself. A column added there belongs in this list too,
    // or a client's extra of that name would be accepted and then hidden by the column.
    static const char* const kReserved[] = {"guildName",    "inDate",     "memberCount",   "masterNickname",
                                            "masterInDate", "goodsCount", "viceMemberList"};
    for (const auto& [key, value] : fields.items()) {
        if (!protocol::IsIdentifier(key)) throw Refusal(status::kBadRequest, error::kBadParameter, "bad field name");
        for (const char* reserved : kReserved) {
            if (key == reserved) {
                throw Refusal(status::kBadRequest, error::kBadParameter, fmt::format("{} cannot be set", key));
            }
        }
        // The length is in bytes: 85 letters of three bytes each make 255 and pass, 86 make 258
        // and are refused. The is_string test guards get_ref, which throws on another type.
        const bool shortText = value.is_string() && value.get_ref<const std::string&>().size() <= 256;
        // What is left to refuse is null, arrays, objects and long texts.
        if (!value.is_number() && !value.is_boolean() && !shortText) {
            throw Refusal(status::kBadRequest, error::kBadParameter,
                          fmt::format("{} must be a number or a short text", key));
        }
    }
    return fields;
}

// The key is only checked for its form here; whether such an account exists or is a member is for
// the caller to find out.
std::string RequireAccountKey(const json& body) {
    return RequireString(body, "gamerInDate", protocol::kMaxIdentifierLength);
}

// Must run inside the store call and before the first change, since the throw is what stops the
// action. The two refusals differ for the client: forbidden means the caller lacks the right,
// precondition failed means the other member holds the wrong position.
void Enforce(GuildRuling ruling) {
    switch (ruling) {
        case GuildRuling::Allowed:
            return;
        case GuildRuling::NotAllowed:
            throw Refusal(status::kForbidden, error::kForbidden, "your guild position does not allow this");
        case GuildRuling::WrongPosition:
            throw Refusal(status::kPreconditionFailed, error::kPreconditionFailed,
                          "the member's position does not allow this");
    }
}

// A management action of the caller on another member of the caller's guild.
void ActOnMember(const Call& call, GuildAction action) {
    const std::string target = RequireAccountKey(call.body);
    const std::string& actor = call.session->accountKey;
    call.context.store.Write([&](db::Connection& db) {
        // Both memberships are read in the same Write call that makes the change, so the ruling
        // rests on the positions being changed.
        const auto mine = MembershipOf(db, actor);
        if (!mine) NotInGuild();
        const auto theirs = MembershipOf(db, target);
        // A target without a guild and one in another guild get the same answer, so the caller
        // does not learn which it was.
        if (!theirs || theirs->guild != mine->guild) {
            throw Refusal(status::kNotFound, error::kNotFound, "no such member in your guild");
        }
        // Naming oneself passes the check above, since both sides share a guild, and is then
        // refused here as not allowed.
        Enforce(JudgeGuildAction(action, mine->position, theirs->position, target == actor));
        switch (action) {
            // Three updates form one handover: the vice master becomes master, the old master
            // drops to plain member rather than vice master, and the guild row follows. Leaving
            // out one of them would give the guild two masters, or a master column that disagrees
            // with the member positions.
            case GuildAction::NominateMaster: {
                SetPosition(db, target, GuildPosition::master);
                SetPosition(db, actor, GuildPosition::member);
                auto q = db.Cached("UPDATE feature_guilds SET master = ?2 WHERE id = ?1");
                q->Bind(1, std::string_view(mine->guild)).Bind(2, std::string_view(target));
                q->Run();
                break;
            }
            case GuildAction::NominateViceMaster:
                SetPosition(db, target, GuildPosition::viceMaster);
                break;
            case GuildAction::ReleaseViceMaster:
                SetPosition(db, target, GuildPosition::member);
                break;
            // Only the member row goes. The guild cannot end up empty this way, because the actor
            // is a different member and stays.
            case GuildAction::Expel: {
                auto q = db.Cached("DELETE FROM feature_guild_members WHERE account = ?1");
                q->Bind(1, std::string_view(target));
                q->Run();
                break;
            }
            default:
                break;
        }
    });
}

}  // namespace

void GuildsModule::Register(Service& service) {
    // The tables must exist before a handler can prepare its statements against them.
    service.store().Migrate(kSchema);
    service.KeepIdsAfterStored("feature_guilds", "id");
    Router& router = service.router();

    router.Register(protocol::op::kGuildCreate, Access::Account, [](const Call& call) {
        const std::string name = RequireGuildName(call.body);
        // Zero when left out, with 0 to 1000 as the range.
        const int64_t goods = OptionalInt(call.body, "goodsCount", 0, 0, 1000);
        const json extra = RequireExtraFields(call.body);
        const std::string& account = call.session->accountKey;
        // Drawn before the checks below, so a refused creation leaves a gap in the ids.
        const std::string id = call.context.ids.Next();
        const std::string now = FormatUtc(call.context.clock.Now());
        call.context.store.Write([&](db::Connection& db) {
            // Membership is checked before the name, so a caller already in a guild hears about
            // that even when the name is taken too.
            if (MembershipOf(db, account)) {
                throw Refusal(status::kPreconditionFailed, error::kPreconditionFailed, "you are already in a guild");
            }
            {
                // The UNIQUE column would stop a duplicate as well; asking first turns it into a
                // conflict answer the client can read. The comparison is case-sensitive, so "Red"
                // and "red" are two names.
                auto q = db.Cached("SELECT 1 FROM feature_guilds WHERE name = ?1");
                q->Bind(1, std::string_view(name));
                if (q->Step()) throw Refusal(status::kConflict, error::kDuplicated, "the guild name is taken");
            }
            auto q = db.Cached(
                "INSERT INTO feature_guilds (id, name, master, goods, extra, created) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
            q->Bind(1, std::string_view(id))
                .Bind(2, std::string_view(name))
                .Bind(3, std::string_view(account))
                .Bind(4, goods)
                .Bind(5, std::string_view(extra.dump()))
                .Bind(6, std::string_view(now));
            q->Run();
            // The founder's member row goes in together with the guild, so no guild starts without
            // a master. It also drops the join requests the founder had waiting elsewhere.
            AddMember(db, id, account, GuildPosition::master, now);
        });
        return Answer::Success(json{{"inDate", id}});
    });

    router.Register(protocol::op::kGuildRandom, Access::Account, [](const Call& call) {
        // A request without a count gets up to 8 guilds.
        const int64_t count = OptionalInt(call.body, "count", 8, 1, kMaxRandomGuilds);
        json rows = call.context.store.Read([&](db::Connection& db) {
            std::vector<GuildRecord> guilds;
            {
                // The order is drawn anew for each request, so a guild appears once within an
                // answer but may return in the next one. With fewer guilds than asked for, all of
                // them are listed. The block closes the statement before the other lookups run.
                auto q = db.Cached("SELECT id, name, master FROM feature_guilds ORDER BY random() LIMIT ?1");
                q->Bind(1, count);
                while (q->Step()) guilds.push_back(GuildRecord{q->Text(0), q->Text(1), q->Text(2), 0, json::object()});
            }
            std::vector<std::string> masters;
            for (const GuildRecord& g : guilds) masters.push_back(g.master);
            // One lookup for all the masters, made before the loop; the member count below still
            // costs a query per guild.
            const auto accounts = AccountsByKeys(db, masters);
            json out = json::array();
            for (const GuildRecord& g : guilds) {
                const auto it = accounts.find(g.master);
                // The values in these rows are plain JSON, unlike the typed columns of the other
                // guild reads.
                out.push_back(json{{"guildName", g.name},
                                   {"memberCount", MemberCount(db, g.id)},
                                   {"masterNickname", it == accounts.end() ? std::string() : it->second.nickname},
                                   {"masterInDate", g.master},
                                   {"inDate", g.id}});
            }
            return out;
        });
        return Answer::Success(json{{"rows", std::move(rows)}});
    });

    router.Register(protocol::op::kGuildByName, Access::Account, [](const Call& call) {
        // Not held to the naming rules: a name no guild could have ends as not found instead of a
        // bad parameter.
        const std::string name = RequireString(call.body, "guildName", 256);
        const auto id = call.context.store.Read([&](db::Connection& db) -> std::optional<std::string> {
            auto q = db.Cached("SELECT id FROM feature_guilds WHERE name = ?1");
            q->Bind(1, std::string_view(name));
            if (!q->Step()) return std::nullopt;
            return q->Text(0);
        });
        if (!id) GuildNotFound();
        // Answers only the id; the client needs a second request by id to get the guild itself.
        return Answer::Success(json{{"guildInDate", protocol::ToTyped(*id)}});
    });

    router.Register(protocol::op::kGuildById, Access::Account, [](const Call& call) {
        const std::string id = RequireString(call.body, "guildInDate", protocol::kMaxIdentifierLength);
        json guild = call.context.store.Read([&](db::Connection& db) {
            const auto g = LoadGuild(db, id);
            // Throwing from inside the read leaves the handler at once, so GuildTyped sees only a
            // guild that was found.
            if (!g) GuildNotFound();
            return GuildTyped(db, *g);
        });
        return Answer::Success(json{{"guild", std::move(guild)}});
    });

    router.Register(protocol::op::kGuildMine, Access::Account, [](const Call& call) {
        json guild = call.context.store.Read([&](db::Connection& db) {
            const auto mine = MembershipOf(db, call.session->accountKey);
            if (!mine) NotInGuild();
            const auto g = LoadGuild(db, mine->guild);
            // A member row that points to a missing guild is answered as having no guild.
            if (!g) NotInGuild();
            return GuildTyped(db, *g);
        });
        return Answer::Success(json{{"guild", std::move(guild)}});
    });

    router.Register(protocol::op::kGuildMembers, Access::Account, [](const Call& call) {
        const std::string id = RequireString(call.body, "guildInDate", protocol::kMaxIdentifierLength);
        json rows = call.context.store.Read([&](db::Connection& db) {
            // Without this check an unknown id would look like a guild with no members.
            if (!LoadGuild(db, id)) GuildNotFound();
            std::vector<std::pair<std::string, std::string>> members;
            {
                // Master first, then vice masters, then members, each group by joining time. The
                // CASE is needed because the position texts in alphabetical order would put
                // "member" before "viceMaster".
                auto q = db.Cached(
                    "SELECT account, position FROM feature_guild_members WHERE guild = ?1 ORDER BY "
                    "CASE position WHEN 'master' THEN 0 WHEN 'viceMaster' THEN 1 ELSE 2 END, joined");
                q->Bind(1, std::string_view(id));
                while (q->Step()) members.emplace_back(q->Text(0), q->Text(1));
            }
            std::vector<std::string> keys;
            for (const auto& m : members) keys.push_back(m.first);
            const auto accounts = AccountsByKeys(db, keys);
            json out = json::array();
            for (const auto& [key, position] : members) {
                const auto it = accounts.find(key);
                const AccountSummary none;
                const AccountSummary& a = it == accounts.end() ? none : it->second;
                out.push_back(json{{"gamerInDate", protocol::ToTyped(key)},
                                   {"nickname", protocol::ToTyped(a.nickname)},
                                   {"position", protocol::ToTyped(position)},
                                   {"lastLogin", protocol::ToTyped(a.lastLogin)}});
            }
            return out;
        });
        return Answer::Success(json{{"rows", std::move(rows)}});
    });

    router.Register(protocol::op::kGuildApply, Access::Account, [](const Call& call) {
        const std::string id = RequireString(call.body, "guildInDate", protocol::kMaxIdentifierLength);
        const std::string& account = call.session->accountKey;
        const std::string now = FormatUtc(call.context.clock.Now());
        call.context.store.Write([&](db::Connection& db) {
            if (!LoadGuild(db, id)) GuildNotFound();
            // The order of these checks decides the answer when several fail: a caller already in
            // a guild hears that first, and someone who applied before hears so even if the guild
            // has since filled up.
            if (MembershipOf(db, account)) {
                throw Refusal(status::kForbidden, error::kForbidden, "you are already in a guild");
            }
            {
                auto q = db.Cached("SELECT 1 FROM feature_guild_applicants WHERE guild = ?1 AND account = ?2");
                q->Bind(1, std::string_view(id)).Bind(2, std::string_view(account));
                if (q->Step()) throw Refusal(status::kConflict, error::kDuplicated, "you have already applied");
            }
            // Applying reserves no place. Several requests may wait for the last one, so approval
            // counts again.
            if (MemberCount(db, id) >= kMaxMembers) {
                throw Refusal(status::kPreconditionFailed, error::kPreconditionFailed, "the guild is full");
            }
            // Counts the requests already there, so the one that brings the account to exactly
            // kMaxPendingApplications is still accepted.
            if (PendingApplications(db, account) >= kMaxPendingApplications) {
                throw Refusal(status::kTooManyRequests, error::kTooManyRequests,
                              "you have too many join requests waiting");
            }
            auto q = db.Cached("INSERT INTO feature_guild_applicants (guild, account, applied) VALUES (?1, ?2, ?3)");
            q->Bind(1, std::string_view(id)).Bind(2, std::string_view(account)).Bind(3, std::string_view(now));
            q->Run();
        });
        return Answer::Success();
    });

    router.Register(protocol::op::kGuildWithdraw, Access::Account, [](const Call& call) {
        const std::string& account = call.session->accountKey;
        call.context.store.Write([&](db::Connection& db) {
            const auto mine = MembershipOf(db, account);
            if (!mine) NotInGuild();
            // Counted before the delete, so it includes the one leaving; 1 therefore means the
            // guild will be empty.
            const int64_t members = MemberCount(db, mine->guild);
            // In a guild of three the master is refused and must nominate a vice master as
            // successor first. Alone, the master may leave, and that dissolves the guild.
            if (mine->position == GuildPosition::master && members > 1) {
                throw Refusal(status::kPreconditionFailed, error::kPreconditionFailed,
                              "the master must hand over the guild before leaving it");
            }
            auto q = db.Cached("DELETE FROM feature_guild_members WHERE account = ?1");
            q->Bind(1, std::string_view(account));
            q->Run();
            if (members == 1) {
                // The last member leaving ends the guild and its waiting join requests.
                auto a = db.Cached("DELETE FROM feature_guild_applicants WHERE guild = ?1");
                a->Bind(1, std::string_view(mine->guild));
                a->Run();
                auto g = db.Cached("DELETE FROM feature_guilds WHERE id = ?1");
                g->Bind(1, std::string_view(mine->guild));
                g->Run();
            }
        });
        return Answer::Success();
    });

    router.Register(protocol::op::kGuildApplicants, Access::Account, [](const Call& call) {
        json rows = call.context.store.Read([&](db::Connection& db) {
            const auto mine = MembershipOf(db, call.session->accountKey);
            if (!mine) NotInGuild();
            // The guild is the caller's own and never comes from the request, so this right covers
            // no other guild's requests.
            Enforce(JudgeGuildAction(GuildAction::ReadApplicants, mine->position, std::nullopt, false));
            std::vector<std::string> keys;
            {
                // Oldest request first. The keys are collected before the nicknames are looked up,
                // because the map from AccountsByKeys has no order of its own.
                auto q = db.Cached("SELECT account FROM feature_guild_applicants WHERE guild = ?1 ORDER BY applied");
                q->Bind(1, std::string_view(mine->guild));
                while (q->Step()) keys.push_back(q->Text(0));
            }
            const auto accounts = AccountsByKeys(db, keys);
            json out = json::array();
            for (const std::string& key : keys) {
                const auto it = accounts.find(key);
                out.push_back(json{{"inDate", protocol::ToTyped(key)},
                                   {"nickname", protocol::ToTyped(it == accounts.end() ? "" : it->second.nickname)}});
            }
            return out;
        });
        return Answer::Success(json{{"rows", std::move(rows)}});
    });

    router.Register(protocol::op::kGuildApprove, Access::Account, [](const Call& call) {
        const std::string applicant = RequireAccountKey(call.body);
        const std::string now = FormatUtc(call.context.clock.Now());
        call.context.store.Write([&](db::Connection& db) {
            const auto mine = MembershipOf(db, call.session->accountKey);
            if (!mine) NotInGuild();
            Enforce(JudgeGuildAction(GuildAction::Approve, mine->position, std::nullopt, false));
            {
                // Approval needs a waiting request to this very guild, so nobody can be pulled in
                // without having applied.
                auto q = db.Cached("SELECT 1 FROM feature_guild_applicants WHERE guild = ?1 AND account = ?2");
                q->Bind(1, std::string_view(mine->guild)).Bind(2, std::string_view(applicant));
                if (!q->Step()) throw Refusal(status::kNotFound, error::kNotFound, "no such join request");
            }
            // The member table would refuse a second row for the account; this check gives the
            // client a readable conflict instead.
            if (MembershipOf(db, applicant)) {
                throw Refusal(status::kConflict, error::kDuplicated, "the applicant is already in a guild");
            }
            // The guild may have filled up since the request was made. With kMaxMembers - 1
            // members this approval takes the last place, and the next one is refused.
            if (MemberCount(db, mine->guild) >= kMaxMembers) {
                throw Refusal(status::kPreconditionFailed, error::kPreconditionFailed, "the guild is full");
            }
            // Deletes the applicant's requests at all guilds, this one included, so approving
            // twice ends in not found.
            AddMember(db, mine->guild, applicant, GuildPosition::member, now);
        });
        return Answer::Success();
    });

    router.Register(protocol::op::kGuildReject, Access::Account, [](const Call& call) {
        const std::string applicant = RequireAccountKey(call.body);
        call.context.store.Write([&](db::Connection& db) {
            const auto mine = MembershipOf(db, call.session->accountKey);
            if (!mine) NotInGuild();
            Enforce(JudgeGuildAction(GuildAction::Reject, mine->position, std::nullopt, false));
            auto q = db.Cached("DELETE FROM feature_guild_applicants WHERE guild = ?1 AND account = ?2");
            q->Bind(1, std::string_view(mine->guild)).Bind(2, std::string_view(applicant));
            q->Run();
            // The delete itself tells whether the request existed, so no query is needed
            // beforehand. A second reject of the same applicant changes no row and is answered as
            // not found.
            if (db.Changes() == 0) throw Refusal(status::kNotFound, error::kNotFound, "no such join request");
        });
        return Answer::Success();
    });

    // These four differ only in the action, so they share ActOnMember, and the differences between
    // them live in JudgeGuildAction and the switch there. A new member action needs an entry in
    // all three places.
    const std::pair<std::string_view, GuildAction> memberActions[] = {
        {protocol::op::kGuildNominateMaster, GuildAction::NominateMaster},
        {protocol::op::kGuildNominateViceMaster, GuildAction::NominateViceMaster},
        {protocol::op::kGuildReleaseViceMaster, GuildAction::ReleaseViceMaster},
        {protocol::op::kGuildExpel, GuildAction::Expel},
    };
    for (const auto& [operation, action] : memberActions) {
        // The action is copied into the handler, which runs after this function and its local
        // table are gone.
        router.Register(operation, Access::Account, [action = action](const Call& call) {
            ActOnMember(call, action);
            return Answer::Success();
        });
    }
}

}  // namespace server
