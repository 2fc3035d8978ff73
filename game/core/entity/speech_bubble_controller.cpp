/*
 * Shows, types out, times and hides one bubble that switches between text and icon. The Show
 * methods set the shared timer and flags, and OnUpdate then acts on them each frame. While a text
 * is being typed the timer counts up towards the next character; otherwise it counts down to
 * hiding. Text reaches the screen through SetSpeechBubble, which wraps it and resizes the bubble,
 * so a typed text is laid out afresh at each step.
 */
#include "game/core/entity/speech_bubble_controller.hpp"

#include <algorithm>

#include "engine/core/component_registry.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/font.hpp"
#include "engine/render/render_components.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/text/utf.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/tween/tweens.hpp"
#include "game/chat/scriptable_emoji.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"

namespace game {

const engine::Color SpeechBubbleController::LocalPlayerTextColor = engine::Color::black();
const engine::Color SpeechBubbleController::DefaultTextColor = engine::Color::black();
const engine::Color SpeechBubbleController::MonsterTextColor = engine::Color::red();

void SpeechBubbleController::RegisterComponents() {
    engine::RegisterRenderComponents();
    engine::ComponentRegistry::RegisterOnce<SpeechBubbleController>("SpeechBubbleController");
}

// Visits the wired parts and the sign flag, but not the running state such as timer, isShowing and
// fullText.
void SpeechBubbleController::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("obj_speechBubble", obj_speechBubble);
    v.Field("obj_iconBubble", obj_iconBubble);
    v.Field("SpeechBubbleTransform", SpeechBubbleTransform);
    v.Field("BG", BG);
    v.Field("Message", Message);
    v.Field("speechBubbleTail", speechBubbleTail);
    v.Field("trans_icon", trans_icon);
    v.Field("sp_Icon", sp_Icon);
    v.Field("isSignSpeech", isSignSpeech);
}

// Stops the scale tweens that ShowIconBubble and HideIconBubble start on the icon.
void SpeechBubbleController::OnDestroy() {
    if (trans_icon) engine::TweenManager::ForTarget(trans_icon.get()).KillTweensOf(trans_icon.get(), false);
}

void SpeechBubbleController::SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void SpeechBubbleController::ShowSpeechBubble(std::string_view text, float duration, bool typewriter) {
    SetActive(panel.get(), true);
    SetActive(obj_speechBubble.get(), true);
    SetActive(obj_iconBubble.get(), false);
    isShowing = true;
    // Zero or a negative duration means DefaultDuration, 2.5 seconds.
    showDuration = duration > 0 ? duration : DefaultDuration;
    isTyping = typewriter;
    if (typewriter) {
        isTypingDone = false;
        fullText = GameUtil::BreakClosingTags(text);
        SetSpeechBubble("");
        // Typing starts from an empty bubble, and showDuration is not counted until the last
        // character is out: ten characters take about 1 second, then the full time follows.
        timer = 0;
        typedLength = 0;
    } else {
        SetSpeechBubble(GameUtil::BreakClosingTags(text));
        timer = showDuration;
    }
}

// A null speaker, or one that is neither player nor monster, gets the default colour and its text
// unescaped. The colour is set on every call because the previous speaker's would otherwise
// remain.
void SpeechBubbleController::ShowSpeechBubble(std::string_view text, Entity* speaker, bool typewriter, float duration) {
    engine::Color color = DefaultTextColor;
    std::string shown(text);
    if (auto* player = dynamic_cast<Player*>(speaker)) {
        if (player->isLocalPlayer()) {
            color = LocalPlayerTextColor;
        } else {
            // Another player's words may hold tags; they must read as typed.
            shown = engine::EscapeRichText(text);
        }
    } else if (speaker && speaker->Kind() == EntityKind::Monster) {
        color = MonsterTextColor;
    }
    if (Message) Message->color = color;
    ShowSpeechBubble(shown, duration, typewriter);
}

void SpeechBubbleController::ShowPropSpeechBubble(std::string_view text, float duration) {
    if (Message) Message->color = LocalPlayerTextColor;
    ShowSpeechBubble(text, duration, false);
}

void SpeechBubbleController::ShowIconBubble(int32_t iconIndex, float duration) {
    SetActive(panel.get(), true);
    SetActive(obj_iconBubble.get(), true);
    SetActive(obj_speechBubble.get(), false);
    if (trans_icon) engine::Tweens::Scale(trans_icon.get(), 1.0f, 0.2f);
    if (sp_Icon) {
        const SpriteRef* icon = ScriptableEmoji::Instance().GetIconBubbleSprite(iconIndex);
        sp_Icon->sprite = icon ? engine::LoadSprite(icon->reference) : nullptr;
    }
    // Ends any typing in progress; otherwise OnUpdate would go on typing the old text instead of
    // counting the icon's time down.
    isTyping = false;
    isShowing = true;
    showDuration = duration > 0 ? duration : DefaultDuration;
    timer = showDuration;
}

