/*
 * Runs the detailed chat window on top of the histories held by UIChatting. Tabs, send options and
 * histories share one index: entry 0 is the normal chat and whispers follow from
 * startWhisperIndex, so a change to the histories calls for RefreshTabChild, which rebuilds tabs
 * and options together. RefreshContent picks the shown history and fills one row per entry, and
 * layout is put off to LateUpdate through layoutDirty. Typed text goes from the input field
 * through SendChatMsgToChannel to SendChatting, which routes it by SendType, a state kept apart
 * from the shown tab.
 */
#include "game/chat/ui/ui_detail_chatting.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/text/utf.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/chat/ui/ui_detail_chatting_slot.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

// Tabs.

void UIDetailChatting_TabSlot::SetTabSlot(ChatType type, const std::string& partner, SelectAction action) {
    // Only whisper tabs are relabelled; a normal tab keeps the text CreateTabTemplate gave it. The
    // name is shortened before escaping so the cut can't split an escape sequence.
    if (type == ChatType::Whisper && txt_tabName)
        txt_tabName->SetText(
            engine::EscapeRichText(UIDetailChatting::ShortName(partner, UIDetailChatting::tabNameUnits)));
    tabType = type;
    whisperTarget = partner;
    onSelect = std::move(action);
    // The template is inactive, so a tab made from it has to be switched on here.
    gameObject()->SetActive(true);
}

void UIDetailChatting_TabSlot::SetEnableObject(ChatType type, const std::string& partner) {
    // The type alone identifies the normal tab; a whisper tab must match the partner as well,
    // since several can exist at once.
    bool selected = type == tabType && (type != ChatType::Whisper || partner == whisperTarget);
    if (obj_enable) obj_enable->SetActive(selected);
    if (obj_disable) obj_disable->SetActive(!selected);
}

void UIDetailChatting_TabSlot::OnClickSelectTab() {
    if (onSelect) {
        // Calling a copy keeps the callable alive even if SetTabSlot replaces onSelect during the
        // call.
        auto action = onSelect;
        action(tabType, whisperTarget, true, true);
    }
}

void UIDetailChatting_TabSlot::OnClickDeleteTab() {
    UIChatting* chat = UIChatting::instance().get();
    if (!chat) return;
    // The history goes first, so that RefreshTabChild counts the remaining ones and can tell
    // whether the shown whisper was the one removed.
    chat->RemoveCachedWhisperChattingInfo(whisperTarget);
    if (chat->detailChatting) chat->detailChatting->RefreshTabChild();
}

// tabType, whisperTarget and onSelect are not visited; SetTabSlot supplies them on each tab
// refresh.
void UIDetailChatting_TabSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("obj_enable", obj_enable);
    v.Field("obj_disable", obj_disable);
    v.Field("txt_tabName", txt_tabName);
}

// Window.

std::string UIDetailChatting::ShortName(const std::string& name, size_t units) {
    // The dots come on top of the limit: with 4 units, a five-letter name becomes four letters
    // plus "...", while a four-letter name is returned whole.
    if (engine::Utf16Length(name) <= units) return name;
    return engine::TruncateUtf16(name, units) + "...";
}

// A panel under an inactive parent counts as closed too, even if its own flag is on.
bool UIDetailChatting::isOpen() const { return panel && panel->activeInHierarchy(); }

void UIDetailChatting::OpenPanel(ChatType type, const std::string& partner) {
    // Has to come before RefreshTabChild, which treats a whisper view as lost while isOpen() is
    // false and would fall back to the normal tab.
    if (panel) panel->SetActive(true);
    SetFullSize(false);
    if (type != currentTabType) {
        if (dropdown_SendType) dropdown_SendType->SetValue(-1);
        // Set after the dropdown call, because a value change can run ApplySendTypeSelection,
        // which may write SendType itself.
        SendType = type;
    }
    // Tabs and send options must be rebuilt first: RefreshContent selects an option by index and
    // marks the tabs that exist by then.
    RefreshTabChild();
    RefreshContent(type, partner, true, true);
    if (ChattInputField) {
        // Each opening adds a listener, so the earlier one is removed; otherwise a message would
        // be sent once for every time the window had been opened.
        ChattInputField->onEndEdit.RemoveAllListeners();
        engine::Ref<UIDetailChatting> self(this);
        ChattInputField->onEndEdit.AddListener([self](std::string text) {
            if (self) self->SendChatMsgToChannel(text);
        });
    }
}

