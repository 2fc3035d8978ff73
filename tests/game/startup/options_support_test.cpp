/*
 * Drives the options screen by taps and checks what its buttons lead to: sharing, the support
 * address, notices, the movement chooser and the language panel. The fixture's helpers open the
 * options, answer the confirmation and switch the language, returning false at the first step that
 * fails so that a test can assert them. The later tests switch between Korean and English and
 * compare labels with the term table of the expected language, which catches a label that took the
 * translation of another term with the same Korean words. Free helpers gather those labels from
 * the object trees, hidden ones included.
 */
#include <gtest/gtest.h>

#include "engine/app/device.hpp"
#include "engine/app/player_prefs.hpp"
#include "engine/core/scene.hpp"
#include "engine/log/log.hpp"
#include "engine/render/text_renderer.hpp"
#include "engine/text/format.hpp"
#include "engine/text/localization.hpp"
#include "engine/text/utf.hpp"
#include "engine/ui/text.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/ui_craft_popup.hpp"
#include "game/crafting/ui/ui_item_setting_popup.hpp"
#include "game/data/game_util.hpp"
#include "game/guide/ui/select_controller_tutorial.hpp"
#include "game/social/ui/ui_notice_system.hpp"
#include "game/startup/ui/language_setting.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/town/npc.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/system_message.hpp"
#include "protocol/operations.hpp"
#include "tests/game/startup/play_screen_fixture.hpp"
#include "tests/game/ui/toasted.hpp"

namespace {

using game::GameUIManager;
using game::UIOption;

class OptionsSupportTest : public startup_test::PlayScreenFlowTest {
protected:
    // Works on code points, not bytes, since a Hangul syllable takes three bytes in UTF-8. The
    // range holds the composed syllables, so "안" (U+C548) counts while a lone jamo such as U+3131
    // does not; an empty text gives false.
    static bool HasHangul(const std::string& text) {
        for (char32_t c : engine::CodePoints(text))
            if (c >= 0xAC00 && c <= 0xD7A3) return true;
        return false;
    }

