#pragma once

#include "server/module.hpp"

namespace server {

// Guilds: creation, lists and lookups, members with positions, join requests, and the management actions. The
// service checks every action against the actor's position (guild_rules.hpp) inside the same store write that
// makes the change, so two actions can never both pass their checks against a state that one of them changes.
class GuildsModule final : public Module {
public:
    std::string_view Name() const override { return "guilds"; }
    void Register(Service& service) override;

    static constexpr int kMaxMembers = 100;
    // Join requests one account may have waiting at once.
    static constexpr int kMaxPendingApplications = 5;
    static constexpr int kMaxNameLength = 20;
    static constexpr int kMaxRandomGuilds = 20;
    static constexpr int kMaxExtraFields = 10;
};

}  // namespace server
