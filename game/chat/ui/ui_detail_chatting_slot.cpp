/*
 * Builds and fills one chat line. CreateTemplate assembles an inactive object with two mirrored
 * arrangements under one button, and SetSlot later wakes it, switches on the arrangement that fits
 * the sender and writes portrait, text and size into it. The arrangement index chosen there is
 * handed on to ApplyLineColors, which fills badge and name. SetSlot also stores the sender and the
 * system flag, which OnClickUserInfo reads when the line is pressed. The filling code tests each
 * widget reference first, so a slot with some widgets unset still shows the rest.
 */
#include "game/chat/ui/ui_detail_chatting_slot.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/data/costume_info.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/social/ui/ui_user_info_popup.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

void UIDetailChattingSlot::Awake() {
    // The badge colour is captured once, before system lines repaint it in ApplyLineColors. A
    // capture made later could take the system colour for the default.
    if (!defaultColorTaken && txt_ranking[0]) {
        defaultRankingColor = txt_ranking[0]->color;
        defaultColorTaken = true;
    }
}

void UIDetailChattingSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    static const char* const targetType[2] = {"obj_targetType0", "obj_targetType1"};
    static const char* const portrait[2] = {"img_portrait0", "img_portrait1"};
    static const char* const ranking[2] = {"txt_ranking0", "txt_ranking1"};
    static const char* const name[2] = {"txt_name0", "txt_name1"};
    static const char* const descSize[2] = {"txt_desc_size0", "txt_desc_size1"};
    static const char* const desc[2] = {"txt_desc0", "txt_desc1"};
    static const char* const descRect[2] = {"rectTrans_desc0", "rectTrans_desc1"};
    // Each pair is exposed as two separately named fields, so the name tables above must keep the
    // same index order as the arrays.
    for (int i = 0; i < 2; ++i) {
        v.Field(targetType[i], obj_targetType[i]);
        v.Field(portrait[i], img_portrait[i]);
        v.Field(ranking[i], txt_ranking[i]);
        v.Field(name[i], txt_name[i]);
        v.Field(descSize[i], txt_desc_size[i]);
        v.Field(desc[i], txt_desc[i]);
        v.Field(descRect[i], rectTrans_desc[i]);
    }
    v.Field("defaultRankingColor", defaultRankingColor);
    v.Field("defaultColorTaken", defaultColorTaken);
}

std::string UIDetailChattingSlot::RankingBadge(int32_t ranking) {
    // This test has to come first, because -1 would also pass the <= 999 test below. For example,
    // 57 is formatted into the place text, 1000 and 9999 both give the adventurer text, and 10000
    // falls through to the beginner text again.
    if (ranking == -1) return GameUtil::GetLocalizedText("UIConst_ChatRank_Beginner");
    if (ranking <= 999) return engine::Format(GameUtil::GetLocalizedText("UIConst_ChatRank_Place"), ranking);
    if (ranking <= 9999) return GameUtil::GetLocalizedText("UIConst_ChatRank_Adventurer");
    return GameUtil::GetLocalizedText("UIConst_ChatRank_Beginner");
}

