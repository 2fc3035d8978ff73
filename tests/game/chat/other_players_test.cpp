/*
 * Checks how other players come onto the stage from sync records, and how those records travel
 * between clients. StageManager::AddChatPlayer takes a record, refuses impossible values, caches
 * the rest and spawns, updates or removes an OtherPlayer. Some tests call it directly; the online
 * ones send records as text through a real presence service, where SyncServerManager receives them
 * and publishes the local player's own state. Spawns, chunk refreshes and walking run on game
 * time, so the world is stepped between a record and such an effect.
 */
#include <cmath>
#include <limits>

#include "engine/render/sprite_renderer.hpp"
#include "engine/text/format.hpp"
#include "game/backend/sync_server_manager.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/chat/chat_services.hpp"
#include "game/chat/ui/chat_screen.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/chat/ui/ui_detail_chatting.hpp"
#include "game/core/animation/sprite_fields.hpp"
#include "game/data/game_util.hpp"
#include "game/monsters/summon.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/party/ui_party_popup.hpp"
#include "game/stage/other_player.hpp"
#include "platform/realtime/realtime_chat_client.hpp"
#include "tests/game/stage/stage_fixture.hpp"
#include "tests/game/startup/portrait_fit.hpp"
#include "tests/support/backend_service_fixture.hpp"
#include "tests/support/patience.hpp"

using namespace game;
namespace rt = protocol::realtime;

namespace {

// Other players shown in the town from their sync records, around a local player at (-200, 200).
class OtherPlayers : public stage_test::StageTest {
protected:
    OtherPlayers() {
        RegisterCoreComponents();
        link = MakeBackendLink();
        // Records under this nickname are the player's own and must not put a second figure on the
        // stage, so it has to be set before a test adds any.
        link->MyNickName = "amy";
        // The light chunks around the player are taken once a second.
        world->StepSeconds(1.1);
    }
    // These are static and would carry over into the next test: the event settings that some tests
    // change, and pointers to components whose world is going away.
    ~OtherPlayers() override {
        BackEndServerManager::EventCache.Clear();
        UIChatting::instance() = nullptr;
        SyncServerManager::instance() = nullptr;
    }

    // Builds a record that passes the checks: it shares the local player's stage area and advance,
    // and its speed, damage and level are in range. Tests then change just the fields they are
    // about.
    rt::ChattSyncInfo State(float x, float y) const {
        rt::ChattSyncInfo s;
        s.CostumeIndex = 1;
        s.CostumeLevel = 1;
        s.PositionX = x;
        s.PositionY = y;
        s.LocationArea = StageManager::Instance().stageIndex;
        s.AdvanceArea = player->Advance;
        s.Damage = 120;
        s.Level = 9;
        s.Speed = 3.2f;
        return s;
    }
    // Gives null for a name that is not there as well as for an entry whose player is gone. The
    // result is a bare pointer; a test that outlives the player holds an engine::Ref instead,
    // which turns empty when the player is destroyed.
    OtherPlayer* Shown(const std::string& name) const {
        auto& players = StageManager::Instance().chatPlayers;
        auto it = players.find(name);
        return it == players.end() ? nullptr : it->second.get();
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& m : UISystemMessage::Instance()->messageQueue()) out.push_back(m.message);
        return out;
    }

    BackEndServerManager* link = nullptr;
};

}  // namespace

