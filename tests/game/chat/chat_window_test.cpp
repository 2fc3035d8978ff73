/*
 * Checks the detailed chat window without a service: lines and whispers are put straight into the
 * chat manager, and the tests read back the lines, tabs and send target that the window builds
 * from its histories. Two choices are kept apart: the tab being shown and the partner the next
 * message goes to. A whisper tab fixes the second, while the normal tab leaves it to the dropdown.
 * Tabs and dropdown options both start with the normal chat at 0, followed by the partners in
 * order of arrival.
 */
#include "engine/text/rich_text.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/chat/ui/ui_detail_chatting_slot.hpp"
#include "tests/game/chat/chat_fixture.hpp"

using namespace game;
using chat_test::ChatTest;
namespace rt = protocol::realtime;

namespace {

class ChatWindow : public ChatTest {
protected:
    std::vector<UIDetailChattingSlot*> Lines() const {
        std::vector<UIDetailChattingSlot*> out;
        for (int i = 0; i < detail->chatContent->childCount(); ++i) {
            auto* line = detail->chatContent->GetChild(i)->gameObject()->GetComponent<UIDetailChattingSlot>();
            // A removed line can still be a child of the content while its destruction is pending.
            // Counting it would make a full list or a changed tab seem to hold too many lines.
            if (line && !line->gameObject()->IsDestroyed()) out.push_back(line);
        }
        return out;
    }
    std::vector<UIDetailChatting_TabSlot*> Tabs() const {
        std::vector<UIDetailChatting_TabSlot*> out;
        for (int i = 0; i < detail->tabContent->childCount(); ++i)
            out.push_back(detail->tabContent->GetChild(i)->gameObject()->GetComponent<UIDetailChatting_TabSlot>());
        return out;
    }
};

}  // namespace

TEST_F(ChatWindow, TappingTheStripOpensTheWindowAtItsTabAtTheDefaultSize) {
    chat->OnChatReceived(Line("bob", "hello"));
    Click(strip->gameObject());
    ASSERT_TRUE(detail->isOpen());
    EXPECT_FALSE(detail->isFullSize);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]->txt_name[1]->text(), "bob");
    // The full size does not outlive the window: after closing and opening again it must be back
    // at the default height.
    detail->OnClickChangeSize();
    EXPECT_FLOAT_EQ(detail->sizeRect->offsetMax().y, -UIDetailChatting::fullPosY);
    detail->ClosePanel();
    detail->OpenPanel();
    EXPECT_FALSE(detail->isFullSize);
    EXPECT_FLOAT_EQ(detail->sizeRect->offsetMax().y, -UIDetailChatting::detaultPosY);
}

TEST_F(ChatWindow, AWhisperOpenedForALongNameLocksTheSendTargetToItsTab) {
    const std::string partner = "abcdefghij";
    // Makes an empty history, so the window has a tab for a partner who has not written yet.
    chat->TryAddCachedWhisperChattingInfo(partner);
    detail->OpenPanel(ChatType::Whisper, partner);
    auto tabs = Tabs();
    ASSERT_EQ(tabs.size(), 2u);
    // The same name is cut to two lengths: the tab keeps six letters and the send target four, so
    // abcdefghij gives abcdef... and abcd... on screen. SendWhisperTarget keeps the full name, as
    // the message is addressed with it.
    EXPECT_EQ(tabs[1]->txt_tabName->text(), "abcdef...");
    EXPECT_TRUE(tabs[1]->obj_enable->activeSelf());
    EXPECT_FALSE(tabs[0]->obj_enable->activeSelf());
    EXPECT_EQ(detail->dropdown_SendType->value(), 1);
    EXPECT_FALSE(detail->dropdown_SendType->interactable());
    EXPECT_EQ(detail->SendTypeText->text(), "abcd...");
    EXPECT_EQ(detail->SendType, ChatType::Whisper);
    EXPECT_EQ(detail->SendWhisperTarget, partner);
    // A name of exactly the limit stays whole; the dots come with the first letter beyond it.
    EXPECT_EQ(UIDetailChatting::ShortName("abcdef", 6), "abcdef");
    EXPECT_EQ(UIDetailChatting::ShortName("abcd", 4), "abcd");
}

