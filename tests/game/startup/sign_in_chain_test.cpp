/*
 * Runs the sign-in chain from the start screen to the field, and along each path on which it must
 * stop. Every case first arranges the service and the data folder, then starts the game and steps
 * frames until a panel or the local player appears. The outcome is read from the visible panels,
 * their texts and the static Player::localPlayer. Later cases cover the nickname and terms panels,
 * including where their parts lie on screen. Start() and Panels() yield objects of the running
 * game, so they are looked up after StartGame and checked for null while waiting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/data/game_util.hpp"
#include "game/startup/ui/certify_login_ui.hpp"
#include "game/startup/ui/ui_local_damage_popup.hpp"
#include "tests/game/startup/screen_box.hpp"
#include "tests/game/startup/startup_fixture.hpp"
#include "tests/support/disk_fault_vfs.hpp"

using namespace startup_test;
using game::BackEndServerManager;
using game::Player;

namespace {

// A missing label becomes a readable word, so the comparison fails with a message instead of
// dereferencing null.
std::string TextOf(const engine::Ref<engine::ui::Text>& t) { return t ? t->text() : std::string("(none)"); }

}  // namespace

// The member is public because the arrange functions reach it through a SignInChainTest reference
// from inside a class derived from it, where a protected member would not compile.
class SignInChainTest : public StartupFlowTest {
public:
    // A disk fault under the data folder for the case that arranges one.
    std::unique_ptr<tamer_tests::DiskFault> disk;
};

// Each way the chain stops: the panel and text it shows, and nobody in play.
TEST_F(SignInChainTest, EveryRefusalShowsItsPanelAndLetsNobodyIntoPlay) {
    // The panel and its text are given as functions because the objects they read do not exist
    // until the game has started. A false pressStart marks the stops that come before the start
    // button can be used.
    struct Case {
        const char* name;
        std::function<void(SignInChainTest&)> arrange;  // before the game starts
        bool pressStart;
        std::function<bool()> shown;        // the panel the chain stops at
        std::function<std::string()> text;  // what it says
        std::string expected;
    };
    const Case cases[] = {
        {"service unreachable",
         [](SignInChainTest& t) {
             t.StartService();
             // The service does start, but the game is pointed at another port, so it is the
             // connection that fails.
             t.url = "http://127.0.0.1:1";
         },
         false, [] { return Panels() && Shown(Panels()->OfflineServerPanel); }, [] { return std::string(); }, ""},
        {"blocked account with its reason",
         [](SignInChainTest& t) {
             t.StartService();
             auto account = t.Account("Blocked1");
             // Blocking needs an operator's token, while the account is named by its key. The
             // reason given here must reach the panel word for word.
             auto op = t.backend->Operator();
             auto r = t.backend->Post(protocol::op::kOperatorBlock, {{"inDate", account.key}, {"reason", "cheating"}},
                                      op.accessToken);
             ASSERT_EQ(r.status, 200) << r.body.dump();
         },
         false, [] { return Panels() && Shown(Panels()->BanUserPanel); }, [] { return TextOf(Panels()->BanUserText); },
         "cheating"},
        {"locked certification with its message",
         [](SignInChainTest& t) {
             t.StartService();
             auto account = t.Account("Locked1");
             // The account has its row from an earlier session; the operators' lock reaches it.
             auto r = t.backend->Post(protocol::op::kTableInsert,
                                      {{"table", "account_certy"},
                                       {"columns", {{"NickName", "Locked1"}, {"CertyString", R"({"guid":"x"})"}}}},
                                      account.accessToken);
             ASSERT_EQ(r.status, 200) << r.body.dump();
             // The lock is placed by an operator on the row the account has just written, and its
             // message is what the notice must show.
             auto op = t.backend->Operator();
             r = t.backend->Post(protocol::op::kOperatorCertyBan,
                                 {{"inDate", account.key}, {"ban", true}, {"banMessage", "운영 정책 위반"}},
                                 op.accessToken);
             ASSERT_EQ(r.status, 200) << r.body.dump();
         },
         true, [] { return Start() && Start()->CertifyUI && Shown(Start()->CertifyUI->obj_noticeUI); },
         [] { return TextOf(Start()->CertifyUI->txt_notice); }, "운영 정책 위반"},
        {"outdated major version",
         [](SignInChainTest& t) {
             t.StartService(GameInfo("99.0.0", 0));
             t.Account("Old1");
         },
         true, [] { return Start() && Shown(Start()->UpdatePanel); }, [] { return std::string(); }, ""},
        {"play lock notice",
         [](SignInChainTest& t) {
             // Only the notice's body is compared; the panel's title is not checked.
             t.StartService(GameInfo("0.1.0", 1, "서버 점검 중입니다.", "Maintenance"));
             t.Account("Early1");
         },
         true, [] { return Start() && Shown(Start()->NoticePanel); }, [] { return TextOf(Start()->NoticeText); },
         "서버 점검 중입니다."},
        {"another device within 30 minutes",
         [](SignInChainTest& t) {
             t.StartService();
             auto account = t.Account("Twice1");
             // Written with the account's own token, as its other device would do, but with a guid
             // that is not this device's.
             auto r = t.backend->Post(protocol::op::kTableInsert,
                                      {{"table", "account_certy"},
                                       {"columns",
                                        {{"NickName", "Twice1"},
                                         {"CertyString", R"({"guid":"other-device","ban":false,"banMessage":""})"}}}},
                                      account.accessToken);
             ASSERT_EQ(r.status, 200) << r.body.dump();
             // The other device wrote it 29 minutes before this start.
             t.serverClock.Advance(std::chrono::minutes(29));
         },
         true,
         [] {
             // The locked case uses the same CertifyUI object, so the notice has to be hidden for
             // this to count as the other-device panel.
             return Start() && Start()->CertifyUI && Shown(Start()->CertifyUI->obj_certifyUI) &&
                    !Shown(Start()->CertifyUI->obj_noticeUI);
         },
         [] { return std::string(); }, ""},
        {"device data of another game-services account",
         [](SignInChainTest& t) {
             t.StartService();
             t.Account("Other1");
             // The local database is opened and tied to another user id, then reset, so the game
             // later finds the mismatch in what the data folder holds.
             game::LocalDatabase::signedInUserId = "gsomeoneelse";
             ASSERT_TRUE(game::LocalDatabase::Open());
             ASSERT_TRUE(game::LocalDatabase::CheckAccount());
             game::LocalDatabase::ResetForTests();
         },
         true, [] { return Start() && Shown(Start()->GoogleCertyPanel); },
         [] { return TextOf(Start()->ServerAuthStatusText); }, "다른 구글 플레이 게임 계정으로 접속 되었습니다."},
        {"the save's disk is full",
         [](SignInChainTest& t) {
             t.StartService();
             t.Account("Full1");
             // The fault is made after the account exists, so only the game's own start meets it.
             // Holding it in the fixture keeps the disk full after this function returns.
             t.disk = std::make_unique<tamer_tests::DiskFault>(tamer_tests::DiskFault::Kind::Full, t.folder);
         },
         true, [] { return Start() && Start()->LocalDamagePopup && Start()->LocalDamagePopup->IsOpen(); },
         [] { return TextOf(Start()->LocalDamagePopup->TitleText); }, "게임 데이터 폴더를 사용할 수 없습니다"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case's disk fault and service are dropped before the next is arranged, so that
        // no case runs on what another has set up.
        disk.reset();
        backend.reset();
        // An ASSERT inside arrange leaves only that function: the test is marked as failed, but
        // the loop goes on with the case.
        c.arrange(*this);
        StartGame();
        if (c.pressStart) {
            ASSERT_TRUE(PressStart());
        }
        ASSERT_TRUE(StepUntil(c.shown));
        EXPECT_EQ(c.text(), c.expected);
        // The condition is never true, so this steps until its limit runs out. It gives a late
        // entry into play, or a panel that closes by itself, time to show.
        StepUntil([] { return false; }, 3);
        EXPECT_FALSE(Player::localPlayer) << "nobody enters play";
        EXPECT_TRUE(c.shown()) << "the panel stays";
        if (c.pressStart) {
            ASSERT_NE(Start(), nullptr);
            // With the start panel hidden, the player cannot press start again behind the refusal.
            EXPECT_FALSE(Shown(Start()->StartPanel));
        }
    }
}

TEST_F(SignInChainTest, OnePressSignsInCreatesTheCharacterNamedAfterTheNicknameAndEntersTheField) {
    StartService();
    StartGame();
    ASSERT_TRUE(StepUntil([] { return Start() && Shown(Start()->NickNamePanel); }));
    // The nickname is sent only after the terms are agreed to; the order of these steps follows
    // the panel.
    ASSERT_TRUE(AgreeToTerms());
    Start()->NickNameInput->SetText("Hero77");
    ASSERT_TRUE(Tap(Start()->NickNamePanel->transform()->Find("CreateNickNameButton")->gameObject()));
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(Player::localPlayer); }));
    Player* p = Player::localPlayer.get();
    EXPECT_EQ(p->gameObject()->name, "Hero77");
    EXPECT_EQ(p->level, 1);
    {
        // Stored with its first two monsters, the first attached, before its first frame of play: a stop in
        // between leaves no character without them.
        Player* stored = game::LocalDatabase::LoadCharacter("Hero77");
        // Loading builds a second Player from the database beside the one in play, and it is read
        // before any further frame runs. It is destroyed below so that the copy does not stay in
        // the scene.
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->summons.size(), 2u);
        EXPECT_EQ(stored->attachSummons.size(), 1u);
        engine::Object::Destroy(stored->gameObject());
    }
    world->Step(2);
    EXPECT_TRUE(game::StageManager::Instance().IsDefaultMode());
    EXPECT_TRUE(game::LocalDatabase::CharacterExists("Hero77"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GPGSLoad"), 1);
}

TEST_F(SignInChainTest, TheStartScreenShowsTheGameVersionInsideTheScreen) {
    StartService();
    StartGame();
    ASSERT_TRUE(StepUntil([] { return Start() && Shown(Start()->Panel); }));
    // A portrait phone's screen, as the game's window is.
    engine::ui::UISystem* ui = engine::ui::UISystem::Of(&engine::SceneManager::GetActiveScene());
    ui->SetScreenSize({540, 960});
    // The new size takes effect in the layout here; without this the corners read below could
    // still belong to the old screen size.
    ui->ForceUpdateCanvases();
    ASSERT_TRUE(Start()->VersionText);
    EXPECT_EQ(Start()->VersionText->text(), "v" + engine::Application::version());
    EXPECT_TRUE(Start()->VersionText->gameObject()->activeInHierarchy());
    const Box screen = BoxOf(Start()->Panel.get());
    const Box version = BoxOf(Start()->VersionText->gameObject());
    EXPECT_GE(version.x0, screen.x0);
    EXPECT_LE(version.x1, screen.x1);
    EXPECT_GE(version.y0, screen.y0);
    EXPECT_LE(version.y1, screen.y1);
}

// Every message shown or waiting on the system message strip.
std::vector<std::string> Messages() {
    std::vector<std::string> out;
    game::UISystemMessage* m = game::UISystemMessage::Instance();
    if (!m) return out;
    // A message may still be queued behind those on show, so both lists are gathered and a test
    // need not wait for its turn to be displayed.
    for (const auto& p : m->activePopups())
        if (p && p->text) out.push_back(p->text->text());
    for (const auto& q : m->messageQueue()) out.push_back(q.message);
    return out;
}

// Compares the whole localized text of the term, so a message that merely contains it does not
// count.
bool Said(const std::string& term) {
    auto all = Messages();
    return std::find(all.begin(), all.end(), game::GameUtil::GetLocalizedText(term)) != all.end();
}

TEST_F(SignInChainTest, NewAccountChoosesItsNicknameAndRefusedNamesStayOnThePanel) {
    StartService();
    auto other = backend->SignUp("someoneelse");
    // Another account takes Busy1 beforehand, so that name is well formed and can be refused only
    // for being in use.
    ASSERT_EQ(backend->Post(protocol::op::kNicknameUpdate, {{"nickname", "Busy1"}}, other.accessToken).status, 200);
    StartGame();
    ASSERT_TRUE(StepUntil([] { return Start() && Shown(Start()->NickNamePanel); }));
    EXPECT_FALSE(Shown(Start()->StartPanel));
    ASSERT_TRUE(AgreeToTerms());
    engine::GameObject* confirm = Start()->NickNamePanel->transform()->Find("CreateNickNameButton")->gameObject();
    struct Refusal {
        const char* typed;
        const char* term;
    };
    // Three kinds of refusal, each with its own message: nothing typed, a name of the wrong form
    // (a space, an underscore, or 19 letters) and a name already taken.
    const Refusal refusals[] = {{"", "UIConst_Network_02"},
                                {"bad name", "UIConst_Network_03"},
                                {"under_score", "UIConst_Network_03"},
                                {"abcdefghijklmnopqrs", "UIConst_Network_03"},
                                {"Busy1", "UIConst_Network_05"}};
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.typed);
        // Three names in a row expect the same message, so the old ones are cleared first;
        // otherwise a leftover would pass for the new refusal.
        game::UISystemMessage::Instance()->DestoryPopupMessage();
        Start()->NickNameInput->SetText(r.typed);
        ASSERT_TRUE(Tap(confirm));
        world->Step();
        EXPECT_TRUE(Said(r.term));
        EXPECT_TRUE(Shown(Start()->NickNamePanel));
        // A refused name must not be left in the link, where the rest of the chain would take the
        // account as already named.
        EXPECT_TRUE(Link()->GetNickName().empty());
    }
    // Hangul, Latin letters and a digit are accepted together, and the same text becomes both the
    // nickname and the character's object name.
    Start()->NickNameInput->SetText("테이머Fresh1");
    ASSERT_TRUE(Tap(confirm));
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(Player::localPlayer); }));
    EXPECT_TRUE(game::InGameStartUI::IsFirstLoginUser);
    EXPECT_EQ(Player::localPlayer->gameObject()->name, "테이머Fresh1");
    EXPECT_EQ(Link()->GetNickName(), "테이머Fresh1");
}

TEST_F(SignInChainTest, EveryTermsPageShowsItsWholeTextUnderItsTitle) {
    StartService();
    StartGame();
    ASSERT_TRUE(StepUntil([] { return Start() && Shown(Start()->NickNamePanel); }));
    game::UIAccountAuth* terms = Start()->AccountAuth.get();
    ASSERT_TRUE(Shown(terms->mainPanel));
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        terms->SetPage(page);
        // The frame lets the new page be laid out before its lines are counted.
        world->Step();
        // A title line, a blank line and the body.
        EXPECT_GE(std::count(terms->txt_terms->text().begin(), terms->txt_terms->text().end(), '\n'), 3);
        EXPECT_GT(terms->txt_terms->lineCount(), 4);
        // A text box too small for its page would show fewer lines than it holds, so equal counts
        // mean that nothing is cut.
        EXPECT_EQ(terms->txt_terms->shownLineCount(), terms->txt_terms->lineCount()) << "lines cut at the bottom";
    }
}

TEST_F(SignInChainTest, TheTermsLieUnderTheStartScreensTitleNotOverIt) {
    StartService();
    StartGame();
    ASSERT_TRUE(StepUntil([] { return Start() && Shown(Start()->NickNamePanel); }));
    game::UIAccountAuth* terms = Start()->AccountAuth.get();
    ASSERT_TRUE(Shown(terms->mainPanel));
    engine::Transform* title = Start()->Panel->transform()->Find("Title");
    ASSERT_TRUE(title);
    world->Step();
    // Both panels are checked, since the content could stick out of its parent. Overlap compares
    // strictly, so a panel whose top edge just touches the title's bottom edge passes.
    for (engine::GameObject* panel : {terms->mainPanel.get(), terms->contentPanel.get()})
        EXPECT_FALSE(Overlap(BoxOf(title->gameObject()), BoxOf(panel))) << panel->name << " covers the title";
}

TEST_F(SignInChainTest, TheTermsCloseOnlyOnceAgreedAndTurnTheirPages) {
    StartService();
    StartGame();
    ASSERT_TRUE(StepUntil([] { return Start() && Shown(Start()->NickNamePanel); }));
    game::UIAccountAuth* terms = Start()->AccountAuth.get();
    ASSERT_TRUE(Shown(terms->mainPanel));
    engine::Transform* panel = terms->mainPanel->transform();
    // The first round closes without having agreed at all, the second after agreeing and taking it
    // back. Both must leave the panel open with the same message.
    for (int i = 0; i < 2; ++i) {
        game::UISystemMessage::Instance()->DestoryPopupMessage();
        ASSERT_TRUE(Tap(panel->Find("CloseButton")->gameObject()));
        world->Step();
        EXPECT_TRUE(Said("UIConst_Network_09"));
        EXPECT_TRUE(Shown(terms->mainPanel));
        // Toggled twice: still not agreed on the next round.
        if (i == 0) {
            ASSERT_TRUE(Tap(panel->Find("AgreeButton")->gameObject()));
            ASSERT_TRUE(Tap(panel->Find("AgreeButton")->gameObject()));
        }
    }
    struct Page {
        int asked;
        const char* label;
        bool left;
        bool right;
    };
    // Pages outside 0 to 2 go to the first page and are not clamped to the nearest: 3 shows 1 / 3,
    // not 3 / 3. The arrow that would lead past either end is disabled.
    for (const Page& p : {Page{0, "1 / 3", false, true}, Page{1, "2 / 3", true, true}, Page{2, "3 / 3", true, false},
                          Page{3, "1 / 3", false, true}, Page{-1, "1 / 3", false, true}}) {
        terms->SetPage(p.asked);
        EXPECT_EQ(terms->txt_page->text(), p.label) << p.asked;
        EXPECT_EQ(terms->btn_left->interactable(), p.left) << p.asked;
        EXPECT_EQ(terms->btn_right->interactable(), p.right) << p.asked;
    }
    // The loop ended by asking for -1, which left the first page showing, so one tap to the right
    // leads to page index 1.
    ASSERT_TRUE(Tap(panel->Find("btn_right")->gameObject()));
    EXPECT_EQ(terms->termsPage, 1);
    EXPECT_EQ(terms->txt_terms->text(), game::GameUtil::GetLocalizedText("UIConst_Terms04_2"));
    // The two agree taps above cancelled out, so the terms are still not agreed to here and can be
    // accepted in the normal way.
    EXPECT_TRUE(AgreeToTerms());
}