TEST_F(OtherPlayers, RecordsOutsideTheWorldOrWithImpossibleValuesAreIgnored) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        rt::ChattSyncInfo state;
        const char* why;
    };
    // Starts from an acceptable record and spoils one field, so a refusal can come only from that
    // field.
    auto with = [&](auto change) {
        rt::ChattSyncInfo s = State(-195, 200);
        change(s);
        return s;
    };
    const Case cases[] = {
        {with([&](auto& s) { s.PositionX = inf; }), "an infinite x"},
        {with([&](auto& s) { s.PositionY = 1e30f; }), "a huge y"},
        {with([&](auto& s) { s.PositionX = std::nanf(""); }), "a NaN x"},
        {with([&](auto& s) { s.Speed = std::nanf(""); }), "a NaN speed"},
        {with([&](auto& s) { s.Speed = 11; }), "a speed above 10"},
        {with([&](auto& s) { s.Damage = -1; }), "a negative damage"},
        {with([&](auto& s) { s.Damage = 1e19; }), "a damage above 1e18"},
        {with([&](auto& s) { s.Level = 0; }), "a level below 1"},
    };
    StageManager& stage = StageManager::Instance();
    for (const Case& c : cases) {
        // The name is the same for all cases, so a refused record that stayed in the cache would
        // also show up in the cases after it.
        stage.AddChatPlayer("bob", c.state);
        EXPECT_FALSE(stage.TryGetCachedChatPlayerInfos("bob")) << c.why;
    }
    // The unspoiled record passes under the same name: the refusals left no mark against bob, and
    // the cases were not turned down for something they share.
    stage.AddChatPlayer("bob", State(-195, 200));
    EXPECT_TRUE(stage.TryGetCachedChatPlayerInfos("bob"));
    EXPECT_TRUE(Shown("bob"));
}

TEST_F(OtherPlayers, APlayerAppearsMovesChangesCostumeAndGoesWhenHidden) {
    StageManager& stage = StageManager::Instance();
    stage.AddChatPlayer("amy", State(-195, 200));
    EXPECT_FALSE(Shown("amy")) << "the player's own records show nobody";
    stage.AddChatPlayer("bob", State(-195, 200));
    OtherPlayer* bob = Shown("bob");
    ASSERT_TRUE(bob);
    EXPECT_EQ(bob->gameObject()->name, "bob");
    EXPECT_FLOAT_EQ(bob->transform()->position().x, -195);
    EXPECT_DOUBLE_EQ(bob->Damage_NonBuff(), 120);
    world->StepSeconds(1.1);
    EXPECT_TRUE(bob->isPlayerInside);

    // A later record sets movePoint, and the position follows over the next frames. From (-195,
    // 200) to (-190, 204) is about 6.4 units; four seconds are allowed for the walk.
    stage.AddChatPlayer("bob", State(-190, 204));
    EXPECT_EQ(bob->movePoint, (engine::Vector2{-190, 204}));
    world->StepSeconds(4);
    EXPECT_NEAR(bob->transform()->position().x, -190, 0.5);
    EXPECT_NEAR(bob->transform()->position().y, 204, 0.5);

    rt::ChattSyncInfo changed = State(-190, 204);
    // Both records name costume 1, so level 5 replaces level 3 in the one entry. Adding an entry
    // for every change would let the list grow without end.
    changed.CostumeLevel = 3;
    stage.AddChatPlayer("bob", changed);
    changed.CostumeLevel = 5;
    stage.AddChatPlayer("bob", changed);
    ASSERT_EQ(bob->costumes.size(), 1u) << "one record per costume";
    EXPECT_EQ(bob->costumes[0].Level, 5);
    EXPECT_EQ(bob->otherPlayerCostumeLevel, 5);

    // The reference is taken before the removal, since Shown finds nothing afterwards. It shows
    // that the object itself is destroyed, not merely taken out of the map.
    engine::Ref<OtherPlayer> gone(bob);
    rt::ChattSyncInfo hidden = State(-190, 204);
    // BattleType 4 takes the player off the stage and out of the cache. The record is given twice
    // because a hidden player may go on publishing, and a repeat must not bring bob back.
    hidden.BattleType = 4;
    stage.AddChatPlayer("bob", hidden);
    EXPECT_FALSE(Shown("bob"));
    EXPECT_FALSE(stage.TryGetCachedChatPlayerInfos("bob"));
    stage.AddChatPlayer("bob", hidden);
    world->Step();
    EXPECT_FALSE(gone);
    EXPECT_FALSE(stage.activeChatPlayers.count("bob"));
}

TEST_F(OtherPlayers, AtMostOnePlayerIsSpawnedAFrame) {
    StageManager& stage = StageManager::Instance();
    stage.AddChatPlayer("bob", State(-195, 200));
    stage.AddChatPlayer("carl", State(-196, 201));
    // bob gets this frame's spawn within the call itself, while carl waits in pendingChatPlayers
    // until a later frame. A crowd arriving at once is spread over several frames this way.
    EXPECT_TRUE(Shown("bob"));
    EXPECT_FALSE(Shown("carl"));
    EXPECT_TRUE(stage.pendingChatPlayers.count("carl"));
    world->Step(2);
    EXPECT_TRUE(Shown("carl"));
    EXPECT_TRUE(stage.pendingChatPlayers.empty());
}

