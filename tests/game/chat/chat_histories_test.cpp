/*
 * Feeds chat and whisper events straight into the chat screen, with no server behind it, and
 * checks what is kept and what the one-line strip shows. Accepted lines go into the normal
 * history, which is always the first entry of cachedChattingInfos; whispers go there as well as
 * into a history for the partner. The strip shows the newest line in shortened form. Timed
 * behaviour, such as tips and the first connection wait, is driven by stepping the world in
 * quarter seconds. The emoji table at the end is checked on its own, without a chat screen.
 */
#include <set>
#include <string>

#include "engine/render/sprite.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/text/utf.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/chat/scriptable_emoji.hpp"
#include "game/core/player/player_records.hpp"
#include "game/props/prop.hpp"
#include "tests/game/chat/chat_fixture.hpp"

using namespace game;
using chat_test::ChatTest;
namespace rt = protocol::realtime;

namespace {

class ChatHistories : public ChatTest {};

}  // namespace

TEST_F(ChatHistories, TheNormalHistoryKeepsFortyAndAWhisperHistoryFortyOne) {
    for (int i = 0; i < 41; ++i) chat->OnChatReceived(Line("bob", "line " + std::to_string(i)));
    const ChatHistory& normal = chat->cachedChattingInfos[0];
    ASSERT_EQ(normal.entries.size(), 40u);
    EXPECT_EQ(normal.entries.front()->payload.Msg, "line 1");
    EXPECT_EQ(normal.entries.back()->payload.Msg, "line 40");

    for (int i = 0; i < 42; ++i) chat->OnWhisperReceived(Whisper("bob", "amy", "w " + std::to_string(i)));
    const ChatHistory* bob = chat->GetCachedChattingInfo(ChatType::Whisper, "bob");
    ASSERT_TRUE(bob);
    ASSERT_EQ(bob->entries.size(), 41u);
    EXPECT_EQ(bob->entries.front()->payload.Msg, "w 1");
    EXPECT_EQ(bob->entries.back()->payload.Msg, "w 41");
    // The 42 whispers were copied into the normal history too, so it has turned over completely
    // and still holds to its own limit of 40.
    EXPECT_EQ(chat->cachedChattingInfos[0].entries.size(), 40u);
}

TEST_F(ChatHistories, WhispersAreFiledUnderThePartnerAndChannelLinesNever) {
    // The fixture's nickname is "amy". The partner is whoever isn't amy: the receiver "carl" for a
    // whisper she sent, the sender "bob" for one she got.
    chat->OnWhisperReceived(Whisper("amy", "carl", "mine"));
    chat->OnWhisperReceived(Whisper("bob", "amy", "theirs"));
    // Type 1 marks a whisper in the payload, but this line came through the channel. The event
    // decides, not the payload, so no history for "dan" appears and the count stays at three.
    chat->OnChatReceived(Line("dan", "claims to whisper", 1));
    ASSERT_EQ(chat->cachedChattingInfos.size(), 3u);
    EXPECT_EQ(chat->cachedChattingInfos[1].whisperPartner, "carl");
    EXPECT_EQ(Messages(chat->cachedChattingInfos[1]), std::vector<std::string>{"mine"});
    EXPECT_EQ(chat->cachedChattingInfos[2].whisperPartner, "bob");
    EXPECT_EQ(Messages(chat->cachedChattingInfos[0]),
              (std::vector<std::string>{"mine", "theirs", "claims to whisper"}));
}

TEST_F(ChatHistories, ASixthPartnerPushesOutTheOldestHistoryTheWindowDoesNotShow) {
    for (const char* name : {"p1", "p2", "p3", "p4", "p5"}) chat->OnWhisperReceived(Whisper(name, "amy", "hi"));
    // Five partners plus the normal history, whose partner name is empty.
    ASSERT_EQ(chat->cachedChattingInfos.size(), 6u);
    // With p1 on show, the oldest history that may go is p2. Once the panel is closed p1 loses
    // that protection, and p7 pushes it out, which leaves p3 in second place.
    detail->OpenPanel(ChatType::Whisper, "p1");
    chat->OnWhisperReceived(Whisper("p6", "amy", "hi"));
    std::vector<std::string> partners;
    for (const auto& h : chat->cachedChattingInfos) partners.push_back(h.whisperPartner);
    EXPECT_EQ(partners, (std::vector<std::string>{"", "p1", "p3", "p4", "p5", "p6"}));
    detail->ClosePanel();
    chat->TryAddCachedWhisperChattingInfo("p7");
    EXPECT_EQ(chat->cachedChattingInfos[1].whisperPartner, "p3");
}

