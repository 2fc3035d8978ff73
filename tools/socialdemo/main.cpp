// The social windows as a player sees them, filled with sample guilds, members, rankings and posts:
//   tamer-socialdemo [--headless] [--frames N] [--screenshot FILE.png] [--screen
//   guild|members|manage|ranking|post|userinfo]
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/clock.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/chat/ui/chat_screen.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/chat/ui/ui_detail_chatting.hpp"
#include "game/core/animation/sprite_fields.hpp"
#include "game/core/player/player.hpp"
#include "game/social/ui/social_screens.hpp"
#include "game/social/ui/ui_post.hpp"
#include "game/social/ui/ui_ranking_popup.hpp"
#include "game/social/ui/ui_server_guild.hpp"
#include "game/social/ui/ui_user_info_popup.hpp"
#include "game/ui/system_message.hpp"
#include "tools/demo_common/demo_harness.hpp"

namespace {

// Builds one member record. The key is derived from the name, so two members of the same name
// would share it. The login time is counted back from now: 95 minutes is 1 h 35 min ago, 3000
// minutes is 2 days and 2 hours ago.
game::GuildUserInfo Member(const char* name, game::GuildPosition position, int minutesAgo) {
    game::GuildUserInfo m;
    m.nickName = name;
    m.position = position;
    m.inDate = std::string("key_") + name;
    m.lastLoginTime = engine::Clock::UtcNow() - std::chrono::minutes(minutesAgo);
    return m;
}

// Builds a guild without a member list; the count is just the number given, and a caller that
// fills the list must keep the two in step. It is shared because the same guild serves both as the
// player's own and as an entry of the guild list.
std::shared_ptr<game::GuildInfo> Guild(const char* name, const char* master, int members) {
    auto g = std::make_shared<game::GuildInfo>();
    g->guildName = name;
    g->masterNickName = master;
    g->memberCount = members;
    g->inDate = std::string("guild_") + name;
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    demo::DemoOptions options;
    options.width = 720;
    options.height = 1280;
    std::string screen = "guild";
    // Takes the value after --screen. A missing value is answered with false, as an unknown
    // argument is. The name itself is not checked here but by the chain of screen branches below.
    auto extra = [&](std::string_view a, const std::function<const char*()>& next) {
        if (a != "--screen") return false;
        const char* v = next();
        if (!v) return false;
        screen = v;
        return true;
    };
    if (!demo::ParseDemoArguments(argc, argv, options, extra, 20)) {
        std::fprintf(stderr, "usage: %s [--headless] [--frames N] [--screenshot FILE.png] [--screen NAME]\n",
                     argc > 0 ? argv[0] : "tamer-socialdemo");
        return 2;
    }
    auto demo = demo::DemoHarness::Open("tamer-socialdemo", "Tamer social windows", options);
    if (!demo) return 1;
    engine::Scene& scene = demo->scene();
    game::RegisterCoreComponents();

    auto* link = scene.CreateGameObject("BackEndServerManager")->AddComponent<game::BackEndServerManager>();
    // The component stays disabled, as it serves here as a record of the nickname, guild and
    // characters that the windows read.
    link->SetEnabled(false);
    // The same name is used for the guild master, the first member and the fourth rank, so the
    // sample data agrees on who the local player is.
    link->MyNickName = "한별";
    game::Player::localPlayer = scene.CreateGameObject("한별")->AddComponent<game::Player>();
    game::Player::localPlayer->level = 7;

    engine::ui::Canvas* canvas = engine::ui::Controls::CreateCanvas(scene, "Canvas", {720.0f, 1280.0f}, 0.5f);
    engine::ui::Image* backdrop =
        engine::ui::Controls::CreateImage(canvas->transform(), "Backdrop", engine::Color(0.18f, 0.32f, 0.22f, 1));
    // Stretched over the whole canvas, and created before the windows so that it comes first among
    // the canvas's children.
    engine::ui::Controls::Place(backdrop->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    game::BuildSocialScreens(canvas->transform());
    // The chat screen comes after the social windows, as on the play screen.
    game::UIChatting* chat = screen == "userinfo" ? game::BuildChatScreen(canvas->transform(), nullptr) : nullptr;
    // Comes after all the windows, including the chat screen when there is one.
    game::UISystemMessage::Create(canvas->transform());

    // One moment shared by the refresh stamps and the expiry times, so they are consistent with
    // each other.
    const auto now = engine::Clock::UtcNow();
    // The count of 5 matches the five members listed next.
    auto own = Guild("달빛기사단", "한별", 5);
    own->members = std::vector<game::GuildUserInfo>{
        Member("한별", game::GuildPosition::Master, 0), Member("Rowan", game::GuildPosition::Member, 95),
        Member("서리", game::GuildPosition::ViceManager, 30), Member("Ilse", game::GuildPosition::Member, 3000),
        Member("바람", game::GuildPosition::Member, 1)};
    // The same object is also put in the guild list below, so a change to it shows in both places.
    link->MyGuildInfo = own;

    game::UIServerGuild* guild = game::UIServerGuild::instance().get();
    guild->guildList = {own, Guild("Ember Wolves", "Kaito", 12), Guild("초록숲", "나래", 31),
                        Guild("Night <b>Owls</b>", "Mira", 7)};
    // Stamps the list as if it had just been fetched, in keeping with the sample data put in it.
    guild->guildRefreshTime = now;
    if (screen == "guild") {
        guild->GuildPanelOpen();
    } else if (screen == "members" || screen == "manage") {
        guild->GuildPanelOpen();
        // The guild is looked up by its key, which Guild derived from the name. The manage screen
        // needs this step as well, since its panel is opened on top of the guild's information.
        guild->GuildInfoOpen(own->inDate, nullptr, false);
        if (screen == "manage") {
            guild->GuildManagerPanelOpen();
            // Index 2 is the vice manager; index 0 is the master, the local player.
            guild->ManagerPopUPOpen((*own->members)[2]);
        }
    } else if (screen == "ranking") {
        game::UIRankingPopup* ranking = game::UIRankingPopup::instance().get();
        const char* names[] = {"Kaito", "서리", "Mira", "한별", "Rowan", "나래", "Ilse", "바람"};
        for (int i = 0; i < 8; ++i) {
            game::RankEntry e;
            e.rank = i + 1;
            // Scores fall by 6000 a rank: 60042 for the first, 18042 for the eighth. At i = 3 this
            // gives 42042, the local player's name and rank 4, which the cached own rank and score
            // below must match.
            e.score = (60 - i * 6) * 1000 + 42;
            e.nickName = names[i];
            ranking->CacheRankList.push_back(e);
        }
        ranking->selectTableName = "account_overall_ranking";
        ranking->refreshTime = now;
        ranking->CacheMyRank = 4;
        ranking->CacheMyRankScore = 42042;
        // Opened last, once the entries, table name and refresh time are in place.
        ranking->OpenStageRanking();
    } else if (screen == "post") {
        game::UIPost* post = game::UIPost::instance().get();
        post->lastRefreshTime = now;
        // The posts run out in 50 hours, 5 hours and 1 minute, so the list covers more than a day,
        // part of a day and the final minute.
        post->PostInfoList = {
            {"p1", "Gold", 5000, "점검 보상", now + std::chrono::hours(50), "점검에 협조해 주셔서 감사합니다."},
            {"p2", "Ruby", 1, "Welcome gift", now + std::chrono::hours(5), "Enjoy the fields."},
            {"p3", "", 0, "공지", now + std::chrono::minutes(1), "새 던전이 열렸습니다."}};
        post->OpenPanel();
    } else if (screen == "userinfo" && chat) {
        // The own profile opened from the chat window, which stays open beneath it.
        chat->detailChatting->OpenPanel(game::ChatType::Normal, "");
        // One default character entry, so the list for the own profile is present and not empty.
        link->CharacterIndateDatas = std::vector<game::CharacterIndateData>{game::CharacterIndateData{}};
        game::UIUserInfoPopup* info = game::UIUserInfoPopup::instance().get();
        info->OpenPanel(link->MyNickName, -1, "");
    } else {
        // An unknown name is noticed only here, after the windows have been built, and ends with
        // the same code as a usage error.
        std::fprintf(stderr, "tamer-socialdemo: unknown screen %s\n", screen.c_str());
        return 2;
    }
    demo->Run();
    const int shot = demo->SaveScreenshot();
    // Cleared before the harness goes out of scope and takes the player with it.
    game::Player::localPlayer = nullptr;
    return shot;
}
