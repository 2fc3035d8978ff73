#pragma once

#include <string>

namespace game {

// Large amounts written short with a unit suffix: four-digit Korean units in Korean, three-digit letter units in
// any other language.
class NumberUtils {
public:
    // "0" for values between -1 and 1, "Infinity" for an infinite value, the whole number below the first unit.
    static std::string ToUnitString(double value);
    // The same with the language given (the game's current language in the form above).
    static std::string ToUnitString(double value, bool korean);
};

}  // namespace game