TEST_F(ChatWindow, TabsSelectTheirPartnerAndDeletingTheShownOneFallsBackToNormal) {
    chat->OnWhisperReceived(Whisper("A", "amy", "from a"));
    chat->OnWhisperReceived(Whisper("B", "amy", "from b"));
    detail->OpenPanel(ChatType::Normal, "");
    EXPECT_TRUE(detail->dropdown_SendType->interactable());
    Click(Tabs()[1]->gameObject());
    EXPECT_EQ(detail->currentWhisperTarget, "A");
    EXPECT_EQ(detail->dropdown_SendType->value(), 1);
    EXPECT_EQ(detail->SendWhisperTarget, "A");
    Click(Tabs()[2]->gameObject());
    EXPECT_EQ(detail->dropdown_SendType->value(), 2);
    EXPECT_EQ(detail->SendWhisperTarget, "B");
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]->ChatObject.Msg, "from b");

    // The shown history is the one being deleted, so the window has to leave it within this call;
    // no frame is stepped before the checks.
    Tabs()[2]->OnClickDeleteTab();
    EXPECT_EQ(detail->currentTabType, ChatType::Normal);
    EXPECT_EQ(detail->dropdown_SendType->value(), 0);
    EXPECT_TRUE(detail->dropdown_SendType->interactable());
    EXPECT_FALSE(chat->GetCachedChattingInfo(ChatType::Whisper, "B"));
    // The normal tab lists both whispers, B's included: deleting a partner's history does not take
    // the lines out of the normal one.
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(ChatWindow, OnTheNormalTabAPickedPartnerGetsAWhisper) {
    chat->OnWhisperReceived(Whisper("A", "amy", "hi"));
    detail->OpenPanel(ChatType::Normal, "");
    // Picking a partner here changes only where the next message goes; the shown tab stays as it
    // was.
    detail->dropdown_SendType->SetValue(1);
    EXPECT_EQ(detail->SendType, ChatType::Whisper);
    EXPECT_EQ(detail->SendWhisperTarget, "A");
    EXPECT_EQ(detail->currentTabType, ChatType::Normal);
    detail->dropdown_SendType->SetValue(7);
    EXPECT_EQ(detail->SendWhisperTarget, "A") << "a value past the options changes nothing";
}

TEST_F(ChatWindow, EndingAnEmptyEditHidesTheInputAndSendsNothing) {
    detail->OpenPanel(ChatType::Normal, "");
    detail->ButtonInputOpen();
    ASSERT_TRUE(detail->ChattInputField->gameObject()->activeSelf());
    detail->ChattInputField->onEndEdit.Invoke("");
    EXPECT_FALSE(detail->ChattInputField->gameObject()->activeSelf());
    EXPECT_EQ(chat->reconnectAttempts, 0);
}

TEST_F(ChatWindow, ANewLineAtTheCapKeepsFortyLinesInOrder) {
    world.Step();
    // l0 to l39 fill the list exactly to its limit of forty. The window is opened on the full
    // list, so l40 has to push l0 off the display as well as add itself at the end.
    for (int i = 0; i < 40; ++i) chat->OnChatReceived(Line("bob", "l" + std::to_string(i)));
    detail->OpenPanel(ChatType::Normal, "");
    world.Step();
    chat->OnChatReceived(Line("bob", "l40"));
    world.Step();
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_EQ(lines.front()->ChatObject.Msg, "l1");
    EXPECT_EQ(lines.back()->ChatObject.Msg, "l40");
}

