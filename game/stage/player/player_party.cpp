/*
 * Manages the party of other characters around the local player, from invitation to removal. An
 * invite passes EnableChatPlayerParty, waits in pendingPartyInvites until a random answer time,
 * and is then checked again by AcceptPartyInvite before it becomes an entry of partyMembers.
 * LateUpdate_CheckInsidePartyMember drives that step and also drops members whose object is gone.
 * SearchNearPlayer_Party reads both lists to offer only characters who are in neither, and
 * SetEmoji separately switches the emoji over the player.
 */
#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/text/rich_text.hpp"
#include "game/chat/scriptable_emoji.hpp"
#include "game/core/player/player.hpp"
#include "game/core/player/player_feedback.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/data/game_util.hpp"
#include "game/stage/other_player.hpp"
#include "game/stage/stage_manager.hpp"

namespace game {

using player_detail::Now;
using player_detail::ShowText;
using player_detail::ShowTextWith;

namespace {

// Compares object identity, not names. The player passed must not be null, because a null would
// match an entry whose object is gone.
bool IsMember(const std::vector<engine::Ref<OtherPlayer>>& members, const OtherPlayer* player) {
    for (const auto& m : members)
        if (m.get() == player) return true;
    return false;
}

}  // namespace

// Keeps the first reason that applies, so one refusal shows one message. The null test has to come
// first, since the level test reads the player. With showMessage false it is a silent query.
bool Player::EnableChatPlayerParty(OtherPlayer* player, bool showMessage) const {
    const char* refusal = nullptr;
    if (!player)
        refusal = "UIConst_LeftWindow_16";
    else if (partyMembers.size() >= maxPartyMembers)
        refusal = "UIConst_LeftWindow_17";
    else if (!EnableChatPlayerParty_Level(player->otherPlayerLevel))
        refusal = "UIConst_LeftWindow_18";
    else if (IsMember(partyMembers, player))
        refusal = "UIConst_LeftWindow_19";
    if (refusal && showMessage) ShowText(refusal);
    return refusal == nullptr;
}

void Player::InviteChatPlayerParty(OtherPlayer* player) {
    if (!EnableChatPlayerParty(player, true)) return;
    // A waiting invite is not yet in partyMembers, so the check above can't see it; without this
    // loop a second click would queue the same player twice.
    for (const auto& invite : pendingPartyInvites) {
        if (invite.player.get() == player) {
            ShowText("UIConst_LeftWindow_11");
            return;
        }
    }
    PartyInviteRequest request;
    request.player = player;
    request.answerTime =
        Now() + engine::Random::Range(static_cast<float>(partyInviteMinDelay), static_cast<float>(partyInviteMaxDelay));
    pendingPartyInvites.push_back(request);
    // The name goes into a rich text message, so it is escaped to keep markup characters in it
    // from being read as tags.
    ShowTextWith("UIConst_LeftWindow_13", engine::EscapeRichText(player->GetName()));
}

void Player::AcceptPartyInvite(OtherPlayer* player) {
    // Checked again because the party may have filled, or a level changed, between the invite and
    // its answer.
    if (!EnableChatPlayerParty(player, true)) return;
    partyMembers.emplace_back(player);
    player->InviteLocalParty();
}

void Player::KickChatPlayerParty(OtherPlayer* player) {
    if (!player) return;
    // The entry goes first, so whatever the calls below run no longer finds this player in
    // partyMembers.
    std::erase_if(partyMembers, [player](const engine::Ref<OtherPlayer>& m) { return m.get() == player; });
    player->KickLocalParty();
    ShowTextWith("UIConst_LeftWindow_14", engine::EscapeRichText(player->GetName()));
    if (StageManager::IsInstance()) StageManager::Instance().TryRemoveKickPartyMember(player);
}

bool Player::HasPartyMember(const std::string& nickname) const {
    for (const auto& m : partyMembers)
        if (m && m->EqualsPlayer(nickname)) return true;
    return false;
}

void Player::LateUpdate_CheckInsidePartyMember() {
    insidePartyMemberCount = 0;
    bool removed = false;
    // Walks from the back, so an erase shifts only entries already visited. The test happens
    // before the decrement, which lets the unsigned index stop after 0: three members give 2, 1,
    // 0.
    for (size_t i = partyMembers.size(); i-- > 0;) {
        OtherPlayer* member = partyMembers[i].get();
        if (!member) {
            partyMembers.erase(partyMembers.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
            continue;
        }
        if (GameUtil::GetDistance(member, this) <= partyMemberDistance) ++insidePartyMemberCount;
    }
    if (removed)
        if (GameScreens* screens = GameScreens::Installed()) screens->RefreshParty();
    // Lost members were removed above, so the seats they left already count as free here.
    if (pendingPartyInvites.empty()) return;
    // Same as size >= maxPartyMembers: with a limit of 4, a party of 4 is full because 4 > 3. All
    // waiting invites are then dropped with one message.
    if (partyMembers.size() > maxPartyMembers - 1) {
        ShowText("UIConst_LeftWindow_17");
        pendingPartyInvites.clear();
        return;
    }
    const double now = Now();
    for (size_t i = pendingPartyInvites.size(); i-- > 0;) {
        if (i >= pendingPartyInvites.size()) continue;
        OtherPlayer* invited = pendingPartyInvites[i].player.get();
        if (!invited) {
            pendingPartyInvites.erase(pendingPartyInvites.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (pendingPartyInvites[i].answerTime > now) continue;
        AcceptPartyInvite(invited);
        // When this answer took the last seat, the invite stays listed; the next pass finds the
        // party full and clears the list with the message.
        if (partyMembers.size() > maxPartyMembers - 1) return;
        pendingPartyInvites.erase(pendingPartyInvites.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Rebuilds nearChatPlayers from nothing on each call, so entries from an earlier search don't
// linger.
void Player::SearchNearPlayer_Party() {
    nearChatPlayers.clear();
    std::vector<OtherPlayer*> candidates;
    for (const auto& [name, ref] : StageManager::Instance().chatPlayers) {
        OtherPlayer* other = ref.get();
        if (!other || !other->isPlayerInside || IsMember(partyMembers, other)) continue;
        bool invited = false;
        for (const auto& invite : pendingPartyInvites) invited = invited || invite.player.get() == other;
        if (!invited) candidates.push_back(other);
    }
    // Distances matter only when there are too many candidates. With 12 found and a limit of 8,
    // the 8 nearest stay, nearest first; with 8 or fewer, the order of chatPlayers is kept.
    if (candidates.size() > static_cast<size_t>(maxNearPlayerCount)) {
        std::vector<std::pair<float, OtherPlayer*>> byDistance;
        for (OtherPlayer* c : candidates) byDistance.emplace_back(GameUtil::GetDistance(c, this), c);
        // Each distance is computed once beforehand instead of in every comparison, and the stable
        // sort leaves equally distant players in their earlier order.
        std::stable_sort(byDistance.begin(), byDistance.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        candidates.clear();
        for (size_t i = 0; i < static_cast<size_t>(maxNearPlayerCount); ++i) candidates.push_back(byDistance[i].second);
    }
    for (OtherPlayer* c : candidates) nearChatPlayers.emplace_back(c);
}

// For none the object is hidden and emojiDuration keeps its old value; any other kind shows the
// object and starts a new duration.
void Player::SetEmoji(EmojiType kind, float duration) {
    if (!obj_emoji) return;
    currentEmoji = kind;
    if (kind == EmojiType::none) {
        obj_emoji->SetActive(false);
        return;
    }
    obj_emoji->SetActive(true);
    if (const SpriteRef* sprite = ScriptableEmoji::Instance().GetEmojiSprite(static_cast<int32_t>(kind));
        sprite && sp_emoji)
        sp_emoji->SetSprite(sprite->reference);
    emojiDuration = duration;
}

}  // namespace game
