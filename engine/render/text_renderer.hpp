#pragma once

#include <string>

#include "engine/render/font.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/text_layout.hpp"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Text in the world (names, speech bubbles, damage numbers). Sizes are pixels at pixelsPerUnit pixels per world
// unit, times characterSize and the object's scale. With richText, <color>, <b>, <i> and <size> tags style runs.
class TextRenderer final : public Renderer {
public:
    std::string text;
    Color color = Color::white();
    int32_t fontSize = 32;
    FontStyle fontStyle = FontStyle::Normal;
    float characterSize = 1.0f;
    float pixelsPerUnit = 100.0f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    float lineSpacing = 1.0f;
    float maxWidth = 0.0f;  // pixels before scaling; 0: no wrapping
    bool richText = true;
    Font* font = nullptr;  // none: the render system's font
    // Shift of the drawn text from the object's position, world units (a label moved clear of others); not stored.
    Vector2 displayOffset;

    // The laid-out text (pixels); rebuilt when the text or its settings change. Measured with the own font, else
    // the render system's, else (in a world that draws nothing) a fixed-advance font.
    const TextLayout& GetLayout();
    // Laid-out size in world units at the object's scale.
    Vector2 GetWorldSize();
    // The font that draws this text: its own, else the render system's (null without either).
    Font* ActiveFont() const;
    // The drawn text's rectangle in the world, the display offset included.
    Rect WorldRect();

    bool GetBounds(Rect& bounds) const override;
    void Draw(RenderContext& context) override;
    void VisitFields(FieldVisitor& v) override;

private:
    // World scale of one layout pixel (x, y).
    Vector2 PixelScale() const;

    TextLayout layout_;
    struct Key {
        std::string text;
        Color color;
        int32_t fontSize = 0;
        FontStyle fontStyle = FontStyle::Normal;
        TextAlignment alignment = TextAlignment::Left;
        float lineSpacing = 0;
        float maxWidth = 0;
        bool richText = false;
        Font* font = nullptr;
        bool operator==(const Key&) const = default;
    };
    Key key_;
    bool built_ = false;
};

// Rich text split into runs with the base colour, size and style filled in where a tag sets none.
std::vector<TextRun> RichTextRuns(std::string_view text, Color baseColor, int baseSize, FontStyle baseStyle,
                                  bool richText = true);

}  // namespace engine
