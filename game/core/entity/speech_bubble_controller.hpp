#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class SpriteRenderer;
class TextRenderer;
class Transform;
}  // namespace engine

namespace game {

class Entity;

// The bubble over an actor or a prop: a text bubble sized to its text with a tail, or an icon that pops in and out.
// A text can be typed out a character at a time; a finished text or an icon stays up for its time and then hides,
// as long as the owner calls OnUpdate each frame.
class SpeechBubbleController : public engine::Component {
public:
    static constexpr int32_t MaxLineWidth = 280;
    static constexpr int32_t SignMaxLineWidth = 400;
    static constexpr int32_t LineHeight = 55;
    static constexpr int32_t Margin = 25;
    static constexpr float DefaultDuration = 2.5f;
    static constexpr float TypingInterval = 0.1f;
    static constexpr float MissingGlyphAdvance = 10.0f;
    static constexpr const char* TemplatePath = "UI/SpeechBubbleController";

    static const engine::Color LocalPlayerTextColor;
    static const engine::Color DefaultTextColor;
    static const engine::Color MonsterTextColor;

    // Registers what the bubble's template is made of, for copying it.
    static void RegisterComponents();

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> obj_speechBubble;
    engine::Ref<engine::GameObject> obj_iconBubble;
    engine::Ref<engine::Transform> SpeechBubbleTransform;
    engine::Ref<engine::SpriteRenderer> BG;
    engine::Ref<engine::TextRenderer> Message;
    engine::Ref<engine::Transform> speechBubbleTail;
    engine::Ref<engine::Transform> trans_icon;
    engine::Ref<engine::SpriteRenderer> sp_Icon;
    bool isSignSpeech = false;

    float showDuration = 0;
    bool isShowing = false;
    float timer = 0;
    bool isTyping = false;
    bool isTypingDone = false;
    int32_t typedLength = 0;
    std::string fullText;

    void VisitFields(engine::FieldVisitor& v) override;
    void OnDestroy() override;

    void ShowSpeechBubble(std::string_view text, float duration, bool typewriter);
    // Colours the text by its speaker first. Text said by another player is shown literally.
    void ShowSpeechBubble(std::string_view text, Entity* speaker, bool typewriter, float duration);
    void ShowPropSpeechBubble(std::string_view text, float duration);
    void ShowIconBubble(int32_t iconIndex, float duration);
    void HideSpeechBubble();
    void HideIconBubble();
    bool IsShowSpeechBubble() const { return isShowing; }
    void OnUpdate();
    // Lays the text out, wrapping where a line would grow past the width, and sizes the bubble to it.
    void SetSpeechBubble(std::string_view text);

private:
    void SetActive(engine::GameObject* object, bool active);
};

}  // namespace game