TEST_F(OtherPlayers, RemovedPlayersGiveBackTheirPlaceAmongTheShown) {
    StageManager& stage = StageManager::Instance();
    link->EventCache.chatMaxActivePlayer = 2;
    for (const char* name : {"p1", "p2"}) {
        stage.AddChatPlayer(name, State(-195, 200));
        world->Step(2);
    }
    world->StepSeconds(1.1);
    EXPECT_EQ(stage.activeChatPlayers.size(), 2u);
    // The player walks far away (no warp, whose full refresh keeps no left chunk): the chunks are left and swept
    // after their ten seconds.
    player->Entity::WarpPosition({150, 600});
    // Thirteen seconds cover the refresh that notices the left chunks and the ten seconds after
    // which they are swept.
    world->StepSeconds(13);
    EXPECT_FALSE(Shown("p1"));
    EXPECT_FALSE(Shown("p2"));
    // If p1 and p2 were still counted here, the limit of 2 would be used up and p3, though only
    // two units from the player, would get no place.
    EXPECT_TRUE(stage.activeChatPlayers.empty());
    stage.AddChatPlayer("p3", State(152, 600));
    world->StepSeconds(1.1);
    ASSERT_TRUE(Shown("p3"));
    EXPECT_TRUE(Shown("p3")->isPlayerInside);
}

TEST_F(OtherPlayers, PartyInvitationsFollowTheLevelAndSizeRules) {
    StageManager& stage = StageManager::Instance();
    rt::ChattSyncInfo high = State(-195, 200);
    // The level limit lies between the two guests: ten above the local player is refused, nine is
    // accepted.
    high.Level = player->level + 10;
    stage.AddChatPlayer("high", high);
    world->Step(2);
    rt::ChattSyncInfo near = State(-196, 201);
    near.Level = player->level + 9;
    stage.AddChatPlayer("near", near);
    world->Step(2);
    OtherPlayer* tooHigh = Shown("high");
    OtherPlayer* ok = Shown("near");
    ASSERT_TRUE(tooHigh && ok);
    // A new message component starts with an empty queue, so the list compared below holds just
    // the texts of these three calls, in order: the level refusal, the invitation with the guest's
    // name and the repeated invitation.
    UISystemMessage::Instance()->ResetForTests();
    world->Create("SystemMessage")->AddComponent<UISystemMessage>();
    EXPECT_FALSE(player->EnableChatPlayerParty(tooHigh, true));
    player->InviteChatPlayerParty(ok);
    // This guest is still pending from the call before, so the repeat adds a message but no second
    // entry.
    player->InviteChatPlayerParty(ok);
    EXPECT_EQ(player->pendingPartyInvites.size(), 1u);
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{GameUtil::GetLocalizedText("UIConst_LeftWindow_18"),
                                        engine::Format(GameUtil::GetLocalizedText("UIConst_LeftWindow_13"), "near"),
                                        GameUtil::GetLocalizedText("UIConst_LeftWindow_11")}));
    // The guest joins after a delay in game time. Within 8.5 seconds the name has left the pending
    // list and the guest is a party member.
    world->StepSeconds(8.5);
    EXPECT_TRUE(player->HasPartyMember("near"));
    EXPECT_TRUE(ok->isLocalParty);
    EXPECT_TRUE(player->pendingPartyInvites.empty());
    // A member that goes away is kicked as it goes.
    StageManager::Instance().RemoveChatOtherPlayerEntity(ok);
    EXPECT_FALSE(player->HasPartyMember("near"));
}

