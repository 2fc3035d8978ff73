/*
 * Checks the guild permission rules as plain function calls, with no service, account or stored
 * guild behind them. Position texts are converted to and from their enum values, and then
 * JudgeGuildAction is fed tables of action, actor position and target position and its ruling
 * compared with the expected one. The tests share no state, so they can run in any order.
 */
#include "server/features/guild_rules.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using server::GuildAction;
using server::GuildPosition;
using server::GuildRuling;
using server::JudgeGuildAction;

// Short aliases keep the table below to one readable row per case.
constexpr auto M = GuildPosition::master;
constexpr auto V = GuildPosition::viceMaster;
constexpr auto P = GuildPosition::member;
constexpr auto Ok = GuildRuling::Allowed;
constexpr auto No = GuildRuling::NotAllowed;
constexpr auto Wrong = GuildRuling::WrongPosition;

TEST(GuildRules, PositionTextsRoundTripAndOthersAreUnknown) {
    for (GuildPosition p : {M, V, P}) EXPECT_EQ(server::ParsePosition(server::PositionText(p)), p);
    // Parsing is exact: a capital letter or an empty text gives nullopt and does not fall back to
    // a position.
    EXPECT_EQ(server::ParsePosition("Master"), std::nullopt);
    EXPECT_EQ(server::ParsePosition(""), std::nullopt);
}

TEST(GuildRules, MatrixOfActionsByActorAndTarget) {
    struct Case {
        GuildAction action;
        GuildPosition actor;
        GuildPosition target;
        GuildRuling expected;
    };
    // The actor's right is judged before the target's position. A vice master nominating a vice
    // master as master gets NotAllowed, although that target would suit a master; WrongPosition
    // appears only in rows where the actor is the master.
    const Case cases[] = {
        {GuildAction::NominateMaster, M, V, Ok},
        {GuildAction::NominateMaster, M, P, Wrong},
        {GuildAction::NominateMaster, V, P, No},
        {GuildAction::NominateMaster, V, V, No},
        {GuildAction::NominateMaster, P, V, No},
        {GuildAction::NominateViceMaster, M, P, Ok},
        {GuildAction::NominateViceMaster, M, V, Wrong},
        {GuildAction::NominateViceMaster, V, P, No},
        {GuildAction::NominateViceMaster, P, P, No},
        {GuildAction::ReleaseViceMaster, M, V, Ok},
        {GuildAction::ReleaseViceMaster, M, P, Wrong},
        {GuildAction::ReleaseViceMaster, V, V, No},
        {GuildAction::ReleaseViceMaster, P, V, No},
        {GuildAction::Expel, M, V, Ok},
        {GuildAction::Expel, M, P, Ok},
        {GuildAction::Expel, V, P, Ok},
        {GuildAction::Expel, V, V, No},
        {GuildAction::Expel, V, M, No},
        {GuildAction::Expel, P, P, No},
        {GuildAction::Expel, P, M, No},
    };
    for (const Case& c : cases) {
        // The last argument says that actor and target are different accounts; the next test
        // passes true.
        EXPECT_EQ(JudgeGuildAction(c.action, c.actor, c.target, false), c.expected)
            << "action " << static_cast<int>(c.action) << " actor " << static_cast<int>(c.actor) << " target "
            << static_cast<int>(c.target);
    }
}

TEST(GuildRules, NobodyActsOnTheirOwnRecord) {
    // The actor is the master, who has the widest rights, so the NotAllowed can only come from the
    // self flag.
    for (GuildAction action : {GuildAction::NominateMaster, GuildAction::NominateViceMaster,
                               GuildAction::ReleaseViceMaster, GuildAction::Expel}) {
        for (GuildPosition p : {M, V, P}) EXPECT_EQ(JudgeGuildAction(action, M, p, true), No);
    }
}

TEST(GuildRules, JoinRequestsAreAnsweredByMasterAndViceMasterOnly) {
    for (GuildAction action : {GuildAction::ReadApplicants, GuildAction::Approve, GuildAction::Reject}) {
        // An applicant holds no position in the guild yet, so the target is nullopt.
        EXPECT_EQ(JudgeGuildAction(action, M, std::nullopt, false), Ok);
        EXPECT_EQ(JudgeGuildAction(action, V, std::nullopt, false), Ok);
        EXPECT_EQ(JudgeGuildAction(action, P, std::nullopt, false), No);
    }
}

}  // namespace