    // Neither accessor checks for null, so they are used only after EnterPlay has succeeded.
    static UIOption& Options() { return *UIOption::instance(); }
    static game::UIAlarmPopup& Alarm() { return *game::HudScreens::Get().alarmPopup; }
    bool OpenOptions() {
        if (!OpenMenuAndTap("btn_option")) return false;
        // The open state is read a frame after the tap, not straight after it.
        world->Step();
        return Options().IsOpen();
    }
    // As a player switches: the options, the language button, the language, the confirmation.
    bool SwitchLanguage(const char* language) {
        if (!OpenOptions() || !Tap(ButtonIn(Options().gameObject(), "btn_language"))) return false;
        // The language's name serves twice: "English" picks the button btn_language_English here
        // and gives the code "en" that the last line compares with.
        if (!Tap(ButtonIn(Options().languageSetting->gameObject(), (std::string("btn_language_") + language).c_str())))
            return false;
        if (!Tap(ButtonIn(Alarm().gameObject(), "btn_confirm"))) return false;
        // The answer is the language in force, not merely that the taps landed. The options are
        // left open, so a caller that switches again closes them first.
        return engine::Localization::CurrentLanguageCode() == engine::Localization::LanguageCodeOf(language);
    }
    // A tap on an options button, then the confirmation's confirm after checking its question.
    bool TapAndConfirm(const char* button, const std::string& question) {
        if (!Tap(ButtonIn(Options().gameObject(), button))) return false;
        world->Step();
        // Comparing the question before confirming ties the popup to the button just tapped; a
        // different question ends the helper without a confirmation.
        if (!Alarm().IsOpen() || Alarm().txt_desc->text() != question) return false;
        return Tap(ButtonIn(Alarm().gameObject(), "btn_confirm"));
    }
};

TEST_F(OptionsSupportTest, ShareInquiryNoticeAndMovementButtonsDoWhatTheySay) {
    StartService();
    ASSERT_TRUE(EnterPlay("Options1"));
    ASSERT_TRUE(OpenOptions());

    ASSERT_TRUE(TapAndConfirm("btn_share", game::GameUtil::GetLocalizedText("UIConst_Option_32")));
    ASSERT_EQ(engine::Device::sharedTexts().size(), 1u);
    EXPECT_EQ(engine::Device::sharedTexts()[0], UIOption::StorePageUrl);

    // The expected question is itself a pattern that the support address is filled into, so this
    // checks the wording and the address shown in it together.
    const std::string mail =
        engine::Format(game::GameUtil::GetLocalizedText("UIConst_Option_34"), std::string(UIOption::SupportEmail));
    // Set up before the tap, so that the lines logged while the inquiry is confirmed are counted.
    engine::LogCapture log;
    ASSERT_TRUE(TapAndConfirm("btn_qna", mail));
    EXPECT_EQ(engine::Device::clipboardText(), UIOption::SupportEmail);
    EXPECT_EQ(log.Count("1대1 문의 창이 생성되었습니다"), 1) << "the support address is the inquiry here";
    EXPECT_EQ(log.Count("1대1 문의 창이 생성 실패"), 0);

    // With no notice posted yet the button says so, rather than that the notices could not be loaded.
    game::UINoticeSystem::instance()->refreshTime = {};
    ASSERT_TRUE(Tap(ButtonIn(Options().gameObject(), "btn_notice")));
    // And so again before the list is read anew.
    ASSERT_TRUE(Tap(ButtonIn(Options().gameObject(), "btn_notice")));
    EXPECT_FALSE(game::UINoticeSystem::instance()->IsOpen());
    EXPECT_TRUE(ui_test::Toasted(game::GameUtil::GetLocalizedText("UIConst_Notice_None")));
    // The toast for a failed load must be absent too, since an empty list is a valid answer and
    // not an error.
    EXPECT_FALSE(ui_test::Toasted(game::GameUtil::GetLocalizedText("UIConst_Network_13")));

    // The notice button reads the operators' newest notice.
    const std::string op = backend->Operator().accessToken;
    ASSERT_EQ(backend->Post(protocol::op::kOperatorNoticeSend, {{"title", "안내"}, {"content", "본문"}}, op).status,
              200);
    // Clearing the time again makes the next tap read the list anew; without it the empty list
    // from the taps above could still be the one in use.
    game::UINoticeSystem::instance()->refreshTime = {};
    ASSERT_TRUE(Tap(ButtonIn(Options().gameObject(), "btn_notice")));
    ASSERT_TRUE(game::UINoticeSystem::instance()->IsOpen());
    EXPECT_EQ(game::UINoticeSystem::instance()->TitleText->text(), "안내");
    game::UINoticeSystem::instance()->CloseNotice();

    // The movement chooser offers a close button here; closing changes nothing, confirming stores the choice.
    game::SelectControllerTutorial& chooser = *Options().selectControllerTutorial;
    ASSERT_TRUE(Tap(ButtonIn(Options().gameObject(), "btn_moveType")));
    ASSERT_TRUE(chooser.IsOpen());
    EXPECT_TRUE(chooser.obj_closeButton->activeSelf());
    // The chooser keeps disableWindow active for a while after opening, so up to a second is given
    // for it to go. The result is not asserted here, because the tap that follows is.
    StepUntil([&] { return !chooser.disableWindow->activeSelf(); }, 1);
    ASSERT_TRUE(Tap(chooser.obj_closeButton.get()));
    EXPECT_FALSE(chooser.IsOpen());
    EXPECT_EQ(UIOption::moveIndex, 0);
    ASSERT_TRUE(Tap(ButtonIn(Options().gameObject(), "btn_moveType")));
    StepUntil([&] { return !chooser.disableWindow->activeSelf(); }, 1);
    // Picking an entry and confirming are separate taps; the checks below expect the new index
    // only after the second.
    ASSERT_TRUE(Tap(ButtonIn(chooser.gameObject(), "btn_moveType_1")));
    ASSERT_TRUE(Tap(ButtonIn(chooser.gameObject(), "btn_confirm")));
    EXPECT_FALSE(chooser.IsOpen());
    EXPECT_EQ(UIOption::moveIndex, 1);
    // The default of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MoveIndex", -1), 1);
    EXPECT_TRUE(Options().IsOpen()) << "confirming from the options does nothing further";
}

TEST_F(OptionsSupportTest, TheLanguagePanelSwitchesTheOpenScreensAndTheChoiceSurvivesARestart) {
    StartService();
    ASSERT_TRUE(EnterPlay("Options2"));
    ASSERT_TRUE(OpenOptions());
    // The same Text object is held across the switch, so the later checks show that the open
    // screen is rewritten in place and not only when it is opened again.
    engine::ui::Text* title =
        Options().transform()->Find("panel/frame/txt_title")->gameObject()->GetComponent<engine::ui::Text>();
    ASSERT_EQ(title->text(), game::GameUtil::GetLocalizedText("UIConst_Option_Title"));
    // A copy of the words, since the label itself changes with the switch and the later comparison
    // needs the old ones.
    const std::string koreanTitle = title->text();

    ASSERT_TRUE(Tap(ButtonIn(Options().gameObject(), "btn_language")));
    game::LanguageSetting& panel = *Options().languageSetting;
    ASSERT_TRUE(panel.IsOpen());
    // A language not offered yet says so and changes nothing.
    ASSERT_TRUE(Tap(ButtonIn(panel.gameObject(), "btn_language_Japanese")));
    ASSERT_TRUE(Alarm().IsOpen());
    EXPECT_EQ(Alarm().txt_desc->text(), game::GameUtil::GetLocalizedText("UIConstCommon_WillUpdate"));
    ASSERT_TRUE(Tap(ButtonIn(Alarm().gameObject(), "btn_confirm")));
    EXPECT_EQ(engine::Localization::CurrentLanguageCode(), "ko");

    // A line the game wrote in the chat before the switch.
    game::ObserverManager::Instance().Notify(
        game::LocalSystemChatMessage(game::GameUtil::GetLocalizedText("UIConst_ChatTip_02"),
                                     [] { return game::GameUtil::GetLocalizedText("UIConst_ChatTip_02"); }));
    // Checked first because back() on an empty list is undefined. The message was sent with a
    // function that reads its term again, and that is what the check on its text after the switch
    // relies on.
    ASSERT_FALSE(game::UIChatting::instance()->cachedChattingInfos.front().entries.empty());
    // Sharing ownership keeps this entry alive, so the checks after the switch look at the very
    // line written before it.
    const std::shared_ptr<game::ChatEntry> tip =
        game::UIChatting::instance()->cachedChattingInfos.front().entries.back();
    ASSERT_TRUE(Tap(ButtonIn(panel.gameObject(), "btn_language_English")));
    // The question still reads in Korean here, as the language changes only once it is confirmed.
    ASSERT_EQ(Alarm().txt_desc->text(), game::GameUtil::GetLocalizedText("UIConst_LanguageSetting_01"));
    ASSERT_TRUE(Tap(ButtonIn(Alarm().gameObject(), "btn_confirm")));
    EXPECT_EQ(engine::Localization::CurrentLanguageCode(), "en");
    EXPECT_FALSE(panel.IsOpen());
    const auto* english = engine::Localization::TermsOf("en");
    EXPECT_EQ(title->text(), english->at("UIConst_Option_Title")) << "the open screen shows the new language";
    EXPECT_NE(title->text(), koreanTitle);
    engine::GameObject* menuButton = MenuButton("btn_option");
    EXPECT_EQ(menuButton->GetComponentInChildren<engine::ui::Text>(true)->text(), english->at("UIConst_TopMenu_Option"))
        << "and so do the screens behind it";
    EXPECT_NE(ButtonIn(Alarm().gameObject(), "btn_confirm")->GetComponentInChildren<engine::ui::Text>(true)->text(),
              engine::Localization::TermsOf("ko")->at("UIConst_Common_Confirm"))
        << "the confirmation's button no longer reads in Korean";

    // Texts built from the tables switch too: the names in the field and the chat's own lines.
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        for (game::Npc* npc : root->GetComponentsInChildren<game::Npc>(false))
            if (npc->nameOverlay && !npc->nameOverlay->text.empty()) {
                // The names are only searched for Hangul, so no table of expected names is needed.
                // Inactive NPCs and those without overlay text are passed over.
                EXPECT_FALSE(HasHangul(npc->nameOverlay->text)) << npc->nameOverlay->text;
            }
    EXPECT_EQ(tip->payload.Msg, english->at("UIConst_ChatTip_02"));
    EXPECT_EQ(tip->senderName, english->at("UIConst_Chatting_04"));

    // The next start reads the stored choice.
    StartGame();
    ASSERT_TRUE(PressStart());
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(game::Player::localPlayer); }));
    // Nothing since the restart has set a language, so "en" can only come from the choice kept by
    // the earlier confirmation.
    EXPECT_EQ(engine::Localization::CurrentLanguageCode(), "en");
    world->Step(2);
    // The texts were read afresh on the restart.
    EXPECT_EQ(MenuButton("btn_option")->GetComponentInChildren<engine::ui::Text>(true)->text(),
              engine::Localization::TermsOf("en")->at("UIConst_TopMenu_Option"));
}

}  // namespace

