#include <gtest/gtest.h>

#include "engine/text/format.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/social/ui/guild_slots.hpp"
#include "protocol/typed_value.hpp"
#include "tests/game/social/social_fixture.hpp"

namespace {

using namespace game;
using nlohmann::json;
using social_test::GameClient;
using social_test::SocialTest;

class GuildWindowTest : public SocialTest {
protected:
    UIServerGuild& Window() { return *front->guild; }
    engine::GameObject* GuildPanel() { return Window().GuildPanel.get(); }

    // Opens the guild list from the top menu's road and creates a guild with the typed name.
    void CreateGuildNamed(const std::string& name) {
        front->player->AddGem(Window().NeedGem, false, false);
        Window().GuildPanelOpen();
        Tap(Window().CreateButton);
        Type(Window().GuildCreateInput.get(), name);
        Tap(ButtonIn(Window().CreatePanel.get(), "CreateConfirmButton"));
    }

    // The rows the member list shows now, by nickname.
    std::vector<std::string> ShownMembers(engine::ui::RecyclingScrollList<GuildUserInfo>& list) {
        std::vector<std::string> names;
        for (const auto& m : list.items()) names.push_back(m.nickName);
        return names;
    }

    // The view of a list row that shows the given member.
    template <typename Slot>
    Slot* RowOf(engine::ui::RecyclingScrollList<GuildUserInfo>& list, const std::string& nickname) {
        ui->ForceUpdateCanvases();
        for (engine::GameObject* view : list.rowViews()) {
            auto* slot = view->GetComponent<Slot>();
            if (slot && view->activeSelf() && slot->MemberText && slot->MemberText->text() == nickname) return slot;
        }
        return nullptr;
    }
};

TEST_F(GuildWindowTest, JoinAcceptNominateAndExpelAreSeenByBothPlayers) {
    GameClient& alpha = Join("Alpha");
    GameClient& beta = Join("Beta");

    Use(alpha);
    CreateGuildNamed("Wolves");
    auto shown = TakeMessages();
    EXPECT_TRUE(Said(shown, "UIConst_Guild47", UISystemMessage::kYellow));
    ASSERT_TRUE(link->MyGuildInfo);
    EXPECT_EQ(alpha.player->gem(), 0);
    EXPECT_TRUE(Shown(Window().GuildInfoPanel));
    EXPECT_TRUE(Shown(Window().ManagerButton));
    EXPECT_EQ(ShownMembers(Window().memberInfoScroll), (std::vector<std::string>{"Alpha"}));

    // Beta finds the guild by name and asks to join.
    Use(beta);
    Window().GuildPanelOpen();
    EXPECT_TRUE(Shown(Window().CreateButton));
    Tap(ButtonIn(GuildPanel(), "SearchButton"));
    Type(Window().GuildSearchInput.get(), "Wolves");
    Tap(ButtonIn(Window().SearchPanel.get(), "SearchConfirmButton"));
    EXPECT_FALSE(Shown(Window().SearchPanel));
    EXPECT_TRUE(Shown(Window().GuildJoinButton));
    EXPECT_FALSE(Shown(Window().GuildExitButton));
    Tap(Window().GuildJoinButton);
    EXPECT_TRUE(Said(TakeMessages(), "UIConst_Guild55", UISystemMessage::kYellow));

    // Alpha sees the request under the management panel and accepts it.
    Use(alpha);
    Window().MyGuildOpen();
    Tap(Window().ManagerButton);
    Tap(ButtonIn(Window().ManagerPanel.get(), "JoinRequestButton"));
    ASSERT_TRUE(Shown(Window().JoinManagerPanel));
    ASSERT_EQ(Window().joinUserList.size(), 1u);
    EXPECT_EQ(Window().joinUserList[0].nickName, "Beta");
    ui->ForceUpdateCanvases();
    UIRecvGuildSlot* request = nullptr;
    for (engine::GameObject* v : Window().joinRequestScroll.rowViews())
        if (v->activeSelf()) request = v->GetComponent<UIRecvGuildSlot>();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->NickNameText->text(), "Beta");
    Tap(request->ApplyButton.get());
    shown = TakeMessages();
    EXPECT_TRUE(SaidText(shown, "Beta " + GameUtil::GetLocalizedText("UIConst_Guild59")));
    EXPECT_EQ(ShownMembers(Window().memberInfoScroll), (std::vector<std::string>{"Alpha", "Beta"}));
    Tap(ButtonIn(Window().JoinManagerPanel.get(), "btn_close"));
    Tap(ButtonIn(Window().ManagerPanel.get(), "btn_close"));