TEST_F(OtherPlayers, ThePartyPopupListsNearPlayersAndOpensAWhisperOnTheirTab) {
    engine::GameObject* canvasHolder = world->Create("ChatRoot");
    UIChatting* chat = BuildChatScreen(canvasHolder->transform(), nullptr);
    ASSERT_TRUE(chat);
    UIPartyPopup* popup = PanelScreens::Of(*manager).partyPopup.get();
    ASSERT_TRUE(popup);
    // The lock in the event settings makes Open leave the panel closed; it is lifted again before
    // the popup is opened for real.
    link->EventCache.partyPopupLock = 1;
    popup->Open();
    EXPECT_FALSE(popup->panel->activeSelf());
    link->EventCache.partyPopupLock = 0;

    StageManager& stage = StageManager::Instance();
    // bob is ten units away at level 20; carl, added later, is two units away at level 9. Both
    // sort orders must put carl first, so a list that merely kept the order of arrival would fail.
    rt::ChattSyncInfo far = State(-190, 200);
    far.Level = 20;
    stage.AddChatPlayer("bob", far);
    world->Step(2);
    stage.AddChatPlayer("carl", State(-198, 200));
    world->Step(2);
    world->StepSeconds(1.1);
    popup->Open();
    ASSERT_TRUE(popup->panel->activeSelf());
    ASSERT_EQ(popup->nearPlayerList.size(), 2u);
    EXPECT_EQ(popup->nearPlayerList[0]->GetName(), "carl") << "nearest first";
    ASSERT_EQ(popup->nearPlayerContent->childCount(), 2);
    for (int i = 0; i < 2; ++i) {
        auto* row = popup->nearPlayerContent->GetChild(i)->gameObject()->GetComponent<UIPartyPopupSlot>();
        EXPECT_TRUE(portrait_test::FitsItsSprite(row->pivotSetter.get(), row->img_preview.get())) << "row " << i;
    }
    popup->OnClickSortLevel();
    EXPECT_EQ(popup->nearPlayerList[0]->GetName(), "carl") << "lowest level first";
    EXPECT_EQ(popup->nearPlayerList[1]->GetName(), "bob");

    // The index counts in the list as it is sorted now, so 1 is bob. The popup closes and hands
    // over to the chat window, which is why the chat screen was built first.
    popup->OnClickNearWhisper(1);
    EXPECT_FALSE(popup->isShow);
    ASSERT_TRUE(chat->detailChatting->isOpen());
    EXPECT_EQ(chat->detailChatting->currentTabType, ChatType::Whisper);
    EXPECT_EQ(chat->detailChatting->currentWhisperTarget, "bob");
}

