/*
 * Turns a live Player into a plain status record, and that record into JSON text and back.
 * FromPlayer copies and rounds the player's numbers and looks up the worn weapon, armor, costume
 * and companions. ToJsonText writes the fields, and FromJsonText reads the same keys, leaving a
 * default where a number is absent. The reading helpers keep "absent" apart from "present but
 * wrong", because an absent number is accepted while a wrong one makes its record fail.
 */
#include "game/backend/back_end_player_status.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/core/player/player.hpp"

namespace game {

using nlohmann::ordered_json;

namespace {

// Rounded to a whole number with ties to even (the default floating-point rounding).
double RoundEven(double v) { return std::isfinite(v) ? std::nearbyint(v) : 0.0; }

// Keeps as many decimals as the scale has zeros. With scale 100, 1.125 becomes 112.5, the tie goes
// to the even 112, and the result is 1.12; 1.375 becomes 137.5, then 138, then 1.38. A non-finite
// input ends as 0.
float RoundScaled(float v, double scale) {
    return static_cast<float>(RoundEven(static_cast<double>(v) * scale) / scale);
}

ordered_json CardJson(const std::optional<ServerCardSlot>& slot) {
    if (!slot) return nullptr;
    return ordered_json{{"CardSlot1", slot->CardSlot1}, {"CardSlot2", slot->CardSlot2}};
}

// True means "nothing wrong", not "found": an absent key leaves `out` at the caller's default.
// False is kept for a value that is present but is no number or does not fit.
template <typename T>
bool ReadNumber(const ordered_json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number()) return false;
    double v = it->get<double>();
    if (!std::isfinite(v)) return false;
    if constexpr (std::is_integral_v<T>) {
        // The range is tested before the cast because converting an out-of-range double to an
        // integer is undefined behaviour. Fractions pass and are cut toward zero, so 3.9 reads as
        // 3.
        if (v < static_cast<double>(INT32_MIN) || v > static_cast<double>(INT32_MAX)) return false;
    }
    out = static_cast<T>(v);
    return true;
}

// A broken record costs just the cards, not the whole status: a non-object or a bad number gives
// nullopt. An object lacking one of the keys still counts, with 0 for that card.
std::optional<ServerCardSlot> ReadCards(const ordered_json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_object()) return std::nullopt;
    ServerCardSlot s;
    if (!ReadNumber(*it, "CardSlot1", s.CardSlot1) || !ReadNumber(*it, "CardSlot2", s.CardSlot2)) return std::nullopt;
    return s;
}

}  // namespace

BackEndPlayerStatus BackEndPlayerStatus::FromPlayer(Player& player) {
    BackEndPlayerStatus s;
    s.tamerGrade = player.TamerGrade;
    double damage = player.Damage_Server();
    // Damage is cut, not rounded like the health values below: 1234.9 damage becomes 1234, while
    // 1234.9 health becomes 1235.
    s.damage = std::isfinite(damage) ? std::trunc(damage) : 0.0;
    s.healthMax = RoundEven(player.HealthMax_Server());
    s.healthRecovery = RoundEven(player.HealthRecovery_Server());
    s.criticalProb = RoundScaled(player.CriticalProb_NonBuff(), 10000.0);
    s.moveSpeed = RoundScaled(player.MoveSpeed_NonBuff(), 100.0);
    s.cooldownPercent = RoundScaled(player.CooldownPercent_NonBuff(), 10000.0);
    // Sized up front so that positions match the player's slots. An entry whose key finds no owned
    // companion is skipped in the loop and stays empty instead of shifting the later ones.
    s.attachSummons.resize(player.attachSummons.size());
    for (size_t i = 0; i < player.attachSummons.size(); ++i) {
        int32_t key = player.attachSummons[i].Value;
        if (SummonSlot* owned = player.FindSummonSlot(key)) s.attachSummons[i] = {key, owned->level};
    }
    // The first slot with the worn index wins. If none matches, the record stays empty, which is
    // different from a weapon with both card numbers at 0.
    for (const EquipmentSlot& e : player.equipments) {
        if (e.Index != player.AttachEquipIndex) continue;
        s.WeaponCardSlot = ServerCardSlot{e.CardSlot1, e.CardSlot2};
        break;
    }
    for (const ArmorSlot& a : player.armors) {
        if (a.Index != player.AttachArmorIndex) continue;
        s.ArmorCardSlot = ServerCardSlot{a.CardSlot1, a.CardSlot2};
        break;
    }
    s.equipWeaponIndex = player.AttachEquipIndex;
    s.equipArmorIndex = player.AttachArmorIndex;
    s.equipCostumeIndex = player.AttachCostumeIndex;
    const CostumeSlot* costume = player.GetCostumeSlot(player.AttachCostumeIndex);
    s.equipCostumeLevel = costume ? costume->Level : 0;
    s.advance = player.Advance;
    return s;
}

