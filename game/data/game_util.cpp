/*
 * Implements stateless helpers for time, levelling, text, geometry and bit masks, plus two device
 * queries that share a small state. That state holds replaceable providers for the pointer and
 * network questions and the time of the last failed network check. Calendar helpers read the
 * engine's clock or take an instant, and counts too large for 32 bits are clamped. The levelling
 * helpers pick values by level band, so their bounds have to be changed together.
 */
#include "game/data/game_util.hpp"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/text/localization.hpp"
#include "engine/text/utf.hpp"

namespace game {
namespace {
using namespace std::chrono;

struct UtilState {
    // Starting this far back keeps the first network check from falling into the ten-second wait.
    system_clock::time_point lastNetworkFailure{};  // the Unix epoch
    std::function<bool()> pointerOverUI;
    std::function<NetworkReachability()> reachability;
};

UtilState& State() {
    static UtilState state;
    return state;
}

// 2021-01-01 00:00:00 UTC.
constexpr system_clock::time_point kEpoch2021{seconds(1609459200)};

int32_t ToInt32(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Masking to 0..31 keeps the shift defined for every input: 33 selects bit 1 and -1 selects bit
// 31.
uint32_t BitOf(int32_t bit) { return 1u << (static_cast<uint32_t>(bit) & 31u); }

}  // namespace

std::string GameUtil::GetLocalizedText(std::string_view term) { return engine::Localization::GetText(term); }

std::string GameUtil::GetLanguageCode() { return engine::Localization::CurrentLanguageCode(); }

double GameUtil::GetElapsedSeconds() { return engine::Clock::GameTime(); }

int32_t GameUtil::GetMinutesSince2021() { return GetMinutesSince2021(engine::Clock::UtcNow()); }

int32_t GameUtil::GetMinutesSince2021(system_clock::time_point utc) {
    // duration_cast cuts towards zero, so an instant 30 seconds before 2021 gives 0, not -1.
    return ToInt32(duration_cast<minutes>(utc - kEpoch2021).count());
}

int32_t GameUtil::GetDaysSince1970() {
    return ToInt32(duration_cast<days>(engine::Clock::UtcNow() - system_clock::time_point{}).count());
}

// Shifting the clock back makes 02:59 UTC belong to the day before; at 02:00 on January 1 the
// result is the last day of the old year.
int32_t GameUtil::GetDayOfYear() { return engine::Clock::ToUtc(engine::Clock::UtcNow() - hours(3)).dayOfYear; }

int32_t GameUtil::GetRewardDay(system_clock::time_point utc) { return GetUtcDay(utc - hours(3)); }

int32_t GameUtil::GetUtcDay(system_clock::time_point utc) {
    // floor, unlike duration_cast, puts an instant just before 1970 in day -1, so day 0 is not
    // twice as long.
    return ToInt32(floor<days>(utc).time_since_epoch().count());
}

int32_t GameUtil::ReadStoredDay(int32_t stored, int32_t today) {
    constexpr int32_t longestYear = 366;
    if (stored <= 0) return 0;
    // The two formats cannot be confused for current dates, as a day number since 1970 has been
    // above 366 since early 1971.
    if (stored > longestYear) return stored;
    const sys_days date{days(today)};
    const year thisYear = year_month_day(date).year();
    const sys_days newYear{thisYear / January / 1};
    const auto dayOfYear = static_cast<int32_t>((date - newYear).count()) + 1;
    // With today 18637 (2021-01-10, day 10 of the year), a stored 5 becomes 18637 - (10 - 5) =
    // 18632, January 5.
    if (stored <= dayOfYear) return today - (dayOfYear - stored);
    const sys_days lastNewYear{(thisYear - years(1)) / January / 1};
    const auto lastYearLength = static_cast<int32_t>((newYear - lastNewYear).count());
    // A day later than today's must come from last year: with the same today, 360 becomes 18262 +
    // 360 - 1 = 18621, 2020-12-25. The minimum reads 366 as December 31 when last year had only
    // 365 days.
    return ToInt32(lastNewYear.time_since_epoch().count()) + std::min(stored, lastYearLength) - 1;
}

int64_t GameUtil::GetNeedExperienceByLevel(int32_t level) {
    // Each band has its own factor or exponent, so the need jumps at its edge: level 11 needs 2 *
    // 121 = 242, level 12 needs 3 * 144 = 432.
    double l = level;
    double v;
    if (level < 1)
        v = 2;
    else if (level <= 11)
        v = 2 * l * l;
    else if (level <= 19)
        v = 3 * l * l;
    else if (level <= 39)
        v = 5 * l * l;
    else if (level <= 54)
        v = 8 * l * l;
    else if (level <= 59)
        v = std::pow(l, 2.6);
    else if (level <= 89)
        v = std::pow(l, 2.65);
    else if (level <= 94)
        v = std::pow(l, 2.73);
    else if (level <= 99)
        v = std::pow(l, 2.9);
    else if (level <= 104)
        v = std::pow(l, 3.0);
    else if (level <= 109)
        v = std::pow(l, 3.1);
    else if (level <= 114)
        v = std::pow(l, 3.15);
    else if (level <= 119)
        v = std::pow(l, 3.2);
    else if (level <= 139)
        v = std::pow(l, 3.25);
    else if (level <= 249)
        v = std::pow(l, 3.3);
    else
        v = std::pow(l, 5.0);
    // Very high levels pass the 64-bit range; the value is clamped rather than overflowing.
    return engine::SaturateToInt64(v);
}

int32_t GameUtil::GetSummonLevelUpCost(int32_t level) {
    if (level < 12) return 1;
    if (level < 20) return 2;
    if (level < 40) return 4;
    if (level < 55) return 5;
    if (level < 60) return 7;
    if (level < 90) return 10;
    if (level < 100) return 12;
    if (level < 120) return 15;
    if (level < 140) return 20;
    if (level < 250) return 40;
    return 60;
}

// Uses the same level bands as GetSummonLevelUpCost, so rate and cost change together. At level 20
// a feeding takes 4 items and grants half the need, so two feedings, 8 items, fill the level.
float GameUtil::GetSummonLevelUpRate(int32_t level) {
    if (level < 12) return 0.95f;
    if (level < 20) return 0.6f;
    if (level < 40) return 0.5f;
    if (level < 55) return 0.4f;
    if (level < 60) return 0.35f;
    if (level < 90) return 0.3f;
    if (level < 100) return 0.2f;
    if (level < 120) return 0.1f;
    if (level < 140) return 0.05f;
    if (level < 250) return 0.01f;
    return 0.005f;
}

int64_t GameUtil::ReduceExpByLevelGap(int32_t level, int32_t sourceLevel, int64_t exp) {
    // Widened so that adding 20 cannot overflow. From source level 10, level 29 still gets the
    // full amount and level 30 a tenth.
    if (sourceLevel < 0 || static_cast<int64_t>(level) < static_cast<int64_t>(sourceLevel) + 20) return exp;
    float reduced = static_cast<float>(exp) * 0.1f;
    return engine::SaturateToInt64(reduced);
}

bool GameUtil::IsValidName(std::string_view text, int32_t maxLength) {
    // The negative check comes first because the cast would turn such a limit into a huge one. An
    // empty text passes for any limit from 0 up.
    if (maxLength < 0 || engine::Utf16Length(text) > static_cast<size_t>(maxLength)) return false;
    for (char32_t c : engine::CodePoints(text))
        if (!engine::IsLetterOrDigit(c)) return false;
    return true;
}

// Scans for "</" and looks at the character after it. An i, b or s in either case gets a dot
// before it; once that has happened, any character after a later "</" does too. So "</b></color>"
// becomes "</.b></.color>", while text without a match comes back unchanged.
std::string GameUtil::BreakClosingTags(std::string_view text) {
    static constexpr char kOpener[2] = {'<', '/'};
    std::string out(text);
    int matched = 0;
    bool broken = false;
    size_t inserted = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (matched < 2) {
            if (c == kOpener[matched])
                ++matched;
            else
                matched = c == '<' ? 1 : 0;
            continue;
        }
        if (c == 'i' || c == 'b' || c == 's' || broken) {
            // The scan runs over the unchanged input, so the position in the output is moved on by
            // the dots already added.
            out.insert(i + inserted, 1, '.');
            ++inserted;
            broken = true;
            matched = 0;
        } else {
            matched = c == '<' ? 1 : 0;
        }
    }
    return out;
}

bool GameUtil::IsPointerOverUI() {
    const auto& provider = State().pointerOverUI;
    // A provider's answer is final: the input layer is not asked, even when the provider says
    // false.
    if (provider) return provider();
    // The scene's event system answers through the input layer: the pointer first, then each touch in turn.
    if (engine::Input::IsPointerOverUI()) return true;
    for (int i = 0; i < engine::Input::touchCount(); ++i)
        if (engine::Input::IsPointerOverUI(engine::Input::GetTouch(i).fingerId)) return true;
    return false;
}

bool GameUtil::IsNetworkReachable() {
    UtilState& s = State();
    system_clock::time_point now = engine::Clock::UtcNow();
    if (s.lastNetworkFailure + seconds(10) > now) return false;
    NetworkReachability r = s.reachability ? s.reachability() : NetworkReachability::ReachableViaLocalAreaNetwork;
    if (r != NetworkReachability::NotReachable) return true;
    // Only failures are stamped; after a success the next call asks again at once.
    s.lastNetworkFailure = now;
    return false;
}

engine::Vector2 GameUtil::GetFacingDirection(engine::Vector2 direction, engine::Vector2 current) {
    // Purely vertical or zero movement keeps the current facing instead of picking a side.
    if (direction.x == 0.0f) return current;
    return direction.normalized().x > 0.0f ? engine::Vector2(1, 0) : engine::Vector2(-1, 0);
}

bool GameUtil::IsWithinQuarterTurn(float angle, float startAngle, float) {
    // Measures the turn from startAngle in one direction, wrapped past 360: for angle 30 and start
    // 350, 30 - 350 + 360 = 40, which is within the quarter. Angle 340 gives 350 and fails. The
    // third parameter is not used.
    float d = angle - std::fmod(startAngle + 360.0f, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d < 90.0f;
}

engine::Vector3 GameUtil::SnapToHalfGrid(engine::Vector3 position) {
    // Negative coordinates snap to the same half grid as positive ones.
    auto snap = [](float v) {
        // Rounds down to a multiple of 0.5: 1.3 gives 1, 1.7 gives 1.5, and -0.3 has floor -1 and
        // rest 0.7, so it gives -0.5.
        float f = std::floor(v);
        return v - f < 0.5f ? f : f + 0.5f;
    };
    return {snap(position.x), snap(position.y), 0.0f};
}

engine::Vector2 GameUtil::GetRandomOffset(float minDistance, float maxDistance) {
    // Normalising drops the random length, so the distance comes from the Range call alone.
    engine::Vector2 dir = engine::Random::insideUnitCircle().normalized();
    return dir * engine::Random::Range(minDistance, maxDistance);
}

bool GameUtil::HasBit(int32_t mask, int32_t bit) { return (static_cast<uint32_t>(mask) & BitOf(bit)) != 0; }
int32_t GameUtil::ToBit(int32_t bit) { return static_cast<int32_t>(BitOf(bit)); }
int32_t GameUtil::SetBit(int32_t mask, int32_t bit) {
    return static_cast<int32_t>(static_cast<uint32_t>(mask) | BitOf(bit));
}
int32_t GameUtil::CountBits(int32_t mask) { return std::popcount(static_cast<uint32_t>(mask)); }

void GameUtil::SetPointerOverUIProvider(std::function<bool()> provider) { State().pointerOverUI = std::move(provider); }

void GameUtil::SetNetworkReachabilityProvider(std::function<NetworkReachability()> provider) {
    State().reachability = std::move(provider);
}

// Replacing the whole state drops both providers and the failure time, so one test's failed check
// cannot hold back the next.
void GameUtil::ResetForTests() { State() = UtilState{}; }

}  // namespace game