void SpeechBubbleController::HideSpeechBubble() {
    SetActive(panel.get(), false);
    isShowing = false;
}

// Shrinks the icon first, so isShowing stays true until the tween completes; without an icon
// transform the bubble hides at once.
void SpeechBubbleController::HideIconBubble() {
    if (!trans_icon) {
        HideSpeechBubble();
        return;
    }
    // The callback runs after this method has returned, so it checks the reference before using
    // the component.
    engine::Ref<SpeechBubbleController> self(this);
    engine::Tweens::Scale(trans_icon.get(), 0.0f, 0.2f).OnComplete([self] {
        if (self) self->HideSpeechBubble();
    });
}

void SpeechBubbleController::OnUpdate() {
    if (!isShowing) return;
    const float dt = engine::Time::deltaTime();
    if (!isTyping || isTypingDone) {
        timer -= dt;
        if (timer <= 0) HideSpeechBubble();
        return;
    }
    timer += dt;
    if (timer < TypingInterval) return;
    ++typedLength;
    if (static_cast<size_t>(typedLength) < engine::Utf16Length(fullText)) {
        // A cut inside a surrogate pair leaves the whole character for the next step.
        SetSpeechBubble(engine::TruncateUtf16(fullText, static_cast<size_t>(typedLength)));
        // Subtracting the interval rather than zeroing keeps the remainder: a 0.25 second frame
        // shows one character and leaves 0.15 for the next update.
        timer -= TypingInterval;
    } else {
        isTypingDone = true;
        SetSpeechBubble(fullText);
        timer = showDuration;
    }
}

void SpeechBubbleController::SetSpeechBubble(std::string_view text) {
    engine::Font* font = Message ? Message->ActiveFont() : nullptr;
    const int32_t size = Message ? Message->fontSize : 0;
    const engine::FontStyle style = Message ? Message->fontStyle : engine::FontStyle::Normal;
    // The glyphs are requested with the same size and style that the loop below measures with.
    if (font) font->RequestCharactersInTexture(text, size, style);
    const int32_t maxWidth = isSignSpeech ? SignMaxLineWidth : MaxLineWidth;

    int32_t width = 0;
    int32_t height = LineHeight + 2 * Margin;
    float lineWidth = 0;
    bool wrapped = false;
    size_t inserted = 0;
    size_t index = 0;  // UTF-16 position of the current character
    std::string shown(text);
    const engine::CodePoints points(text);
    for (auto it = points.begin(); it != points.end(); ++it) {
        const char32_t c = *it;
        const size_t at = index;
        index += engine::Utf16Units(c);
        if (c == U'\n') {
            height += LineHeight;
            lineWidth = 0;
            continue;
        }
        if (c == U'\r') continue;
        const float advance = font ? font->GetAdvance(c, size, style, MissingGlyphAdvance) : MissingGlyphAdvance;
        lineWidth += advance;
        // Breaks fall between characters, not words. Exactly 280 still fits, so 28 glyphs of
        // advance 10 stay on one line and the 29th starts the next.
        if (lineWidth > static_cast<float>(maxWidth)) {
            if (at > inserted) {
                // The offset refers to the original text, so it is shifted by the line breaks
                // already put into the copy.
                shown.insert(it.offset() + inserted, 1, '\n');
                ++inserted;
            }
            height += LineHeight;
            lineWidth = advance;
            width = maxWidth;
            wrapped = true;
        } else if (wrapped) {
            // Once a line has wrapped the bubble keeps its full width, however short the later
            // lines are.
            width = maxWidth;
        } else {
            width = std::min(maxWidth, std::max(width, static_cast<int32_t>(lineWidth)));
        }
    }
    if (Message) Message->text = shown;
    // Layout units become world units at 0.01 each: one line is 55 + 2 * 25 = 105, or 1.05 high,
    // and two lines are 1.6.
    if (BG) BG->size = {static_cast<float>(width + 2 * Margin) * 0.01f, static_cast<float>(height) * 0.01f};
    if (SpeechBubbleTransform)
        SpeechBubbleTransform->SetLocalPosition({0, static_cast<float>(height) * 0.5f * 0.01f, 0});
    // The tail moves down as the bubble grows: -0.431 for one line, -0.706 for two.
    if (speechBubbleTail)
        speechBubbleTail->SetLocalPosition({0, -(static_cast<float>(height) * 0.01f * 0.5f - 0.094f), 0});
}

}  // namespace game
