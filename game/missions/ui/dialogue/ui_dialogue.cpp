/*
 * Runs the conversation window: it types out pages of text, offers choices, and follows the picked
 * ones through the dialogue nodes until one is final. The Open methods store the request and start
 * its messages; Update types the current page, and a tap or the end of typing leads to
 * OnCompletedCurrentPage, which moves to the next page, handles a final node's event, builds the
 * choice slots or closes the window. A picked choice goes through OnClickSelectButton to Refresh,
 * which starts the pages of the next node. While currentDialogue is null the choices are the
 * request's entries, afterwards they are the node's successors. The entry picked first stays in
 * selectedEntry, because its handlers receive the outcome.
 */
#include "game/missions/ui/dialogue/ui_dialogue.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/utf.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/sound/sound_controller.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_dialogue.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/startup/ui/ui_sprite_pivot_setter.hpp"
#include "game/ui/system_message.hpp"

namespace game {

namespace {

// ShownMessage and CurrentLine return references, so their empty result needs an object that
// outlives the call.
const std::string kEmpty;

// The shown part of a line must never end inside a rich-text tag, and an open colour span is closed.
std::string FixPartialTag(const std::string& line, int32_t& typedCount) {
    std::string shown = engine::TruncateUtf16(line, static_cast<size_t>(typedCount));
    // Counts opened and closed tags and notes where the last one starts. Since shown is a prefix
    // of line, that byte offset is valid in both.
    auto scan = [](const std::string& text, int& opened, int& closed, size_t& lastOpen) {
        opened = closed = 0;
        bool inside = false;
        for (size_t i = 0; i < text.size(); ++i) {
            if (!inside && text[i] == '<') {
                inside = true;
                ++opened;
                lastOpen = i;
            } else if (inside && text[i] == '>') {
                inside = false;
                ++closed;
            }
        }
    };
    int opened = 0, closed = 0;
    size_t lastOpen = 0;
    scan(shown, opened, closed, lastOpen);
    // The cut fell inside a tag, so the text is extended to the tag's end and typedCount jumps
    // with it; otherwise the tag would be typed letter by letter. For "<color=red>Hi</color>" a
    // count of 1 becomes 11, the length of the opening tag.
    if (opened != closed) {
        const size_t end = line.find('>', lastOpen);
        if (end != std::string::npos) {
            shown = line.substr(0, end + 1);
            typedCount = static_cast<int32_t>(engine::Utf16Length(shown));
            scan(shown, opened, closed, lastOpen);
        }
    }
    // Tags are taken to come in pairs, so an odd number means a span is still open. In the example
    // above, count 12 shows "<color=red>H" plus the added closing tag.
    if (opened % 2 == 1) shown += "</color>";
    return shown;
}

}  // namespace

void UIDialogueSlot::SetDefaultSlot(int32_t index_, const std::string& text, std::function<void(int32_t)> select) {
    index = index_;
    onSelect = std::move(select);
    // Drops the handler of an earlier detail setup, so OnClickDetail does nothing on a plain slot.
    onDetail = nullptr;
    if (obj_default) obj_default->SetActive(true);
    if (obj_detail) obj_detail->SetActive(false);
    if (txt_default) txt_default->SetText(text);
}

void UIDialogueSlot::SetDetailSlot(int32_t index_, const std::string& text, std::function<void(int32_t)> select,
                                   std::function<void(int32_t)> detail) {
    index = index_;
    onSelect = std::move(select);
    onDetail = std::move(detail);
    if (obj_default) obj_default->SetActive(false);
    if (obj_detail) obj_detail->SetActive(true);
    if (txt_detail) txt_detail->SetText(text);
}

void UIDialogueSlot::OnClickSlot() {
    if (onSelect) {
        // The handler can lead to BuildChoiceSlots, which assigns onSelect anew on a slot it sets
        // up. Calling a copy keeps the running function alive through that.
        auto call = onSelect;
        call(index);
    }
}

void UIDialogueSlot::OnClickDetail() {
    if (onDetail) {
        auto call = onDetail;
        call(index);
    }
}

void UIDialogueSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("obj_default", obj_default);
    v.Field("txt_default", txt_default);
    v.Field("obj_detail", obj_detail);
    v.Field("txt_detail", txt_detail);
    v.Field("btn_default", btn_default);
    v.Field("index", index);
}