// Reopens on the tab last shown. The camera offset is refreshed only after the panel's active
// state has changed, here and in ClosePanel.
void UIDetailChatting::OpenPanel() {
    OpenPanel(currentTabType, currentWhisperTarget);
    if (GameUIManager* manager = GameUIManager::Instance()) manager->RefreshCameraOffset();
}

void UIDetailChatting::ClosePanel() {
    // Only the child panel is hidden. This component sits on the root object, so its methods and
    // LateUpdate don't depend on the panel being visible.
    if (panel) panel->SetActive(false);
    if (GameUIManager* manager = GameUIManager::Instance()) manager->RefreshCameraOffset();
}

// Brings tabs, shown rows and send options in line with the cached histories. The order matters:
// the tabs are refilled before RefreshContent marks the selected one, and the send options are
// rebuilt last, from the SendType in force by then.
void UIDetailChatting::RefreshTabChild() {
    UIChatting* chat = UIChatting::instance().get();
    if (!chat) return;
    const auto& histories = chat->cachedChattingInfos;
    const int n = static_cast<int>(histories.size());
    if (original_tabSlot && tabContent) UIUtility::SetChildCount(original_tabSlot->gameObject(), n, tabContent.get());
    bool lost = false;
    if (currentTabType == ChatType::Whisper) {
        // A whisper view is given up when the window is closed or when its history no longer
        // exists.
        lost = !isOpen() || !chat->GetCachedChattingInfo(ChatType::Whisper, currentWhisperTarget);
    }
    engine::Ref<UIDetailChatting> self(this);
    auto select = [self](ChatType type, const std::string& partner, bool update, bool rebuild) {
        if (self) self->RefreshContent(type, partner, update, rebuild);
    };
    // Bounded by both counts, so neither the histories nor the children are read past their end if
    // the two differ.
    for (int i = 0; tabContent && i < n && i < tabContent->childCount(); ++i) {
        auto* tab = tabContent->GetChild(i)->gameObject()->GetComponent<UIDetailChatting_TabSlot>();
        if (tab)
            tab->SetTabSlot(histories[static_cast<size_t>(i)].chatType,
                            histories[static_cast<size_t>(i)].whisperPartner, select);
    }
    if (lost) {
        // Falls back to the normal chat and resets the send choice with it. In the branch below
        // the whisper is still there, so its rows are refilled but the send choice is left alone.
        RefreshContent(ChatType::Normal, "", true, true);
    } else if (isOpen() && currentTabType == ChatType::Whisper) {
        RefreshContent(ChatType::Whisper, currentWhisperTarget, false, false);
    }
    layoutDirty = true;
    SetSendDropbox();
}

