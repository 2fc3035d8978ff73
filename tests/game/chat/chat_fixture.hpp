#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/chat/chat_services.hpp"
#include "game/chat/ui/chat_screen.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/chat/ui/ui_chatting_simple.hpp"
#include "game/chat/ui/ui_detail_chatting.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/startup/ui/ui_server_info.hpp"
#include "game/ui/system_message.hpp"
#include "platform/backend/main_thread_queue.hpp"
#include "platform/realtime/realtime_chat_client.hpp"
#include "tests/engine/ui/ui_fixture.hpp"
#include "tests/game/core/actor_fixture.hpp"
#include "tests/support/backend_service_fixture.hpp"
#include "tests/support/patience.hpp"

namespace chat_test {

namespace rt = protocol::realtime;

// Another player's client speaking the game's chat format straight through the platform client.
struct OtherClient {
    explicit OtherClient(platform::RealtimeEndpoint endpoint)
        : connection(WithPatience(std::move(endpoint))), chat(connection) {
        chat.onChat = [this](const rt::ChatEvent& e) {
            if (e.error.IsSuccess()) lines.push_back(e);
        };
        chat.onWhisper = [this](const rt::WhisperEvent& e) {
            if (e.error.IsSuccess()) whispers.push_back(e);
        };
    }
    bool Join() {
        std::optional<platform::RealtimeResult> answer;
        chat.GetGroupChannelList("한국채널", [&](const platform::RealtimeResult& r) { answer = r; });
        if (!Wait([&] { return answer.has_value(); }) || !answer->success) return false;
        const auto& row = answer->json["rows"][0];
        rt::ErrorRecord error;
        chat.JoinChannel(rt::ChannelKind::Public, row["serverAddress"].get<std::string>(), 50000, "한국채널",
                         row["inDate"].get<std::string>(), error);
        return error.IsSuccess() && Wait([&] { return chat.IsConnected(rt::ChannelKind::Public); });
    }
    template <typename Pred>
    bool Wait(Pred pred) {
        auto deadline = std::chrono::steady_clock::now() + test_support::kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            chat.Poll();
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // The service lets a dropped session go on its own time, and a channel that session was the last member of goes
    // with it: until it has, a list names a channel that is gone by the join. Waits until no member is counted.
    bool WaitUntilTheChannelsAreEmpty() {
        return Wait([&] {
            std::optional<platform::RealtimeResult> answer;
            chat.GetGroupChannelList("한국채널", [&](const platform::RealtimeResult& r) { answer = r; });
            if (!Wait([&] { return answer.has_value(); }) || !answer->success) return false;
            for (const auto& row : answer->json["rows"])
                if (row["joinedUserCount"].get<int>() != 0) return false;
            return true;
        });
    }
    bool Say(const std::string& text, int32_t type = 0) {
        game::ChattJsonInfo info;
        info.ChattingType = type;
        info.Ranking = 7;
        info.CostumeIndex = 1;
        info.Msg = text;
        return chat.SendToChannel(rt::ChannelKind::Public, info.ToWireText());
    }
    bool WhisperTo(const std::string& to, const std::string& text) {
        game::ChattJsonInfo info;
        info.ChattingType = 1;
        info.Msg = text;
        return chat.Whisper(to, info.ToWireText());
    }

    // Its calls may be answered slowly on a busy machine; only a hang should time them out.
    static platform::RealtimeEndpoint WithPatience(platform::RealtimeEndpoint endpoint) {
        endpoint.requestTimeout = test_support::kPatience;
        return endpoint;
    }

    platform::RealtimeConnection connection;
    platform::RealtimeChatClient chat;
    std::vector<rt::ChatEvent> lines;
    std::vector<rt::WhisperEvent> whispers;
};

// Steps short frames (the network answers on its own time) until the condition holds (or the test is stuck); the
// other client, when given, reads what reached it in between.
template <typename Pred>
bool StepUntil(tamer_test::HeadlessWorld& world, Pred pred, OtherClient* other = nullptr) {
    const double delta = world.frameDelta();
    world.SetFrameDelta(0.005);
    auto deadline = std::chrono::steady_clock::now() + test_support::kPatience;
    bool ok = false;
    while (std::chrono::steady_clock::now() < deadline) {
        world.Step();
        if (other) other->chat.Poll();
        if (pred()) {
            ok = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    world.SetFrameDelta(delta);
    return ok;
}

// The chat manager's first wait of ten seconds, then the channel list and the join.
inline bool JoinChat(tamer_test::HeadlessWorld& world, const game::UIChatting& chat) {
    world.SetFrameDelta(0.25);
    world.Step(41);
    return StepUntil(world, [&] { return chat.chatStatus == game::ChatState::ChatActiveState; });
}

// The game's chat screen under a UI root, with a local player named "amy" and the backend link's nickname.
class ChatTest : public ui_test::UiFixture {
protected:
    ChatTest() {
        actors_test::ResetGameState();
        ResetChat();
        world.SetFrameDelta(0.25);
        link = world.Create("BackEndServerManager")->AddComponent<game::BackEndServerManager>();
        link->MyNickName = "amy";
        engine::GameObject* go = world.Create("amy");
        player = go->AddComponent<game::Player>();
        game::Player::localPlayer = player;
        messages = game::UISystemMessage::Create(root());
        chat = game::BuildChatScreen(root(), nullptr);
        strip = chat->simpleChatting.get();
        detail = chat->detailChatting.get();
    }
    ~ChatTest() override {
        ResetChat();
        actors_test::ResetGameState();
    }
    static void ResetChat() {
        game::UIChatting::instance() = nullptr;
        game::UIServerInfo::instance() = nullptr;
        game::UISystemMessage::ResetForTests();
        platform::MainThreadQueue::ResetForTests();
    }

    // A line as the service delivers it.
    static rt::ChatEvent Line(const std::string& from, const std::string& text, int32_t type = 0, int32_t rank = 3) {
        game::ChattJsonInfo info;
        info.ChattingType = type;
        info.Ranking = rank;
        info.Msg = text;
        rt::ChatEvent e;
        e.from = from;
        e.message = info.ToWireText();
        return e;
    }
    static rt::WhisperEvent Whisper(const std::string& from, const std::string& to, const std::string& text) {
        game::ChattJsonInfo info;
        info.ChattingType = 1;
        info.Msg = text;
        rt::WhisperEvent e;
        e.from = from;
        e.to = to;
        e.message = info.ToWireText();
        return e;
    }
    std::vector<std::string> Messages(const game::ChatHistory& history) const {
        std::vector<std::string> out;
        for (const auto& e : history.entries) out.push_back(e->payload.Msg);
        return out;
    }
    std::string StripText() const { return strip->SimpleChatText->text(); }

    // The newest system message: the last one waiting, else the last one shown.
    struct Shown {
        std::string text;
        engine::Color color;
    };
    Shown LastMessage() const {
        if (!messages->messageQueue().empty())
            return {messages->messageQueue().back().message, messages->messageQueue().back().color};
        Shown out;
        engine::Transform* t = messages->transform();
        for (int i = 0; i < t->childCount(); ++i) {
            auto* popup = t->GetChild(i)->gameObject()->GetComponent<game::SystemMessagePopup>();
            if (!popup || popup == messages->systemMessagePopup.get() || !popup->gameObject()->activeSelf()) continue;
            if (popup->text) out = {popup->text->text(), popup->text->color};
        }
        return out;
    }

    game::BackEndServerManager* link = nullptr;
    game::Player* player = nullptr;
    game::UISystemMessage* messages = nullptr;
    game::UIChatting* chat = nullptr;
    game::UIChatting_Simple* strip = nullptr;
    game::UIDetailChatting* detail = nullptr;
};

}  // namespace chat_test