// The request and hasChoices must be in place before StartPages, which can complete the pages
// within this call. With neither messages nor entries the window is closed again before this
// returns.
void UIDialogue::OpenRequest(const std::string& title, DialogueRequest request_, bool canClose_, bool typing) {
    isOpen = true;
    if (panel) panel->SetActive(true);
    SetActiveCancelButton(canClose_);
    if (txt_title) txt_title->SetText(title);
    currentDialogue = nullptr;
    selectedEntry.reset();
    request = std::move(request_);
    hasChoices = !request.entries.empty();
    StartPages(request.messages, typing);
}

void UIDialogue::OpenNpc(const std::string& title, DialogueRequest request_,
                         std::vector<const engine::Sprite*> portrait, float idleTime, bool canClose_, bool typing) {
    OpenRequest(title, std::move(request_), canClose_, typing);
    previewSprites = std::move(portrait);
    previewTimer = 0;
    previewFrame = 0;
    // idleTime covers one full loop of the portrait: 1 second with 4 sprites gives 0.25 seconds a
    // frame. Without sprites the frame time is 0, which UpdatePreview takes as nothing to animate.
    previewFrameTime = previewSprites.empty() ? 0 : idleTime / static_cast<float>(previewSprites.size());
    if (obj_preview) obj_preview->SetActive(true);
    if (img_preview) img_preview->SetSprite(previewSprites.empty() ? nullptr : previewSprites.front());
    if (pivotSetter) pivotSetter->ResetSpritePivot();
    previewPlaying = true;
}

void UIDialogue::OpenProp(const std::string& title, DialogueRequest request_, bool canClose_) {
    OpenRequest(title, std::move(request_), canClose_, true);
    if (obj_preview) obj_preview->SetActive(false);
    previewPlaying = false;
}

// Skips the first choice: the first entry counts as picked, and its node replaces the request's
// messages at once. With a negative key or an unknown node the request's own messages stay.
void UIDialogue::OpenEmpty(DialogueRequest request_, bool canClose_) {
    OpenRequest("", std::move(request_), canClose_, true);
    if (request.entries.empty()) return;
    selectedEntry = request.entries.front();
    if (selectedEntry->dialogueKey < 0) return;
    if (const DialogueInfo* node = ScriptableDialogue::Instance().Find(selectedEntry->dialogueKey)) Refresh(*node);
}

// Keeps the node's address, so the node must outlive its use as the current one. Both fields are
// set first because a node without messages completes inside StartPages.
void UIDialogue::Refresh(const DialogueInfo& node) {
    currentDialogue = &node;
    hasChoices = !node.selectIndexes.empty();
    StartPages(node.messages, true);
}

// Goes back to the request's messages and its list of entries; clearing selectedEntry lets the
// player pick another one.
void UIDialogue::RestartDialogue() {
    currentDialogue = nullptr;
    selectedEntry.reset();
    hasChoices = !request.entries.empty();
    StartPages(request.messages, true);
}

void UIDialogue::Close() {
    if (panel) panel->SetActive(false);
    isOpen = false;
}

// Only the exit button obeys canClose; the conversation itself ends through Close whatever the
// flag says.
void UIDialogue::ExitButtonClose() {
    if (canClose) Close();
}

void UIDialogue::SetActiveCancelButton(bool on) {
    canClose = on;
    if (obj_closeButton) obj_closeButton->SetActive(on);
}

UIDialogueSlot* UIDialogue::GetDialogueSlot(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= slots.size()) return nullptr;
    return slots[static_cast<size_t>(index)].get();
}

const std::string& UIDialogue::ShownMessage() const { return txt_message ? txt_message->text() : kEmpty; }

void UIDialogue::ShowText(std::string text) {
    if (txt_message) txt_message->SetText(std::move(text));
}

// pageIndex stands one past the end once the last page is completed, so the range check is part of
// normal use.
const std::string& UIDialogue::CurrentLine() const {
    if (pageIndex < 0 || static_cast<size_t>(pageIndex) >= pages.size()) return kEmpty;
    return pages[static_cast<size_t>(pageIndex)];
}