// Shows the history identified by type and partner. updateSendSelection also moves the send
// dropdown to match; refreshes that merely refill rows pass false so the user's choice stays.
void UIDetailChatting::RefreshContent(ChatType type, const std::string& partner, bool updateSendSelection,
                                      bool rebuildAll) {
    (void)rebuildAll;
    currentTabType = type;
    currentWhisperTarget = partner;
    UIChatting* chat = UIChatting::instance().get();
    if (updateSendSelection && dropdown_SendType) {
        if (type == ChatType::Normal) {
            dropdown_SendType->SetValue(0);
            dropdown_SendType->SetInteractable(true);
        } else {
            if (chat) {
                const auto& histories = chat->cachedChattingInfos;
                for (size_t k = startWhisperIndex; k < histories.size(); ++k) {
                    if (histories[k].whisperPartner == partner) {
                        // Option index equals history index: with a normal history and whispers A
                        // and B, partner B gives value 2. Changing the value can in turn run
                        // ApplySendTypeSelection, which updates the send target.
                        dropdown_SendType->SetValue(static_cast<int>(k));
                        break;
                    }
                }
            }
            // Locked on a whisper tab, so the user can't pick another target there; selecting the
            // normal tab unlocks it.
            dropdown_SendType->SetInteractable(false);
        }
    }
    const ChatHistory* history = chat ? chat->GetCachedChattingInfo(type, partner) : nullptr;
    // No such history, or no UIChatting yet: the row count is brought to zero, so lines of the
    // previous tab don't stay under the new one.
    if (!history) {
        if (original_chatSlot && chatContent)
            UIUtility::SetChildCount(original_chatSlot->gameObject(), 0, chatContent.get());
        return;
    }
    const int n = static_cast<int>(history->entries.size());
    if (original_chatSlot && chatContent)
        UIUtility::SetChildCount(original_chatSlot->gameObject(), n, chatContent.get());
    // Every refresh refills the lines in order, oldest at the top: that holds for the one-new-line update at the
    // cap as well as for the whisper history's 41 and the tab rebuild's refresh without a new line.
    for (int i = 0; chatContent && i < n && i < chatContent->childCount(); ++i) {
        auto* line = chatContent->GetChild(i)->gameObject()->GetComponent<UIDetailChattingSlot>();
        if (line) line->SetSlot(*history->entries[static_cast<size_t>(i)]);
    }
    // The rows are only positioned in the next LateUpdate, so several refreshes in one frame cost
    // one layout pass.
    layoutDirty = true;
    RefreshTabMarks();
}

void UIDetailChatting::RefreshTabMarks() {
    if (!tabContent) return;
    for (int i = 0; i < tabContent->childCount(); ++i)
        if (auto* tab = tabContent->GetChild(i)->gameObject()->GetComponent<UIDetailChatting_TabSlot>())
            tab->SetEnableObject(currentTabType, currentWhisperTarget);
}

// Rebuilds the options so that option k again stands for history k. Removing a whisper shifts the
// later ones down, which would leave old options pointing at the wrong partner.
void UIDetailChatting::SetSendDropbox() {
    UIChatting* chat = UIChatting::instance().get();
    if (!chat || !dropdown_SendType) return;
    const auto& histories = chat->cachedChattingInfos;
    std::vector<std::string> options{GameUtil::GetLocalizedText("UIConst_ChatType11")};
    for (size_t k = startWhisperIndex; k < histories.size(); ++k)
        options.push_back(engine::EscapeRichText(ShortName(histories[k].whisperPartner, sendNameUnits)));
    // Worked out before the options are cleared, since dropdown changes can call back into
    // ApplySendTypeSelection and alter SendType and SendWhisperTarget.
    int selected = 0;
    if (SendType == ChatType::Whisper) {
        // Start from the first whisper in case the target is gone, then let a match override it.
        // With whispers A and B, target B selects 2, a removed target selects 1, and with no
        // whispers left the choice is 0, the normal chat.
        selected = histories.size() > 1 ? 1 : 0;
        for (size_t k = startWhisperIndex; k < histories.size(); ++k)
            if (histories[k].whisperPartner == SendWhisperTarget) selected = static_cast<int>(k);
    }
    dropdown_SendType->ClearOptions();
    dropdown_SendType->AddOptions(options);
    // Selected last, because the index only has meaning once the new options are in place.
    dropdown_SendType->SetValue(selected);
}

void UIDetailChatting::OnClickChatSendTypeChange(int) { ApplySendTypeSelection(); }

