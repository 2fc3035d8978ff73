// The chat over the game's own play screen in town: lines from other players reach the chat strip, another
// player stands beside the tamer with a speech line over its head, and with --window the detailed chat window
// shows its normal and whisper tabs. Nothing is sent anywhere: the lines arrive as the service would deliver them.
//   tamer-chatdemo [--headless] [--frames N] [--screenshot FILE.png] [--window]
#include <cmath>
#include <cstdio>

#include "engine/assets/game_object_template.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/chat/chat_records.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/chat/ui/ui_detail_chatting.hpp"
#include "game/core/animation/sprite_fields.hpp"
#include "game/core/player/player.hpp"
#include "game/core/resource_cache.hpp"
#include "game/stage/other_player.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/startup/ui/play_screen.hpp"
#include "tools/demo_common/demo_harness.hpp"

namespace {

namespace rt = protocol::realtime;

// The message holds the serialized ChattJsonInfo, not the bare words; the sender's name travels
// beside it in the event.
rt::ChatEvent Line(const std::string& from, const std::string& text) {
    game::ChattJsonInfo info;
    info.Ranking = 12;
    info.Msg = text;
    rt::ChatEvent e;
    e.from = from;
    e.message = info.ToWireText();
    return e;
}

// Unlike Line, it names both ends and sets ChattingType to 1; Ranking keeps its default.
rt::WhisperEvent Whisper(const std::string& from, const std::string& to, const std::string& text) {
    game::ChattJsonInfo info;
    info.ChattingType = 1;
    info.Msg = text;
    rt::WhisperEvent e;
    e.from = from;
    e.to = to;
    e.message = info.ToWireText();
    return e;
}

}  // namespace

// Builds the play world with a local tamer, then feeds the chat at fixed frames. Exit code 2 means
// bad arguments and 1 a failed start; otherwise the result of SaveScreenshot is returned.
int main(int argc, char** argv) {
    demo::DemoOptions options;
    options.width = 720;
    options.height = 1280;
    bool window = false;
    auto extra = [&](std::string_view a, const std::function<const char*()>&) {
        if (a != "--window") return false;
        window = true;
        return true;
    };
    if (!demo::ParseDemoArguments(argc, argv, options, extra, 220)) {
        std::fprintf(stderr, "usage: %s [--headless] [--frames N] [--screenshot FILE.png] [--window]\n",
                     argc > 0 ? argv[0] : "tamer-chatdemo");
        return 2;
    }
    auto demo = demo::DemoHarness::Open("tamer-chatdemo", "Tamer chat", options);
    if (!demo) return 1;
    engine::Scene& scene = demo->scene();
    game::RegisterCoreComponents();
    auto* link = scene.CreateGameObject("BackEndServerManager")->AddComponent<game::BackEndServerManager>();
    // The two whispers below use this same name, once as receiver and once as sender, so both
    // directions of one conversation appear.
    link->MyNickName = "아미";
    game::BuildPlayWorld(scene);
    const auto* tmpl = game::ResourceCache::Instance().Load<engine::GameObjectTemplate>("Entities/Players/Tamer");
    if (!tmpl) {
        std::fprintf(stderr, "tamer-chatdemo: the tamer's template is missing\n");
        return 1;
    }
    engine::GameObject* hero = engine::Instantiate(*tmpl, engine::Vector3(-200, 200, 0));
    auto* tamer = hero->GetComponent<game::Player>();
    tamer->AttachCostumeIndex = 1;
    game::CostumeSlot costume;
    costume.Index = 1;
    costume.Level = 1;
    // Its index matches AttachCostumeIndex above, so the attached costume is one the tamer has in
    // its list.
    tamer->costumes.push_back(costume);
    game::Player::localPlayer = tamer;

    long frameNo = 0;
    demo->Run([&] {
        ++frameNo;
        // Looked up afresh each frame, as it may be null. The steps test for one exact frame, so a
        // step whose frame comes without a chat is skipped, not retried.
        game::UIChatting* chat = game::UIChatting::instance().get();
        game::StageManager& stage = game::StageManager::Instance();
        if (frameNo == 70 && chat) {
            rt::ChattSyncInfo s;
            s.CostumeIndex = 1;
            s.CostumeLevel = 1;
            // Beside the tamer, wherever the start-up put it.
            const engine::Vector3 at = tamer->transform()->position();
            // Whole coordinates near the tamer: from (-200.4, 200) the other player is placed at
            // (-197, 201).
            s.PositionX = std::round(at.x) + 3;
            s.PositionY = std::round(at.y) + 1;
            // Stage and advance are copied from the running game, so the other player is announced
            // for the place the tamer is in.
            s.LocationArea = stage.stageIndex;
            s.AdvanceArea = tamer->Advance;
            s.Damage = 150;
            s.Level = 12;
            s.Speed = 3;
            stage.AddChatPlayer("베리", s);
        }
        if (frameNo == 160 && chat) {
            // Comes 90 frames after 베리 was added, so that player already stands in the stage when
            // its own line arrives below.
            chat->OnChatReceived(Line("카이", "안녕하세요! 초원에 슬라임 많아요"));
            chat->OnWhisperReceived(Whisper("카이", "아미", "파티 하실래요?"));
            chat->OnWhisperReceived(Whisper("아미", "카이", "좋아요, 마을 광장에서 만나요"));
            // Tags in both the name and the text show how the chat displays markup typed by a
            // player.
            chat->OnChatReceived(Line("<color=red>해커</color>", "<size=80>크게</size> <b>굵게</b>"));
            chat->OnChatReceived(Line("베리", "여기 같이 사냥해요"));
            // Opened after the lines are delivered, on the normal tab.
            if (window && chat->detailChatting) chat->detailChatting->OpenPanel(game::ChatType::Normal, "");
        }
    });
    const int shot = demo->SaveScreenshot();
    // Fetched again after the run; without a chat the history count prints as 0.
    const game::UIChatting* chat = game::UIChatting::instance().get();
    std::printf("histories %zu, other players %zu\n", chat ? chat->cachedChattingInfos.size() : 0,
                game::StageManager::Instance().chatPlayers.size());
    return shot;
}