void UIDialogue::ClearSlots() {
    slots.clear();
    if (slotContent && originalSlot) UIUtility::SetChildCount(originalSlot->gameObject(), 0, slotContent.get());
}

void UIDialogue::StartTypingLine() {
    ShowText("");
    typedCount = 0;
    typingTimer = 0;
    // This is what makes Update call TypeStep again.
    pageFinished = false;
    ClearSlots();
    if (obj_skipButton) obj_skipButton->SetActive(true);
}

void UIDialogue::StartPages(const std::vector<std::string>& terms, bool typing) {
    ShowText("");
    // With nothing to read the conversation goes straight on to the event, the choices or closing.
    if (terms.empty()) {
        pages.clear();
        pageIndex = 0;
        pageFinished = true;
        OnCompletedCurrentPage();
        return;
    }
    pages.clear();
    for (const std::string& term : terms) pages.push_back(GameUtil::GetLocalizedText(term));
    lastStringKey = terms.back();
    if (typing) {
        pageIndex = 0;
        StartTypingLine();
        return;
    }
    // Without typing only the last page is shown. With 3 pages pageIndex becomes 2, and the
    // completion below raises it to 3, past the end, so the choices follow directly.
    pageIndex = static_cast<int32_t>(pages.size()) - 1;
    ShowText(pages.back());
    pageFinished = true;
    OnCompletedCurrentPage();
}

void UIDialogue::FinishLine() {
    ShowText(CurrentLine());
    typedCount = 0;
    typingTimer = 0;
    pageFinished = true;
}

// Shows at most one more character, or one whole tag, per call. The step that reaches the full
// length shows the untouched line and ends the page: "Hey" is typed at counts 1 and 2 and finished
// at 3.
void UIDialogue::TypeStep() {
    typingTimer += engine::Time::deltaTime();
    if (typingTimer < typingInterval) return;
    ++typedCount;
    const std::string& line = CurrentLine();
    if (static_cast<size_t>(typedCount) < engine::Utf16Length(line)) {
        std::string shown = FixPartialTag(line, typedCount);
        // Subtracting the interval instead of zeroing the timer carries the surplus time over to
        // the next character.
        typingTimer -= typingInterval;
        // Must come after FixPartialTag, which may have raised typedCount. The last character is
        // read from this plain cut because shown can end in an added closing tag.
        const std::string plain = engine::TruncateUtf16(line, static_cast<size_t>(typedCount));
        const char last = plain.empty() ? '\0' : plain.back();
        if (last == '\n') {
            // A line break adds a pause of four intervals: a timer at 0.06 drops to 0.01 and then
            // to -0.19, so the next character comes 0.24 seconds later.
            typingTimer -= 4 * typingInterval;
        } else if (last != ' ') {
            if (SoundController* sound = SoundController::Instance()) sound->PlayTypingSound();
        }
        ShowText(std::move(shown));
        return;
    }
    pageFinished = true;
    ShowText(line);
    typingTimer = 0;
    // After the last page the choices appear without a tap. Any other finished page waits for
    // OnClickSkip.
    if (hasChoices && (pages.empty() || static_cast<size_t>(pageIndex) + 1 >= pages.size())) OnCompletedCurrentPage();
}

// The first tap on a page still being typed completes its text, and the next one moves on. On the
// last page a single tap does both if choices follow or the picked entry has advanceOnSkip.
void UIDialogue::OnClickSkip() {
    if (!isOpen) return;
    if (!pageFinished) {
        FinishLine();
        if (static_cast<size_t>(pageIndex) + 1 < pages.size()) return;
        if (!hasChoices && !(selectedEntry && selectedEntry->advanceOnSkip)) return;
    }
    OnCompletedCurrentPage();
}