    // Beta, a plain member now, sees the guild as its own.
    Use(beta);
    link->MyGuildInfo = nullptr;
    link->GetMyGuildInfo();
    Tap(ButtonIn(Window().GuildInfoPanel.get(), "btn_close"));
    beta.guild->GuildPanelOpen();
    EXPECT_FALSE(Shown(Window().CreateButton));
    EXPECT_TRUE(Shown(Window().MyGuildButton));
    Tap(Window().MyGuildButton);
    EXPECT_TRUE(Shown(Window().GuildExitButton));
    EXPECT_FALSE(Shown(Window().GuildJoinButton));
    EXPECT_FALSE(Shown(Window().ManagerButton));

    // A plain member's management is refused: by the window for a tap, by the service for a call.
    Window().ManagerPopUPOpen(link->MyGuildInfo->members->front());
    EXPECT_TRUE(Said(TakeMessages(), "UIConst_Guild37", UISystemMessage::kRed));
    EXPECT_FALSE(Shown(Window().ManagerPopUPPanel));
    Window().selectedMember = link->MyGuildInfo->members->front();
    Window().ExpelMember();
    shown = TakeMessages();
    EXPECT_TRUE(Said(shown, "UIConst_CommonError_1", UISystemMessage::kRed));
    EXPECT_FALSE(Said(shown, "UIConst_Guild42", UISystemMessage::kYellow));
    ASSERT_TRUE(link->MyGuildInfo) << "the own guild is loaded again after the refusal";
    EXPECT_EQ(link->MyGuildInfo->members->size(), 2u);

    // Alpha appoints Beta vice master from the management list.
    Use(alpha);
    Window().MyGuildOpen();
    Tap(Window().ManagerButton);
    auto* betaRow = RowOf<UIServerGuildMemberManagerSlot>(Window().memberManagerScroll, "Beta");
    ASSERT_NE(betaRow, nullptr);
    EXPECT_EQ(betaRow->MemberTypeText->text(), GameUtil::GetLocalizedText("UIConst_Guild34"));
    Tap(betaRow->SelectButton.get());
    ASSERT_TRUE(Shown(Window().ManagerPopUPPanel));
    EXPECT_TRUE(Shown(Window().ManagerPopUPViceButton));
    EXPECT_FALSE(Shown(Window().ManagerPopUPMasterButton));
    Tap(Window().ManagerPopUPViceButton);
    EXPECT_TRUE(Said(TakeMessages(), "UIConst_Guild40", UISystemMessage::kYellow));
    EXPECT_FALSE(Shown(Window().ManagerPanel));
    EXPECT_TRUE(Shown(Window().GuildInfoPanel));

    Use(beta);
    link->MyGuildInfo = nullptr;
    link->GetMyGuildInfo();
    ASSERT_TRUE(link->MyGuildInfo);
    const GuildUserInfo* me = nullptr;
    for (const auto& m : *link->MyGuildInfo->members)
        if (m.nickName == "Beta") me = &m;
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->position, GuildPosition::ViceManager);

    // Alpha expels Beta; Beta's next look finds no guild.
    Use(alpha);
    Window().MyGuildOpen();
    Tap(Window().ManagerButton);
    betaRow = RowOf<UIServerGuildMemberManagerSlot>(Window().memberManagerScroll, "Beta");
    ASSERT_NE(betaRow, nullptr);
    EXPECT_EQ(betaRow->PositionImage->color, Window().GuildPositionColor[1]);
    Tap(betaRow->SelectButton.get());
    EXPECT_TRUE(Shown(Window().ManagerPopUPMasterButton));
    EXPECT_TRUE(Shown(Window().ManagerPopUPReleaseViceButton));
    Tap(Window().ManagerPopUPDeleteButton);
    EXPECT_TRUE(Said(TakeMessages(), "UIConst_Guild42", UISystemMessage::kYellow));
    EXPECT_EQ(ShownMembers(Window().memberInfoScroll), (std::vector<std::string>{"Alpha"}));

    Use(beta);
    link->MyGuildInfo = nullptr;
    link->GetMyGuildInfo();
    EXPECT_FALSE(link->MyGuildInfo);
}

