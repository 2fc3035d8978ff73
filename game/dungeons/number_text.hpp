#pragma once

#include <string>

namespace game {

// Large amounts as short texts with a unit suffix: Korean myriad units in groups of four digits when the game's
// language is Korean ("1만2345"), letter units in groups of three digits otherwise ("12.345A").
class NumberText {
public:
    // The form of the current language.
    static std::string Format(double value);
    static std::string FormatKorean(double value);
    static std::string FormatShort(double value);
};

}  // namespace game
