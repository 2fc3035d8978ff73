#pragma once

#include <cstdint>
#include <optional>

#include "game/data/item_info.hpp"
#include "game/data/stat_values.hpp"

namespace game {

// Which equipment table. Not the ItemType numbering (there weapon is 1, armor 2, costume 3).
enum class EquipType : int32_t { weapon = 0, armor = 1, costume = 2 };

// An equipment definition: what it gives comes from its table's formulas by grade, tier and level.
class EquipInfo : public ItemInfo {
public:
    int32_t grade = 0;  // 0..7, shown as grade + 1
    int32_t tier = 0;   // 0..2, shown as tier + 1
    bool enableMix = false;
    int32_t mixAmount = 0;  // authored, not read; mixing uses ScriptableEquip::mixAmount

    ItemType GetItemType() const override { return ItemType::weapon; }
    // The effect while equipped at this level; none for the base kind.
    virtual std::optional<StatValues> GetAttachStat(int32_t level) const;
    // The effect while owned at this level; none for the base kind.
    virtual std::optional<StatValues> GetHasStat(int32_t level) const;
    virtual int32_t GetBonusSkillLearnLevel() const { return 0; }
};

class WeaponInfo : public EquipInfo {
public:
    ItemType GetItemType() const override { return ItemType::weapon; }
    std::optional<StatValues> GetAttachStat(int32_t level) const override;
    std::optional<StatValues> GetHasStat(int32_t level) const override;
};

class ArmorInfo : public EquipInfo {
public:
    ItemType GetItemType() const override { return ItemType::armor; }
    std::optional<StatValues> GetAttachStat(int32_t level) const override;
    std::optional<StatValues> GetHasStat(int32_t level) const override;
    int32_t GetBonusSkillLearnLevel() const override;
};

}  // namespace game