void UIDetailChattingSlot::SetSlot(const ChatEntry& entry) {
    gameObject()->SetActive(true);
    ChatObject = entry.payload;
    userInfoTarget = entry.senderName;
    const ScriptableCostume& costumes = ScriptableCostume::Instance();
    const CostumeInfo* costume = nullptr;
    // The first entry whose key matches the sender's costume wins, and null entries are skipped.
    for (const auto& c : costumes.costumeInfos)
        if (c && c->intKey == entry.payload.CostumeIndex) {
            costume = c.get();
            break;
        }
    // An unknown costume index falls back to the default costume. If that is not in the list
    // either, costume stays null and the portrait keeps the sprite it already had.
    if (!costume)
        for (const auto& c : costumes.costumeInfos)
            if (c && c->intKey == ScriptableCostume::defaultIntKey) {
                costume = c.get();
                break;
            }
    // Without a backend manager the name stays empty, so a line with a non-empty sender is then
    // laid out as somebody else's.
    std::string myName;
    if (BackEndServerManager* link = BackEndServerManager::instance()) myName = link->MyNickName;
    const bool own = entry.senderName == myName;
    const int v = own ? 0 : 1;
    // Both objects are set on each call, so a slot refilled with a line from another sender swaps
    // arrangements instead of showing two at once.
    if (obj_targetType[0]) obj_targetType[0]->SetActive(own);
    if (obj_targetType[1]) obj_targetType[1]->SetActive(!own);
    if (costume && img_portrait[v]) img_portrait[v]->SetSprite(engine::ui::ResolveUiSprite(costume->image.reference));
    NickName = entry.senderName;
    isSystemMsg = entry.isSystemMsg;
    // The closing-tag break of the chat rules, then the literal escape: nothing another player typed renders.
    const std::string message = engine::EscapeRichText(GameUtil::BreakClosingTags(entry.payload.Msg));
    if (txt_desc_size[v]) txt_desc_size[v]->SetText(message);
    if (txt_desc[v]) txt_desc[v]->SetText(message);
    if (rectTrans_desc[v] && txt_desc[v]) {
        // Two measurements are needed because the height depends on the final width. The first
        // gives the width the text would like, which is clamped to the slot limits. The second
        // gives the height at that clamped width. A natural width of 730 becomes 500, and the
        // height is then taken for 500.
        float natural = txt_desc[v]->MeasureFor(0.0f).x;
        float width = std::clamp(natural, slotMinWidth, slotMaxWidth);
        float height = txt_desc[v]->MeasureFor(width).y;
        rectTrans_desc[v]->SetSizeDelta({width, height});
        // The line itself grows with the bubble while its width stays fixed: a text height of 60
        // gives a line of 700 by 113.8.
        if (auto* rect = GetComponent<engine::ui::RectTransform>())
            rect->SetSizeDelta({slotPadding.x, height + slotPadding.y});
    }
    ApplyLineColors(entry, v);
}

void UIDetailChattingSlot::ApplyLineColors(const ChatEntry& entry, int v) {
    const UIChatting* chat = UIChatting::instance().get();
    using engine::Color;
    // The chat window's own colours win; the literals serve only while there is no UIChatting
    // instance.
    const Color systemColor = chat ? chat->systemColor : Color::FromRGBA32(144, 151, 255, 255);
    const Color myNormal = chat ? chat->myNormalColor : Color::FromRGBA32(246, 94, 94, 255);
    const Color normal = chat ? chat->normalColor : Color::FromRGBA32(246, 94, 94, 255);
    const Color myWhisper = chat ? chat->myWhisperColor : Color::FromRGBA32(255, 187, 0, 255);
    const Color whisperColour = chat ? chat->whisperColor : Color::FromRGBA32(29, 219, 22, 255);
    // A system line shows its sender in brackets in the badge and has no name. The name is emptied
    // explicitly because the slot may still hold one from an earlier line. The early return keeps
    // the rank text and the whisper colours off such lines.
    if (entry.isSystemMsg) {
        if (txt_ranking[v]) {
            txt_ranking[v]->SetText("[" + engine::EscapeRichText(entry.senderName) + "]");
            txt_ranking[v]->color = systemColor;
        }
        if (txt_name[v]) txt_name[v]->SetText("");
        return;
    }
    if (txt_name[v]) txt_name[v]->SetText(engine::EscapeRichText(entry.senderName));
    if (txt_ranking[v]) {
        txt_ranking[v]->SetText(RankingBadge(entry.payload.Ranking));
        // Restores the badge after a possible system line in the same slot, which would otherwise
        // leave its colour behind.
        txt_ranking[v]->color = defaultRankingColor;
    }
    const bool own = v == 0;
    const bool whisper = entry.payload.ChattingType == static_cast<int32_t>(ChatType::Whisper);
    // Whisper or normal is decided by the message type, and own or other by the arrangement index,
    // which gives four possible colours.
    if (txt_name[v]) txt_name[v]->color = whisper ? (own ? myWhisper : whisperColour) : (own ? myNormal : normal);
}

void UIDetailChattingSlot::OnClickUserInfo() {
    // The sender of a system line is only a label, so there is no profile to open.
    if (isSystemMsg) return;
    UIUserInfoPopup::Open(userInfoTarget, -1, "");
}