namespace {

// Another player's client on the presence bus, publishing states in the game's format.
struct PresenceSide : platform::PresenceListener {
    // connection is declared before client because the client is built on it and must be destroyed
    // first. The client also gets this object as its listener, so a PresenceSide has to stay where
    // it was made.
    explicit PresenceSide(platform::RealtimeEndpoint endpoint)
        : connection(std::move(endpoint)), client(connection, *this) {}
    void OnError(int, const std::string&) override {}
    void OnConntected() override { connected = true; }
    void OnDisconnected() override { connected = false; }
    void OnChannels(const std::vector<rt::PresenceChannelInfo>& list) override { channels = list; }
    void OnSubscribed(const std::string& channel) override { subscribed = channel; }
    void OnUnSubscribed(const std::string&) override {}
    void OnPublicMessage(const platform::PresenceMessageInfo& info, const std::string& text) override {
        // Text that does not parse as a state is skipped, so heard holds only readable records,
        // paired with the user name that came with the message.
        if (auto state = rt::ChattSyncInfo::FromWireText(text)) heard.emplace_back(info.userName, *state);
    }
    platform::RealtimeConnection connection;
    platform::RealtimePresenceClient client;
    bool connected = false;
    std::vector<rt::PresenceChannelInfo> channels;
    std::string subscribed;
    std::vector<std::pair<std::string, rt::ChattSyncInfo>> heard;
};

// The game's presence link on the real service, with a second client "bob" in the same channel.
class OtherPlayersOnline : public OtherPlayers {
protected:
    // One ChatServices serves both chat and presence, so the two share a socket; the reconnect
    // test depends on that. Only bob's token is kept here, and the tests build his client
    // themselves.
    OtherPlayersOnline() {
        const std::string amyToken = backend.Player("amy-id", "amy").accessToken;
        bobToken = backend.Player("bob-id", "bob").accessToken;
        services = world->Create("ChatServices")->AddComponent<ChatServices>();
        services->Open(Endpoint(amyToken));
        sync = world->Create("SyncServerManager")->AddComponent<SyncServerManager>();
        sync->chatServices = services;
    }
    platform::RealtimeEndpoint Endpoint(const std::string& token) {
        platform::RealtimeEndpoint e;
        e.port = backend.port();
        e.token = [token] { return token; };
        return e;
    }
    template <typename Pred>
    bool StepUntil(Pred pred, PresenceSide* other = nullptr) {
        // The deadline is in real time because the service answers in real time, however many
        // frames that takes. The condition is checked after the frame and the other client's turn,
        // so it sees what both have just received. The short sleep leaves the processor to the
        // service.
        auto deadline = std::chrono::steady_clock::now() + test_support::kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            world->Step();
            if (other) other->client.Service();
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // The game enters its presence channel and bob joins it; the channel's name, empty when a step failed.
    std::string BobInTheGamesChannel(PresenceSide& bob) {
        // The game has to choose its channel first, because bob learns the name from its status.
        // He must then be connected before he subscribes, and his subscription confirmed before
        // the name is returned, or messages sent right afterwards could be missed.
        world->StepSeconds(10.5);
        if (!StepUntil([&] { return sync->serverStatus.state == SyncServerState::ChannelConnect; })) return {};
        const std::string channel = sync->serverStatus.channel->channelName;
        bob.client.Connect();
        if (!StepUntil([&] { return bob.connected; }, &bob)) return {};
        bob.client.Subscribe(channel);
        if (!StepUntil([&] { return !bob.subscribed.empty(); }, &bob)) return {};
        return channel;
    }

    test_support::BackendService backend;
    std::string bobToken;
    ChatServices* services = nullptr;
    SyncServerManager* sync = nullptr;
};

}  // namespace

TEST_F(OtherPlayersOnline, TwoClientsSeeEachOtherThroughThePresenceChannel) {
    PresenceSide bob(Endpoint(bobToken));
    const std::string channel = BobInTheGamesChannel(bob);
    ASSERT_FALSE(channel.empty());

    // What the game publishes reaches bob under the signed-in nickname.
    ASSERT_TRUE(StepUntil([&] { return !bob.heard.empty(); }, &bob));
    EXPECT_EQ(bob.heard.back().first, "amy");
    // The local player stands at x -200, so bob hears the live position and not a default.
    EXPECT_FLOAT_EQ(bob.heard.back().second.PositionX, -200);

    // From here a record makes the whole trip: written as text, sent through the service, read by
    // the sync manager and shown by the stage.
    ASSERT_TRUE(bob.client.PublishMessage(channel, State(-195, 201).ToWireText()));
    ASSERT_TRUE(StepUntil([&] { return Shown("bob") != nullptr; }, &bob));
    engine::Ref<OtherPlayer> shown(Shown("bob"));
    EXPECT_FLOAT_EQ(shown->transform()->position().x, -195);
    EXPECT_TRUE(sync->GetOnlineNormalUser("bob"));

    rt::ChattSyncInfo moved = State(-191, 203);
    moved.CostumeLevel = 4;
    ASSERT_TRUE(bob.client.PublishMessage(channel, moved.ToWireText()));
    // Waiting on the same reference makes sure that the new state moves the existing player and
    // does not replace him.
    ASSERT_TRUE(StepUntil([&] { return shown && shown->movePoint == engine::Vector2{-191, 203}; }, &bob));
    EXPECT_EQ(shown->otherPlayerCostumeLevel, 4);

    rt::ChattSyncInfo left = moved;
    left.BattleType = 4;
    ASSERT_TRUE(bob.client.PublishMessage(channel, left.ToWireText()));
    ASSERT_TRUE(StepUntil([&] { return !shown; }, &bob));
    EXPECT_FALSE(Shown("bob"));
    EXPECT_FALSE(StageManager::Instance().TryGetCachedChatPlayerInfos("bob"));
}

TEST_F(OtherPlayersOnline, AChatReconnectKeepsThePresenceChannelAndTheOtherPlayersOnScreen) {
    PresenceSide bob(Endpoint(bobToken));
    const std::string channel = BobInTheGamesChannel(bob);
    ASSERT_FALSE(channel.empty());
    ASSERT_TRUE(bob.client.PublishMessage(channel, State(-195, 201).ToWireText()));
    ASSERT_TRUE(StepUntil([&] { return Shown("bob") != nullptr; }, &bob));
    engine::Ref<OtherPlayer> shown(Shown("bob"));

    // The chat drops the shared socket to reconnect, as its keep-alive does when a line cannot be sent; presence is
    // connected again once a new socket has signed in.
    const uint64_t signIns = services->connection()->SignInCount();
    // Just after the reset the presence client may still report the old connection, so the wait
    // also asks for a higher sign-in count. The exact count is checked afterwards: if chat and
    // presence each opened a socket of their own, it would rise by two.
    services->chat()->ResetConnection();
    ASSERT_TRUE(
        StepUntil([&] { return services->connection()->SignInCount() > signIns && sync->chatClient->IsConnected(); }));
    EXPECT_EQ(services->connection()->SignInCount(), signIns + 1) << "one reconnect";
    // Twenty more frames give a second choice of channel, or a removal of bob, time to show up.
    for (int frame = 0; frame < 20; ++frame) world->Step();
    EXPECT_EQ(sync->serverStatus.state, SyncServerState::ChannelConnect);
    ASSERT_TRUE(sync->serverStatus.channel);
    EXPECT_EQ(sync->serverStatus.channel->channelName, channel) << "the channel is not chosen again";
    // The reference is stricter than a lookup by name: it would be empty if bob had been removed
    // and spawned anew.
    EXPECT_TRUE(shown) << "the other player stays on screen";

    // The new socket is in the channel again: bob's next state reaches the same player on screen.
    // (bob sends again until the game's new subscription is in place on the service.)
    int steps = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            // The first pass sends at once, then every hundredth one does. With at least 2
            // milliseconds of sleep a pass, the sends are a fifth of a second or more apart.
            if (steps++ % 100 == 0) bob.client.PublishMessage(channel, State(-191, 203).ToWireText());
            return shown && shown->movePoint == engine::Vector2{-191, 203};
        },
        &bob));
    // Without this, a record from before the reconnect would satisfy the wait at once.
    bob.heard.clear();
    ASSERT_TRUE(StepUntil([&] { return !bob.heard.empty(); }, &bob)) << "the game publishes on the new socket";
    EXPECT_EQ(bob.heard.back().first, "amy");
}