// Turns the dropdown's current value into SendType, the whisper target and the label. A value
// outside the histories, such as the -1 set by OpenPanel, matches neither branch and leaves the
// send choice as it was.
void UIDetailChatting::ApplySendTypeSelection() {
    UIChatting* chat = UIChatting::instance().get();
    if (!chat || !dropdown_SendType) return;
    const int v = dropdown_SendType->value();
    const auto& histories = chat->cachedChattingInfos;
    if (v == 0) {
        SendType = ChatType::Normal;
        if (SendTypeText) SendTypeText->SetText(GameUtil::GetLocalizedText("UIConst_ChatType11"));
    } else if (v >= 1 && v < static_cast<int>(histories.size())) {
        SendType = ChatType::Whisper;
        SendWhisperTarget = histories[static_cast<size_t>(v)].whisperPartner;
        if (SendTypeText) SendTypeText->SetText(engine::EscapeRichText(ShortName(SendWhisperTarget, sendNameUnits)));
    }
}

// Runs when editing ends. Empty text sends nothing, but the field is hidden either way, until
// ButtonInputOpen shows it again.
void UIDetailChatting::SendChatMsgToChannel(const std::string& text) {
    if (!text.empty()) {
        SendChatting(text);
        // Cleared before the field is hidden, so if hiding raises another end of edit it carries
        // empty text and the message isn't sent twice.
        if (ChattInputField) ChattInputField->SetTextWithoutNotify("");
    }
    if (ChattInputField) ChattInputField->gameObject()->SetActive(false);
}

void UIDetailChatting::SendChatting(const std::string& text) {
    UIChatting* chat = UIChatting::instance().get();
    if (!chat) return;
    // The send choice decides the route, not the shown tab: with the normal tab open, a whisper
    // picked in the dropdown still goes to that partner.
    if (SendType == ChatType::Whisper)
        chat->WhisperChatSummit(text, SendWhisperTarget);
    else
        chat->ChatToChannel(text);
}

void UIDetailChatting::ButtonInputOpen() {
    if (!ChattInputField) return;
    // The object must be active before the field can take focus.
    ChattInputField->gameObject()->SetActive(true);
    ChattInputField->ActivateInputField();
}

void UIDetailChatting::SetFullSize(bool full) {
    isFullSize = full;
    if (sizeRect) {
        engine::Vector2 max = sizeRect->offsetMax();
        // The frame stretches with its parent, so a negative top offset lowers its upper edge: 60
        // below the parent's top at full size, 640 otherwise. The right offset is passed back
        // unchanged.
        sizeRect->SetOffsetMax({max.x, -(full ? fullPosY : detaultPosY)});
    }
    if (img_fullSizeIcon) img_fullSizeIcon->SetSprite(sizeIcons[full ? 0 : 1]);
}

void UIDetailChatting::OnClickChangeSize() { SetFullSize(!isFullSize); }

void UIDetailChatting::LateUpdate() {
    if (!layoutDirty || !layoutGroup || !chatContent) return;
    // If a row has no RectTransform, the method returns with layoutDirty still set, so the layout
    // is tried again next frame.
    for (int i = 0; i < chatContent->childCount(); ++i)
        if (!chatContent->GetChild(i)->gameObject()->GetComponent<engine::ui::RectTransform>()) return;
    layoutDirty = false;
    // The inputs are calculated before the Set calls, which place the rows from those results.
    layoutGroup->CalculateLayoutInputHorizontal();
    layoutGroup->CalculateLayoutInputVertical();
    layoutGroup->SetLayoutHorizontal();
    layoutGroup->SetLayoutVertical();
}

