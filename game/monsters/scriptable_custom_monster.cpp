/*
 * Serves custom monster records by key, from a table loaded on first use and extended as generated
 * keys are asked for. Instance owns the single table, and GetCustomMonsterInfo looks in dict
 * before building a record from the key's range and storing it there. The rate formulas and the
 * boss loot rows feed those generated records. Copies and portal items are derived from the same
 * lookup, so asking for either can also add a record.
 */
#include "game/monsters/scriptable_custom_monster.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/math.hpp"
#include "engine/log/log.hpp"
#include "engine/text/format.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/game_util.hpp"
#include "game/monsters/scriptable_monster.hpp"

namespace game {
namespace {
// Holds the one table for both Instance and ResetForTests; a reset makes the next Instance call
// load again and ends references to the old table.
std::unique_ptr<ScriptableCustomMonster>& Slot() {
    static std::unique_ptr<ScriptableCustomMonster> instance;
    return instance;
}
}  // namespace

const std::array<MonsterPortalBossDropInfo, 6> ScriptableCustomMonster::monsterPortalBossDropInfos = {{
    {22, 0.05f, 0, 4},
    {23, 0.05f, 0, 4},
    {13, 0.1f, 0, 4},
    {6, 0.075f, 0, 4},
    {21, 0.2f, 0, 4},
    {26, 0.3f, 0, 4},
}};

// Rounds down, then caps: at 0.05 per level with base 0 and maximum 4, level 50 gives 2.5 and so
// 2, while level 100 gives 5 and so 4.
int32_t MonsterPortalBossDropInfo::GetAmount(int32_t level) const {
    const float v = std::floor(amountPerLevel * static_cast<float>(level) + static_cast<float>(baseAmount));
    return std::min(maxAmount, engine::SaturateToInt32(v));
}

std::string CustomMonsterInfo::GetName() const {
    if (intKey <= 9999) return ScriptableMonster::GetCustomMonsterNameText(intKey);
    const MonsterInfo* m = ScriptableMonster::Instance().GetMonsterInfo(monsterIntKey);
    return m ? m->GetLocalizedName() : std::string();
}

std::string CustomMonsterInfo::GetPortalName() const {
    return engine::Format(GameUtil::GetLocalizedText("UIConst_MonsterPortal_01"), GetName());
}

std::string CustomMonsterInfo::GetPortalName(const std::string& nameTerm) {
    return engine::Format(GameUtil::GetLocalizedText("UIConst_MonsterPortal_01"), GameUtil::GetLocalizedText(nameTerm));
}

ScriptableCustomMonster& ScriptableCustomMonster::Instance() {
    if (!Slot()) {
        ContentProblems problems;
        Slot() = Load(problems);
        // A failed load leaves an empty table in place, so the returned reference is valid and the
        // load is not repeated on each call.
        if (!Slot()) Slot() = std::make_unique<ScriptableCustomMonster>();
        ReportContentProblems(DataName, problems);
    }
    return *Slot();
}

void ScriptableCustomMonster::ResetForTests() { Slot().reset(); }

// Clearing also drops generated records and ends pointers handed out earlier. If two authored
// records share a key, emplace keeps the first.
void ScriptableCustomMonster::BuildDictionary() {
    dict.clear();
    for (const CustomMonsterInfo& info : customMonsterInfos) dict.emplace(info.intKey, info);
}

// Past level 120 attack grows at a tenth of the pace, and the 0.96 joins both parts, being 120 *
// 0.008. At level 100 with editRate 0.5, a red monster gets (0.5 * 0.8 + 1) * 0.8 = 1.12. A higher
// editRate weakens this growth but raises health in GetHealthRate.
float ScriptableCustomMonster::GetAttackRate(int32_t level, float editRate, bool isRedMob) {
    const float lv = static_cast<float>(level);
    const float levelValue = level <= 120 ? lv * levelAtkValue : (lv - 120.0f) * levelAtkValue * 0.1f + 0.96f;
    float rate = (1.0f - editRate) * levelValue + startAtkValue;
    if (isRedMob) rate *= redMobAtkRate;
    return rate;
}

float ScriptableCustomMonster::GetHealthRate(int32_t level, float editRate) {
    if (level > 9) {
        const float lv = static_cast<float>(level);
        return ((lv - healthMinLevel) * levelHealthValue + startHealthValue) * lv * (editRate + 1.0f);
    }
    return editRate + 1.0f;
}

// Ranges are tested from the highest start down, since a portal boss key would also pass the lower
// tests. Key 30007 is a level 7 boss, 20003 is stage 3 with monster 13 at level 40, and 10005 is
// floor 5 with monster 6 at level 130.
const CustomMonsterInfo* ScriptableCustomMonster::GetCustomMonsterInfo(int32_t key) {
    if (auto it = dict.find(key); it != dict.end()) return &it->second;
    CustomMonsterInfo made;
    if (key >= startMonsterPortalBossCustomMonsterIntKey) {
        // The template key lies below the generated ranges, so this nested lookup ends in dict or
        // with null.
        std::unique_ptr<CustomMonsterInfo> copy = GetCustomMonsterInfoCopy(monsterPortalBossTemplateIntKey);
        if (!copy) {
            engine::Log::Error("Custom monster {} needs the portal boss template {}, which is missing", key,
                               monsterPortalBossTemplateIntKey);
            return nullptr;
        }
        made = *copy;
        const int32_t level = key - startMonsterPortalBossCustomMonsterIntKey;
        made.intKey = key;
        made.level = level;
        made.attackRate = GetAttackRate(level, made.editHealthRate, made.isRedMob);
        made.healthRate = GetHealthRate(level, made.editHealthRate);
        // A fresh list is built because the copy still shares its drop rows with the template.
        auto drops = std::make_shared<std::vector<MonsterDropInfo>>();
        for (const MonsterPortalBossDropInfo& row : monsterPortalBossDropInfos)
            if (const int32_t amount = row.GetAmount(level); amount >= 1)
                drops->emplace_back(row.itemIntKey, amount, 1.0f);
        made.dropInfos = std::move(drops);
    } else if (key >= startSummonDungeonCustomMonsterIntKey) {
        const int32_t stage = key - startSummonDungeonCustomMonsterIntKey;
        made.intKey = key;
        made.monsterIntKey = GetSummonDungeonMonsterKey(stage);
        made.level = GetSummonDungeonLevel(stage);
        made.grade = 5;
        made.editHealthRate = 0.5f;
        made.isRedMob = true;
        made.attackRate = GetAttackRate(made.level, 0.5f, true);
        made.healthRate = GetHealthRate(made.level, 0.5f);
    } else if (key < startFieldDungeonCustomMonsterIntKey) {
        return nullptr;
    } else {
        const int32_t floor = key - startFieldDungeonCustomMonsterIntKey;
        made.intKey = key;
        made.monsterIntKey = GetFieldDungeonMonsterKey(floor);
        made.level = GetFieldDungeonLevel(floor);
        made.editHealthRate = 0.9f;
        made.isRedMob = true;
        made.attackRate = GetAttackRate(made.level, 0.9f, true);
        made.healthRate = GetHealthRate(made.level, 0.9f);
    }
    // Adding further records to an unordered_map does not move existing ones, so this pointer
    // holds until dict is cleared or the table is reset.
    return &dict.emplace(key, std::move(made)).first->second;
}

// The caller owns the copy and can change its fields without touching the shared record.
std::unique_ptr<CustomMonsterInfo> ScriptableCustomMonster::GetCustomMonsterInfoCopy(int32_t key) {
    const CustomMonsterInfo* info = GetCustomMonsterInfo(key);
    return info ? std::make_unique<CustomMonsterInfo>(info->Clone()) : nullptr;
}

std::unique_ptr<MonsterPortalItemInfo> ScriptableCustomMonster::GetMonsterPortalItemInfo(int32_t index) {
    const CustomMonsterInfo* c = GetCustomMonsterInfo(index);
    if (!c) return nullptr;
    auto r = std::make_unique<MonsterPortalItemInfo>();
    r->intKey = c->intKey;
    r->itemName = c->GetName();
    r->image = ScriptableMonster::Instance().monsterPortalIcon;
    return r;
}

}  // namespace game
