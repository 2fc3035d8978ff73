#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "game/data/item_info.hpp"
#include "game/data/item_type.hpp"

namespace game {

class Entity;

// What the device reports about its network.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The game's static helpers: localised texts, the game clock and calendar, experience curves, rich-text and name
// checks, geometry, random offsets, bit masks and item lookup. Clocks are the engine's (tests inject them). The
// helpers that need what stands above the data are defined there: SetLanguage with the observer hub
// (game/core/observer/language_switch.cpp), GetDistance with the entities (game/core/entity/game_util_entity.cpp),
// GetItemInfo with the item tables (game/shop/item_lookup.cpp).
class GameUtil {
public:
    // Text of the term in the current language, else "M_" + term.
    static std::string GetLocalizedText(std::string_view term);
    // The current language's code, such as "ko" or "en".
    static std::string GetLanguageCode();
    // Makes the language with this name current and keeps the choice in the stored settings.
    static void SetLanguage(std::string_view languageName);

    // Seconds on the game clock, monotonic from start-up.
    static double GetElapsedSeconds();
    // Whole minutes from 2021-01-01 00:00 UTC to now.
    static int32_t GetMinutesSince2021();
    // Whole minutes from 2021-01-01 00:00 UTC to the instant, for counts kept on another clock than the device's.
    static int32_t GetMinutesSince2021(std::chrono::system_clock::time_point utc);
    // Whole days from 1970-01-01 00:00 UTC to now.
    static int32_t GetDaysSince1970();
    // Day of the year (1..366) of UTC now minus 3 hours: the game day turns at 03:00 UTC.
    static int32_t GetDayOfYear();
    // The day numbers of the counts kept per day: whole days since 1970 of the instant, which keep rising through
    // the turn of the year. The reward day turns at 03:00 UTC, the UTC day at midnight.
    static int32_t GetRewardDay(std::chrono::system_clock::time_point utc);
    static int32_t GetUtcDay(std::chrono::system_clock::time_point utc);
    // A stored day number as a day since 1970, beside `today` (one too): 0 (or less) is no day yet; saves of the last
    // version hold a day of the year (1..366), read as the latest day up to today that has it.
    static int32_t ReadStoredDay(int32_t stored, int32_t today);

    // Experience needed to pass the level.
    static int64_t GetNeedExperienceByLevel(int32_t level);
    // Summon items one feeding consumes at this summon level.
    static int32_t GetSummonLevelUpCost(int32_t level);
    // Share of the level's needed experience one feeding grants.
    static float GetSummonLevelUpRate(int32_t level);
    // exp, or a tenth of it when level is 20 or more above sourceLevel (sourceLevel below 0: no source).
    static int64_t ReduceExpByLevelGap(int32_t level, int32_t sourceLevel, int64_t exp);

    // At most maxLength UTF-16 units, every character a letter or decimal digit.
    static bool IsValidName(std::string_view text, int32_t maxLength);
    // Breaks rich-text closing tags of player texts by a "." after the slash.
    static std::string BreakClosingTags(std::string_view text);
    static bool IsPointerOverUI();
    // The device reports a network; false without asking for 10 seconds after a failed check.
    static bool IsNetworkReachable();

    static float GetDistance(const Entity* a, const Entity* b);
    static engine::Vector2 GetFacingDirection(engine::Vector2 direction, engine::Vector2 current);
    static bool IsWithinQuarterTurn(float angle, float startAngle, float third);
    static engine::Vector3 SnapToHalfGrid(engine::Vector3 position);
    static engine::Vector2 GetRandomOffset(float minDistance, float maxDistance);
    static double Multiply(double a, double b) { return a * b; }

    static bool HasBit(int32_t mask, int32_t bit);
    static int32_t ToBit(int32_t bit);
    static int32_t SetBit(int32_t mask, int32_t bit);
    static int32_t AndBits(int32_t a, int32_t b) { return a & b; }
    static int32_t CountBits(int32_t mask);

    // The definition of that kind with that index; null when the kind has none or the table lacks the index.
    static ItemInfoPtr GetItemInfo(ItemType kind, int32_t index);

    // Where the two platform questions are answered: the UI event system and the device's network state. Unset,
    // the pointer is never over UI and the network is reachable through the local network.
    static void SetPointerOverUIProvider(std::function<bool()> provider);
    static void SetNetworkReachabilityProvider(std::function<NetworkReachability()> provider);

    static void ResetForTests();
};

}  // namespace game
