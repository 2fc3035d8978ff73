/*
 * Holds fixed colours in two forms, opening tags for rich text and colour values for whole texts,
 * with no state of its own. The green tag and the grass element share the same shade.
 */
#pragma once

#include "engine/core/math.hpp"
#include "game/core/entity/entity_types.hpp"

namespace game {

// The game's colour constants and rich-text colour tags.
struct ColorUtils {
    // Opening tags only: whoever builds the string must add the closing color tag after the
    // coloured part.
    static constexpr const char* redColorString = "<color=#E5867F>";
    static constexpr const char* greenColorString = "<color=#86E57F>";
    static constexpr const char* yellowColorString = "<color=#FFBB00>";
    static constexpr const char* normalColorString = "<color=#B0B0B0>";

    // The colour of a monster element's texts; white for a value outside the elements.
    static engine::Color GetElemetalColor(ElementType element) {
        // Scales bytes to the 0 to 1 range at full opacity, so 0x5F, which is 95, becomes about
        // 0.37.
        auto rgb = [](int r, int g, int b) { return engine::Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); };
        switch (element) {
            case ElementType::normal:
                return rgb(0xEA, 0xEA, 0xEA);
            case ElementType::fire:
                return rgb(0xF1, 0x5F, 0x5F);
            case ElementType::water:
                return rgb(0xB2, 0xEB, 0xF4);
            case ElementType::grass:
                return rgb(0x86, 0xE5, 0x7F);
            case ElementType::earth:
                return rgb(0xF2, 0xCB, 0x61);
            case ElementType::dark:
                return rgb(0x80, 0x41, 0xD9);
            case ElementType::light:
                return rgb(0xFA, 0xEC, 0xC5);
            // Listed without a default case, so compilers that check enum switches can warn when a
            // new element has no colour.
            case ElementType::max:
                break;
        }
        return engine::Color(1, 1, 1, 1);
    }
};

}  // namespace game