TEST_F(GuildWindowTest, OwnRowDoesNothingAndAViceMasterMayOnlyExpelMembers) {
    GameClient& alpha = Join("Alpha");
    Join("Beta");
    Join("Gamma");
    Use(alpha);
    CreateGuildNamed("Owls");
    TakeMessages();
    ASSERT_TRUE(link->MyGuildInfo);
    const std::string guildId = link->MyGuildInfo->inDate;
    for (const char* who : {"Beta", "Gamma"}) {
        Use(*clients[who == std::string("Beta") ? 1 : 2]);
        ASSERT_TRUE(front->client->ApplyGuild(guildId).IsSuccess());
        Use(alpha);
        auto key = front->client->GetGuildApplicants();
        ASSERT_TRUE(key.IsSuccess());
        ASSERT_TRUE(
            front->client->ApproveApplicant(clients[who == std::string("Beta") ? 1 : 2]->accountKey).IsSuccess());
    }
    ASSERT_TRUE(front->client->NominateViceMaster(clients[1]->accountKey).IsSuccess());

    // The master's own row: a tap does nothing.
    link->MyGuildInfo = nullptr;
    link->GetMyGuildInfo();
    Window().MyGuildOpen();
    EXPECT_EQ(ShownMembers(Window().memberInfoScroll), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    Tap(Window().ManagerButton);
    auto* own = RowOf<UIServerGuildMemberManagerSlot>(Window().memberManagerScroll, "Alpha");
    ASSERT_NE(own, nullptr);
    Tap(own->SelectButton.get());
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_FALSE(Shown(Window().ManagerPopUPPanel));

    // The vice master: the master's row is refused, a member's row offers expelling only.
    Use(*clients[1]);
    link->MyGuildInfo = nullptr;
    Window().GuildPanelOpen();
    Tap(Window().MyGuildButton);
    ASSERT_TRUE(Shown(Window().ManagerButton));
    Tap(Window().ManagerButton);
    auto* master = RowOf<UIServerGuildMemberManagerSlot>(Window().memberManagerScroll, "Alpha");
    ASSERT_NE(master, nullptr);
    Tap(master->SelectButton.get());
    EXPECT_TRUE(Said(TakeMessages(), "UIConst_Guild38", UISystemMessage::kRed));
    auto* member = RowOf<UIServerGuildMemberManagerSlot>(Window().memberManagerScroll, "Gamma");
    ASSERT_NE(member, nullptr);
    Tap(member->SelectButton.get());
    ASSERT_TRUE(Shown(Window().ManagerPopUPPanel));
    EXPECT_TRUE(Shown(Window().ManagerPopUPDeleteButton));
    EXPECT_FALSE(Shown(Window().ManagerPopUPViceButton));
    EXPECT_FALSE(Shown(Window().ManagerPopUPMasterButton));
    EXPECT_FALSE(Shown(Window().ManagerPopUPReleaseViceButton));
}

TEST_F(GuildWindowTest, AMemberOpeningTheWindowFirstSeesTheOwnGuild) {
    GameClient& alpha = Join("Alpha");
    GameClient& beta = Join("Beta");
    Use(alpha);
    ASSERT_TRUE(alpha.client->CreateGuild("Foxes", 3, json::object()).IsSuccess());
    ASSERT_TRUE(alpha.client->GetMyGuild().IsSuccess());
    auto mine = link->GetOtherGuildInfo(protocol::ReadS(alpha.client->GetMyGuild().json["guild"], "inDate").value());
    ASSERT_TRUE(mine);
    ASSERT_TRUE(beta.client->ApplyGuild(mine->inDate).IsSuccess());
    ASSERT_TRUE(alpha.client->ApproveApplicant(beta.accountKey).IsSuccess());

    // Nothing has loaded Beta's guild in this game yet.
    Use(beta);
    ASSERT_FALSE(link->MyGuildInfo);
    Window().GuildPanelOpen();
    EXPECT_FALSE(Shown(Window().CreateButton));
    EXPECT_TRUE(Shown(Window().MyGuildButton));
    Tap(Window().MyGuildButton);
    EXPECT_TRUE(Shown(Window().GuildExitButton));
    EXPECT_FALSE(Shown(Window().GuildJoinButton));
}

TEST_F(GuildWindowTest, TooFewGemsAndARefusedNameSpendNothing) {
    GameClient& alpha = Join("Alpha");
    GameClient& beta = Join("Beta");
    Use(alpha);
    alpha.player->AddGem(Window().NeedGem - 1, false, false);
    Window().GuildPanelOpen();
    Tap(Window().CreateButton);
    Type(Window().GuildCreateInput.get(), "Bears");
    Tap(ButtonIn(Window().CreatePanel.get(), "CreateConfirmButton"));
    EXPECT_TRUE(SaidText(TakeMessages(), "1 " + GameUtil::GetLocalizedText("UIConst_Guild45")));
    EXPECT_FALSE(link->MyGuildInfo);

    alpha.player->AddGem(1, false, false);
    Tap(ButtonIn(Window().CreatePanel.get(), "CreateConfirmButton"));
    ASSERT_TRUE(link->MyGuildInfo);
    TakeMessages();

    // The name is taken: the service refuses and no gems go.
    Use(beta);
    beta.player->AddGem(Window().NeedGem, false, false);
    Window().GuildPanelOpen();
    Tap(Window().CreateButton);
    Type(Window().GuildCreateInput.get(), "Bears");
    Tap(ButtonIn(Window().CreatePanel.get(), "CreateConfirmButton"));
    EXPECT_TRUE(Said(TakeMessages(), "UIConst_Guild46", UISystemMessage::kRed));
    EXPECT_EQ(beta.player->gem(), Window().NeedGem);
}

// Two tamers on one service, each in their own game: one looks before any guild exists, the other is told the
// price and makes one, the first finds it in the list and asks to join, the maker accepts, and both then see a
// guild of two.
TEST_F(GuildWindowTest, TwoTamersApplyApproveAndBothSeeTheGuildOfTwo) {
    GameClient& beta = Join("Beta");
    Window().GuildPanelOpen();
    EXPECT_TRUE(Shown(Window().obj_emptyGuild)) << "no guild exists yet";
    Tap(ButtonIn(GuildPanel(), "btn_close"));

    // The price is told before the player decides, beside what they have; 900 gems fall 100 short of it.
    GameClient& alpha = Join("Alpha");
    alpha.player->AddGem(900, false, false);
    Window().GuildPanelOpen();
    Tap(Window().CreateButton);
    ASSERT_TRUE(Window().GuildPriceText);
    EXPECT_TRUE(Shown(Window().GuildPriceText->gameObject()));
    EXPECT_EQ(Window().GuildPriceText->text(),
              engine::Format(GameUtil::GetLocalizedText("UIConst_GuildUI_Price"), 1000, 900));
    Type(Window().GuildCreateInput.get(), "Wolves");
    Tap(ButtonIn(Window().CreatePanel.get(), "CreateConfirmButton"));
    EXPECT_TRUE(SaidText(TakeMessages(), "100 " + GameUtil::GetLocalizedText("UIConst_Guild45")));
    alpha.player->AddGem(100, false, false);
    Tap(ButtonIn(Window().CreatePanel.get(), "CreateConfirmButton"));
    EXPECT_TRUE(Said(TakeMessages(), "UIConst_Guild47", UISystemMessage::kYellow));
    EXPECT_EQ(alpha.player->gem(), 0);
    EXPECT_EQ(Window().GuildMemberCountText->text(), "1/100");

    // Beta opens the list again a moment later: the new guild is in it.
    Use(beta);
    Window().GuildPanelOpen();
    EXPECT_FALSE(Shown(Window().obj_emptyGuild));
    ASSERT_EQ(Window().guildContent->childCount(), 1);
    auto* row = Window().guildContent->GetChild(0)->gameObject()->GetComponent<UIGuildSlot>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GuildNameText->text(), "Wolves");
    Tap(row->GuildInfoButton.get());
    EXPECT_EQ(Window().GuildMemberCountText->text(), "1/100");
    Tap(Window().GuildJoinButton);
    EXPECT_TRUE(Said(TakeMessages(), "UIConst_Guild55", UISystemMessage::kYellow));
    Tap(ButtonIn(Window().GuildInfoPanel.get(), "btn_close"));
    Tap(ButtonIn(GuildPanel(), "btn_close"));

    // Alpha accepts: the request leaves the list, and the guild reads two members.
    Use(alpha);
    Window().MyGuildOpen();
    Tap(Window().ManagerButton);
    Tap(ButtonIn(Window().ManagerPanel.get(), "JoinRequestButton"));
    ASSERT_TRUE(Shown(Window().JoinManagerPanel));
    ui->ForceUpdateCanvases();
    UIRecvGuildSlot* request = nullptr;
    for (engine::GameObject* v : Window().joinRequestScroll.rowViews())
        if (v->activeSelf()) request = v->GetComponent<UIRecvGuildSlot>();
    ASSERT_NE(request, nullptr);
    Tap(request->ApplyButton.get());
    const auto shown = TakeMessages();
    EXPECT_TRUE(SaidText(shown, "Beta " + GameUtil::GetLocalizedText("UIConst_Guild59")));
    EXPECT_TRUE(Window().joinRequestScroll.items().empty()) << "the accepted request is still offered";
    EXPECT_EQ(Window().GuildMemberCountText->text(), "2/100");
    EXPECT_EQ(ShownMembers(Window().memberInfoScroll), (std::vector<std::string>{"Alpha", "Beta"}));

    // Beta, accepted meanwhile, opens the window again: the guild is Beta's own, of two.
    Use(beta);
    Window().GuildPanelOpen();
    EXPECT_FALSE(Shown(Window().CreateButton));
    ASSERT_TRUE(Shown(Window().MyGuildButton));
    Tap(Window().MyGuildButton);
    EXPECT_TRUE(Shown(Window().GuildExitButton));
    EXPECT_FALSE(Shown(Window().GuildJoinButton));
    EXPECT_EQ(Window().GuildMemberCountText->text(), "2/100");
    EXPECT_EQ(ShownMembers(Window().memberInfoScroll), (std::vector<std::string>{"Alpha", "Beta"}));
}