void UIDialogue::OnCompletedCurrentPage() {
    if (!pages.empty()) {
        if (SoundController* sound = SoundController::Instance()) sound->PlayTypingEndSound();
        ++pageIndex;
        if (static_cast<size_t>(pageIndex) < pages.size()) {
            StartTypingLine();
            return;
        }
    } else {
        ++pageIndex;
    }
    // A final node ends the walk here, so its own successors are not offered. Whether the window
    // then closes is up to the entry's closeOnEvent.
    if (selectedEntry && currentDialogue && currentDialogue->isLastDialogue) {
        // A copy: the handler may open a new conversation in this window.
        const DialogueEntry entry = *selectedEntry;
        const int32_t eventIndex = currentDialogue->lastEventIndex;
        if (entry.onEvent && eventIndex > 0) {
            // Event 1 is handled by the window itself as a restart and is not passed to the
            // handler; higher numbers are, while 0 and below report nothing.
            if (eventIndex == 1) {
                RestartDialogue();
                return;
            }
            entry.onEvent(eventIndex);
        }
        if (entry.closeOnEvent) Close();
        return;
    }
    std::vector<DialogueChoiceRow> rows;
    if (currentDialogue) {
        for (int32_t key : currentDialogue->selectIndexes) rows.push_back(RowOf(key));
    } else {
        for (const DialogueEntry& e : request.entries) rows.push_back(RowOf(e.dialogueKey));
    }
    // Nothing left to choose means the conversation is over.
    if (rows.empty()) {
        Close();
        return;
    }
    BuildChoiceSlots(rows);
}

// For an unknown key the row keeps its defaults, event 0 among them, so it gets no detail button,
// and picking it closes the window.
DialogueChoiceRow UIDialogue::RowOf(int32_t key) {
    const DialogueInfo* node = ScriptableDialogue::Instance().Find(key);
    DialogueChoiceRow row;
    row.text = node ? GameUtil::GetLocalizedText(node->selectName) : std::string(1, '-');
    if (!node) return row;
    row.isLast = node->isLastDialogue;
    row.eventIndex = node->lastEventIndex;
    row.nextKeys = node->selectIndexes;
    return row;
}

// Each slot carries its row number, which the click handlers use as an index into the request's
// entries or the node's successors. Rows must therefore keep the order of those lists.
void UIDialogue::BuildChoiceSlots(const std::vector<DialogueChoiceRow>& rows) {
    slots.clear();
    if (!slotContent || !originalSlot) return;
    UIUtility::SetChildCount(originalSlot->gameObject(), static_cast<int>(rows.size()), slotContent.get());
    if (rows.empty()) return;
    const ScriptableDialogue& table = ScriptableDialogue::Instance();
    for (size_t i = 0; i < rows.size(); ++i) {
        const DialogueChoiceRow& row = rows[i];
        bool allowed = false;
        // Once an entry is picked, its own onDetail decides for all rows. Before that, the request
        // must ask for detail buttons and the row's entry must have an event handler.
        if (selectedEntry)
            allowed = static_cast<bool>(selectedEntry->onDetail);
        else
            allowed = request.showDetailButtons && i < request.entries.size() && request.entries[i].onEvent;
        // A row has an outcome to show if it is final with an event of 1 or more, or if its first
        // successor is. With successors 40 and 41 only node 40 is looked at.
        bool outcome = false;
        if (row.isLast) {
            outcome = row.eventIndex >= 1;
        } else if (!row.nextKeys.empty()) {
            const DialogueInfo* next = table.Find(row.nextKeys.front());
            outcome = next && next->isLastDialogue && next->lastEventIndex >= 1;
        }
        engine::GameObject* child = slotContent->GetChild(static_cast<int>(i))->gameObject();
        child->SetActive(true);
        auto* slot = child->GetComponent<UIDialogueSlot>();
        if (!slot) continue;
        auto select = [this](int32_t r) { OnClickSelectButton(r); };
        // A single choice always gets the plain look, since there is nothing to weigh it against.
        if (allowed && rows.size() >= 2 && outcome)
            slot->SetDetailSlot(static_cast<int32_t>(i), row.text, select,
                                [this](int32_t r) { OnClickDetailButton(r); });
        else
            slot->SetDefaultSlot(static_cast<int32_t>(i), row.text, select);
        slots.push_back(slot);
    }
    // Once the choices are up, another skip would run the completion again.
    if (obj_skipButton) obj_skipButton->SetActive(false);
}

