/*
 * Builds a compact chat strip in code and keeps its text, health bar and placement up to date.
 * Create registers the click methods, builds the widget tree and stores the widgets in the
 * component's fields; the other methods check those references before using them. Chat text is
 * pushed in through AddChat, while health values arrive as observer messages once
 * InitalizeObserver has subscribed. The simpleChatOff flag ties the switch to AddChat, which drops
 * lines while it is set.
 */
#include "game/chat/ui/ui_chatting_simple.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/text/utf.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/chat/chat_records.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

void UIChatting_Simple::AddChat(const std::string& nickname, const ChatEntry& entry) {
    // Lines that arrive while the strip is off are dropped, not queued, so switching back on
    // leaves "..." showing until the next call that gets past this check.
    if (simpleChatOff) return;
    if (!SimpleChatText) return;
    const std::string& m = entry.payload.Msg;
    // Other players' names and words are drawn as typed; only the strip's own colour tag renders.
    const std::string head = "<color=white>" + engine::EscapeRichText(nickname) + " :</color> ";
    // Lengths are counted in UTF-16 units, not bytes. A 30-unit message starts at 25 units and is
    // already marked as cut, so it ends in ".." even when it fits.
    size_t units = engine::Utf16Length(m);
    bool cut = units > maxShownUnits;
    if (cut) units = maxShownUnits;
    // Wide letters can make even a short line longer than the room left of the switch: it loses letters from its end
    // until it fits there, ending in "..".
    const float room = SimpleChatText->rectTransform()->rect().width;
    for (;;) {
        // The message is truncated before it is escaped, so a cut can't fall inside an escape
        // sequence and the limit counts typed characters rather than added markup.
        std::string line = head + engine::EscapeRichText(engine::TruncateUtf16(m, units)) + (cut ? ".." : "");
        SimpleChatText->SetText(std::move(line));
        // Measuring works on the text just set, so each pass must set it first. The loop ends when
        // the line fits, when no message letters are left (a long nickname alone may fill the
        // room), or when the rect has no width to compare with.
        if (units == 0 || room <= 0 || SimpleChatText->MeasureFor(0).x <= room) return;
        --units;
        cut = true;
    }
}

void UIChatting_Simple::SimpleChatOnOff() {
    simpleChatOff = !simpleChatOff;
    if (simpleChatOff && SimpleChatText) SimpleChatText->SetText("...");
    if (obj_simpleChatOn) obj_simpleChatOn->SetActive(!simpleChatOff);
    if (obj_simpleChatOff) obj_simpleChatOff->SetActive(simpleChatOff);
}

void UIChatting_Simple::OnClickDetailChatting() {
    if (UIChatting* chat = UIChatting::instance().get()) chat->OnClickDetailChatting();
}

void UIChatting_Simple::SetSimpleChatBottomUIPosition(bool bottomOpen) {
    if (trans_uiSimpleChat) {
        // Anchors and pivot move to the same edge, so the offset is measured from that edge to the
        // strip's own matching edge: raised, its top is 640 below the parent's top; closed, its
        // foot is 145 above the parent's bottom. The position is set last because it is read
        // relative to the new anchors and pivot.
        engine::Vector2 corner = bottomOpen ? engine::Vector2{0.5f, 1.0f} : engine::Vector2{0.5f, 0.0f};
        trans_uiSimpleChat->SetAnchors(corner, corner);
        trans_uiSimpleChat->SetPivot(corner);
        trans_uiSimpleChat->SetAnchoredPosition(bottomOpen ? engine::Vector2{0, -RaisedTop}
                                                           : engine::Vector2{0, ClosedBottom});
    }
    if (obj_systemMessage) obj_systemMessage->SetActive(!bottomOpen);
}

// Create does not call this. Until it runs and a message arrives, the bar keeps the full value
// Create gave it.
void UIChatting_Simple::InitalizeObserver() {
    ObserverManager::Instance().AddObserver<PlayerHealthMessage>(
        ObserverCallback(this, &UIChatting_Simple::RefreshPlayerHealth));
}

void UIChatting_Simple::RefreshPlayerHealth(const PlayerHealthMessage& message) {
    if (!slider_hp) return;
    // A maximum of zero or less gives an empty bar instead of a division by zero. The slider's
    // range is 0 to 1, so it takes the ratio and not the raw health.
    double rate = message.healthMax > 0 ? message.health / message.healthMax : 0.0;
    slider_hp->SetValue(static_cast<float>(rate));
}