// Two tamers joining a third's guild, each in their own game and each looking at the guild list first: after the
// approval the first opening of the window is already the member's, with the guild's count of now; the master's
// open member list takes in the accepted tamer at once; leaving turns the list's button back into the create button.
TEST_F(GuildWindowTest, OneOpeningAfterTheApprovalAndAfterLeavingShowsTheGuildAsItIsNow) {
    GameClient& alpha = Join("Alpha");
    CreateGuildNamed("Wolves");
    TakeMessages();
    Tap(ButtonIn(Window().GuildInfoPanel.get(), "btn_close"));
    Tap(ButtonIn(GuildPanel(), "btn_close"));
    GameClient& beta = Join("Beta");
    GameClient& gamma = Join("Gamma");

    // Each applicant finds the guild in the list, one member strong, and asks to join; Gamma stays on the guild's
    // page meanwhile.
    for (GameClient* who : {&beta, &gamma}) {
        Use(*who);
        Window().GuildPanelOpen();
        ASSERT_EQ(Window().guildContent->childCount(), 1);
        auto* row = Window().guildContent->GetChild(0)->gameObject()->GetComponent<UIGuildSlot>();
        EXPECT_EQ(row->GuildMemberCountText->text(),
                  engine::Format("{0} {1}", 1, GameUtil::GetLocalizedText("UIConst_Guild31")));
        Tap(row->GuildInfoButton.get());
        Tap(Window().GuildJoinButton);
        EXPECT_TRUE(Said(TakeMessages(), "UIConst_Guild55", UISystemMessage::kYellow));
        if (who == &gamma) break;
        Tap(ButtonIn(Window().GuildInfoPanel.get(), "btn_close"));
        Tap(ButtonIn(GuildPanel(), "btn_close"));
    }

    // The master accepts both with the member list open under the requests.
    Use(alpha);
    Window().GuildPanelOpen();
    Tap(Window().MyGuildButton);
    Tap(Window().ManagerButton);
    EXPECT_EQ(ShownMembers(Window().memberManagerScroll), (std::vector<std::string>{"Alpha"}));
    Tap(ButtonIn(Window().ManagerPanel.get(), "JoinRequestButton"));
    for (int accepted = 0; accepted < 2; ++accepted) {
        ui->ForceUpdateCanvases();
        UIRecvGuildSlot* request = nullptr;
        for (engine::GameObject* v : Window().joinRequestScroll.rowViews())
            if (v->activeSelf() && !request) request = v->GetComponent<UIRecvGuildSlot>();
        ASSERT_NE(request, nullptr);
        Tap(request->ApplyButton.get());
    }
    TakeMessages();
    Tap(ButtonIn(Window().JoinManagerPanel.get(), "btn_close"));
    EXPECT_TRUE(Shown(Window().ManagerPanel));
    EXPECT_EQ(ShownMembers(Window().memberManagerScroll), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}))
        << "the open member list missed the accepted tamers";

    // Gamma closes the page it waited on: the list under it is Gamma's guild's now, of three.
    Use(gamma);
    Tap(ButtonIn(Window().GuildInfoPanel.get(), "btn_close"));
    EXPECT_FALSE(Shown(Window().CreateButton));
    EXPECT_TRUE(Shown(Window().MyGuildButton));
    {
        auto* row = Window().guildContent->GetChild(0)->gameObject()->GetComponent<UIGuildSlot>();
        EXPECT_EQ(row->GuildMemberCountText->text(),
                  engine::Format("{0} {1}", 3, GameUtil::GetLocalizedText("UIConst_Guild31")));
    }

    // Beta opens the window once: the guild is Beta's, and its row counts three.
    Use(beta);
    Window().GuildPanelOpen();
    EXPECT_FALSE(Shown(Window().CreateButton));
    EXPECT_TRUE(Shown(Window().MyGuildButton));
    ASSERT_EQ(Window().guildContent->childCount(), 1);
    auto* row = Window().guildContent->GetChild(0)->gameObject()->GetComponent<UIGuildSlot>();
    EXPECT_EQ(row->GuildMemberCountText->text(),
              engine::Format("{0} {1}", 3, GameUtil::GetLocalizedText("UIConst_Guild31")));
    Tap(Window().MyGuildButton);
    EXPECT_TRUE(Shown(Window().GuildExitButton));
    EXPECT_EQ(Window().GuildMemberCountText->text(), "3/100");

    // Beta leaves: the list under the page offers creating a guild again, and the guild counts two.
    Tap(Window().GuildExitButton);
    EXPECT_TRUE(Said(TakeMessages(), "UIConst_Guild50", UISystemMessage::kYellow));
    EXPECT_FALSE(Shown(Window().GuildInfoPanel));
    ASSERT_TRUE(Shown(GuildPanel()));
    EXPECT_TRUE(Shown(Window().CreateButton));
    EXPECT_FALSE(Shown(Window().MyGuildButton));
    row = Window().guildContent->GetChild(0)->gameObject()->GetComponent<UIGuildSlot>();
    EXPECT_EQ(row->GuildMemberCountText->text(),
              engine::Format("{0} {1}", 2, GameUtil::GetLocalizedText("UIConst_Guild31")));
    Tap(Window().CreateButton);
    EXPECT_TRUE(Shown(Window().CreatePanel));
}

