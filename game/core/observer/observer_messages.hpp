#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/math.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/data/item_type.hpp"

namespace game {

class CostumeInfo;
class Entity;

// The three stats that stat points raise.
enum class StatType : int32_t { attack = 0, healthMax = 1, healthRecovery = 2 };

// Currencies: `amount` is the change just applied (0 when only the display is refreshed), `total` what is held.
class GoldMessage : public ObserverMessage {
public:
    double amount = 0;
    double total = 0;
    GoldMessage(double total_, double amount_) : amount(amount_), total(total_) {}
};

class RubyMessage : public ObserverMessage {
public:
    int64_t amount = 0;
    int64_t total = 0;
    bool animate = false;
    engine::Vector2 screenPosition;
    RubyMessage(int64_t total_, int64_t amount_, bool animate_ = false, engine::Vector2 screenPosition_ = {})
        : amount(amount_), total(total_), animate(animate_), screenPosition(screenPosition_) {}
};

// `total` is the sum of both gem holdings.
class GemMessage : public ObserverMessage {
public:
    int64_t amount = 0;
    int64_t total = 0;
    bool animate = false;
    engine::Vector2 screenPosition;
    GemMessage(int64_t total_, int64_t amount_, bool animate_ = false, engine::Vector2 screenPosition_ = {})
        : amount(amount_), total(total_), animate(animate_), screenPosition(screenPosition_) {}
};

class EnchantStoneMessage : public ObserverMessage {
public:
    int64_t amount = 0;
    int64_t total = 0;
    EnchantStoneMessage(int64_t total_, int64_t amount_) : amount(amount_), total(total_) {}
};

class ContentResourceMessage : public ObserverMessage {
public:
    int32_t resourceIndex = 0;
    int64_t amount = 0;
    int64_t total = 0;
    ContentResourceMessage(int32_t resourceIndex_, int64_t total_, int64_t amount_)
        : resourceIndex(resourceIndex_), amount(amount_), total(total_) {}
};

class PlayerLevelMessage : public ObserverMessage {
public:
    int32_t level = 0;
    explicit PlayerLevelMessage(int32_t level_) : level(level_) {}
};

class PlayerExpMessage : public ObserverMessage {
public:
    double exp = 0;
    double needExp = 0;
    PlayerExpMessage(double exp_, double needExp_) : exp(exp_), needExp(needExp_) {}
};

// Stat points not yet spent.
class StatPointMessage : public ObserverMessage {
public:
    int32_t statPoint = 0;
    explicit StatPointMessage(int32_t statPoint_) : statPoint(statPoint_) {}
};

class AttackStatLevelMessage : public IntValueMessage {
public:
    explicit AttackStatLevelMessage(int32_t level) { value = level; }
};

class HealthMaxStatLevelMessage : public IntValueMessage {
public:
    explicit HealthMaxStatLevelMessage(int32_t level) { value = level; }
};

class HealthRecoveryStatLevelMessage : public IntValueMessage {
public:
    explicit HealthRecoveryStatLevelMessage(int32_t level) { value = level; }
};

class EquipmentListMessage : public ObserverMessage {};
class NewEquipmentMessage : public ObserverMessage {};
class AttachEquipmentMessage : public ObserverMessage {};
class AttachArmorMessage : public ObserverMessage {};
class CostumeBuyMessage : public ObserverMessage {};

// The costume now worn (a table definition, which outlives the message).
class AttachCostumeMessage : public ObserverMessage {
public:
    const CostumeInfo* costumeInfo = nullptr;
    explicit AttachCostumeMessage(const CostumeInfo* costumeInfo_) : costumeInfo(costumeInfo_) {}
};

class MonsterCardMessage : public ObserverMessage {};

// Draws of the gacha just used.
class WeaponGachaMessage : public ObserverMessage {
public:
    int32_t count = 0;
    explicit WeaponGachaMessage(int32_t count_) : count(count_) {}
};

class ArmorGachaMessage : public ObserverMessage {
public:
    int32_t count = 0;
    explicit ArmorGachaMessage(int32_t count_) : count(count_) {}
};

class NewSummonItemMessage : public ObserverMessage {};
class SummonListMessage : public ObserverMessage {};
class AttachSummonMessage : public ObserverMessage {};

class PlayerHealthMessage : public ObserverMessage {
public:
    double health = 0;
    double healthMax = 0;
    PlayerHealthMessage(double health_, double healthMax_) : health(health_), healthMax(healthMax_) {}
};

// `summonKey` is the monster key of the summon.
class SummonHealthMessage : public ObserverMessage {
public:
    double healthMax = 0;
    double health = 0;
    int32_t summonKey = 0;
    SummonHealthMessage(int32_t summonKey_, double health_, double healthMax_)
        : healthMax(healthMax_), health(health_), summonKey(summonKey_) {}
};

// `totalDamage` is summed over the current stage; `dealer` is the player or one of its summons, valid for the
// notification only.
class SummonDamageMessage : public ObserverMessage {
public:
    double totalDamage = 0;
    double damage = 0;
    Entity* dealer = nullptr;
    SummonDamageMessage(Entity* dealer_, double damage_, double totalDamage_)
        : totalDamage(totalDamage_), damage(damage_), dealer(dealer_) {}
};

class PvpHealthMessage : public ObserverMessage {
public:
    bool isLocalPlayerTeam = false;
    explicit PvpHealthMessage(bool isLocalPlayerTeam_) : isLocalPlayerTeam(isLocalPlayerTeam_) {}
};

class DungeonHealthMessage : public ObserverMessage {
public:
    double monsterHealthMax = 0;
    double monsterHealth = 0;
    DungeonHealthMessage(double monsterHealth_, double monsterHealthMax_)
        : monsterHealthMax(monsterHealthMax_), monsterHealth(monsterHealth_) {}
};

class SummonDungeonHealthMessage : public ObserverMessage {
public:
    double healthMax = 0;
    double health = 0;
    SummonDungeonHealthMessage(double health_, double healthMax_) : healthMax(healthMax_), health(health_) {}
};

class DamageRaceHealthMessage : public ObserverMessage {
public:
    double damage = 0;
    double stageHealth = 0;
    DamageRaceHealthMessage(double damage_, double stageHealth_) : damage(damage_), stageHealth(stageHealth_) {}
};

class KillMonsterCountMessage : public ObserverMessage {};

class DropItemMessage : public ObserverMessage {
public:
    ItemType itemKind = ItemType::content;
    int32_t itemKey = 0;
    double amount = 0;
    DropItemMessage(ItemType itemKind_, int32_t itemKey_, double amount_)
        : itemKind(itemKind_), itemKey(itemKey_), amount(amount_) {}
};

// Every mission message carries the key of a mission item.
class MissionAcceptMessage : public ObserverMessage {
public:
    int32_t missionItemKey = 0;
    explicit MissionAcceptMessage(int32_t missionItemKey_) : missionItemKey(missionItemKey_) {}
};

class MissionExecuteMessage : public ObserverMessage {
public:
    int32_t missionItemKey = 0;
    explicit MissionExecuteMessage(int32_t missionItemKey_) : missionItemKey(missionItemKey_) {}
};

// The item reached its goal and now waits for the talk with its end NPC.
class MissionCompleteMessage : public ObserverMessage {
public:
    int32_t missionItemKey = 0;
    explicit MissionCompleteMessage(int32_t missionItemKey_) : missionItemKey(missionItemKey_) {}
};

// The item is finished.
class MissionClearMessage : public ObserverMessage {
public:
    int32_t missionItemKey = 0;
    explicit MissionClearMessage(int32_t missionItemKey_) : missionItemKey(missionItemKey_) {}
};

class MissionCancelMessage : public ObserverMessage {
public:
    int32_t missionItemKey = 0;
    explicit MissionCancelMessage(int32_t missionItemKey_) : missionItemKey(missionItemKey_) {}
};

class PackageShowListMessage : public ObserverMessage {};
class ItemMallPackageMessage : public ObserverMessage {};

class SeasonPassSlotMessage : public ObserverMessage {
public:
    int32_t passType = 0;
    explicit SeasonPassSlotMessage(int32_t passType_) : passType(passType_) {}
};

class SeasonPassStageMessage : public ObserverMessage {};
class DungeonPlayCountMessage : public ObserverMessage {};
class DungeonDayMessage : public ObserverMessage {};

// A line the game itself adds to the chat as a system line.
class LocalSystemChatMessage : public ObserverMessage {
public:
    std::string text;
    // Builds the text again when the language changes; none for a text that has no other language.
    std::function<std::string()> rebuild;
    explicit LocalSystemChatMessage(std::string text_, std::function<std::string()> rebuild_ = {})
        : text(std::move(text_)), rebuild(std::move(rebuild_)) {}
};

// The game's language changed: whatever shows a text built from the tables builds it again.
class LanguageChangedMessage : public ObserverMessage {
public:
    std::string fromLanguageCode;
    explicit LanguageChangedMessage(std::string from) : fromLanguageCode(std::move(from)) {}
};

}  // namespace game