namespace {

// The words of a window's tab buttons, in their order.
std::vector<std::string> TabWords(engine::Component* window) {
    std::vector<std::string> words;
    // A text counts when its direct parent is named btn_subTab; a text at the root has no parent
    // and is skipped. Since the whole list is compared, a missing or extra tab fails as well as a
    // wrong word.
    for (engine::ui::Text* text : window->gameObject()->GetComponentsInChildren<engine::ui::Text>(true))
        if (text->transform()->parent() && text->transform()->parent()->gameObject()->name == "btn_subTab")
            words.push_back(text->text());
    return words;
}

// Matches the name of the text's own object, where TabWords goes by its parent's.
std::vector<std::string> TextsNamed(engine::Component* window, const std::string& name) {
    std::vector<std::string> words;
    for (engine::ui::Text* text : window->gameObject()->GetComponentsInChildren<engine::ui::Text>(true))
        if (text->gameObject()->name == name) words.push_back(text->text());
    return words;
}

// Reads the table of the named language instead of the one in force, so the expected words stay
// right even when a switch has failed. The order of the terms is kept, as the lists are compared
// in order.
std::vector<std::string> TextsOf(const char* language, const std::vector<std::string>& terms) {
    std::vector<std::string> texts;
    for (const std::string& term : terms) texts.push_back(engine::Localization::TermsOf(language)->at(term));
    return texts;
}

}  // namespace