// The names here must match the strings that Create passes to AddPersistentListener; change both
// together.
void UIChatting_Simple::RegisterMethods() {
    engine::MethodRegistry::Register<UIChatting_Simple>("SimpleChatOnOff", &UIChatting_Simple::SimpleChatOnOff);
    engine::MethodRegistry::Register<UIChatting_Simple>("OnClickDetailChatting",
                                                        &UIChatting_Simple::OnClickDetailChatting);
}

UIChatting_Simple* UIChatting_Simple::Create(engine::Transform* parent) {
    RegisterMethods();
    engine::GameObject* root = Controls::CreateUIObject("UIChatting_Simple", parent);
    // Same anchors, pivot and offset as SetSimpleChatBottomUIPosition(false), so a new strip
    // starts in the closed placement.
    auto* rect = Controls::Place(root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {StripWidth, StripHeight}, {0, ClosedBottom});
    auto* strip = root->AddComponent<UIChatting_Simple>();
    strip->trans_uiSimpleChat = rect;

    engine::ui::Image* back = Controls::CreateImage(root->transform(), "background", Color(0, 0, 0, 0.55f));
    Controls::Place(back->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});

    engine::ui::Slider* hp = Controls::CreateSlider(root->transform(), "slider_hp");
    // Anchored to the strip's top edge with its pivot at the bottom, so the bar sits on top of the
    // strip and not inside it.
    Controls::Place(hp->gameObject(), {0, 1}, {1, 1}, {0.5f, 0}, {0, HealthBarHeight}, {0, 0});
    hp->SetMinValue(0);
    hp->SetMaxValue(1);
    hp->SetValueWithoutNotify(1);
    hp->SetInteractable(false);
    strip->slider_hp = hp;

    // The whole strip opens the detailed window; the switch sits at its right end.
    engine::ui::Button* open = root->AddComponent<engine::ui::Button>();
    open->onClick.AddPersistentListener(strip, "OnClickDetailChatting");

    engine::ui::Text* line = Controls::CreateText(root->transform(), "SimpleChatText", "", 22,
                                                  Color(0.85f, 0.85f, 0.85f, 1), engine::ui::TextAnchor::MiddleLeft);
    // The line is 592 - 110 = 482 wide and starts 16 from the left, so it ends at 498, just before
    // the switch, which begins at 592 - 10 - 80 = 502. This width is the room AddChat measures
    // against.
    Controls::Place(line->gameObject(), {0, 0}, {1, 1}, {0, 0.5f}, {-110, 0}, {16, 0});
    // Without wrapping the text stays on one line, and AddChat does the shortening.
    line->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
    strip->SimpleChatText = line;

    engine::ui::Button* toggle = Controls::CreateButton(root->transform(), "btn_simpleChatOnOff", "");
    Controls::Place(toggle->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {80, StripHeight - 8}, {-10, 0});
    toggle->onClick.AddPersistentListener(strip, "SimpleChatOnOff");
    engine::ui::Text* on = Controls::CreateText(toggle->transform(), "obj_simpleChatOn", "ON", 20, Color::white());
    Controls::Place(on->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    engine::ui::Text* off =
        Controls::CreateText(toggle->transform(), "obj_simpleChatOff", "OFF", 20, Color(0.6f, 0.6f, 0.6f, 1));
    Controls::Place(off->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // Matches the initial simpleChatOff = false; SimpleChatOnOff then shows one label and hides
    // the other.
    off->gameObject()->SetActive(false);
    strip->obj_simpleChatOn = on->gameObject();
    strip->obj_simpleChatOff = off->gameObject();

    engine::GameObject* system = Controls::CreateUIObject("obj_systemMessage", root->transform());
    // Raised by the health bar's height so that it sits above the bar, from 12 to 44 over the
    // strip's top.
    Controls::Place(system, {0, 1}, {1, 1}, {0.5f, 0}, {0, SystemMessageHeight}, {0, HealthBarHeight});
    engine::ui::Text* systemText =
        Controls::CreateText(system->transform(), "txt_uiSystemMessage", "", 20, Color::white());
    Controls::Place(systemText->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    strip->obj_systemMessage = system;
    strip->txt_uiSystemMessage = systemText;
    return strip;
}

void UIChatting_Simple::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("SimpleChatText", SimpleChatText);
    v.Field("obj_simpleChatOn", obj_simpleChatOn);
    v.Field("obj_simpleChatOff", obj_simpleChatOff);
    v.Field("trans_uiSimpleChat", trans_uiSimpleChat);
    v.Field("obj_systemMessage", obj_systemMessage);
    v.Field("txt_uiSystemMessage", txt_uiSystemMessage);
    v.Field("slider_hp", slider_hp);
    v.Field("simpleChatOff", simpleChatOff);
}

}  // namespace game