void UIDetailChattingSlot::RegisterMethods() {
    // The button listener in CreateTemplate refers to the method by this string, so the two must
    // stay the same.
    engine::MethodRegistry::Register<UIDetailChattingSlot>("OnClickUserInfo", &UIDetailChattingSlot::OnClickUserInfo);
}

UIDetailChattingSlot* UIDetailChattingSlot::CreateTemplate(engine::Transform* parent) {
    RegisterMethods();
    engine::GameObject* root = Controls::CreateUIObject("original_chatSlot", parent);
    // The height of 100 is only a starting value; SetSlot replaces it with the measured one.
    Controls::Place(root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {slotPadding.x, 100});
    auto* slot = root->AddComponent<UIDetailChattingSlot>();
    auto* button = root->AddComponent<engine::ui::Button>();
    button->onClick.AddPersistentListener(slot, "OnClickUserInfo");
    for (int v = 0; v < 2; ++v) {
        const bool own = v == 0;
        engine::GameObject* arrangement = Controls::CreateUIObject(own ? "own" : "other", root->transform());
        Controls::Place(arrangement, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        slot->obj_targetType[v] = arrangement;
        engine::Transform* a = arrangement->transform();
        // These two values mirror the layout. Own lines anchor to the right edge and offset to the
        // left, others the reverse, so the portrait sits at x = -8 from the right edge or x = 8
        // from the left one.
        const float side = own ? 1.0f : 0.0f;
        const float dir = own ? -1.0f : 1.0f;
        engine::ui::Image* portrait = Controls::CreateImage(a, "img_portrait", Color::white());
        Controls::Place(portrait->gameObject(), {side, 1}, {side, 1}, {side, 1}, {64, 64}, {dir * 8, -4});
        slot->img_portrait[v] = portrait;
        auto* badge =
            Controls::CreateText(a, "txt_ranking", "", 18, Color::FromRGBA32(255, 230, 150),
                                 own ? engine::ui::TextAnchor::UpperRight : engine::ui::TextAnchor::UpperLeft);
        Controls::Place(badge->gameObject(), {side, 1}, {side, 1}, {side, 1}, {110, 26}, {dir * 80, -4});
        slot->txt_ranking[v] = badge;
        auto* name = Controls::CreateText(a, "txt_name", "", 20, Color::white(),
                                          own ? engine::ui::TextAnchor::UpperRight : engine::ui::TextAnchor::UpperLeft);
        Controls::Place(name->gameObject(), {side, 1}, {side, 1}, {side, 1}, {300, 26}, {dir * 190, -4});
        slot->txt_name[v] = name;
        engine::ui::Image* bubble = Controls::CreateImage(a, "desc_back", Color(1, 1, 1, 0.12f));
        Controls::Place(bubble->gameObject(), {side, 1}, {side, 1}, {side, 1}, {500, 40}, {dir * 80, -32});
        // SetSlot resizes this rect to the measured text. The two texts below are anchored to its
        // corners and so follow it.
        slot->rectTrans_desc[v] = bubble->GetComponent<engine::ui::RectTransform>();
        // Drawn with zero alpha over the same area as txt_desc. SetSlot gives both the same
        // message and takes its sizes from txt_desc.
        auto* measure = Controls::CreateText(bubble->transform(), "txt_desc_size", "", 20, Color(0, 0, 0, 0),
                                             engine::ui::TextAnchor::UpperLeft);
        Controls::Place(measure->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        slot->txt_desc_size[v] = measure;
        auto* desc = Controls::CreateText(bubble->transform(), "txt_desc", "", 20, Color::white(),
                                          engine::ui::TextAnchor::UpperLeft);
        Controls::Place(desc->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        slot->txt_desc[v] = desc;
    }
    // Both badges are created with the same colour, so the first stands for both. Setting the flag
    // here keeps Awake from capturing again.
    slot->defaultRankingColor = slot->txt_ranking[0]->color;
    slot->defaultColorTaken = true;
    root->SetActive(false);
    return slot;
}

}  // namespace game