TEST_F(OtherPlayers, ThePublishedCostumeLevelIsTheWornCostumesLevelAndOneWhenNotOwned) {
    auto* sync = world->Create("SyncServerManager")->AddComponent<SyncServerManager>();
    // The one owned costume is 2, at level 4. Wearing 2 publishes 4; wearing 7, which is not in
    // the list, publishes 1.
    player->costumes = {CostumeSlot{{2, 4, 1}}};
    struct Case {
        int32_t worn;
        int32_t level;
    };
    for (const Case c : {Case{2, 4}, Case{7, 1}}) {
        player->AttachCostumeIndex = c.worn;
        auto state = sync->GetPlayerChattJsonInfo();
        ASSERT_TRUE(state);
        EXPECT_EQ(state->CostumeLevel, c.level) << "costume " << c.worn;
    }
}

TEST_F(OtherPlayers, APlayerAppearingFarOffIsDrawnOnlyOnceNearAndThenWithItsSummons) {
    // The idle screen's tick is what brings summons out.
    world->Create("CameraOff")->AddComponent<UICameraOff>();
    StageManager& stage = StageManager::Instance();
    auto withSummons = [&](float x, float y) {
        rt::ChattSyncInfo s = State(x, y);
        s.MonsterSlot1_IntKey = 1;
        s.MonsterSlot1_Level = 3;
        s.MonsterSlot2_IntKey = 4;
        s.MonsterSlot2_Level = 2;
        return s;
    };
    // One enabled sprite is enough to count as drawn, so a player out of reach must have every one
    // of its sprites switched off.
    auto drawn = [](OtherPlayer& p) {
        int on = 0;
        for (auto* r : p.gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true)) on += r->enabled();
        return on > 0;
    };
    auto summonsOut = [](OtherPlayer& p) { return p.GetSpawnSummonIntKey(0) == 1 && p.GetSpawnSummonIntKey(1) == 4; };

    stage.AddChatPlayer("bob", withSummons(-195, 200));
    engine::Ref<OtherPlayer> bob(Shown("bob"));
    ASSERT_TRUE(bob);
    EXPECT_TRUE(drawn(*bob)) << "a player appearing near is drawn at once";
    world->StepSeconds(0.5);
    EXPECT_TRUE(summonsOut(*bob));

    // 28 from the local player: in the chunks around it, but beyond reach.
    stage.AddChatPlayer("carl", withSummons(-200, 228));
    world->Step();
    engine::Ref<OtherPlayer> carl(Shown("carl"));
    ASSERT_TRUE(carl);
    // The wait gives a wrong switch-on time to happen. carl exists as an object all along, but
    // without a place among the shown, without sprites, collider or summons.
    world->StepSeconds(2.5);
    EXPECT_FALSE(carl->isPlayerInside);
    EXPECT_FALSE(drawn(*carl)) << "a player beyond reach stands nowhere on screen";
    EXPECT_FALSE(carl->collider->enabled());
    EXPECT_FALSE(summonsOut(*carl));

    // The new state is 12 units from the local player instead of 28. The object already exists, so
    // what was held back at its spawn has to be switched on when it comes into reach.
    stage.AddChatPlayer("carl", withSummons(-200, 212));
    world->StepSeconds(3);
    ASSERT_TRUE(carl);
    EXPECT_TRUE(carl->isPlayerInside);
    EXPECT_TRUE(drawn(*carl));
    EXPECT_TRUE(carl->collider->enabled());
    EXPECT_TRUE(summonsOut(*carl)) << "once near it walks with both its summons";
}

