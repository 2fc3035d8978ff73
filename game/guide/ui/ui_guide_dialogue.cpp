/*
 * Types out a guide character's speech page by page and reports back when it has been read or
 * skipped. ShowDialogue loads the pages and callbacks and resets the typing state, Update then
 * reveals the page bit by bit, and a press on the box either finishes the page or turns it.
 * Lengths are counted in UTF-16 units while the pages are UTF-8, so partial text is cut through
 * the unit-to-byte table that ToUnits builds. Create comes first: it builds the controls and
 * leaves the panel hidden.
 */
#include "game/guide/ui/ui_guide_dialogue.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/utf.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/core/sound/sound_controller.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/ui/button_click_event.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"

namespace game {

using engine::ui::Controls;

namespace {

// The page as UTF-16 units, each with the byte offset it starts at (one more entry: the page's end).
struct Units {
    std::u16string text;
    // One entry longer than text, so offsets[text.size()] is valid and gives the page's byte
    // length.
    std::vector<size_t> offsets;
};

Units ToUnits(const std::string& page) {
    Units u;
    size_t at = 0;
    while (at < page.size()) {
        const size_t start = at;
        const char32_t c = engine::DecodeUtf8(page, at);
        // A character above U+FFFF takes two units, built from the upper and lower ten bits of v.
        // For U+1F600, v is 0xF600, which gives 0xD83D and 0xDE00. Both halves record the same
        // byte offset, which is how Prefix recognises a cut between them.
        if (engine::Utf16Units(c) == 2) {
            const char32_t v = c - 0x10000;
            u.text.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            u.offsets.push_back(start);
            u.text.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
            u.offsets.push_back(start);
        } else {
            u.text.push_back(static_cast<char16_t>(c));
            u.offsets.push_back(start);
        }
    }
    u.offsets.push_back(page.size());
    return u;
}

// The bytes of the first `length` units, stopping before a character that would be cut in half.
std::string Prefix(const std::string& page, const Units& u, int length) {
    size_t n = static_cast<size_t>(std::max(0, std::min<int>(length, static_cast<int>(u.text.size()))));
    // Equal neighbouring offsets mean the cut falls inside a pair, so the whole character waits
    // for the next step. For "a" and a four-byte character the offsets are 0, 1, 1, 5: a length of
    // 2 becomes 1 and only "a" is returned.
    if (n > 0 && n < u.text.size() && u.offsets[n] == u.offsets[n - 1]) --n;
    return page.substr(0, u.offsets[n]);
}

}  // namespace

// In "<color=red>Hi</color>" a length of 3 ends inside the first tag, so it grows to 11 and the
// result is that tag plus COLOR_END_TAG. A length of 14 ends inside the second tag, grows to 21
// and needs nothing added. Update passes its own shownLength, so typing carries on after the tag
// instead of spelling it out.
std::string UIGuideDialogue::CloseOpenTags(const std::string& page, int& length) {
    const Units u = ToUnits(page);
    const int total = static_cast<int>(u.text.size());
    if (length > total) length = total;
    bool inTag = false;
    int tagPosition = -1, opened = 0, closed = 0;
    for (int i = 0; i < length; ++i) {
        const char16_t c = u.text[static_cast<size_t>(i)];
        if (!inTag && c == TAG_OPEN) {
            inTag = true;
            tagPosition = i;
            ++opened;
        } else if (inTag && c == TAG_CLOSE) {
            inTag = false;
            ++closed;
        }
    }
    if (opened != closed && tagPosition >= 0) {
        const size_t p = u.text.find(static_cast<char16_t>(TAG_CLOSE), static_cast<size_t>(tagPosition));
        if (p != std::u16string::npos) length = static_cast<int>(p) + 1;
    }
    std::string prefix = Prefix(page, u, length);
    // Start and end tags both count as opened, so an odd count means a colour span is still open.
    // This relies on pages using tags in simple, unnested pairs.
    if (opened % 2 == 1) prefix += COLOR_END_TAG;
    return prefix;
}

const std::string& UIGuideDialogue::CurrentPage() const {
    // Static because a reference is returned: an index outside the pages yields this lasting empty
    // string.
    static const std::string none;
    return pageIndex >= 0 && pageIndex < static_cast<int>(pages.size()) ? pages[static_cast<size_t>(pageIndex)] : none;
}

void UIGuideDialogue::ShowDialogue(Player* who, const std::string& npcNameKey, std::vector<std::string> pageTexts,
                                   std::function<void(Player*)> onEnd, bool lockScreen, bool forceBottom,
                                   std::function<void()> onSkip) {
    GameUIManager* ui = GameUIManager::Instance();
    const bool expanded = ui && PanelScreens::Of(*ui).bottom && PanelScreens::Of(*ui).bottom->IsShow();
    SetDialoguePosition(!forceBottom && expanded);
    if (panel) panel->SetActive(true);
    onSkipAction = std::move(onSkip);
    // An empty onSkip hides the button, which is how a caller asks for a dialogue that cannot be
    // skipped.
    if (obj_skip) obj_skip->SetActive(static_cast<bool>(onSkipAction));
    // ClosePanel does not release this keyboard lock; UIGuideManager::UnlockGuide does.
    if (lockScreen && ui) ui->SetLockKeyboard(true);
    if (obj_lockBG) obj_lockBG->SetActive(lockScreen);
    player = who;
    pages = std::move(pageTexts);
    onEndAction = std::move(onEnd);
    if (txt_npcName) txt_npcName->SetText(GameUtil::GetLocalizedText(npcNameKey));
    if (txt_desc) txt_desc->SetText("");
    pageIndex = 0;
    shownLength = 0;
    isPageComplete = false;
}

void UIGuideDialogue::SetDialoguePosition(bool top) {
    isTop_ = top;
    if (!trans_dialogue) return;
    const engine::Vector2 anchor = top ? engine::Vector2(0.5f, 1) : engine::Vector2(0.5f, 0);
    trans_dialogue->SetAnchors(anchor, anchor);
    // The offsets run from the chosen edge to the box's centre. The box is 260 high, so the lower
    // place spans 80 to 340 above the bottom edge and the upper one 500 to 760 below the top.
    trans_dialogue->SetAnchoredPosition(top ? engine::Vector2(0, -630) : engine::Vector2(0, 210));
}

void UIGuideDialogue::Update() {
    if (!IsOpen() || isPageComplete) return;
    typingTimer += engine::Time::deltaTime();
    if (typingTimer < TYPING_INTERVAL) return;
    // At most one unit is added per update, however long the frame was. Further down the interval
    // is subtracted rather than the timer zeroed, so a tick at 0.06 leaves 0.01 towards the next.
    ++shownLength;
    const std::string& page = CurrentPage();
    GameUIManager* ui = GameUIManager::Instance();
    SoundController* sound = ui ? HudScreens::Of(*ui).soundController.get() : nullptr;
    // The finished page is set as it stands, without CloseOpenTags. An empty page has length 0 and
    // so completes on its first tick.
    if (shownLength >= static_cast<int>(engine::Utf16Length(page))) {
        isPageComplete = true;
        if (txt_desc) txt_desc->SetText(page);
        typingTimer = 0.0f;
        if (sound) sound->PlayTypingEndSound();
        return;
    }
    const std::string shown = CloseOpenTags(page, shownLength);
    if (txt_desc) txt_desc->SetText(shown);
    typingTimer -= TYPING_INTERVAL;
    // The empty test must come first, since back() on an empty string is undefined. Spaces and
    // line breaks are typed silently.
    if (!shown.empty() && shown.back() != '\n' && shown.back() != ' ' && sound) sound->PlayTypingSound();
}

void UIGuideDialogue::OnClickDialogue() {
    if (isPageComplete) {
        OnCompletedCurrentPage();
        return;
    }
    isPageComplete = true;
    if (txt_desc) txt_desc->SetText(CurrentPage());
    // Clearing the counter does not restart the typing, because Update returns early while
    // isPageComplete is set.
    shownLength = 0;
    typingTimer = 0.0f;
}

void UIGuideDialogue::OnClickSkip() {
    if (onSkipAction) onSkipAction();
}

void UIGuideDialogue::OnCompletedCurrentPage() {
    // With two pages the first call moves the index to 1 and starts typing again, and the second
    // makes it 2 and ends the dialogue. An empty page list ends on the first call.
    ++pageIndex;
    if (pageIndex < static_cast<int>(pages.size())) {
        shownLength = 0;
        typingTimer = 0.0f;
        isPageComplete = false;
        if (txt_desc) txt_desc->SetText("");
        return;
    }
    // Closed before the end action runs: a dialogue opened by that action uses the same panel, and
    // closing afterwards would hide it.
    ClosePanel();
    if (onEndAction) {
        // The action may open the next dialogue, which replaces the one kept here.
        auto end = onEndAction;
        end(player.get());
    }
}

void UIGuideDialogue::ClosePanel() {
    if (panel) panel->SetActive(false);
}

bool UIGuideDialogue::IsOpen() const { return panel && panel->activeSelf(); }

void UIGuideDialogue::RegisterMethods() {
    // These names must match the strings that Create gives to the box and the skip button.
    engine::MethodRegistry::Register<UIGuideDialogue>("OnClickDialogue", &UIGuideDialogue::OnClickDialogue);
    engine::MethodRegistry::Register<UIGuideDialogue>("OnClickSkip", &UIGuideDialogue::OnClickSkip);
}

UIGuideDialogue* UIGuideDialogue::Create(engine::Transform* parent) {
    RegisterMethods();
    engine::GameObject* root = Controls::CreateUIObject("UIGuideDialogue", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* dialogue = root->AddComponent<UIGuideDialogue>();
    engine::GameObject* panel = Controls::CreateUIObject("panel", root->transform());
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    engine::ui::Image* lock = Controls::CreateImage(panel->transform(), "obj_lockBG", engine::Color(0, 0, 0, 0.5f));
    Controls::Place(lock->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    engine::ui::Image* box =
        Controls::CreateImage(panel->transform(), "trans_dialogue", engine::Color(0.1f, 0.12f, 0.18f, 0.96f));
    Controls::Place(box->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {680, 260}, {0, 210});
    auto* press = box->gameObject()->AddComponent<engine::ui::Button>();
    press->onClick.AddPersistentListener(dialogue, "OnClickDialogue");
    engine::ui::Text* name = Controls::CreateText(box->transform(), "txt_npcName", "", 26,
                                                  engine::Color(1, 0.73f, 0, 1), engine::ui::TextAnchor::MiddleLeft);
    // The name is 180 narrower than the 680 box, so it ends at 524, clear of the skip button,
    // which starts at 538.
    Controls::Place(name->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-180, 44}, {24, -10});
    name->raycastTarget = false;
    engine::ui::Text* desc = Controls::CreateText(box->transform(), "txt_desc", "", 24, engine::Color::white(),
                                                  engine::ui::TextAnchor::UpperLeft);
    Controls::Place(desc->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-48, -80}, {0, -20});
    desc->raycastTarget = false;
    engine::ui::Button* skip =
        ButtonClickEvent::CreateButton(box->transform(), "obj_skip", GameUtil::GetLocalizedText("UIConst_Guide_Skip"),
                                       dialogue, "OnClickSkip", {}, 20);
    Controls::Place(skip->gameObject(), {1, 1}, {1, 1}, {1, 1}, {130, 48}, {-12, -8});
    dialogue->panel = panel;
    dialogue->obj_lockBG = lock->gameObject();
    dialogue->trans_dialogue = box->GetComponent<engine::ui::RectTransform>();
    dialogue->txt_npcName = name;
    dialogue->txt_desc = desc;
    dialogue->obj_skip = skip->gameObject();
    panel->SetActive(false);
    return dialogue;
}

}  // namespace game