TEST_F(ChatHistories, MalformedOrRefusedLinesAreDropped) {
    rt::ChatEvent keepAlive;
    keepAlive.from = "bob";
    // The text isn't a chat payload, so it can't be read as a line; "ok" below fails in the same
    // way.
    keepAlive.message = ".";
    chat->OnChatReceived(keepAlive);
    rt::ChatEvent refused = Line("bob", "repeated");
    // The payload of this one is well formed, so only the error on the event can cause it to be
    // dropped.
    refused.error = rt::ErrorRecord::Fail(rt::code::kRepeatedLine, "too often");
    chat->OnChatReceived(refused);
    rt::WhisperEvent shortWhisper;
    shortWhisper.from = "bob";
    shortWhisper.message = "ok";
    chat->OnWhisperReceived(shortWhisper);
    EXPECT_TRUE(chat->cachedChattingInfos[0].entries.empty());
}

TEST_F(ChatHistories, RecentLogsArriveOldestFirstAndGuildLogsAreIgnored) {
    rt::RecentLogsEvent logs;
    // The service's list has the newest line first, so it is added from the back. The unreadable
    // entry in the middle is skipped without ending the loop.
    logs.logs = {{"bob", Line("bob", "newest").message}, {"x", "junk"}, {"carl", Line("carl", "oldest").message}};
    chat->RecentChattingLog(logs);
    // Delivering the same logs again adds them again: nothing filters out duplicates.
    chat->RecentChattingLog(logs);
    EXPECT_EQ(Messages(chat->cachedChattingInfos[0]),
              (std::vector<std::string>{"oldest", "newest", "oldest", "newest"}));
    logs.kind = rt::ChannelKind::Guild;
    chat->RecentChattingLog(logs);
    EXPECT_EQ(chat->cachedChattingInfos[0].entries.size(), 4u);
}

TEST_F(ChatHistories, ClosingTagsAreBrokenAndTheStripShowsOtherPlayersTextLiterally) {
    chat->OnChatReceived(Line("</color>z", "<color=red>x</color><size=80>y</b>"));
    const std::string stored = chat->cachedChattingInfos[0].entries.back()->payload.Msg;
    // Of the two closing tags only the last, </b>, gets the dot; </color> is stored intact. The
    // stored text can therefore still hold working tags, and the strip has to make them harmless
    // itself.
    EXPECT_EQ(stored, "<color=red>x</color><size=80>y</.b>");
    chat->OnChatReceived(Line("</color>z", "<color=red>x<size=80>y"));
    const auto runs = engine::ParseRichText(StripText());
    // Exactly two runs: the name in the strip's white, then the message in no style. If the
    // sender's </color> took effect, the white would end early and the name would split; a live
    // <color=red> or <size=80> would style the second run.
    ASSERT_EQ(runs.size(), 2u) << StripText();
    EXPECT_EQ(runs[0].style.color, engine::NamedRichTextColor("white")) << "the strip's own name colour still applies";
    // The searches leave out the leading "<", so they hold however the strip makes that character
    // harmless.
    EXPECT_NE(runs[0].text.find("/color>z :"), std::string::npos) << runs[0].text;
    EXPECT_FALSE(runs[1].style.color.has_value());
    EXPECT_FALSE(runs[1].style.size.has_value());
    EXPECT_NE(runs[1].text.find("color=red>x"), std::string::npos) << runs[1].text;
    EXPECT_NE(runs[1].text.find("size=80>y"), std::string::npos) << runs[1].text;
}

TEST_F(ChatHistories, TheStripCutsAtTwentyFiveUnitsWithoutSplittingAPair) {
    chat->OnChatReceived(Line("bob", std::string(25, 'a')));
    EXPECT_EQ(StripText(), "<color=white>bob :</color> " + std::string(25, 'a'));
    chat->OnChatReceived(Line("bob", std::string(26, 'b')));
    EXPECT_EQ(StripText(), "<color=white>bob :</color> " + std::string(25, 'b') + "..");
    // The emoji takes two UTF-16 units, the 25th and 26th. Cutting at 25 would leave half a pair,
    // so the cut falls back to 24.
    chat->OnChatReceived(Line("bob", std::string(24, 'c') + "😀x"));
    EXPECT_EQ(StripText(), "<color=white>bob :</color> " + std::string(24, 'c') + "..");
}

