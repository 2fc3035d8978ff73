/*
 * Holds the guild permission rules as plain functions without database access: positions to and
 * from their stored texts, and a ruling on whether an action is allowed. The caller looks up the
 * positions and acts on the ruling.
 */
#include "server/features/guild_rules.hpp"

namespace server {

std::string_view PositionText(GuildPosition position) {
    switch (position) {
        case GuildPosition::master:
            return "master";
        case GuildPosition::viceMaster:
            return "viceMaster";
        case GuildPosition::member:
            return "member";
    }
    // Reached only by a value outside the enum; it falls back to the position with the fewest
    // rights.
    return "member";
}

// The match is exact and case-sensitive: "viceMaster" is known, "vicemaster" gives nullopt.
std::optional<GuildPosition> ParsePosition(std::string_view text) {
    if (text == "master") return GuildPosition::master;
    if (text == "viceMaster") return GuildPosition::viceMaster;
    if (text == "member") return GuildPosition::member;
    return std::nullopt;
}

GuildRuling JudgeGuildAction(GuildAction action, GuildPosition actor, std::optional<GuildPosition> target,
                             bool targetIsSelf) {
    // Join requests concern the guild and not a member, so this first switch ignores target and
    // targetIsSelf.
    const bool leads = actor == GuildPosition::master || actor == GuildPosition::viceMaster;
    switch (action) {
        case GuildAction::ReadApplicants:
        case GuildAction::Approve:
        case GuildAction::Reject:
            return leads ? GuildRuling::Allowed : GuildRuling::NotAllowed;
        default:
            break;
    }

    // From here on the action needs another member; a missing target is refused like acting on
    // oneself.
    if (targetIsSelf || !target) return GuildRuling::NotAllowed;
    switch (action) {
        case GuildAction::NominateMaster:
            if (actor != GuildPosition::master) return GuildRuling::NotAllowed;
            // The actor is judged before the target: a master nominating a plain member gets
            // WrongPosition, while a vice master trying the same gets NotAllowed.
            return *target == GuildPosition::viceMaster ? GuildRuling::Allowed : GuildRuling::WrongPosition;
        case GuildAction::NominateViceMaster:
            if (actor != GuildPosition::master) return GuildRuling::NotAllowed;
            return *target == GuildPosition::member ? GuildRuling::Allowed : GuildRuling::WrongPosition;
        case GuildAction::ReleaseViceMaster:
            if (actor != GuildPosition::master) return GuildRuling::NotAllowed;
            return *target == GuildPosition::viceMaster ? GuildRuling::Allowed : GuildRuling::WrongPosition;
        case GuildAction::Expel:
            if (actor == GuildPosition::master) return GuildRuling::Allowed;
            // A vice master cannot expel the master or another vice master.
            if (actor == GuildPosition::viceMaster && *target == GuildPosition::member) return GuildRuling::Allowed;
            return GuildRuling::NotAllowed;
        default:
            return GuildRuling::NotAllowed;
    }
}

}  // namespace server