std::string BackEndPlayerStatus::ToJsonText() const {
    ordered_json summons = ordered_json::array();
    for (const auto& slot : attachSummons) {
        if (slot)
            summons.push_back({{"index", slot->index}, {"level", slot->level}});
        else
            summons.push_back(nullptr);
    }
    ordered_json j;
    j["tamerGrade"] = tamerGrade;
    j["damage"] = damage;
    j["healthMax"] = healthMax;
    j["healthRecovery"] = healthRecovery;
    j["criticalProb"] = criticalProb;
    j["moveSpeed"] = moveSpeed;
    j["cooldownPercent"] = cooldownPercent;
    j["attachSummons"] = std::move(summons);
    j["WeaponCardSlot"] = CardJson(WeaponCardSlot);
    j["ArmorCardSlot"] = CardJson(ArmorCardSlot);
    j["equipWeaponIndex"] = equipWeaponIndex;
    j["equipArmorIndex"] = equipArmorIndex;
    j["equipCostumeIndex"] = equipCostumeIndex;
    j["equipCostumeLevel"] = equipCostumeLevel;
    j["advance"] = advance;
    return j.dump();
}

std::optional<BackEndPlayerStatus> BackEndPlayerStatus::FromJsonText(const std::string& text) {
    // With exceptions switched off, malformed text gives a discarded value, which is not an object
    // and so leaves through the next line.
    auto j = ordered_json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    BackEndPlayerStatus s;
    // One wrong number rejects the whole text, but missing keys do not: "{}" yields a status with
    // all its defaults.
    if (!ReadNumber(j, "tamerGrade", s.tamerGrade) || !ReadNumber(j, "damage", s.damage) ||
        !ReadNumber(j, "healthMax", s.healthMax) || !ReadNumber(j, "healthRecovery", s.healthRecovery) ||
        !ReadNumber(j, "criticalProb", s.criticalProb) || !ReadNumber(j, "moveSpeed", s.moveSpeed) ||
        !ReadNumber(j, "cooldownPercent", s.cooldownPercent) ||
        !ReadNumber(j, "equipWeaponIndex", s.equipWeaponIndex) ||
        !ReadNumber(j, "equipArmorIndex", s.equipArmorIndex) ||
        !ReadNumber(j, "equipCostumeIndex", s.equipCostumeIndex) ||
        !ReadNumber(j, "equipCostumeLevel", s.equipCostumeLevel) || !ReadNumber(j, "advance", s.advance))
        return std::nullopt;
    if (auto it = j.find("attachSummons"); it != j.end() && it->is_array()) {
        // Caps how many entries one text can make this function store; 64 still pass, 65 reject
        // the status.
        if (it->size() > 64) return std::nullopt;
        for (const auto& e : *it) {
            BackEndPlayerStatusSummonSlot slot;
            // An unreadable entry becomes an empty slot rather than being dropped, so the entries
            // after it keep their positions.
            if (e.is_object() && ReadNumber(e, "index", slot.index) && ReadNumber(e, "level", slot.level))
                s.attachSummons.emplace_back(slot);
            else
                s.attachSummons.emplace_back(std::nullopt);
        }
    }
    s.WeaponCardSlot = ReadCards(j, "WeaponCardSlot");
    s.ArmorCardSlot = ReadCards(j, "ArmorCardSlot");
    return s;
}

}  // namespace game