TEST_F(ChatHistories, ALineOfWideLettersIsCutToTheRoomLeftOfTheSwitch) {
    engine::ui::Text* line = strip->SimpleChatText.get();
    const float room = line->rectTransform()->rect().width;
    ASSERT_GT(room, 0);
    // Under twenty-five units, yet wider than the room: it keeps its head and ends in "..".
    const std::string wide = "특수 몬스터 붉은늑대왕(이)가 나타났습니다!";
    chat->OnChatReceived(Line("시스템", wide));
    EXPECT_LE(line->MeasureFor(0).x, room) << StripText();
    // A result of 0 from rfind with start 0 means the text begins with this, so the name and the
    // first words survive the cut.
    EXPECT_EQ(StripText().rfind("<color=white>시스템 :</color> 특수 몬스터", 0), 0u) << StripText();
    EXPECT_EQ(StripText().substr(StripText().size() - 2), "..") << StripText();
    // The two dots follow as many letters as the room takes: one more would not fit.
    const std::string kept = StripText().substr(0, StripText().size() - 2);
    const std::string head = "<color=white>시스템 :</color> ";
    const std::string keptMessage = kept.substr(head.size());
    // Each Hangul letter is one UTF-16 unit, so a length of one more adds one whole letter to what
    // was kept.
    const std::string longer = engine::TruncateUtf16(wide, engine::Utf16Length(keptMessage) + 1);
    line->SetText(head + longer + "..");
    EXPECT_GT(line->MeasureFor(0).x, room);
    // A narrow line that fits is left as it is.
    chat->OnChatReceived(Line("bob", "hi"));
    EXPECT_EQ(StripText(), "<color=white>bob :</color> hi");
}

TEST_F(ChatHistories, SwitchingTheStripOffShowsDotsUntilTheNextLineAfterSwitchingOn) {
    chat->OnChatReceived(Line("bob", "first"));
    strip->SimpleChatOnOff();
    EXPECT_EQ(StripText(), "...");
    EXPECT_FALSE(strip->obj_simpleChatOn->activeSelf());
    EXPECT_TRUE(strip->obj_simpleChatOff->activeSelf());
    chat->OnChatReceived(Line("bob", "hidden"));
    EXPECT_EQ(StripText(), "...");
    strip->SimpleChatOnOff();
    // Switching on doesn't bring back "hidden", which arrived in between; the dots stay until
    // another line comes.
    EXPECT_EQ(StripText(), "...");
    chat->OnChatReceived(Line("bob", "again"));
    EXPECT_EQ(StripText(), "<color=white>bob :</color> again");
}

TEST_F(ChatHistories, TheStripFollowsTheHealthAndTheBottomPanel) {
    ObserverManager::Instance().Notify(PlayerHealthMessage(30, 120));
    EXPECT_FLOAT_EQ(strip->slider_hp->value(), 0.25f);
    // A maximum of zero has to give an empty bar and not the result of 30 / 0.
    ObserverManager::Instance().Notify(PlayerHealthMessage(30, 0));
    EXPECT_FLOAT_EQ(strip->slider_hp->value(), 0.0f);
    chat->SetSimpleChatBottomUIPosition(true);
    EXPECT_EQ(strip->trans_uiSimpleChat->anchoredPosition(), (engine::Vector2{0, -640}));
    EXPECT_FALSE(strip->obj_systemMessage->activeSelf());
    chat->SetSimpleChatBottomUIPosition(false);
    EXPECT_EQ(strip->trans_uiSimpleChat->anchoredPosition(), (engine::Vector2{0, 145}));
    EXPECT_TRUE(strip->obj_systemMessage->activeSelf());
}

TEST_F(ChatHistories, TipsComeEveryFiveMinutesInTurnWhateverTheConnection) {
    world.SetFrameDelta(0.25);
    // 1200 steps of 0.25 s make exactly 300 s, and the tip comes only once more than that has
    // passed, on step 1201.
    world.Step(1200);
    EXPECT_TRUE(chat->cachedChattingInfos[0].entries.empty());
    world.Step(1);
    ASSERT_EQ(chat->cachedChattingInfos[0].entries.size(), 1u);
    const auto& tip = *chat->cachedChattingInfos[0].entries.back();
    EXPECT_TRUE(tip.isSystemMsg);
    EXPECT_EQ(tip.senderName, GameUtil::GetLocalizedText("UIConst_Chatting_04"));
    EXPECT_EQ(tip.payload.Msg, GameUtil::GetLocalizedText(UIChatting::TipTerms()[0]));
    // Four more rounds of 1201 steps bring tips two to five. The fifth is the first term again,
    // which holds only while the number of terms divides four; a longer or shorter table may need
    // another count here.
    world.Step(1201 * 4);
    ASSERT_EQ(chat->cachedChattingInfos[0].entries.size(), 5u);
    EXPECT_EQ(chat->cachedChattingInfos[0].entries.back()->payload.Msg,
              GameUtil::GetLocalizedText(UIChatting::TipTerms()[0]));
}

