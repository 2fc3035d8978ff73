#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {
struct Sprite;
}

namespace game {

class ItemInfo;
struct MonsterInfo;
struct CustomMonsterInfo;

// What one item drop shows; the code that asks for the drop has already credited the gain.
class ItemDropData {
public:
    virtual ~ItemDropData() = default;
    // The landing point, written when the drop is spawned.
    engine::Vector2 targetPosition;
};

class ItemInfoDropData : public ItemDropData {
public:
    const ItemInfo* itemInfo = nullptr;
};

class ContentDropData : public ItemInfoDropData {
public:
    double amount = 0;
};

class EquipDropData : public ItemInfoDropData {
public:
    int32_t amount = 0;
};

class MonsterDropData : public ItemDropData {
public:
    const MonsterInfo* monsterInfo = nullptr;
    int32_t amount = 0;
};

class MonsterCardDropData : public ItemDropData {
public:
    const MonsterInfo* monsterInfo = nullptr;
    int32_t amount = 0;
};

class MonsterPortalDropData : public ItemDropData {
public:
    const CustomMonsterInfo* customMonsterInfo = nullptr;
    int32_t amount = 0;
};

class QuestItemDropData : public ItemDropData {
public:
    int32_t itemKey = 0;
    std::vector<const engine::Sprite*> sprites;
    std::string nameTerm;
    int32_t amount = 0;
};

}  // namespace game