// Makes the click methods of the window and its tabs reachable by name. The strings must equal
// those given to AddPersistentListener in CreateTabTemplate and Create.
void UIDetailChatting::RegisterMethods() {
    using engine::MethodRegistry;
    MethodRegistry::Register<UIDetailChatting>("ClosePanel", &UIDetailChatting::ClosePanel);
    MethodRegistry::Register<UIDetailChatting>("ButtonInputOpen", &UIDetailChatting::ButtonInputOpen);
    MethodRegistry::Register<UIDetailChatting>("OnClickChangeSize", &UIDetailChatting::OnClickChangeSize);
    MethodRegistry::Register<UIDetailChatting_TabSlot>("OnClickSelectTab", &UIDetailChatting_TabSlot::OnClickSelectTab);
    MethodRegistry::Register<UIDetailChatting_TabSlot>("OnClickDeleteTab", &UIDetailChatting_TabSlot::OnClickDeleteTab);
}

namespace {

// Builds the pattern that RefreshTabChild hands to SetChildCount. Both state images fill the tab,
// and SetEnableObject shows one or the other.
UIDetailChatting_TabSlot* CreateTabTemplate(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("original_tabSlot", parent);
    Controls::Place(root, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {112, 56});
    auto* tab = root->AddComponent<UIDetailChatting_TabSlot>();
    engine::ui::Image* on = Controls::CreateImage(root->transform(), "obj_enable", Color(0.95f, 0.62f, 0.15f, 1));
    Controls::Place(on->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    engine::ui::Image* off = Controls::CreateImage(root->transform(), "obj_disable", Color(0.3f, 0.3f, 0.34f, 1));
    Controls::Place(off->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    tab->obj_enable = on->gameObject();
    tab->obj_disable = off->gameObject();
    auto* select = root->AddComponent<engine::ui::Button>();
    select->onClick.AddPersistentListener(tab, "OnClickSelectTab");
    // This default label is what the normal tab displays, since SetTabSlot writes names for
    // whispers only.
    auto* name = Controls::CreateText(root->transform(), "txt_tabName",
                                      GameUtil::GetLocalizedText("UIConst_ChatType11"), 20, Color::white());
    Controls::Place(name->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, 0}, {-8, 0});
    tab->txt_tabName = name;
    engine::ui::Button* del = Controls::CreateButton(root->transform(), "btn_delete", "x");
    Controls::Place(del->gameObject(), {1, 1}, {1, 1}, {1, 1}, {24, 24});
    del->onClick.AddPersistentListener(tab, "OnClickDeleteTab");
    // The template itself stays hidden; SetTabSlot activates the tabs in use.
    root->SetActive(false);
    return tab;
}

}  // namespace

// Builds the whole window in code and returns it closed. Methods are registered first because the
// buttons refer to them by name.
UIDetailChatting* UIDetailChatting::Create(engine::Transform* parent) {
    RegisterMethods();
    engine::GameObject* root = Controls::CreateUIObject("UIDetailChatting", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* window = root->AddComponent<UIDetailChatting>();

    engine::GameObject* panel = Controls::CreateUIObject("panel", root->transform());
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    window->panel = panel;

    engine::ui::ControlStyle style;
    engine::ui::Image* frame = Controls::CreateImage(panel->transform(), "sizeRect", Color(0.08f, 0.09f, 0.12f, 0.94f));
    auto* frameRect = Controls::Place(frame->gameObject(), {0, 0}, {1, 1}, {0.5f, 1}, {0, 0});
    frameRect->SetOffsetMin({0, 0});
    // Same top edge as SetFullSize(false), the size OpenPanel starts from.
    frameRect->SetOffsetMax({0, -detaultPosY});
    window->sizeRect = frameRect;
    engine::Transform* f = frame->transform();

    engine::GameObject* tabs = Controls::CreateUIObject("tabContent", f);
    // The strip runs from 10 inside the left edge to 140 inside the right edge; the size button
    // takes up 74 to 130 from the right, so the tabs end 10 short of it.
    Controls::Place(tabs, {0, 1}, {1, 1}, {0.5f, 1}, {-150, 60}, {-65, -6});
    auto* tabLayout = tabs->AddComponent<engine::ui::HorizontalLayoutGroup>();
    tabLayout->spacing = 6;
    // The layout group only positions the tabs; they keep the 112 by 56 size of the template.
    tabLayout->childControlWidth = false;
    tabLayout->childControlHeight = false;
    window->tabContent = tabs->transform();
    // Parented to the frame and not to tabContent, whose children are matched to histories by
    // index; the row template below is kept out of chatContent likewise.
    window->original_tabSlot = CreateTabTemplate(f);

    engine::ui::Button* size = Controls::CreateButton(f, "btn_size", "", style);
    Controls::Place(size->gameObject(), {1, 1}, {1, 1}, {1, 1}, {56, 56}, {-74, -6});
    size->onClick.AddPersistentListener(window, "OnClickChangeSize");
    engine::ui::Image* icon = Controls::CreateImage(size->transform(), "img_fullSizeIcon", Color::white());
    Controls::Place(icon->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {36, 36});
    window->img_fullSizeIcon = icon;
    // Index 0 is the full-size icon and 1 the small-size one. The image gets its first sprite from
    // SetFullSize when the window opens.
    window->sizeIcons = {engine::ui::ResolveUiSprite("sprites/common#bar"),
                         engine::ui::ResolveUiSprite("sprites/common#glow")};

    engine::ui::Button* close = Controls::CreateButton(f, "btn_close", "X", style);
    Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {56, 56}, {-10, -6});
    close->onClick.AddPersistentListener(window, "ClosePanel");

    engine::GameObject* lines = Controls::CreateUIObject("chatContent", f);
    // The rows start 70 below the frame's top, under the tabs, and stop 90 above its foot, clear
    // of the 60-high controls that sit 10 above it.
    Controls::Place(lines, {0, 0}, {1, 1}, {0.5f, 1}, {-20, -160}, {0, -70});
    auto* layout = lines->AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->spacing = 4;
    layout->childControlWidth = false;
    layout->childControlHeight = false;
    // A short history gathers at the bottom, next to the input controls.
    layout->childAlignment = engine::ui::TextAnchor::LowerCenter;
    window->chatContent = lines->transform();
    window->layoutGroup = layout;
    window->original_chatSlot = UIDetailChattingSlot::CreateTemplate(f);

    engine::ui::Dropdown* send =
        Controls::CreateDropdown(f, "dropdown_SendType", {GameUtil::GetLocalizedText("UIConst_ChatType11")}, style);
    Controls::Place(send->gameObject(), {0, 0}, {0, 0}, {0, 0}, {160, 60}, {10, 10});
    // The callback holds a Ref and tests it, so a dropdown event after the window is gone does
    // nothing.
    engine::Ref<UIDetailChatting> self(window);
    send->onValueChanged.AddListener([self](int v) {
        if (self) self->OnClickChatSendTypeChange(v);
    });
    window->dropdown_SendType = send;
    auto* sendLabel = Controls::CreateText(f, "SendTypeText", "", 20, Color::white());
    Controls::Place(sendLabel->gameObject(), {0, 0}, {0, 0}, {0, 0}, {120, 60}, {176, 10});
    window->SendTypeText = sendLabel;
    engine::ui::Button* type =
        Controls::CreateButton(f, "btn_input", GameUtil::GetLocalizedText("UIConst_Chatting_Input"), style);
    Controls::Place(type->gameObject(), {1, 0}, {1, 0}, {1, 0}, {120, 60}, {-10, 10});
    type->onClick.AddPersistentListener(window, "ButtonInputOpen");
    engine::ui::InputField* input = Controls::CreateInputField(f, "ChattInputField", "", style);
    Controls::Place(input->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-450, 60}, {-15, 10});
    input->gameObject()->SetActive(false);
    window->ChattInputField = input;

    // Hidden only after everything is built; OpenPanel shows it and fills in tabs and rows.
    panel->SetActive(false);
    return window;
}

}  // namespace game