TEST(GuildRecords, MemberOrderIsMasterThenViceMastersThenMembersByName) {
    auto m = [](const char* n, GuildPosition p) {
        GuildUserInfo u;
        u.nickName = n;
        u.position = p;
        return u;
    };
    const std::vector<GuildUserInfo> members{m("z", GuildPosition::Member),      m("b", GuildPosition::ViceManager),
                                             m("m", GuildPosition::Master),      m("c", GuildPosition::Member),
                                             m("a", GuildPosition::ViceManager), m("x", GuildPosition::Master)};
    std::vector<std::string> names;
    for (const auto& u : UIServerGuild::GuildMemberOrder(members)) names.push_back(u.nickName);
    EXPECT_EQ(names, (std::vector<std::string>{"m", "a", "b", "c", "z"}));
    EXPECT_TRUE(UIServerGuild::GuildMemberOrder({m("a", GuildPosition::Member)}).empty());
}

TEST(GuildRecords, RowsReadPositionsAndSkipIncompleteRequests) {
    struct Case {
        const char* text;
        GuildPosition position;
    };
    const Case cases[] = {{"master", GuildPosition::Master},
                          {"viceMaster", GuildPosition::ViceManager},
                          {"member", GuildPosition::Member},
                          {"Master", GuildPosition::Member},
                          {"", GuildPosition::Member}};
    for (const Case& c : cases) {
        json row = {{"position", {{"S", c.text}}}, {"nickname", {{"S", "n"}}}, {"gamerInDate", {{"S", "k"}}}};
        EXPECT_EQ(GuildUserInfo::FromMemberRow(row).position, c.position) << c.text;
    }
    EXPECT_FALSE(GuildJoinUserInfo::FromApplicantRow(json{{"inDate", {{"S", "k"}}}}));
    auto full = GuildJoinUserInfo::FromApplicantRow(json{{"inDate", {{"S", "k"}}}, {"nickname", {{"S", "n"}}}});
    ASSERT_TRUE(full);
    EXPECT_EQ(full->nickName, "n");
}

}  // namespace
