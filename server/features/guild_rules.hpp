#pragma once

#include <optional>
#include <string_view>

namespace server {

// A member's position in a guild; the texts are what the service stores and answers.
enum class GuildPosition { master = 0, viceMaster = 1, member = 2 };

std::string_view PositionText(GuildPosition position);
std::optional<GuildPosition> ParsePosition(std::string_view text);

// Actions a member takes on the guild or on another member.
enum class GuildAction {
    ReadApplicants,
    Approve,
    Reject,
    NominateMaster,
    NominateViceMaster,
    ReleaseViceMaster,
    Expel,
};

enum class GuildRuling {
    Allowed,
    NotAllowed,     // the actor's position does not allow the action on that member
    WrongPosition,  // allowed for the actor, but the target holds a position the action does not apply to
};

// Who may do what: the master hands over the master position to a vice master, appoints members as vice masters,
// returns vice masters to members and expels anyone else; a vice master reads and answers join requests and expels
// plain members; a plain member manages nothing. Nobody acts on their own member record. `target` is empty for
// actions on the guild itself (reading, approving and rejecting join requests).
GuildRuling JudgeGuildAction(GuildAction action, GuildPosition actor, std::optional<GuildPosition> target,
                             bool targetIsSelf);

}  // namespace server
