/*
 * Fills and drives the popup that shows one player's profile. OpenPanel obtains the character
 * list, from data the client holds for the player's own profile or from the server for another
 * player's, and ShowUserInfo turns it into texts, icons and stat rows before the panel appears.
 * The nickname, userIndex and isMe stored on the way are what the whisper, block and report
 * handlers act on. A block request is answered by callback, so its outcome waits in flags until
 * Update turns it into a message. Update also steps the costume preview.
 */
#include "game/social/ui/ui_user_info_popup.hpp"

#include "engine/core/clock.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/text/format.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/text/utf.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/back_end_player_status.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/backend/server_table_util.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/chat/ui/ui_detail_chatting.hpp"
#include "game/core/player/player.hpp"
#include "game/data/costume_info.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/social/ui/ui_ranking_popup.hpp"
#include "game/startup/ui/ui_sprite_pivot_setter.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/widget_kit.hpp"
#include "platform/backend/backend_client.hpp"
#include "platform/realtime/realtime_chat_client.hpp"

namespace game {

using engine::Log;

namespace {

void Say(const std::string& text) {
    if (UISystemMessage* m = UISystemMessage::Instance()) m->CreateMessagePopup(text);
}

void SayTerm(const char* term) { Say(GameUtil::GetLocalizedText(term)); }

// Blocking and reporting go through the chat manager's service client; none until chat has its services.
platform::RealtimeChatClient* ChatClient() {
    UIChatting* chat = UIChatting::instance().get();
    return chat ? chat->Client() : nullptr;
}

// The sprites of a costume's first sprite list.
const std::vector<SpriteRef>* PreviewFrames(const CostumeInfo* costume) {
    if (!costume || !costume->spriteData) return nullptr;
    const auto& frames = costume->spriteData->spriteInfos[0].sprites;
    // An empty list is reported as null, so a non-null result has a first sprite: ShowUserInfo
    // calls front() on it and Update indexes it without another emptiness check.
    return frames.empty() ? nullptr : &frames;
}

// Chat lines and party rows open the popup from windows built after it: it comes over them, under the messages.
void RaiseOverWindows(engine::Transform* popup) {
    popup->SetAsLastSibling();
    UISystemMessage* messages = UISystemMessage::Instance();
    // Sibling order only ranks children of one parent, so the message window is moved only when it
    // shares the popup's parent. It has to move second, because the last one to call
    // SetAsLastSibling ends up at the end.
    if (messages && messages->transform()->parent() == popup->parent()) messages->transform()->SetAsLastSibling();
}

void ShowEquip(UIUserInfoAttachSlot& slot, const EquipInfo* info) {
    // A null info hides both widgets, so nothing from the previously shown player stays visible in
    // the slot.
    if (slot.Icon) slot.Icon->gameObject()->SetActive(info != nullptr);
    if (slot.RairityText) slot.RairityText->gameObject()->SetActive(info != nullptr);
    if (!info) return;
    widgets::ShowSprite(slot.Icon, info->image);
    if (slot.RairityText) {
        slot.RairityText->SetText(ScriptableEquip::GetGradeText(info->grade));
        slot.RairityText->color = ScriptableEquip::GetGradeColor(info->grade);
    }
}

}  // namespace

engine::Ref<UIUserInfoPopup>& UIUserInfoPopup::instance() {
    // Starts out empty, is filled by Awake and emptied by OnDestroy, so callers have to test it
    // before use, as Open does.
    static engine::Ref<UIUserInfoPopup> one;
    return one;
}

void UIUserInfoPopup::Awake() {
    instance() = this;
    // Starts the two-second wait checked in OnButtonBan, so the button also refuses to block
    // during the first two seconds after the popup awakes.
    lastBlockTime = engine::Clock::UtcNow();
}

void UIUserInfoPopup::OnDestroy() {
    // Only the registered popup clears the reference. If another one has registered itself since,
    // that registration must survive this one's destruction.
    if (instance().get() == this) instance() = nullptr;
}

void UIUserInfoPopup::OpenPanel(const std::string& nickName, int32_t, const std::string& userId) {
    BackEndServerManager* m = BackEndServerManager::instance();
    if (!m || !Player::localPlayer) return;
    // The nickname alone decides whether this is the player's own profile; userId only spares
    // another player's profile the lookup by name.
    const bool me = nickName == m->MyNickName;
    isMe = me;
    if (!me) {
        std::string key = userId;
        if (key.empty()) {
            platform::BackendClient* c = BackEndServerManager::Client();
            platform::BackendResult r = c ? c->GetUserByNickname(nickName) : platform::BackendResult{};
            const nlohmann::json* row =
                r.IsSuccess() && r.json.is_object() && r.json.contains("row") && r.json["row"].is_object()
                    ? &r.json["row"]
                    : nullptr;
            // row points into r and is used only while r is in scope. Through a const pointer,
            // nlohmann's operator[] must not be given an absent key, so contains() comes first,
            // and get<std::string>() would throw on a value that is not a string.
            if (!row || !row->contains("inDate") || !(*row)["inDate"].is_string()) {
                Log::Error("닉네임 조회 실패");
                return;
            }
            key = (*row)["inDate"].get<std::string>();
        }
        std::optional<AccountCharacterIndex> index = ServerTableUtil::GetUserCharacterList(key);
        if (!index || !index->Characters || index->Characters->empty()) {
            Log::Error("해당유저의 인데이트가 없음");
            return;
        }
        // The key is kept with the list because ShowUserInfo fetches the character's status with
        // it, and BanUser and UnBanUser do nothing while it is empty.
        index->UserInDate = key;
        userIndex = std::move(*index);
        nickname = nickName;
        ShowUserInfo(false);
        return;
    }
    // The player's own profile is assembled from what the client already holds. An absent
    // character list becomes an empty one instead of failing here, which leaves the choice of
    // character to ShowUserInfo.
    AccountCharacterIndex own;
    own.MainCharacterName = Player::localPlayer->gameObject()->name;
    own.Characters = m->CharacterIndateDatas.value_or(std::vector<CharacterIndateData>{});
    userIndex = std::move(own);
    nickname = nickName;
    ShowUserInfo(true);
}

std::vector<UserInfoStatusEntry> UIUserInfoPopup::BuildStatusEntries(const BackEndPlayerStatus& s) {
    auto term = [](const char* t) { return GameUtil::GetLocalizedText(t); };
    // Two values are converted before formatting. A criticalProb of 0.25 becomes 25 percent, while
    // cooldownPercent is shown as the reduction it gives: 1 means 0 percent and 0.8 gives (1 -
    // 0.8) * 100 = 20 percent.
    return {
        {term("UIConst_UserInfo_04"), engine::Format("{0:0,0}", s.damage)},
        {term("UIConst_UserInfo_07"), engine::Format("{0:0,0}", s.healthMax)},
        {term("UIConst_UserInfo_08"), engine::Format("{0:0,0}", s.healthRecovery)},
        {term("UIConst_UserInfo_32"), engine::FormatValue(s.criticalProb * 100.0f, "F2") + "%"},
        {term("UIConst_UserInfo_10"), engine::FormatValue((1.0f - s.cooldownPercent) * 100.0f, "F2") + "%"},
        {term("UIConst_UserInfo_12"), engine::FormatValue(s.moveSpeed, "F2")},
    };
}

// Works from userIndex and nickname, so OpenPanel has to store them first. Both failure exits show
// a message and hide the panel before any text or icon has been changed.
void UIUserInfoPopup::ShowUserInfo(bool me) {
    const CharacterIndateData* entry = userIndex.PickCharacter("");
    if (!entry) {
        SayTerm("Network_Error_01");
        if (Panel) Panel->SetActive(false);
        return;
    }
    // The player's own status is read from the live Player object; another player's is fetched
    // with the account key and the status key of the chosen character.
    std::optional<BackEndPlayerStatus> status;
    if (me) {
        if (Player* p = Player::localPlayer.get()) status = BackEndPlayerStatus::FromPlayer(*p);
    } else {
        status = ServerTableUtil::GetCharacterStatus(userIndex.UserInDate, entry->statusDataIndate);
    }
    if (!status) {
        SayTerm("Network_Error_12");
        if (Panel) Panel->SetActive(false);
        return;
    }
    // A nickname may contain markup characters; escaping makes them appear as written instead of
    // acting as formatting.
    if (NameText) NameText->SetText(engine::EscapeRichText(nickname));
    statusEntries = BuildStatusEntries(*status);

    const ScriptableCostume& costumes = ScriptableCostume::Instance();
    costumeInfo = costumes.GetCostumeInfo(status->equipCostumeIndex);
    // An index the costume table does not know falls back to costume 1. The pointer may still be
    // null after that, which PreviewFrames accepts.
    if (!costumeInfo) costumeInfo = costumes.GetCostumeInfo(1);
    // The preview restarts with the costume, so its first sprite, shown just below, stays for a
    // full 0.25 seconds before Update moves on.
    frameIndex = 0;
    frameTimer = 0;
    if (img_costumeIcon) {
        const auto* frames = PreviewFrames(costumeInfo);
        widgets::ShowSprite(img_costumeIcon, frames ? &frames->front() : nullptr);
        if (previewPivotSetter) previewPivotSetter->ResetSpritePivot();
    }
    ShowEquip(slotWeapon, ScriptableWeapon::Instance().GetWeaponInfo(status->equipWeaponIndex));
    ShowEquip(slotArmor, ScriptableArmor::Instance().GetArmorInfo(status->equipArmorIndex));
    // A slot without a matching summon, or whose summon is not in the monster table, is hidden.
    // With three slots and a summon only in place 0, slots 1 and 2 disappear.
    for (size_t j = 0; j < slotSummons.size(); ++j) {
        const MonsterInfo* monster = nullptr;
        if (j < status->attachSummons.size() && status->attachSummons[j])
            monster = ScriptableMonster::Instance().GetMonsterInfo(status->attachSummons[j]->index);
        if (!slotSummons[j].Icon) continue;
        slotSummons[j].Icon->gameObject()->SetActive(monster != nullptr);
        if (monster) widgets::ShowSprite(slotSummons[j].Icon, monster->portait);
    }
    if (originalSlot && content) {
        UIUtility::SetChildCount(originalSlot->gameObject(), static_cast<int>(statusEntries.size()), content.get());
        // i indexes both the children and statusEntries, so the loop has to stop at the shorter of
        // the two.
        for (int i = 0; i < content->childCount() && i < static_cast<int>(statusEntries.size()); ++i) {
            auto* row = content->GetChild(i)->gameObject()->GetComponent<UIUserInfoStatusSlot>();
            if (!row) continue;
            if (row->statusNameText) row->statusNameText->SetText(statusEntries[static_cast<size_t>(i)].Name);
            if (row->statusValueText) row->statusValueText->SetText(statusEntries[static_cast<size_t>(i)].Value);
            row->gameObject()->SetActive(true);
        }
    }
    platform::RealtimeChatClient* chatClient = ChatClient();
    // Without a chat client the player counts as not blocked, and the button gets the same label
    // that UnBanUser restores.
    isBlocked = chatClient && chatClient->IsUserBlocked(nickname);
    if (txt_banButton)
        txt_banButton->SetText(GameUtil::GetLocalizedText(isBlocked ? "UIConst_UserInfo_02" : "UIConst_UserInfo_01"));
    for (auto& button : otherUserButtons)
        if (button) button->SetActive(!me);
    RaiseOverWindows(transform());
    if (Panel) Panel->SetActive(true);
}

void UIUserInfoPopup::ClosePanel() {
    if (Panel) Panel->SetActive(false);
}

void UIUserInfoPopup::OnClickWhisper() {
    if (isMe) {
        SayTerm("Network_Error_11");
        return;
    }
    UIChatting* chat = UIChatting::instance().get();
    if (!chat) {
        Log::Warning("Whispering needs the chat manager, which this screen does not have.");
        return;
    }
    chat->TryAddCachedWhisperChattingInfo(nickname);
    if (UIDetailChatting* detail = chat->detailChatting.get()) detail->OpenPanel(ChatType::Whisper, nickname);
    ClosePanel();
    UIRankingPopup* ranking = UIRankingPopup::instance().get();
    // The ranking window is closed too, but only if it is really showing, so the chat is not left
    // sharing the screen with it.
    if (ranking && ranking->RankPanel && ranking->RankPanel->activeInHierarchy()) ranking->CloseRanking();
}

void UIUserInfoPopup::OnButtonBan() {
    if (isMe) {
        SayTerm("Network_Error_07");
        return;
    }
    const auto now = engine::Clock::UtcNow();
    // The wait covers blocking and unblocking alike, though only a block restarts it. After a
    // block at 0 s, a press at 1.5 s is refused and one at 2.0 s is accepted.
    if (now - lastBlockTime < std::chrono::seconds(2)) {
        SayTerm("Network_Error_08");
        return;
    }
    if (isBlocked) {
        UnBanUser();
    } else {
        BanUser();
        lastBlockTime = now;
    }
}

void UIUserInfoPopup::BanUser() {
    if (nickname.empty() || userIndex.UserInDate.empty()) return;
    platform::RealtimeChatClient* chatClient = ChatClient();
    if (!chatClient) {
        Log::Warning("Blocking needs the chat service, which is not connected.");
        return;
    }
    // Update reports an answer only while this flag is set, and lowers it together with
    // blockAnswered once the message is out.
    blockRequested = true;
    // The answer may come after the popup has gone, so the callback tests this reference before it
    // calls a method on the popup.
    engine::Ref<UIUserInfoPopup> self(this);
    // The chat client may answer off the frame loop: the answer only sets flags, which Update acts on.
    chatClient->BlockUser(nickname, [this, self](bool result) {
        if (self) OnBlockResult(result);
    });
}

void UIUserInfoPopup::OnBlockResult(bool result) {
    blockSucceeded = result;
    if (result) isBlocked = true;
    // Must be raised last. Update may run between these lines, and as soon as it sees this flag it
    // reads blockSucceeded; raised earlier, a successful block could be announced as a failure.
    blockAnswered = true;
}

void UIUserInfoPopup::Update() {
    if (blockRequested && blockAnswered) {
        if (blockSucceeded) {
            Say(engine::Format(GameUtil::GetLocalizedText("UIConst_UserInfo_14"), engine::EscapeRichText(nickname)));
            if (txt_banButton) txt_banButton->SetText(GameUtil::GetLocalizedText("UIConst_UserInfo_02"));
        } else {
            Say(engine::Format(GameUtil::GetLocalizedText("UIConst_UserInfo_15"), engine::EscapeRichText(nickname)));
        }
        // Lowering both flags makes the answer count once; otherwise the same message would pop up
        // again on the next frame.
        blockRequested = false;
        blockAnswered = false;
    }
    const auto* frames = PreviewFrames(costumeInfo);
    if (!frames) return;
    frameTimer += engine::Time::deltaTime();
    if (frameTimer < 0.25f) return;
    // Subtracting the step instead of zeroing the timer keeps the remainder, so the average pace
    // holds: 0.27 goes on from 0.02. One call advances at most one sprite, and after a long frame
    // the rest is caught up over the following ones.
    frameTimer -= 0.25f;
    if (++frameIndex >= static_cast<int32_t>(frames->size())) frameIndex = 0;
    widgets::ShowSprite(img_costumeIcon, (*frames)[static_cast<size_t>(frameIndex)]);
}

void UIUserInfoPopup::UnBanUser() {
    if (nickname.empty() || userIndex.UserInDate.empty()) return;
    platform::RealtimeChatClient* chatClient = ChatClient();
    if (!chatClient) {
        Log::Warning("Unblocking needs the chat service, which is not connected.");
        return;
    }
    // Unlike BlockUser, this call returns its result directly, so the message, flag and button
    // label are updated here without passing through Update.
    if (chatClient->UnblockUser(nickname)) {
        SayTerm("Network_Error_09");
        isBlocked = false;
        if (txt_banButton) txt_banButton->SetText(GameUtil::GetLocalizedText("UIConst_UserInfo_01"));
    } else {
        SayTerm("Network_Error_06");
    }
}

void UIUserInfoPopup::ReportOpen() {
    if (isMe) {
        SayTerm("Network_Error_02");
        return;
    }
    if (ReportNameText) ReportNameText->SetText(engine::EscapeRichText(nickname));
    if (ReportPanel) ReportPanel->SetActive(true);
}

void UIUserInfoPopup::ReportSend() {
    const std::string reason = ReportReasonInputField ? ReportReasonInputField->text() : std::string();
    const std::string details = ReportDetailInputField ? ReportDetailInputField->text() : std::string();
    // Lengths are counted in UTF-16 units, so a Hangul syllable counts as one, not as its three
    // UTF-8 bytes. The reason needs at least 5 units and the details at least 10; a missing input
    // field yields an empty text and is refused here.
    if (engine::Utf16Length(reason) <= 4) {
        SayTerm("Network_Error_03");
        return;
    }
    if (engine::Utf16Length(details) <= 9) {
        SayTerm("Network_Error_04");
        return;
    }
    ReportUser(nickname, reason, details);
    // The panel closes without waiting for the outcome, which OnReportResult announces separately.
    ReportClose();
}

void UIUserInfoPopup::ReportClose() {
    if (ReportPanel) ReportPanel->SetActive(false);
}

void UIUserInfoPopup::ReportUser(const std::string& nickName, const std::string& reason, const std::string& details) {
    platform::RealtimeChatClient* chatClient = ChatClient();
    if (!chatClient) {
        Log::Warning("Reporting needs the chat service, which is not connected.");
        // With no chat service the player gets the same failure message as for a report that was
        // turned down.
        OnReportResult(false);
        return;
    }
    engine::Ref<UIUserInfoPopup> self(this);
    chatClient->EnqueueReportUser(nickName, reason, details, [this, self](const platform::RealtimeResult& r) {
        if (self) OnReportResult(r.IsSuccess());
    });
}

void UIUserInfoPopup::OnReportResult(bool success) { SayTerm(success ? "Network_Error_05" : "Network_Error_06"); }

void UIUserInfoStatusSlot::VisitFields(engine::FieldVisitor& v) {
    // The base class lists its own fields; without this call the visitor would not see them.
    Component::VisitFields(v);
    v.Field("statusNameText", statusNameText);
    v.Field("statusValueText", statusValueText);
}

}  // namespace game