void UIDialogue::OnClickSelectButton(int32_t row) {
    int32_t key = -1;
    if (!currentDialogue) {
        if (row < 0 || static_cast<size_t>(row) >= request.entries.size()) {
            Close();
            return;
        }
        // Copied once, at the first pick, and kept through the later nodes, so that the final node
        // still finds this entry's handlers.
        selectedEntry = request.entries[static_cast<size_t>(row)];
        key = selectedEntry->dialogueKey;
    } else {
        const auto& next = currentDialogue->selectIndexes;
        if (row < 0 || static_cast<size_t>(row) >= next.size()) {
            Close();
            return;
        }
        key = next[static_cast<size_t>(row)];
    }
    const DialogueInfo* node = key >= 0 ? ScriptableDialogue::Instance().Find(key) : nullptr;
    if (node)
        Refresh(*node);
    else
        Close();
}

// Reports the outcome a row would lead to without taking the row: currentDialogue and
// selectedEntry are left alone. The lookahead of one step has to match the one in
// BuildChoiceSlots. If no event or handler is found, a popup message is shown instead.
void UIDialogue::OnClickDetailButton(int32_t row) {
    int32_t key = -1;
    bool found = false;
    if (currentDialogue) {
        const auto& next = currentDialogue->selectIndexes;
        if (selectedEntry && selectedEntry->onDetail && row >= 0 && static_cast<size_t>(row) < next.size()) {
            key = next[static_cast<size_t>(row)];
            found = true;
        }
    } else if (request.showDetailButtons && row >= 0 && static_cast<size_t>(row) < request.entries.size()) {
        key = request.entries[static_cast<size_t>(row)].dialogueKey;
        found = true;
    }
    const ScriptableDialogue& table = ScriptableDialogue::Instance();
    const DialogueInfo* node = found && key >= 0 ? table.Find(key) : nullptr;
    const DialogueInfo* outcome = nullptr;
    if (node) {
        if (node->isLastDialogue) {
            outcome = node;
        } else if (!node->selectIndexes.empty()) {
            const DialogueInfo* next = table.Find(node->selectIndexes.front());
            if (next && next->isLastDialogue) outcome = next;
        }
    }
    if (outcome && outcome->lastEventIndex > 0) {
        if (currentDialogue) {
            // selectedEntry and its onDetail are known to be set here, because under a current
            // node the key was only found after checking both. The copy keeps the function alive
            // if the handler changes the entry.
            auto call = selectedEntry->onDetail;
            call(outcome->lastEventIndex);
            return;
        }
        if (!request.entries.empty() && request.entries.front().onDetail) {
            auto call = request.entries.front().onDetail;
            call(outcome->lastEventIndex);
            return;
        }
    }
    if (UISystemMessage* m = UISystemMessage::Instance())
        m->CreateMessagePopup(GameUtil::GetLocalizedText("UIConst_Dialogue_08"));
}

void UIDialogue::UpdatePreview(float dt) {
    // Besides stopping the animation, this guard keeps the modulo below from dividing by zero.
    if (!previewPlaying || previewSprites.empty() || previewFrameTime <= 0) return;
    previewTimer += dt;
    if (previewTimer < previewFrameTime) return;
    previewTimer -= previewFrameTime;
    // Wraps to the first sprite: with 4 sprites, frame 3 is followed by (3 + 1) % 4 = 0.
    previewFrame = (previewFrame + 1) % static_cast<int32_t>(previewSprites.size());
    if (img_preview) img_preview->SetSprite(previewSprites[static_cast<size_t>(previewFrame)]);
}

// The portrait keeps moving while a finished page waits for a tap; a closed window does neither.
void UIDialogue::Update() {
    if (!isOpen) return;
    if (!pageFinished) TypeStep();
    UpdatePreview(engine::Time::deltaTime());
}

void UIDialogue::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("txt_title", txt_title);
    v.Field("obj_closeButton", obj_closeButton);
    v.Field("img_preview", img_preview);
    v.Field("pivotSetter", pivotSetter);
    v.Field("obj_preview", obj_preview);
    v.Field("txt_message", txt_message);
    v.Field("slotContent", slotContent);
    v.Field("originalSlot", originalSlot);
    v.Field("obj_skipButton", obj_skipButton);
    v.Field("isOpen", isOpen);
    v.Field("canClose", canClose);
}

}  // namespace game
