#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "game/data/item_info.hpp"
#include "game/data/portal_info.hpp"
#include "game/data/recipe_content_info.hpp"

namespace game {

class ScriptableSkill;
struct MonsterInfo;

// A content item record: currencies, resources, potions, summon stones, warps, card boxes. Every kind answers
// `content` as its item type.
class ContentInfo : public ItemInfo {
public:
    std::vector<SpriteRef> pickupAnimationSprites;
    std::vector<SpriteRef> dropAnimationSprites;
    engine::Color dropGetSpriteColor{1, 1, 1, 1};
    bool isNotSave = false;

    ItemType GetItemType() const override { return ItemType::content; }
};

class BaseContentItem : public ContentInfo {
public:
    int32_t grade = 0;
    RecipeContentInfo recipeInfos;  // one recipe despite the plural
    int32_t goldMinPrice = 0;
    int32_t goldMaxPrice = 0;
    bool isSell = false;
    bool isCraft = false;
};

class ContentResourceItem : public BaseContentItem {};

// Gives the card of a summonable monster whose grade lies in [minGrade, maxGrade].
class CardBoxContentItem : public BaseContentItem {
public:
    int32_t minGrade = 0;
    int32_t maxGrade = 0;

    // Boxes one card of a monster of this grade costs, whatever the box's band.
    static int32_t GetCardPrice(int32_t grade) { return grade + 1; }
    bool ContainsGrade(int32_t grade) const { return minGrade <= grade && grade <= maxGrade; }
    // The summonable monsters of the band, in table order.
    std::vector<const MonsterInfo*> GetMonsterInfos() const;
};

// One use restores recovery x maximum health (0.3 restores 30 %).
class PotionContentItem : public BaseContentItem {
public:
    float recovery = 0;
};

class StoneContentItem : public BaseContentItem {
public:
    static constexpr float maxSummonGetRate = 0.7f;
    static constexpr float gradePenaltyRate = 0.1f;
    static constexpr int32_t maxEffectiveLevel = 150;

    float levelPenaltyRate = 0;
    float levelBenefitRate = 0;

    // Capture chance in [0, 1]; `grade` receives the difficulty grade 1..5 (1: the throw cannot succeed).
    float GetSummonRate(int32_t characterLevel, int32_t addSummonStoneLevel, int32_t monsterLevel, int32_t monsterGrade,
                        int32_t customGrade, float healthRate, int32_t& difficultyGrade) const;
    float GetBaseSummonRate(int32_t level, int32_t monsterLevel, int32_t monsterGrade, int32_t customGrade) const;
};

class WarpContentItem : public BaseContentItem {
public:
    bool isDungeonWarp = false;
    int32_t dungeonIndex = 0;
    PortalInfo portalInfo;
};

// A skill item (food): its buff, the ingredients one use takes, and an optional heal. The skill table resolves
// `skillData` from `skillDataIntKey`.
class SkillItemContentData : public ItemInfo {
public:
    const ScriptableSkill* skillData = nullptr;
    int32_t skillDataIntKey = 0;
    int32_t skillLevel = 1;
    RecipeContentInfo recipeInfo;
    float recovery = 0;

    ItemType GetItemType() const override { return ItemType::content; }
};

}  // namespace game
