#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/data_folder.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/backend/server_table_util.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/save/local_database.hpp"
#include "game/social/ui/social_screens.hpp"
#include "game/social/ui/ui_post.hpp"
#include "game/social/ui/ui_ranking_popup.hpp"
#include "game/social/ui/ui_server_guild.hpp"
#include "game/social/ui/ui_user_info_popup.hpp"
#include "game/ui/system_message.hpp"
#include "platform/backend/backend_client.hpp"
#include "protocol/operations.hpp"
#include "tests/game/ui/uifw_fixture.hpp"
#include "tests/support/backend_service_fixture.hpp"

namespace social_test {

using nlohmann::json;

// One player's game on the shared service: its signed-in client, its character and its own social windows.
struct GameClient {
    std::unique_ptr<platform::BackendClient> client;
    std::string nickname;
    std::string accountKey;
    // What the link knows of this player between turns.
    std::shared_ptr<game::GuildInfo> myGuild;
    std::map<std::string, game::RankRowKey> rankRows;
    std::optional<std::vector<game::RaceTableKeyInfo>> rankings;
    std::vector<game::PvpRankScore> pvpScores;
    game::Player* player = nullptr;
    engine::GameObject* screens = nullptr;
    game::UIServerGuild* guild = nullptr;
    game::UIRankingPopup* ranking = nullptr;
    game::UIPost* post = nullptr;
    game::UIUserInfoPopup* info = nullptr;
};

// The real backend service on a loopback port and several game clients on it, one of them the game in front at a
// time: switching puts its client, nickname, own guild, character and windows in the link's and windows' places.
class SocialTest : public uifw_test::UiFrameworkFixture {
protected:
    // The service's clock is the system's unless a test gives it one it moves.
    explicit SocialTest(const server::Clock* serviceClock = nullptr)
        : backend([serviceClock] {
              test_support::BackendServiceOptions options;
              options.clock = serviceClock;
              return options;
          }()) {
        static int counter = 0;
        folder = std::filesystem::temp_directory_path() /
                 ("tamer-social-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(folder);
        engine::DataFolder::SetOverride(folder);
        ResetSocial();
        // 13:00 on the game's UTC+9 clock, away from the hour the rankings are settled.
        world.wallClock().Set(engine::ManualWallClock::FromEpochSeconds(1'767'240'000));
        ui->SetScreenSize({720.0f, 1280.0f});
        playCanvas = engine::ui::Controls::CreateCanvas(world.scene(), "PlayCanvas", {720.0f, 1280.0f}, 1.0f);
        link = world.Create("BackEndServerManager")->AddComponent<game::BackEndServerManager>();
        // The link of a signed-in game, without its sign-in steps.
        link->SetEnabled(false);
        shippedRankings = link->RaceTableInfos;
        TakeMessages();
    }
    ~SocialTest() override {
        game::Player::localPlayer = nullptr;
        ResetSocial();
        engine::DataFolder::SetOverride({});
        std::filesystem::remove_all(folder);
    }
    static void ResetSocial() {
        game::Player::localPlayer = nullptr;
        game::BackEndServerManager::ResetForTests();
        game::ServerTableUtil::ResetForTests();
        game::LocalDatabase::ResetForTests();
        game::UIServerGuild::instance() = nullptr;
        game::UIRankingPopup::instance() = nullptr;
        game::UIPost::instance() = nullptr;
        game::UIUserInfoPopup::instance() = nullptr;
    }

    // A new player with an account and a character named after the nickname, in front; its client reaches the
    // service through `through` when given (a proxy's address).
    GameClient& Join(const std::string& nickname, const std::string& through = {}) {
        auto c = std::make_unique<GameClient>();
        c->client = backend.Client(through);
        EXPECT_TRUE(c->client->CustomSignUp("id_" + nickname, "password1").IsSuccess());
        EXPECT_TRUE(c->client->UpdateNickname(nickname).IsSuccess());
        c->nickname = nickname;
        c->accountKey = c->client->AccountKey();
        engine::GameObject* body = world.Create(nickname.c_str());
        c->player = body->AddComponent<game::Player>();
        c->screens = engine::ui::Controls::CreateUIObject("Social_" + nickname, playCanvas->transform());
        engine::ui::Controls::Place(c->screens, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        game::BuildSocialScreens(c->screens->transform());
        c->guild = game::UIServerGuild::instance().get();
        c->ranking = game::UIRankingPopup::instance().get();
        c->post = game::UIPost::instance().get();
        c->info = game::UIUserInfoPopup::instance().get();
        clients.push_back(std::move(c));
        Use(*clients.back());
        return *clients.back();
    }

    void Use(GameClient& c) {
        if (front) {
            front->myGuild = link->MyGuildInfo;
            front->rankRows = link->indate_RaceRanking;
            front->rankings = link->RaceTableInfos;
            front->pvpScores = link->pvpRankDatas;
        }
        if (!c.rankings) c.rankings = shippedRankings;
        for (auto& other : clients) other->screens->SetActive(other.get() == &c);
        front = &c;
        link->client = c.client.get();
        link->MyNickName = c.nickname;
        link->MyGuildInfo = c.myGuild;
        link->indate_RaceRanking = c.rankRows;
        link->RaceTableInfos = *c.rankings;
        link->pvpRankDatas = c.pvpScores;
        // A character selected on this device, as the start-up leaves it.
        link->IndateDatas = game::CharacterIndateData{};
        game::Player::localPlayer = c.player;
        game::UIServerGuild::instance() = c.guild;
        game::UIRankingPopup::instance() = c.ranking;
        game::UIPost::instance() = c.post;
        game::UIUserInfoPopup::instance() = c.info;
    }

    // The messages shown since the last call.
    std::vector<game::MessageInfo> TakeMessages() {
        std::vector<game::MessageInfo> shown;
        if (game::UISystemMessage* m = game::UISystemMessage::Instance()) shown = m->messageQueue();
        world.Create("Messages")->AddComponent<game::UISystemMessage>();
        return shown;
    }
    static bool Said(const std::vector<game::MessageInfo>& shown, const char* term, engine::Color color) {
        const std::string text = game::GameUtil::GetLocalizedText(term);
        for (const auto& m : shown)
            if (m.message == text && m.color == color) return true;
        return false;
    }
    static bool SaidText(const std::vector<game::MessageInfo>& shown, const std::string& text) {
        for (const auto& m : shown)
            if (m.message == text) return true;
        return false;
    }

    // A tap on a button as the player's finger arrives.
    void Tap(const engine::Ref<engine::GameObject>& button) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->activeInHierarchy()) << button->name << " is not shown";
        Click(button.get());
    }
    void Tap(engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->gameObject()->activeInHierarchy()) << button->gameObject()->name << " is not shown";
        Click(button->gameObject());
    }
    // The named button under an object.
    static engine::ui::Button* ButtonIn(engine::GameObject* root, const char* path) {
        engine::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
    }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

    void Type(engine::ui::InputField* field, const std::string& text) { field->SetText(text); }

    // An operator's post to every account.
    void SendPost(const std::string& title, const std::string& itemName, int64_t count) {
        auto op = backend.Operator();
        json body = {{"title", title}, {"content", "for you"}, {"expireDays", 7}};
        if (!itemName.empty()) {
            body["itemName"] = itemName;
            body["itemCount"] = count;
        }
        auto r = backend.Post(protocol::op::kOperatorPostSend, body, op.accessToken);
        ASSERT_EQ(r.status, 200) << r.body.dump();
    }

    // The character rows another player reads: index, progress and status, saved by this client.
    void SaveCharacterRows(GameClient& c, const game::BackEndPlayerStatus& status) {
        auto stat = c.client->InsertRow("character_status_data",
                                        json{{"NickName", c.nickname}, {"StatusData", status.ToJsonText()}});
        ASSERT_TRUE(stat.IsSuccess()) << stat.ToString();
        auto chr = c.client->InsertRow("characters", json{{"NickName", c.nickname}, {"Level", 12}});
        ASSERT_TRUE(chr.IsSuccess()) << chr.ToString();
        auto idx = c.client->InsertRow("character_indate_info",
                                       json{{"NickName", c.nickname},
                                            {"characters", chr.json.value("inDate", std::string())},
                                            {"character_status_data", stat.json.value("inDate", std::string())}});
        ASSERT_TRUE(idx.IsSuccess()) << idx.ToString();
    }

    std::filesystem::path folder;
    test_support::BackendService backend;
    engine::ui::Canvas* playCanvas = nullptr;
    game::BackEndServerManager* link = nullptr;
    std::vector<game::RaceTableKeyInfo> shippedRankings;
    std::vector<std::unique_ptr<GameClient>> clients;
    GameClient* front = nullptr;
};

}  // namespace social_test