TEST_F(OptionsSupportTest, CraftingTabsAndLabelsWhoseWordsOtherTermsShareReadTheirOwnTermsAfterEachSwitch) {
    StartService();
    ASSERT_TRUE(EnterPlay("Options3"));
    const game::CraftingScreens& ui = game::CraftingScreens::Get();
    // "물약" and "소환석" are also an item's name, which reads "Potion" and "Summon Stone" in English.
    const std::vector<std::string> craft = {"UIConst_CraftPopup_Tab_0", "UIConst_CraftPopup_Tab_1",
                                            "UIConst_CraftPopup_Tab_2"};
    const std::vector<std::string> items = {"UIConst_ItemSetting_Tab_0", "UIConst_ItemSetting_Tab_1",
                                            "UIConst_ItemSetting_Tab_2"};
    ASSERT_EQ(TabWords(ui.craftPopup.get()), TextsOf("ko", craft));
    ASSERT_EQ(TabWords(ui.itemSettingPopup.get()), TextsOf("ko", items));
    // Starting from Korean, the first round leaves the shared words, the second returns to them,
    // and the third shows that the way back did not tie a label to another term.
    for (const char* language : {"English", "Korean", "English"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(SwitchLanguage(language));
        const std::string code = engine::Localization::LanguageCodeOf(language);
        ui.craftPopup->Open();
        world->Step();
        EXPECT_EQ(TabWords(ui.craftPopup.get()), TextsOf(code.c_str(), craft));
        // The item settings are not opened in this loop, so their tabs are checked without the
        // help of an Open call.
        EXPECT_EQ(TabWords(ui.itemSettingPopup.get()), TextsOf(code.c_str(), items));
        // So do the crafting's title ("제작" is also the craft button's) and its ruby cost ("루비" an item's name).
        EXPECT_EQ(TextsNamed(ui.craftPopup.get(), "txt_title"), TextsOf(code.c_str(), {"UIConst_CraftPopup_Title"}));
        EXPECT_EQ(
            TextsNamed(ui.craftPopup.get(), "caption"),
            TextsOf(code.c_str(), {"UIConst_CraftPopup_Gold", "UIConst_CraftPopup_Ruby", "UIConst_CraftPopup_Gem"}));
        ui.craftPopup->Close();
        // SwitchLanguage begins by opening the options from the menu, so they are closed before
        // the next round.
        Options().Close();
        world->Step();
    }
}

namespace {

// A label of the screens by the path of its object, such as "UIEquipPopup/panel/window/caption", shown or not.
engine::ui::Text* LabelAt(const std::string& path) {
    // The active scene is searched before the persistent one and the first match wins, so a path
    // has to be long enough to name a single label.
    for (engine::Scene* scene : {&engine::SceneManager::GetActiveScene(), &engine::SceneManager::GetPersistentScene()})
        for (engine::GameObject* root : scene->GetRootGameObjects())
            for (engine::ui::Text* text : root->GetComponentsInChildren<engine::ui::Text>(true)) {
                std::string at;
                for (engine::Transform* t = text->transform(); t; t = t->parent())
                    at = at.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + at;
                // Compares the end of the full path, so leading parents may be left out: for
                // "HUD/btn_clear/Text" (18 characters) and "btn_clear/Text" (14) the comparison
                // starts at 4 and matches. It goes by characters, not by whole names.
                if (at.size() >= path.size() && at.compare(at.size() - path.size(), path.size(), path) == 0)
                    return text;
            }
    return nullptr;
}

}  // namespace

TEST_F(OptionsSupportTest, LabelsWrittenFromATermWhoseWordsOtherTermsShareReadTheirOwnTermAfterEachSwitch) {
    StartService();
    ASSERT_TRUE(EnterPlay("Options4"));
    // Labels built as their windows are, with no tag of their own. Other terms share their Korean words: "장착" is
    // also a card's "Fit", "보유 효과" a costume's "When owned", "초기화" the stats' "Reset".
    const std::vector<std::pair<std::string, std::string>> labels = {
        {"UIEquipPopup/panel/window/obj_enchantPanel/obj_attachButton/Text", "UIConst_EquipPopup_Attach"},
        {"UIMissionRelicDetailPopup/panel/window/statList/caption", "UIConst_MissionRelicDetail_01"},
        {"btn_clear/Text", "UIConst_LeftWindow_Clear"},
    };
    // Besides fixing the Korean starting point, this proves that each path finds a label, which
    // the loop after it relies on when it uses the result of LabelAt without a check.
    for (const auto& [path, term] : labels) {
        engine::ui::Text* label = LabelAt(path);
        ASSERT_TRUE(label) << path;
        ASSERT_EQ(label->text(), engine::Localization::TermsOf("ko")->at(term)) << path;
    }
    for (const char* language : {"English", "Korean", "English"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(SwitchLanguage(language));
        const std::string code = engine::Localization::LanguageCodeOf(language);
        // Each label is looked up again in every round, so the check also holds if a switch
        // replaces the object instead of rewriting it.
        for (const auto& [path, term] : labels)
            EXPECT_EQ(LabelAt(path)->text(), engine::Localization::TermsOf(code)->at(term)) << path;
        Options().Close();
        world->Step();
    }
}