// Tests the static rules of the sync manager, which need no instance; a pointer left by an earlier
// test is cleared first.
TEST(SyncLink, ChannelChoiceIntervalsAndChanges) {
    SyncServerManager::instance() = nullptr;
    struct IntervalCase {
        int32_t heard;
        bool changed;
        int32_t streak;
        double expected;
    };
    // The interval does not simply grow with the first number: 500 with a changed state gives 25,
    // less than the 27 for 60 with an unchanged one.
    const IntervalCase intervals[] = {
        {0, true, 0, 1}, {9, false, 0, 3}, {10, true, 1, 4}, {60, false, 2, 27}, {500, true, 4, 25}};
    for (const auto& c : intervals)
        EXPECT_DOUBLE_EQ(SyncServerManager::GetSendInterval(c.heard, c.changed, c.streak, 1.0), c.expected) << c.heard;

    rt::ChattSyncInfo a;
    // With no earlier state to compare, the first one counts as changed even if it holds nothing
    // but defaults.
    EXPECT_TRUE(SyncServerManager::IsChanged(std::nullopt, a));
    rt::ChattSyncInfo fighting = a;
    fighting.BattleType = 1;
    rt::ChattSyncInfo movedFighting = fighting;
    // Five units would count as a move outside a fight, but here both states have BattleType 1.
    movedFighting.PositionX = 5;
    EXPECT_FALSE(SyncServerManager::IsChanged(fighting, movedFighting)) << "a fight's moves are no change";
    rt::ChattSyncInfo handMoved = movedFighting;
    // Now the battle type goes from 1 to 3 along with the position, and the state counts as
    // changed again.
    handMoved.BattleType = 3;
    EXPECT_TRUE(SyncServerManager::IsChanged(fighting, handMoved));
    rt::ChattSyncInfo step = a;
    step.PositionX = 2;
    EXPECT_FALSE(SyncServerManager::IsChanged(a, step)) << "2.0 or less is no move";
    step.PositionX = 2.5f;
    EXPECT_TRUE(SyncServerManager::IsChanged(a, step));
    // The length comes out at two for each of these letters, so 32 of them give 64.
    EXPECT_EQ(SyncServerManager::GetStringLength(std::string(32, 'a')), 64);
}
