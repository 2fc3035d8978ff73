/*
 * Runs the post box: it reads the posts from the service, lists them, and adds the reward of a
 * received post to the player. OpenPanel refreshes the list if it is old enough and fills the
 * rows, whose buttons lead to RecvPostItem. That asks the service to hand the post over, drops it
 * from the list, grants the reward and opens the panel again to redraw it. Ranking rewards have
 * their own list and a parallel set of methods. The level reward row works apart from these, from
 * the player's level and a count of rewards already taken.
 */
#include "game/social/ui/ui_post.hpp"

#include <algorithm>

#include "engine/core/clock.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/render/sprite.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/answer_fields.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/game_utils.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/data/server_date.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/widget_kit.hpp"
#include "platform/backend/backend_client.hpp"
#include "protocol/typed_value.hpp"

namespace game {

using engine::Log;
using nlohmann::json;

namespace {

// Does nothing when there is no message system to show the text.
void SayTerm(const char* term, engine::Color color = engine::Color::white()) {
    if (UISystemMessage* m = UISystemMessage::Instance())
        m->CreateMessagePopup(GameUtil::GetLocalizedText(term), color);
}

// Every content definition, in index order.
std::vector<const ContentInfo*> ContentsInOrder() {
    // The pointers belong to ScriptableContents; the vector just orders them by intKey, so that
    // searches don't depend on the order of the dictionary.
    std::vector<const ContentInfo*> out;
    for (const auto& [key, info] : ScriptableContents::Instance().dict)
        if (info) out.push_back(info.get());
    std::sort(out.begin(), out.end(), [](const ContentInfo* a, const ContentInfo* b) { return a->intKey < b->intKey; });
    return out;
}

// The name has to match exactly, and of two contents with the same name the one with the lower
// intKey wins. The result points at the definition itself and not into the temporary list.
const ContentInfo* ContentNamed(const std::string& itemName) {
    for (const ContentInfo* info : ContentsInOrder())
        if (info->itemName == itemName) return info;
    return nullptr;
}

// The count of an answer or list element: its "N" text, else its "S" text; none when it has neither or the text
// is not a number.
std::optional<int64_t> CountOf(const json& element) {
    if (auto n = protocol::ReadInt64(element, "itemCount")) return n;
    if (auto s = protocol::ReadS(element, "itemCount")) return protocol::ParseInt64(*s);
    return std::nullopt;
}

// Tells whether a count is present at all, even one that can't be read as a number.
bool HasCount(const json& element) {
    auto it = element.find("itemCount");
    return it != element.end() && it->is_object() && (it->contains("N") || it->contains("S"));
}

// The item name of an element's reward map ("item" → "M" → "ItemName" → "S").
std::optional<std::string> ItemNameOf(const json& element) {
    auto item = element.find("item");
    if (item == element.end() || !item->is_object()) return std::nullopt;
    auto map = item->find("M");
    if (map == item->end() || !map->is_object()) return std::nullopt;
    return protocol::ReadS(*map, "ItemName");
}

// A rank reward list's count is an "N" text only, read as 32 bits.
std::optional<int32_t> RaceCountOf(const json& element) { return protocol::ReadInt32(element, "itemCount"); }

// Reads one list element. The inDate text is what a post is received and removed by, so an element
// without it is dropped, while a missing title or content just becomes empty.
std::optional<PostInfo> PostOf(const json& element) {
    if (!element.is_object()) return std::nullopt;
    auto indate = protocol::ReadS(element, "inDate");
    if (!indate) return std::nullopt;
    PostInfo post;
    post.Indate = *indate;
    post.Title = protocol::ReadS(element, "title").value_or("");
    post.Msg = protocol::ReadS(element, "content").value_or("");
    // A date that can't be parsed becomes the epoch and does not cost the player the post.
    if (auto expiry = protocol::ReadS(element, "expirationDate"))
        post.ExpireTime = ParseServerDate(*expiry).value_or(std::chrono::system_clock::time_point{});
    if (element.contains("item")) {
        auto count = CountOf(element);
        auto name = ItemNameOf(element);
        // Name and amount are set together or not at all. A post with an unreadable reward is
        // still listed, as a message.
        if (count && *count > 0 && name) {
            post.ItemName = *name;
            post.Amount = *count;
        }
    }
    return post;
}

// Asks the service to hand the post over; a refusal is shown and logged, and answers none.
std::optional<json> ReceiveFromService(const std::string& indate) {
    platform::BackendClient* c = BackEndServerManager::Client();
    // Without a client an empty result stands in for the answer and takes the same path as a
    // refusal. The log line tells the two apart.
    platform::BackendResult r = c ? c->ReceivePost(indate) : platform::BackendResult{};
    if (!r.IsSuccess()) {
        SayTerm("UIConst_Post_03");
        Log::Info("{}", c ? r.message : "no backend client");
        return std::nullopt;
    }
    // An answer without an object still means the post was handed over, so it becomes an empty
    // object and not nullopt, which callers take as a refusal.
    return r.json.is_object() ? r.json : json::object();
}

}  // namespace

engine::Ref<UIPost>& UIPost::instance() {
    static engine::Ref<UIPost> one;
    return one;
}

void UIPost::Awake() { instance() = this; }

void UIPost::OnDestroy() {
    if (instance().get() == this) instance() = nullptr;
}

// Draws the list as it stands after RefreshPanel. The receiving methods call it again to redraw,
// which needs no new request while the last read is recent.
void UIPost::OpenPanel() {
    if (!Player::localPlayer) return;
    const auto now = engine::Clock::UtcNow();
    RefreshPanel();
    if (PostPanel) PostPanel->SetActive(true);
    // The label shows only when there is neither a level reward left nor a post.
    if (EmptyPostPanel) EmptyPostPanel->SetActive(!UIPostLevelRewardSlot::EnableSlot() && PostInfoList.empty());
    if (!postSlotPrefab || !content) return;
    // One more than the posts, because child 0 is the level reward row. Three posts need four
    // children, with post 0 in child 1.
    UIUtility::SetChildCount(postSlotPrefab->gameObject(), static_cast<int>(PostInfoList.size()) + 1, content.get());
    if (levelRewardSlot) levelRewardSlot->RefreshSlot();
    engine::Ref<UIPost> self(this);
    for (size_t i = 0; i < PostInfoList.size(); ++i) {
        const int child = static_cast<int>(i) + 1;
        if (child >= content->childCount()) break;
        auto* row = content->GetChild(child)->gameObject()->GetComponent<UIPostSlot>();
        if (!row) continue;
        const PostInfo& post = PostInfoList[i];
        // The service writes expiry as an instant, so the time left is counted against the current instant.
        if (row->TimeText)
            row->TimeText->SetText(engine::Format(GameUtil::GetLocalizedText("UIConst_Post_01"),
                                                  UIUtility::GetTimeSpanText(now, post.ExpireTime, true)));
        if (row->PostMsgText) row->PostMsgText->SetText(post.Title);
        if (row->MsgText) row->MsgText->SetText(post.Msg);
        if (row->ItemIcon) {
            const bool reward = !post.ItemName.empty() && post.Amount >= 1;
            row->ItemIcon->gameObject()->SetActive(reward);
            if (reward) {
                widgets::ShowSprite(row->ItemIcon, GetResourceImage(post.ItemName));
                // A single item shows no number: an amount of 5 reads "5", an amount of 1 leaves
                // the text blank.
                if (row->AmountText)
                    row->AmountText->SetText(post.Amount > 1 ? engine::Format("{0}", post.Amount) : std::string());
            }
        }
        if (row->RecvButton) {
            // The handler keeps its own copy of the post, since PostInfoList can be cleared or
            // shortened before the click.
            const PostInfo bound = post;
            // A row can stand for a different post at the next opening, so its handler is set as
            // the sole one; a leftover would receive the earlier post too.
            GameUtils::SetOnlyListener(row->RecvButton->onClick, [self, bound] {
                if (self) self->RecvPostItem(bound);
            });
        }
        row->gameObject()->SetActive(true);
    }
}

void UIPost::ClosePanel() {
    if (PostPanel) PostPanel->SetActive(false);
}

void UIPost::RefreshPanel() {
    const auto now = engine::Clock::UtcNow();
    // Exactly two minutes still counts as recent: after a read at 12:00:00, an opening at 12:02:00
    // keeps the list. The time is stamped before the request, so a failed read waits as well.
    if (now <= lastRefreshTime + std::chrono::minutes(2)) return;
    lastRefreshTime = now;
    platform::BackendClient* c = BackEndServerManager::Client();
    platform::BackendResult r = c ? c->GetPostList(10) : platform::BackendResult{};
    const json* posts = r.IsSuccess() ? AnswerArray(r, "fromAdmin") : nullptr;
    // On a failed or malformed answer the old list stays, because it is cleared only once a new
    // one is at hand.
    if (!posts) {
        Log::Info("{}", c ? r.message : "no backend client");
        return;
    }
    PostInfoList.clear();
    for (const json& element : *posts)
        if (auto post = PostOf(element)) PostInfoList.push_back(std::move(*post));
}

void UIPost::RemovePost(const std::string& indate) {
    std::erase_if(PostInfoList, [&](const PostInfo& p) { return p.Indate == indate; });
}

// Receives one post. The order matters: what can be checked locally comes before the service is
// asked, since a post handed over can't be left for later.
void UIPost::RecvPostItem(const PostInfo& given) {
    // Copied because given may live inside the click handler that called this, and OpenPanel
    // replaces that handler while this method is still running.
    const PostInfo post = given;
    if (!Player::localPlayer) {
        SayTerm("UIConst_Post_03", UISystemMessage::kRed);
        return;
    }
    // An item this game doesn't know is refused before the service is asked. The post leaves the
    // local list only, so a later read may bring it back. A post without a reward passes this
    // check.
    if (post.Amount >= 1 && !CanAddResource(post.ItemName)) {
        SayTerm("UIConst_Post_04", UISystemMessage::kRed);
        RemovePost(post.Indate);
        OpenPanel();
        return;
    }
    const std::optional<json> answer = ReceiveFromService(post.Indate);
    if (!answer) return;
    // The service has handed the post over: whatever follows, it leaves the list, and the reward is added once.
    RemovePost(post.Indate);
    // What is granted comes from the service's answer and not from the list entry, which may be
    // out of date.
    const std::optional<std::string> name = ItemNameOf(*answer);
    if (HasCount(*answer)) {
        const std::optional<int64_t> count = CountOf(*answer);
        if (count && *count > 0 && name) GrantReceived(post.Indate, *name, *count);
    }
    OpenPanel();
}

void UIPost::RefreshRacePanel() {
    const auto now = engine::Clock::UtcNow();
    // The same guard as in RefreshPanel, with ten minutes instead of two.
    if (now <= lastRaceRefreshTime + std::chrono::minutes(10)) return;
    lastRaceRefreshTime = now;
    BackEndServerManager* m = BackEndServerManager::instance();
    if (!m) return;
    platform::BackendClient* c = BackEndServerManager::Client();
    for (const RaceTableKeyInfo& ranking : m->RaceTableInfos) {
        if (!ranking.isSeasonReward) continue;
        platform::BackendResult r = c ? c->GetRankRewardList(ranking.IndateKey) : platform::BackendResult{};
        const json* rows = r.IsSuccess() ? AnswerArray(r, "rows") : nullptr;
        if (!rows) {
            Log::Info("{}", c ? r.message : "no backend client");
            // A ranking whose rewards can't be read is logged and passed over, and the remaining
            // ones are still asked.
            continue;
        }
        RacePostInfoList.clear();
        for (const json& element : *rows) {
            auto post = PostOf(element);
            if (!post) continue;
            // The list's counts are "N" only: a reward of any other count is none.
            post->ItemName.clear();
            post->Amount = 0;
            // PostOf also accepts an "S" count, so its reward was wiped above and is set again
            // from the stricter reading. A count of {"S": "5"} therefore ends as no reward.
            auto count = RaceCountOf(element);
            auto name = ItemNameOf(element);
            if (element.contains("item") && count && *count >= 1 && name) {
                post->ItemName = *name;
                post->Amount = *count;
            }
            RacePostInfoList.push_back(std::move(*post));
        }
    }
}

void UIPost::RemoveRacePost(const std::string& indate) {
    std::erase_if(RacePostInfoList, [&](const PostInfo& p) { return p.Indate == indate; });
}

// Follows the same order as RecvPostItem, on the ranking list: local checks, the service, removal,
// then the grant. The count here has to be a 32-bit "N" value, so an answer with an "S" count
// grants nothing.
void UIPost::RecvRacePostItem(const PostInfo& given) {
    const PostInfo post = given;
    if (!Player::localPlayer) {
        SayTerm("UIConst_Post_06", UISystemMessage::kRed);
        return;
    }
    if (post.Amount >= 1 && !CanAddResource(post.ItemName)) {
        SayTerm("UIConst_Post_04", UISystemMessage::kRed);
        RemoveRacePost(post.Indate);
        OpenRankPostPanel();
        return;
    }
    const std::optional<json> answer = ReceiveFromService(post.Indate);
    if (!answer) return;
    RemoveRacePost(post.Indate);
    const std::optional<std::string> name = ItemNameOf(*answer);
    const std::optional<int32_t> count = answer->contains("itemCount") ? RaceCountOf(*answer) : std::nullopt;
    if (count && *count > 0 && name) GrantReceived(post.Indate, *name, *count);
    OpenRankPostPanel();
}

void UIPost::OpenRankPostPanel() { SayTerm("UIConst_Post_02"); }

// Called after the service has given the post up, so there is no second try. A success is saved
// straight away, and a failure is logged with the post and its reward so that it can be traced.
void UIPost::GrantReceived(const std::string& indate, const std::string& itemName, int64_t amount) {
    if (AddResource(itemName, amount)) {
        if (Player* p = Player::localPlayer.get()) p->PlayerServerSave();
        SayTerm("UIConst_Post_05");
    } else {
        Log::Error("Post {} was received but its reward {} could not be added.", indate, itemName);
        SayTerm("UIConst_Post_04", UISystemMessage::kRed);
    }
}

// Answers false, with nothing changed, when there is no local player or the item name is unknown.
bool UIPost::AddResource(const std::string& itemName, int64_t amount) {
    Player* player = Player::localPlayer.get();
    if (!player) return false;
    const ContentInfo* info = ContentNamed(itemName);
    if (!info) return false;
    player->AddContentResource(*info, amount, false, false, true);
    return true;
}

// Uses the same lookup as AddResource, so a name that passes here can be resolved when the reward
// is added.
bool UIPost::CanAddResource(const std::string& itemName) const { return ContentNamed(itemName) != nullptr; }

// An unknown item gets the gold picture. The result is null only if gold has no definition either,
// and otherwise points into the definition.
const SpriteRef* UIPost::GetResourceImage(const std::string& itemName) const {
    const ContentInfo* info = ContentNamed(itemName);
    if (!info) info = ScriptableContents::GetContentInfo(ScriptableContents::GoldIndex);
    return info ? &info->image : nullptr;
}

// PostRewardCount is the index of the next reward to take. With a table of ten entries, 0 to 9
// leave something to claim, while 10 or a negative count does not.
bool UIPostLevelRewardSlot::EnableSlot(const Player& player) {
    return player.PostRewardCount >= 0 && static_cast<size_t>(player.PostRewardCount) < postLevelRewardInfos().size();
}

bool UIPostLevelRewardSlot::EnableSlot() {
    Player* p = Player::localPlayer.get();
    return p && EnableSlot(*p);
}

void UIPostLevelRewardSlot::DisableSlot() { gameObject()->SetActive(false); }

// Shows the next reward to take, or hides the row when there is no player or the table is used up.
void UIPostLevelRewardSlot::RefreshSlot() {
    Player* p = Player::localPlayer.get();
    if (!p || !EnableSlot(*p)) {
        DisableSlot();
        return;
    }
    gameObject()->SetActive(true);
    const PostLevelRewardInfo& info = postLevelRewardInfos()[static_cast<size_t>(p->PostRewardCount)];
    if (LevelText) LevelText->SetText(engine::Format("Lv.{0}", info.Level));
    if (MsgText) MsgText->SetText(engine::Format(GameUtil::GetLocalizedText("UIConst_PostLevelReward_01"), info.Level));
    if (AmountText) AmountText->SetText(engine::Format("{0}", info.Gem));
    // For a reward at level 20, the cover lies over the button at level 19 and is gone at 20.
    if (obj_disableButton) obj_disableButton->SetActive(p->level < info.Level);
}

// Checks everything again at the click and doesn't rely on what the row last showed. The service's
// switch comes first; without a server manager it counts as not set.
void UIPostLevelRewardSlot::OnClickSlot() {
    BackEndServerManager* m = BackEndServerManager::instance();
    if (m && m->GetEventPostLevelRewardOff()) {
        SayTerm("ServerEvent_LockMessage_01");
        return;
    }
    Player* p = Player::localPlayer.get();
    if (!p || !EnableSlot(*p)) {
        SayTerm("UIConst_CommonError_1");
        return;
    }
    const PostLevelRewardInfo& info = postLevelRewardInfos()[static_cast<size_t>(p->PostRewardCount)];
    if (p->level < info.Level) {
        SayTerm("UIConst_Common_7");
        return;
    }
    // The entry was picked before the count goes up, so the player gets the one shown: at a count
    // of 2 the third entry is paid and the count becomes 3.
    p->PostRewardCount += 1;
    p->AddGem(info.Gem, false, true);
    SayTerm("UIConst_Post_05");
    // Moves the row on to the next reward, or hides it after the last one.
    RefreshSlot();
}

// Lists the row's references for visitors after the base class's own, and has to be kept in step
// with the fields OpenPanel fills.
void UIPostSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("TimeText", TimeText);
    v.Field("PostMsgText", PostMsgText);
    v.Field("MsgText", MsgText);
    v.Field("ItemIcon", ItemIcon);
    v.Field("AmountText", AmountText);
    v.Field("RecvButton", RecvButton);
}

}  // namespace game