TEST_F(ChatHistories, NothingHappensWithoutALocalPlayer) {
    Player::localPlayer = nullptr;
    world.SetFrameDelta(0.25);
    // 400 s is well past both the ten-second connection wait and the five-minute tip. The wait
    // timer still at its full 10 shows that it didn't even begin to count.
    world.Step(1600);
    EXPECT_FALSE(chat->isInit);
    EXPECT_FLOAT_EQ(chat->connectWaitTimer, 10.0f);
    EXPECT_TRUE(chat->cachedChattingInfos[0].entries.empty());
}

TEST_F(ChatHistories, OnlyLinesOfSeventyUnitsOrLessAreSentAndOnlyWhenJoined) {
    // Set by hand to skip the connection steps. From here reconnectAttempts tells whether a send
    // was tried, since a try without a socket fails and raises it.
    chat->isInit = true;
    chat->ChatToChannel(std::string(70, 'a'));
    EXPECT_EQ(chat->reconnectAttempts, 0) << "not joined: nothing is tried";
    chat->chatStatus = ChatState::ChatActiveState;
    chat->ChatToChannel(std::string(71, 'a'));
    // 69 letters and an emoji are 70 characters but 71 UTF-16 units, so this is one too long.
    chat->ChatToChannel(std::string(69, 'a') + "😀");
    chat->ChatToChannel("");
    EXPECT_EQ(chat->reconnectAttempts, 0) << "too long or empty: nothing is tried";
    // Without a socket the send of a fitting line fails and starts a reconnection.
    chat->ChatToChannel(std::string(69, 'a') + "b");
    EXPECT_EQ(chat->reconnectAttempts, 1);
    EXPECT_EQ(chat->chatStatus, ChatState::ChatClientDisConnect);
    // The result is twice the number of UTF-16 units: two for the emoji and one for the letter
    // make 3, and so 6. It is neither a count of characters nor of UTF-8 bytes.
    EXPECT_EQ(UIChatting::GetStringLength("😀a"), 6);
}

TEST(EmojiTable, EveryMoodAndIconBubbleHasItsOwnPictureAndIndexZeroHasNone) {
    // The table is one shared instance, so it is reset before and after to keep this test and
    // others from affecting each other.
    ScriptableEmoji::ResetForTests();
    const ScriptableEmoji& table = ScriptableEmoji::Instance();
    EXPECT_EQ(table.GetEmojiSprite(static_cast<int32_t>(EmojiType::none)), nullptr);
    EXPECT_EQ(table.GetIconBubbleSprite(static_cast<int32_t>(BubbleIcon::none)), nullptr);
    // Moods and icon bubbles share this set, so a picture used once in each table also counts as a
    // duplicate.
    std::set<std::string> seen;
    auto expectPicture = [&](const SpriteRef* ref, int32_t index) {
        // A failed ASSERT leaves only the lambda, so the loops go on and report each bad index.
        ASSERT_TRUE(ref) << "index " << index;
        const engine::Sprite* sprite = engine::LoadSprite(ref->reference);
        ASSERT_TRUE(sprite) << ref->reference;
        EXPECT_FALSE(sprite->isPlaceholder) << ref->reference;
        EXPECT_TRUE(seen.insert(ref->reference).second) << ref->reference << " is shown for two things";
    };
    // npc_job and sword are taken as the last values. A mood added after npc_job would be left out
    // of this loop and, once it had a picture, would fail the check past the end below; the end
    // has to move with the enum.
    for (int32_t kind = 1; kind <= static_cast<int32_t>(EmojiType::npc_job); ++kind)
        expectPicture(table.GetEmojiSprite(kind), kind);
    for (int32_t icon = 1; icon <= static_cast<int32_t>(BubbleIcon::sword); ++icon)
        expectPicture(table.GetIconBubbleSprite(icon), icon);
    EXPECT_EQ(table.GetEmojiSprite(static_cast<int32_t>(EmojiType::npc_job) + 1), nullptr);
    ScriptableEmoji::ResetForTests();
}
