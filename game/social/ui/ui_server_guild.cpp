/*
 * Runs the guild window: the list of suggested guilds, creating and searching, the page of one
 * guild, and the management of its members and join requests. Most actions follow one path: ask
 * the service through Ask, show a localized message, reset the load times that the change made
 * stale, then reopen the page or list from fresh data. The backend manager's MyGuildInfo decides
 * whether a guild counts as the player's own, while shownGuild and shownGuildInDate hold what the
 * page displays. Load times limit how often lists are fetched, so a change that must show at once
 * has to reset them before the reopening.
 */
#include "game/social/ui/ui_server_guild.hpp"

#include <algorithm>

#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/text/format.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/game_utils.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/social/ui/guild_slots.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/widget_kit.hpp"
#include "platform/backend/backend_client.hpp"
#include "protocol/typed_value.hpp"

namespace game {

using engine::Color;
using engine::Log;

namespace {

// Without a system message object the text is dropped and the caller carries on.
void Say(const std::string& text, Color color) {
    if (UISystemMessage* m = UISystemMessage::Instance()) m->CreateMessagePopup(text, color);
}

void SayTerm(const char* term, Color color) { Say(GameUtil::GetLocalizedText(term), color); }

constexpr Color kWhite{1, 1, 1, 1};

// Whether a load last made at `stored` may run again now; when it may, the stored time moves to now.
bool LoadDue(UIServerGuild::Time& stored, std::chrono::minutes period) {
    const auto now = engine::Clock::UtcNow();
    // The period must have fully passed: a load at 12:00:00 with a period of three minutes is
    // refused at 12:03:00 and allowed just after. Resetting the stored time to its default, as
    // callers do after a change, makes the next load due.
    if (now <= stored + period) return false;
    // The time moves before the caller makes its request, so a request that then fails counts as a
    // load too.
    stored = now;
    return true;
}

// Matches by nickname and returns a pointer into the given vector, valid only until that vector is
// changed or replaced. Null means either that no members are loaded or that nobody has the name.
const GuildUserInfo* FindMember(const std::optional<std::vector<GuildUserInfo>>& members, const std::string& nick) {
    if (!members) return nullptr;
    for (const auto& m : *members)
        if (m.nickName == nick) return &m;
    return nullptr;
}

platform::BackendClient* Client() { return BackEndServerManager::Client(); }

// A call of the guild module as the window makes it; without a client it fails like a call the service refused.
platform::BackendResult Ask(const std::function<platform::BackendResult(platform::BackendClient&)>& call) {
    platform::BackendClient* c = Client();
    // The status code "0" matches none of the codes the callers test for, so it takes their
    // general failure path.
    if (!c) return platform::BackendResult{false, "0", "", "no backend client", {}};
    return call(*c);
}

}  // namespace

engine::Ref<UIServerGuild>& UIServerGuild::instance() {
    static engine::Ref<UIServerGuild> one;
    return one;
}

void UIServerGuild::Awake() { instance() = this; }

void UIServerGuild::OnDestroy() {
    // A window that is no longer the registered one leaves the reference alone.
    if (instance().get() == this) instance() = nullptr;
}

Color UIServerGuild::PositionColor(GuildPosition position) const {
    const auto i = static_cast<size_t>(position);
    // A position beyond the configured colours is drawn white; a negative one becomes a huge index
    // through the cast and ends there too.
    return i < GuildPositionColor.size() ? GuildPositionColor[i] : Color::white();
}

// Draws the list and decides between the create button and the own guild button. It is also the
// fallback of GuildInfoOpen when a guild cannot be loaded, so it must not depend on a page being
// shown.
void UIServerGuild::GuildPanelOpen() {
    BackEndServerManager* m = BackEndServerManager::instance();
    if (!Player::localPlayer || !m) return;
    // A player already in a guild sees it as theirs from the first opening on, and one whose request another
    // player accepted meanwhile sees the guild as theirs at the next opening.
    const bool knewGuild = m->MyGuildInfo != nullptr;
    if (!knewGuild) m->GetMyGuildInfo();
    const bool hasGuild = m->MyGuildInfo != nullptr;
    // A guild joined since the last look has grown by this player at least: the list's counts are older than that.
    if (!knewGuild && hasGuild) guildRefreshTime = {};
    widgets::Show(CreateButton, !hasGuild);
    widgets::Show(MyGuildButton, hasGuild);
    // The refresh may replace guildList or leave it as it was, so emptiness is tested only
    // afterwards.
    GuildListRefresh();
    if (guildList.empty()) {
        widgets::Show(obj_guildList, false);
        widgets::Show(obj_emptyGuild, true);
    } else {
        widgets::Show(obj_guildList, true);
        widgets::Show(obj_emptyGuild, false);
        if (guildSlotPrefab && guildContent) {
            UIUtility::SetChildCount(guildSlotPrefab->gameObject(), static_cast<int>(guildList.size()),
                                     guildContent.get());
            engine::Ref<UIServerGuild> self(this);
            // Both bounds are checked, so a child count that differs from the list reads past
            // neither.
            for (size_t i = 0; i < guildList.size() && i < static_cast<size_t>(guildContent->childCount()); ++i) {
                auto* row = guildContent->GetChild(static_cast<int>(i))->gameObject()->GetComponent<UIGuildSlot>();
                if (!row) continue;
                // The listener shares ownership of the record, so the row still opens its guild
                // after a refresh has cleared guildList.
                const GuildPtr guild = guildList[i];
                if (row->GuildNameText) row->GuildNameText->SetText(engine::EscapeRichText(guild->guildName));
                if (row->GuildMasterText) row->GuildMasterText->SetText(engine::EscapeRichText(guild->masterNickName));
                if (row->GuildMemberCountText)
                    row->GuildMemberCountText->SetText(
                        engine::Format("{0} {1}", guild->memberCount, GameUtil::GetLocalizedText("UIConst_Guild31")));
                if (row->GuildInfoButton)
                    GameUtils::SetOnlyListener(row->GuildInfoButton->onClick, [self, guild] {
                        // Handing over the record with no reload lets the page use the row's data
                        // instead of fetching the guild again.
                        if (self) self->GuildInfoOpen(guild->inDate, guild, false);
                    });
                row->gameObject()->SetActive(true);
            }
        }
    }
    widgets::Show(GuildPanel, true);
}

void UIServerGuild::GuildPanelClose() { widgets::Show(GuildPanel, false); }

void UIServerGuild::GuildListRefresh() {
    // An empty list holds nothing worth showing again: a guild made since the last look shows at the next.
    if (guildList.empty()) guildRefreshTime = {};
    // Within the three minutes a filled list is left as it stands, and the panel draws from it.
    if (!LoadDue(guildRefreshTime, std::chrono::minutes(3))) return;
    platform::BackendResult r = Ask([](platform::BackendClient& c) { return c.GetRandomGuilds(8); });
    auto rows = r.json.is_object() ? r.json.find("rows") : r.json.end();
    if (!r.IsSuccess() || !r.json.is_object() || rows == r.json.end() || !rows->is_array()) {
        Log::Info("{}", r.message);
        return;
    }
    // The old rows are dropped only once the answer is known to hold an array, so a failed request
    // leaves the previous list on display. Rows that cannot be read as a guild are skipped, so
    // fewer than eight may remain.
    guildList.clear();
    for (const auto& row : *rows)
        if (auto guild = BackEndServerManager::GuildInfoGetRandom(row))
            guildList.push_back(std::make_shared<GuildInfo>(std::move(*guild)));
}

void UIServerGuild::CreateOpen() {
    BackEndServerManager* m = BackEndServerManager::instance();
    if (!m) return;
    // The player may have gained a guild while the create button was still showing, so this is
    // tested again here.
    if (m->MyGuildInfo) {
        SayTerm("UIConst_Guild44", UISystemMessage::kYellow);
        return;
    }
    // The price is told where the player decides, beside the gems they have.
    if (GuildPriceText) {
        const int64_t gems = Player::localPlayer ? Player::localPlayer->gem() : 0;
        // The localized text receives the price as its first argument and the gems owned as its
        // second.
        GuildPriceText->SetText(engine::Format(GameUtil::GetLocalizedText("UIConst_GuildUI_Price"), NeedGem, gems));
    }
    widgets::Show(CreatePanel, true);
}

void UIServerGuild::CreateClose() { widgets::Show(CreatePanel, false); }

// Creates the guild first and takes the gems only after the service has agreed, so a refused name
// costs nothing. An empty name or an absent player ends the call silently.
void UIServerGuild::CreateGuild() {
    Player* player = Player::localPlayer.get();
    const std::string name = GuildCreateInput ? GuildCreateInput->text() : std::string();
    if (name.empty() || !player) return;
    if (player->gem() < NeedGem) {
        // The message tells the shortfall: for a price of 500 and 120 gems it would say 380.
        const int64_t missing = static_cast<int64_t>(NeedGem) - player->gem();
        Say(engine::Format("{0} {1}", missing, GameUtil::GetLocalizedText("UIConst_Guild45")), UISystemMessage::kRed);
        return;
    }
    BackEndServerManager* m = BackEndServerManager::instance();
    if (!m || !m->CreateGuild(name)) {
        SayTerm("UIConst_Guild46", UISystemMessage::kRed);
        return;
    }
    // The charge is followed at once by a server save, so the stored player matches the guild just
    // made.
    player->AddGem(-static_cast<int64_t>(NeedGem), false, false);
    player->PlayerServerSave();
    SayTerm("UIConst_Guild47", UISystemMessage::kYellow);
    widgets::Show(CreatePanel, false);
    m = BackEndServerManager::instance();
    if (!m) return;
    m->GetMyGuildInfo();
    // The guild exists and is paid for even when its information cannot be read back; only the
    // opening of its page is skipped.
    if (!m->MyGuildInfo) return;
    // Both lists date from before the guild existed, so their next openings load again.
    guildRefreshTime = {};
    joinRefreshTime = {};
    // The id equals that of MyGuildInfo, so GuildInfoOpen treats the page as the player's own.
    GuildInfoOpen(m->MyGuildInfo->inDate, nullptr, false);
}

void UIServerGuild::MyGuildOpen() {
    BackEndServerManager* m = BackEndServerManager::instance();
    if (m && m->MyGuildInfo) GuildInfoOpen(m->MyGuildInfo->inDate, nullptr, false);
}

void UIServerGuild::SearchOpen() { widgets::Show(SearchPanel, true); }

void UIServerGuild::SearchClose() { widgets::Show(SearchPanel, false); }

// Looks a guild up by name to get its id, then opens its page. When nothing is found the search
// panel stays open for another try.
void UIServerGuild::SerarchGuild() {
    const std::string name = GuildSearchInput ? GuildSearchInput->text() : std::string();
    if (name.empty()) return;
    platform::BackendResult r = Ask([&](platform::BackendClient& c) { return c.GetGuildByName(name); });
    std::optional<std::string> id;
    if (r.IsSuccess() && r.json.is_object()) id = protocol::ReadS(r.json, "guildInDate");
    // The input needs no null test here: a non-empty name can only have come from it. It is
    // cleared whether or not a guild was found.
    GuildSearchInput->SetText("");
    if (id) {
        widgets::Show(SearchPanel, false);
        GuildInfoOpen(*id, nullptr, false);
    } else {
        SayTerm("UIConst_Guild30", kWhite);
    }
}

// Picks the record to show, makes sure its members are loaded, then fills the page. The player's
// own guild is always shown from MyGuildInfo, whatever record was passed. Another guild uses the
// passed record unless there is none or reload is set, in which case it is fetched. In members, no
// value and an empty list differ: empty means they are still to be loaded, no value sends the
// player back to the guild list.
void UIServerGuild::GuildInfoOpen(const std::string& guildInDate, GuildPtr guild, bool reload) {
    BackEndServerManager* m = BackEndServerManager::instance();
    if (!m) return;
    bool own = false;
    if (m->MyGuildInfo && m->MyGuildInfo->inDate == guildInDate) {
        if (reload) {
            // The fetched record replaces the shared one, so the rest of the game sees the
            // reloaded guild too.
            m->MyGuildInfo = m->GetOtherGuildInfo(guildInDate);
            Log::Debug("정보로드");
            if (!m->MyGuildInfo) {
                // With MyGuildInfo now null, the guild panel asks for the player's guild again and
                // sets its buttons by the answer.
                GuildPanelOpen();
                return;
            }
        }
        guild = m->MyGuildInfo;
        // For the own guild a missing member list is loaded as well as an empty one, so a record
        // without members gets one attempt before the test below.
        if (!guild->members || guild->members->empty()) {
            guild->members = m->GuildMemberDataGet(guild->inDate);
            Log::Debug("정보 맴버 로드");
        }
        own = true;
    } else if (!guild || reload) {
        guild = m->GetOtherGuildInfo(guildInDate);
        Log::Debug("정보로드");
        if (!guild) {
            GuildPanelOpen();
            return;
        }
    }
    if (!guild->members) {
        // The guild is removed from the list by identity or by id, since a fetched record is a
        // different object from the row's. The redraw then no longer offers it.
        std::erase_if(guildList, [&](const GuildPtr& g) { return g == guild || g->inDate == guild->inDate; });
        GuildPanelOpen();
        return;
    }
    // Some callers pass shownGuildInDate itself as guildInDate, so the parameter changes with this
    // assignment. The code below uses the guild record and must not rely on the parameter for the
    // former page.
    shownGuildInDate = guild->inDate;
    shownGuild = guild;
    // This is the path of another guild whose record came with an empty list. The result is kept
    // in the shared record, so opening the same row again does not load the members twice.
    if (guild->members->empty()) {
        guild->members = m->GuildMemberDataGet(guild->inDate);
        Log::Debug("정보 맴버 로드");
    }
    std::vector<GuildUserInfo> shown =
        guild->members ? GuildMemberOrder(*guild->members) : std::vector<GuildUserInfo>{};
    // The scroll list is built on the first opening and only given new contents later. The flag
    // stays false while a widget is absent, so a later opening tries again.
    if (!memberInfoScrollReady) {
        if (guildInfoDynamicScrollRect && GuildMemberInfoSlotPrefab) {
            memberInfoScroll.spacing = 5;
            memberInfoScroll.Initiate(guildInfoDynamicScrollRect.get(), std::move(shown), 0,
                                      GuildMemberInfoSlotPrefab.get());
            memberInfoScrollReady = true;
        }
    } else {
        memberInfoScroll.ChangeList(std::move(shown), 0, true);
    }
    if (GuildNameText) GuildNameText->SetText(engine::EscapeRichText(guild->guildName));
    if (GuildMemberCountText) GuildMemberCountText->SetText(engine::Format("{0}/100", guild->memberCount));
    // The page is reused between guilds, so the buttons start hidden and only those that fit the
    // player's role are turned on.
    widgets::Show(GuildExitButton, false);
    widgets::Show(GuildJoinButton, false);
    widgets::Show(ManagerButton, false);
    if (own) {
        // The player's role is read from the member list, not from the guild record, so the
        // members must be loaded by now.
        const GuildUserInfo* me = FindMember(guild->members, m->MyNickName);
        if (!me) {
            SayTerm("UIConst_Guild43", UISystemMessage::kRed);
            return;
        }
        // The master and vice managers get the manager button; a plain member gets only the exit
        // button.
        if (me->position != GuildPosition::Member) widgets::Show(ManagerButton, true);
        widgets::Show(GuildExitButton, true);
    } else {
        widgets::Show(GuildJoinButton, true);
    }
    widgets::Show(GuildInfoPanel, true);
}

void UIServerGuild::GuildInfoClose() {
    // An empty id means that no page is shown: GuildJoin and GuildExit test for it before they
    // call the service.
    shownGuildInDate.clear();
    shownGuild = nullptr;
    widgets::Show(GuildInfoPanel, false);
    // The guild list under the page is drawn again, as the player sees it now: a request accepted while the page
    // was open makes the guild the player's own.
    if (GuildPanel && GuildPanel->activeSelf()) GuildPanelOpen();
}

void UIServerGuild::RefreshButtonOn() {
    if (!BackEndServerManager::instance()) return;
    // A refused press does not move the time, so repeated tapping does not lengthen the minute.
    if (!LoadDue(refreshButtonTime, std::chrono::minutes(1))) {
        SayTerm("UIConst_Guild57", UISystemMessage::kYellow);
        return;
    }
    Log::Debug("길드 리프레쉬 버튼 눌림");
    // The reload flag makes even the player's own guild be fetched instead of reused.
    GuildInfoOpen(shownGuildInDate, nullptr, true);
}

void UIServerGuild::GuildJoin() {
    if (shownGuildInDate.empty()) {
        widgets::Show(GuildInfoPanel, false);
        return;
    }
    const std::string id = shownGuildInDate;
    platform::BackendResult r = Ask([&](platform::BackendClient& c) { return c.ApplyGuild(id); });
    if (r.IsSuccess()) {
        SayTerm("UIConst_Guild55", UISystemMessage::kYellow);
        // Passing no record fetches the guild again after the request was sent.
        GuildInfoOpen(shownGuildInDate, nullptr, false);
        return;
    }
    // Four status codes have a message of their own. Any other failure, such as the "0" of an
    // absent client, closes the page without one.
    const char* term = r.statusCode == "403"   ? "UIConst_Guild51"
                       : r.statusCode == "409" ? "UIConst_Guild52"
                       : r.statusCode == "412" ? "UIConst_Guild53"
                       : r.statusCode == "429" ? "UIConst_Guild54"
                                               : nullptr;
    if (term) SayTerm(term, UISystemMessage::kRed);
    widgets::Show(GuildInfoPanel, false);
}

// Leaves the player's own guild. The page closes whether or not the service agreed, but the cached
// guild is dropped only on success.
void UIServerGuild::GuildExit() {
    BackEndServerManager* m = BackEndServerManager::instance();
    if (!m || !m->MyGuildInfo) return;
    if (shownGuildInDate.empty()) {
        widgets::Show(GuildInfoPanel, false);
        return;
    }
    platform::BackendResult r = Ask([](platform::BackendClient& c) { return c.WithdrawGuild(); });
    if (r.IsSuccess()) {
        SayTerm("UIConst_Guild50", UISystemMessage::kYellow);
        // Clearing the guild before the panel is redrawn makes GuildPanelOpen ask the service
        // again and offer the create button if there is none.
        m->MyGuildInfo = nullptr;
        guildRefreshTime = {};
        joinRefreshTime = {};
    } else {
        // Code 412 has a message of its own; other failures share one.
        SayTerm(r.statusCode == "412" ? "UIConst_Guild48" : "UIConst_Guild49", UISystemMessage::kRed);
    }
    widgets::Show(GuildInfoPanel, false);
    // The guild list under the page is drawn again: a player who left is offered a guild of their own, and the
    // guild's row counts one fewer.
    if (r.IsSuccess() && GuildPanel && GuildPanel->activeSelf()) GuildPanelOpen();
}

// Orders the members for display: the master, then the vice managers, then the plain members, each
// group by nickname. Given members bo and Al, vice manager kim and master zed, the result is zed,
// kim, Al, bo.
std::vector<GuildUserInfo> UIServerGuild::GuildMemberOrder(const std::vector<GuildUserInfo>& members) {
    std::vector<GuildUserInfo> out;
    auto master = std::find_if(members.begin(), members.end(),
                               [](const GuildUserInfo& m) { return m.position == GuildPosition::Master; });
    // Without a master the result is empty, even if other members exist. Only the first master
    // found is listed.
    if (master == members.end()) return out;
    out.push_back(*master);
    for (GuildPosition p : {GuildPosition::ViceManager, GuildPosition::Member}) {
        std::vector<GuildUserInfo> group;
        for (const auto& m : members)
            if (m.position == p) group.push_back(m);
        // Names compare byte by byte, so capital Latin letters come before small ones and no
        // language's own ordering applies.
        std::stable_sort(group.begin(), group.end(),
                         [](const GuildUserInfo& a, const GuildUserInfo& b) { return a.nickName < b.nickName; });
        out.insert(out.end(), group.begin(), group.end());
    }
    return out;
}

// Lists the members of the record on the page without a request, so whoever changes the members
// must update shownGuild first.
void UIServerGuild::GuildManagerPanelOpen() {
    if (!shownGuild) return;
    std::vector<GuildUserInfo> shown =
        shownGuild->members ? GuildMemberOrder(*shownGuild->members) : std::vector<GuildUserInfo>{};
    if (!memberManagerScrollReady) {
        if (guildManagerDynamicScrollRect && GuildMemberManagerSlotPrefab) {
            memberManagerScroll.spacing = 5;
            memberManagerScroll.Initiate(guildManagerDynamicScrollRect.get(), std::move(shown), 0,
                                         GuildMemberManagerSlotPrefab.get());
            memberManagerScrollReady = true;
        }
    } else {
        memberManagerScroll.ChangeList(std::move(shown), 0, true);
    }
    widgets::Show(ManagerPanel, true);
}

void UIServerGuild::GuildManagerPanelClose() { widgets::Show(ManagerPanel, false); }

// Opens the actions for one member after checking the player's rights. The player's position comes
// from MyGuildInfo, while the target's comes from the row tapped.
void UIServerGuild::ManagerPopUPOpen(const GuildUserInfo& member) {
    BackEndServerManager* m = BackEndServerManager::instance();
    if (!m || !m->MyGuildInfo) return;
    const GuildUserInfo* me = FindMember(m->MyGuildInfo->members, m->MyNickName);
    if (!me) {
        SayTerm("UIConst_CommonError_1", UISystemMessage::kRed);
        return;
    }
    // This test comes before the position tests, so tapping oneself gives the same message at
    // every rank.
    if (member.nickName == me->nickName) {
        SayTerm("UIConst_Guild36", UISystemMessage::kRed);
        return;
    }
    // A vice manager may act on plain members only.
    if (me->position == GuildPosition::ViceManager &&
        (member.position == GuildPosition::Master || member.position == GuildPosition::ViceManager)) {
        SayTerm("UIConst_Guild38", UISystemMessage::kRed);
        return;
    }
    if (me->position == GuildPosition::Member) {
        SayTerm("UIConst_Guild37", UISystemMessage::kRed);
        return;
    }
    // The selection is a copy, so it outlives changes to the member list until Manage reads its
    // id.
    selectedMember = member;
    if (ManagerPopUPNickNameText) ManagerPopUPNickNameText->SetText(engine::EscapeRichText(member.nickName));
    if (ManagerPopUPPositionNameText)
        ManagerPopUPPositionNameText->SetText(
            GameUtil::GetLocalizedText(UIServerGuildMemberSlot::PositionTerm(member.position)));
    if (ManagerPopUPIconImage) ManagerPopUPIconImage->color = PositionColor(member.position);
    widgets::Show(ManagerPopUPMasterButton, false);
    widgets::Show(ManagerPopUPViceButton, false);
    widgets::Show(ManagerPopUPReleaseViceButton, false);
    // Only the master sees the rank actions. A vice manager can be made master or released, while
    // a plain member can only be made vice manager, so handing over the guild here takes that step
    // first.
    if (me->position == GuildPosition::Master) {
        if (member.position == GuildPosition::ViceManager) {
            widgets::Show(ManagerPopUPMasterButton, true);
            widgets::Show(ManagerPopUPReleaseViceButton, true);
        } else if (member.position == GuildPosition::Member) {
            widgets::Show(ManagerPopUPViceButton, true);
        }
    }
    // Everyone who passed the tests above may expel: the master any other member, a vice manager
    // plain members.
    widgets::Show(ManagerPopUPDeleteButton, true);
    widgets::Show(ManagerPopUPPanel, true);
}

void UIServerGuild::ManagerPopUPClose() {
    selectedMember.reset();
    widgets::Show(ManagerPopUPPanel, false);
}

void UIServerGuild::NominateMaster() { Manage(ManageAction::NominateMaster); }
void UIServerGuild::NominateViceMaster() { Manage(ManageAction::NominateViceMaster); }
void UIServerGuild::ReleaseViceMaster() { Manage(ManageAction::ReleaseViceMaster); }
void UIServerGuild::ExpelMember() { Manage(ManageAction::Expel); }

// Carries out the four member actions. The lambda captures by reference, which holds because Ask
// runs it before returning. Whatever the answer, the guild is then loaded again, so the page shows
// the positions the service has.
void UIServerGuild::Manage(ManageAction action) {
    BackEndServerManager* m = BackEndServerManager::instance();
    if (!m || !m->MyGuildInfo) return;
    const std::string target = selectedMember ? selectedMember->inDate : std::string();
    platform::BackendResult r = Ask([&](platform::BackendClient& c) {
        switch (action) {
            case ManageAction::NominateMaster:
                return c.NominateMaster(target);
            case ManageAction::NominateViceMaster:
                return c.NominateViceMaster(target);
            case ManageAction::ReleaseViceMaster:
                return c.ReleaseViceMaster(target);
            case ManageAction::Expel:
                // Expelling leaves the switch and falls to the return below it, so the lambda
                // returns a result on every path.
                break;
        }
        return c.ExpelMember(target);
    });
    // Indexed by the action's numeric value, so the order must follow the enumerators of
    // ManageAction, starting at zero.
    static constexpr const char* kDone[] = {"UIConst_Guild39", "UIConst_Guild40", "UIConst_Guild41", "UIConst_Guild42"};
    if (r.IsSuccess()) {
        SayTerm(kDone[static_cast<int>(action)], UISystemMessage::kYellow);
    } else {
        // A refusal is shown as one, never as the action's success.
        Log::Info("{}", r.message);
        widgets::Show(ManagerPopUPPanel, false);
        SayTerm("UIConst_CommonError_1", UISystemMessage::kRed);
    }
    // The times are reset after a refusal as well, since the lists on display may be what was out
    // of date.
    guildRefreshTime = {};
    joinRefreshTime = {};
    if (action == ManageAction::NominateMaster) widgets::Show(GuildInfoPanel, false);
    widgets::Show(ManagerPanel, false);
    widgets::Show(ManagerPopUPPanel, false);
    // The cached guild is dropped before loading, so a failed load leaves none and MyGuildOpen
    // then does nothing instead of showing the old positions.
    m->MyGuildInfo = nullptr;
    m->GetMyGuildInfo();
    MyGuildOpen();
}

// Loads the requests if due and shows them. With none waiting it gives a message, and a panel not
// yet open stays closed.
void UIServerGuild::GuildJoinPanelOpen() {
    if (!shownGuild) return;
    GuildJoinListRefresh();
    if (joinUserList.empty()) {
        SayTerm("UIConst_Guild63", kWhite);
        // Requests already answered leave the open list: it never offers one that is no longer waiting.
        if (joinRequestScrollReady && JoinManagerPanel && JoinManagerPanel->activeSelf())
            joinRequestScroll.ChangeList(joinUserList, 0, true);
        return;
    }
    if (!joinRequestScrollReady) {
        if (guildJoinDynamicScrollRect && guildJoinSlotPrefab) {
            joinRequestScroll.spacing = 5;
            joinRequestScroll.Initiate(guildJoinDynamicScrollRect.get(), joinUserList, 0, guildJoinSlotPrefab.get());
            joinRequestScrollReady = true;
        }
    } else {
        joinRequestScroll.ChangeList(joinUserList, 0, true);
    }
    widgets::Show(JoinManagerPanel, true);
}

void UIServerGuild::GuildJoinPanelClose() { widgets::Show(JoinManagerPanel, false); }

void UIServerGuild::GuildJoinListRefresh() {
    // Unlike the guild list, an empty request list does not reset the time: a second look within
    // the minute repeats the message without asking the service. JoinApply and JoinDelete reset it
    // themselves.
    if (!LoadDue(joinRefreshTime, std::chrono::minutes(1))) return;
    platform::BackendResult r = Ask([](platform::BackendClient& c) { return c.GetGuildApplicants(); });
    auto rows = r.json.is_object() ? r.json.find("rows") : r.json.end();
    if (!r.IsSuccess() || !r.json.is_object() || rows == r.json.end() || !rows->is_array()) {
        SayTerm("UIConst_Guild56", kWhite);
        widgets::Show(JoinManagerPanel, false);
        return;
    }
    // Only a readable answer replaces the requests, and applicants whose row cannot be read are
    // left out.
    joinUserList.clear();
    for (const auto& row : *rows)
        if (auto request = GuildJoinUserInfo::FromApplicantRow(row)) joinUserList.push_back(std::move(*request));
}

// Accepts a request, then brings the request list, the guild page and an open manager panel up to
// date in that order.
void UIServerGuild::JoinApply(const GuildJoinUserInfo& request) {
    if (!shownGuild) return;
    const GuildJoinUserInfo req = request;
    platform::BackendResult r = Ask([&](platform::BackendClient& c) { return c.ApproveApplicant(req.inDate); });
    if (!r.IsSuccess()) {
        SayTerm("UIConst_Guild58", kWhite);
        // A refusal may mean the request is no longer waiting, so the list is loaded again at
        // once.
        joinRefreshTime = {};
        GuildJoinPanelOpen();
        return;
    }
    Say(engine::EscapeRichText(req.nickName) + " " + GameUtil::GetLocalizedText("UIConst_Guild59"),
        UISystemMessage::kYellow);
    // This must precede GuildJoinPanelOpen: within the minute LoadDue would refuse the load, and
    // the answered request would stay in the list.
    joinRefreshTime = {};
    // The guild list counts the accepted member at its next opening.
    guildRefreshTime = {};
    GuildJoinPanelOpen();
    Log::Debug("정보 맴버 로드");
    BackEndServerManager* m = BackEndServerManager::instance();
    if (!m) return;
    auto members = m->GuildMemberDataGet(shownGuildInDate);
    // The stored guild is left untouched when the members could not be loaded or the player's
    // guild is no longer known.
    if (members && m->MyGuildInfo) {
        // The count tells the members just loaded, the accepted one among them.
        m->MyGuildInfo->memberCount = static_cast<int32_t>(members->size());
        m->MyGuildInfo->members = std::move(members);
        // Makes shownGuild the updated record, which the manager panel draws from, so it has to
        // run before that panel is refreshed.
        MyGuildOpen();
        // The member list the requests were opened from takes in the accepted member at once.
        if (ManagerPanel && ManagerPanel->activeSelf()) GuildManagerPanelOpen();
    }
}

// Rejects a request and reloads the list whether or not the service agreed; only success gives a
// message of its own. Membership does not change, so the guild list's load time is left alone.
void UIServerGuild::JoinDelete(const GuildJoinUserInfo& request) {
    if (!shownGuild) return;
    const GuildJoinUserInfo req = request;
    platform::BackendResult r = Ask([&](platform::BackendClient& c) { return c.RejectApplicant(req.inDate); });
    if (r.IsSuccess())
        Say(engine::EscapeRichText(req.nickName) + " " + GameUtil::GetLocalizedText("UIConst_Guild60"), kWhite);
    joinRefreshTime = {};
    GuildJoinPanelOpen();
}

}  // namespace game
