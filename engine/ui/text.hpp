#pragma once

#include <string>
#include <vector>

#include "engine/render/font.hpp"
#include "engine/render/text_layout.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"

namespace engine::ui {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

// A label. With supportRichText the text may carry <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, <b>, <i> and
// <size=N> tags (any letter case); unknown tags show as written. Text from other players goes through
// EscapeRichText first so that it shows as typed. Wrap breaks lines at the rectangle's width; Truncate drops lines
// below its bottom; best fit picks the largest size between the limits at which the text fits.
class Text : public Graphic, public ILayoutElement {
public:
    int32_t fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int32_t resizeTextMinSize = 10;
    int32_t resizeTextMaxSize = 40;
    float lineSpacing = 1.0f;
    bool supportRichText = true;

    const std::string& text() const { return text_; }
    // New words forget the term of the old; words just looked up by a localisation term remember it.
    void SetText(std::string value);
    // Words written from this localisation term.
    void SetText(std::string value, std::string term);
    // The localisation term the words were written from, or empty when not known.
    const std::string& term() const { return term_; }

    // The text as shown, tags taken out.
    std::string visibleText() const;
    // Runs of one colour, size and style, as drawn (colours already resolved against `color`).
    std::vector<TextRun> Runs(int size) const;
    // The size used at the current rectangle (differs from fontSize under best fit).
    int32_t fontSizeUsed();
    // Lines laid out at the current rectangle, and how many of them show (Truncate hides those below it).
    int32_t lineCount();
    int32_t shownLineCount();

    // The font this text measures and draws with.
    Font& font() const;
    void SetFont(Font* font) { font_ = font; }

    void Draw(UiDrawContext& ctx) override;
    void VisitFields(FieldVisitor& v) override;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override { return preferredWidth_; }
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override { return preferredHeight_; }
    float flexibleHeight() const override { return -1.0f; }
    int layoutPriority() const override { return 0; }

    // Width and height of the text laid out for a width (0: no wrapping), in canvas units.
    Vector2 MeasureFor(float width) const;
    // Width in canvas units of a piece of the text without tags, at the text's size (a caret's place).
    float MeasurePlainWidth(std::string_view plain) const;

private:
    struct Placed {
        TextLayout layout;
        int size = 0;
        float scale = 1.0f;
        int shownLines = 0;
    };
    float CanvasScale() const;
    TextLayout LayoutAt(int size, float widthUnits, float scale) const;
    const Placed& Place();
    bool Fits(const TextLayout& layout, float scale, Rect r) const;
    int ShownLines(const TextLayout& layout, float scale, float heightUnits) const;

    std::string text_;
    std::string term_;
    Font* font_ = nullptr;
    float preferredWidth_ = 0.0f;
    float preferredHeight_ = 0.0f;

    struct Measured {
        std::string text;
        int32_t fontSize = 0;
        int style = 0;
        bool rich = false;
        float lineSpacing = 0, width = -1, scale = 0;
        const Font* font = nullptr;
        Vector2 size;
        // Everything but the text, which is compared on its own so that a check copies nothing.
        bool SameSettings(const Measured& o) const {
            return fontSize == o.fontSize && style == o.style && rich == o.rich && lineSpacing == o.lineSpacing &&
                   width == o.width && scale == o.scale && font == o.font;
        }
    };
    mutable Measured measured_[2];

    // The last placement and what it was made from.
    Placed placed_;
    // Everything the placement was made from but the text, kept in placedText_.
    struct Key {
        int32_t fontSize = 0, minSize = 0, maxSize = 0;
        int style = 0, alignment = 0, hWrap = 0, vWrap = 0;
        bool bestFit = false, rich = false;
        float lineSpacing = 0, width = -1, height = -1, scale = 0;
        Color color;
        const Font* font = nullptr;
        bool operator==(const Key&) const = default;
    };
    Key placedKey_;
    std::string placedText_;
    bool hasPlaced_ = false;
    // The canvas whose scale the text takes, found under a tree stamp of RectTransform (0: not looked up).
    mutable Ref<Canvas> scaleCanvas_;
    mutable uint64_t scaleStamp_ = 0;
};

}  // namespace engine::ui