TEST_F(ChatWindow, ANewPartnerWhileOpenAddsATabAndKeepsTheShownOne) {
    chat->OnWhisperReceived(Whisper("A", "amy", "hi"));
    detail->OpenPanel(ChatType::Whisper, "A");
    // C goes to the end, at index 2, so A keeps index 1 and the selection need not move.
    chat->OnWhisperReceived(Whisper("C", "amy", "new"));
    world.Step();
    auto tabs = Tabs();
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(tabs[2]->whisperTarget, "C");
    EXPECT_EQ(detail->currentWhisperTarget, "A");
    EXPECT_EQ(detail->dropdown_SendType->options().size(), 3u);
    EXPECT_EQ(detail->SendWhisperTarget, "A");
}

TEST_F(ChatWindow, LinesShowBadgesColoursAndOtherPlayersTextLiterally) {
    struct Case {
        int32_t rank;
        const char* badge;
    };
    // The cases sit on both sides of each change: 999 still shows its number, 1000 and 9999 share
    // one badge, and 10000 gets the same badge as -1.
    const Case cases[] = {{-1, "[초보자]"},   {0, "[0등]"},       {1, "[1등]"},       {999, "[999등]"},
                          {1000, "[모험가]"}, {9999, "[모험가]"}, {10000, "[초보자]"}};
    for (const Case& c : cases) EXPECT_EQ(UIDetailChattingSlot::RankingBadge(c.rank), c.badge) << c.rank;

    chat->OnWhisperReceived(Whisper("amy", "bob", "sent"));
    chat->OnWhisperReceived(Whisper("bob", "amy", "<color=red>x</color><size=80>y"));
    chat->LocalSystemMsgAdd("system says");
    detail->OpenPanel(ChatType::Normal, "");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    // Index 0 is the side for the player's own lines and 1 the side for all others, system lines
    // included.
    EXPECT_TRUE(lines[0]->obj_targetType[0]->activeSelf());
    EXPECT_EQ(lines[0]->txt_name[0]->color, chat->myWhisperColor);
    EXPECT_TRUE(lines[1]->obj_targetType[1]->activeSelf());
    EXPECT_EQ(lines[1]->txt_name[1]->color, chat->whisperColor);
    // Had bob's colour and size tags taken effect, the shown text would parse into several runs or
    // a coloured one. A single run without a colour means that they are displayed as typed.
    const auto runs = engine::ParseRichText(lines[1]->txt_desc[1]->text());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].style.color.has_value());
    EXPECT_EQ(lines[2]->txt_ranking[1]->text(), "[" + GameUtil::GetLocalizedText("UIConst_Chatting_04") + "]");
    EXPECT_EQ(lines[2]->txt_ranking[1]->color, chat->systemColor);
    EXPECT_EQ(lines[2]->txt_name[1]->text(), "");
    // A system line asks for no profile; bob's line asks for bob's.
    EXPECT_TRUE(lines[2]->isSystemMsg);
    EXPECT_EQ(lines[1]->userInfoTarget, "bob");
    lines[2]->OnClickUserInfo();
    Click(lines[1]->gameObject());
}

TEST_F(ChatWindow, LongMessagesWrapAtFiveHundredAndTheLineGrows) {
    chat->OnChatReceived(Line("bob", "hi"));
    // 120 wide letters do not fit on one row, so the box stops at 500 and grows downwards, while
    // the short text keeps its own smaller width.
    chat->OnChatReceived(Line("bob", std::string(120, 'w')));
    detail->OpenPanel(ChatType::Normal, "");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    auto* shortRect = lines[0]->rectTrans_desc[1].get();
    auto* longRect = lines[1]->rectTrans_desc[1].get();
    EXPECT_LT(shortRect->sizeDelta().x, 100.0f);
    EXPECT_FLOAT_EQ(longRect->sizeDelta().x, 500.0f);
    EXPECT_GT(longRect->sizeDelta().y, shortRect->sizeDelta().y);
    auto* lineRect = lines[1]->GetComponent<engine::ui::RectTransform>();
    EXPECT_FLOAT_EQ(lineRect->sizeDelta().x, 700.0f);
    // The line's height follows the wrapped text plus a fixed 53.8, so a long message does not run
    // into the line below.
    EXPECT_FLOAT_EQ(lineRect->sizeDelta().y, longRect->sizeDelta().y + 53.8f);
}
