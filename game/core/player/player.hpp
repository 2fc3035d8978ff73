#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/options/camera_off_state.hpp"
#include "game/core/player/player_records.hpp"
#include "game/core/player/summon_slot.hpp"
#include "game/data/content_info.hpp"
#include "game/data/equip_info.hpp"
#include "game/data/item_type.hpp"
#include "game/data/mission_info.hpp"
#include "game/data/scriptable_quest.hpp"
#include "game/data/stage_type.hpp"
#include "game/data/stat_values.hpp"

namespace engine {
class GameObject;
class Light2D;
class TextRenderer;
class Transform;
}  // namespace engine

namespace game {

class AutoSelectTarget;
class CostumeInfo;
class OtherPlayer;
class PropBox;
class ScriptableSkill;
class TargetMarker;
class TweensController;
class ContentInfo;
class ItemDropData;
class ScriptableDungeonBase;
struct PvpOpponentInfo;
struct RaceOpponentInfo;
struct StageFieldInfo;
class ItemInfo;
class SkillItemContentData;
class StoneContentItem;
struct MonsterInfo;
struct RecipeContentInfo;
class CardBoxContentItem;
class Monster;
class Summon;
class ShopGemInfo;
class ShopPackageInfo;
class ShopSeasonPassInfo;
class ShopGachaInfo;
struct NpcShopItem;
enum class ShopCashProductID : int32_t;
enum class SeasonPassType : int32_t;

enum class MonsterItemSlotType : int32_t { skillItem = 0, potion = 1, stone = 2 };

// A player's character with its whole progress record. One instance is the local player (`localPlayer`); the
// others show other people's characters. Operations change the record in memory; saving is asked of the save
// store through `PlayerLocalSave` and `PlayerServerSave`.
class Player : public Entity {
public:
    static engine::Ref<Player> localPlayer;
    static constexpr engine::Vector3 g_CreatePosision{-748, 807, 0};
    static constexpr engine::Vector3 g_DefaultPosition{-192, 209, 0};
    static constexpr int32_t g_CreateFieldIntKey = 1;
    static constexpr std::array<int32_t, 6> autoSkillSlotIndexes{0, 1, 2, 4, 5, 6};
    static constexpr std::array<int32_t, 7> mainMissionKeys{104, 108, 107, 109, 51, 92, 106};
    static std::vector<int32_t> cachedMainMissionItemIndexes;
    static constexpr std::array<int32_t, 2> seasonPassIntKeys{2001, 2002};

    static constexpr const char* levelUpEffectPath = "Effects/Common/CommonEffect_LevelUp";
    static constexpr float playerInsideCheckTime = 1.0f;
    static constexpr int32_t damageRaceDungeonIndex = 1;
    static constexpr int32_t pvpDungeonIndex = 2;
    static constexpr int32_t summonDungeonIndex = 3;
    static constexpr int32_t trainerDungeonIndex = 4;
    static constexpr int32_t dailyRewardIndex = 10;
    static constexpr float monsterItemSlotCooldown = 1.0f;
    static constexpr float useSummonStoneTargetDelay = 1.0f;
    static constexpr double npcSellPriceRate = 0.1;
    static constexpr int32_t mainMissionSlotIndex = 0;
    static constexpr int32_t startMainMissionKey = 1;
    static constexpr size_t maxProgressMissionCount = 10;
    static constexpr int32_t autoPotionMissionItemKey = 900;
    static constexpr float autoMoveDelaySecond = 2.0f;
    static constexpr float missionPointBubbleTime = 3.8f;
    static constexpr double offlineEnchantStonePerMinute = 0.1;
    static constexpr double offlineExpRate = 3.0;
    static constexpr int32_t offlineMaxMinutes = 480;
    static constexpr int32_t offlineMinMinutes = 10;
    static constexpr int32_t maxNearPlayerCount = 21;
    static constexpr int32_t loopQuestCount = 2;
    static constexpr int32_t SeaonPass_Daily_MonsterCountSeconds = 1;
    static constexpr int32_t SeaonPass_Daily_MonsterGoalValue = 2000;
    static constexpr int32_t summonStoneSkillIndex = 3;
    static constexpr int32_t classSkillStartIndex = 4;
    static constexpr int32_t levelToStatPoint = 3;
    static constexpr int32_t resetStatPointPrice = 10;
    static constexpr int32_t levelUpReward = 10;
    static constexpr float reattachDelayTime = 5.0f;
    static constexpr int32_t attachSummonMaxCount = 2;
    static constexpr int32_t maxSummonAmount = 99999;
    static constexpr int32_t summonStoneSkillIntKey = 4;
    static constexpr int32_t forcedSummonTargetIntKey = 1;
    static constexpr int32_t summonForcedSkillOnlyIntKey = 3;
    static constexpr int32_t summonDefenceIntKey = 2;
    static constexpr double cardSkillInterval = 0.5;
    static constexpr double refusedMovementMessageInterval = 1.0;
    static constexpr float gachaLogDelay = 10.0f;
    static constexpr float propBoxCheckInterval = 0.5f;

    static constexpr double statAttackBase = 1.0;
    static constexpr double statAttackPerLevel = 1.2;
    static constexpr double statHealthMaxBase = 150;
    static constexpr double statHealthMaxPerLevel = 10;
    static constexpr double statHealthRecoveryBase = 1.0;
    static constexpr double statHealthRecoveryPerLevel = 1.0;
    static constexpr double levelHealthMaxPerLevel = 2.5;
    static constexpr double levelHealthRecoveryPerLevel = 0.1;
    static constexpr float bonusMoveSpeed = 2.5f;

    bool isWarpPosition = false;
    int32_t Advance = 0;
    int32_t PropCount = 0;
    int32_t PostRewardCount = 0;
    int32_t TamerGrade = 0;
    int64_t experience = 0;
    double gold = 0;
    int64_t _bmGem = 0;
    int64_t _freeGem = 0;
    int64_t ruby = 0;
    int64_t enchantStone = 0;
    bool pendingMoveSetsClickMove = false;
    bool _isClickMove = false;
    bool isMovedPlayer_RefreshBGM = false;
    bool skipNextMoveInput = false;
    engine::Ref<TargetMarker> targetMarker;
    std::vector<int32_t> currentChunkIndexes;
    double nextBindEscapeTime = 0;
    double nextCardSkillTime = 0;
    std::deque<const ScriptableSkill*> cardSkillQueue;
    bool _successLocalPlayerInitialize = false;
    engine::Vector2 pendingDestination;
    bool hasPendingDestination = false;
    engine::Vector3 pendingVelocity;
    bool hasPendingVelocity = false;
    int32_t queuedSkillIndex = -1;
    engine::Ref<AutoSelectTarget> autoSelectTarget;
    float playerInsideCheckDelta = 0;
    bool isCheckPlayerInsideFrame = false;
    engine::Vector2 JoyStickMoveDirection;
    int32_t AttachArmorIndex = 0;
    std::vector<ArmorSlot> armors;
    StatValues cachedArmorStat;
    std::vector<ContentResourceSlot> ContentResources;
    int32_t AttachCostumeIndex = 0;
    std::vector<CostumeSlot> costumes;
    StatValues cachedCostumeStat;
    float costumeSpeedRate = 1;
    const CostumeInfo* attachedCostumeInfo = nullptr;
    std::vector<DungeonSlot> dungeons;
    std::chrono::system_clock::time_point lastPvpPlayTime{};
    int32_t AttachEquipIndex = 0;
    std::vector<EquipmentSlot> equipments;
    StatValues cachedWeaponStat;
    int32_t gachaLogWeaponCount = 0;
    int32_t gachaLogArmorCount = 0;
    float gachaLogTimer = 0;
    std::array<double, 3> monsterItemSlotCooldowns{};
    int32_t selectMonsterItemStoneIndex = 0;
    std::vector<ContentResourceSlot> notSaveContentResources;
    std::vector<ContentResourceSlot> monsterPortalResources;
    EmojiType currentEmoji = EmojiType::none;
    std::vector<SummonStoneResult> pendingSummonStoneResults;
    int32_t TotalPayValue = 0;
    int32_t UseTotalPayValue = 0;
    int32_t gachaLevel = 0;
    int32_t gachaExp = 0;
    std::vector<PackageSlot> packages;
    engine::Ref<engine::GameObject> obj_missionPointSupporter;
    engine::Ref<engine::Transform> trans_missionPointSupporter;
    engine::Ref<engine::TextRenderer> txt_missionPointSupporter;
    engine::Ref<TweensController> tween_missionPointBubbleArrow;
    std::vector<ProgressMissionSlot> progressMissions;
    std::vector<CompletedMissionSlot> completedMissions;
    StatValues cachedMissionRelicStat;
    int32_t missionRelicCount = 0;
    bool missionPointBubbleShown = false;
    float missionPointBubbleElapsed = 0;
    double nextAutoMoveTime = 0;
    int32_t KeepAliveCount = 20;
    bool ItemNotiOnOff = true;
    bool PlayerChatOn = true;
    std::string serverName;
    int32_t LastUptMin = 0;
    std::vector<engine::Ref<OtherPlayer>> partyMembers;
    std::vector<engine::Ref<OtherPlayer>> nearChatPlayers;
    int32_t insidePartyMemberCount = 0;
    std::vector<PartyInviteRequest> pendingPartyInvites;
    int32_t respawnKey = 0;
    double propBoxBlockedUntil = 0;
    std::vector<engine::Ref<PropBox>> recentPropBoxes;
    // The treasure-box opening limit of a practised character (20 or more counted openings): no box in the first
    // five minutes after the start, and at most four boxes cooling down at once.
    bool EnablePropBoxOpenDelay(bool prune);
    bool EnablePropBoxOpenDelay(const PropBox* box, bool prune);
    bool AddPropBoxOpenDelay(PropBox* box);
    void PruneRecentPropBoxes();
    float propBoxCheckTimer = 0;
    float propAttackTimer = 0;
    std::vector<QuestSlot> quests;
    bool initQuestsAccepted = false;
    std::vector<SeasonPassSlot> seasonPassList;
    int32_t pendingKillCount = 0;
    std::chrono::system_clock::time_point nextKillReportTime{};
    std::vector<SkillSlot> UseOptionSkill;
    int32_t _selectSkillPage = 0;
    int32_t pendingSkillIndex = -1;
    engine::Ref<engine::Light2D> playerLight;
    int32_t StatLevel_Attack = 0;
    int32_t StatLevel_HealthMax = 0;
    int32_t StatLevel_HealthRecovery = 0;
    StatValues cachedAllEquipment;
    StatValues cachedPlayerLevelStat;
    int32_t _bonusSkillLearnLevel = 0;
    std::vector<SummonSlot> summons;
    std::vector<AttachSummonSlot> attachSummons;
    std::array<engine::Ref<Summon>, 2> spawnSummons;
    std::array<double, 2> attachSummonReattachTimes{};
    int32_t summonMaxLevelIndex = 0;

    Player();

    bool isLocalPlayer() const { return localPlayer.get() == this; }
    bool successLocalPlayerInitialize() const { return _successLocalPlayerInitialize; }
    int64_t gem() const { return _bmGem + _freeGem; }
    bool isClickMove() const { return _isClickMove; }

    // Entity operations this character replaces.
    void Initalize() override;
    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;
    void FrameLateUpdate() override;
    bool IsPlayerInsideRange() const override { return isLocalPlayer() || isPlayerInside; }
    void RefreshPlayerInside() override;
    bool UpdatePropAttackAnimation() override;
    EntityState UpdateState() override;
    void UpdateControl() override;
    void UpdateNameOverlay() override;
    bool IsLocalPlayer() const override { return true; }
    // The local player's side and party; other players' characters answer for themselves.
    bool IsLocalPlayerTeam() const override { return true; }
    bool IsLocalPlayerParty() const override { return true; }
    // The local player goes by its account's nickname (game/backend/player/player_account.cpp).
    const std::string& GetName() const override;

    // Saving (game/save/player/player_save.cpp). False when a forced save did not reach the store; a delayed
    // save is only asked for, which counts as done.
    bool PlayerLocalSave(SaveTiming delay);
    void PlayerServerSave();

    engine::Color GetPlayerLightColor() const;
    void SetPlayerLightColor(engine::Color color);
    // The local player's start in the world (game/stage/player/player_start_up.cpp).
    void OnStartLocalPlayer();
    void UpdateMissionPointBubble();

    // Stats: stat points, level, the equipment sums, buffs and the stage mode
    // (game/monsters/player/player_stats.cpp).
    static int32_t EffectiveStatLevel(int32_t level) { return level + level / 100; }
    static double GetStatAttack(int32_t level);
    static double GetStatHealthMax(int32_t level);
    static double GetStatHealthRecovery(int32_t level);
    double GetStatAttack() const { return GetStatAttack(StatLevel_Attack); }
    double GetStatHealthMax() const { return GetStatHealthMax(StatLevel_HealthMax); }
    double GetStatHealthRecovery() const { return GetStatHealthRecovery(StatLevel_HealthRecovery); }
    double Attack() const override;
    double AttackAddPercent_NonBuff() const;
    double AttackAddPercent() const override;
    double Damage() const override { return Attack() * AttackAddPercent(); }
    virtual double Damage_NonBuff() const { return Attack() * AttackAddPercent_NonBuff(); }
    double Damage_Server() const;
    virtual double HealthMaxPercent_NonBuff() const;
    double HealthMaxPercent() const override;
    double HealthMax() override;
    virtual double HealthMax_OnlyHealth() const;
    double HealthMax_Server() const;
    double HealthRecoveryPercent() const override;
    double HealthRecovery() const override;
    double HealthRecovery_Server() const;
    virtual float CriticalProb_NonBuff() const { return cachedAllEquipment.criticalProb; }
    float CriticalProb() const override;
    virtual float MoveSpeed_NonBuff() const;
    float MoveSpeed() const override;
    float CooldownPercent_NonBuff() const;
    float CooldownPercent() const override;
    double AddExpPercent_NonBuff() const;
    virtual double AddExpPercent() const;
    virtual int32_t AddSummonStone() const;
    virtual int32_t BonusSkillLearnLevel() const { return _bonusSkillLearnLevel; }
    int32_t GetOverall() const;

    void ResetCachedWeaponStat();
    void ResetCachedArmorStat();
    void ResetCachedCostumeStat();
    void ResetCachedMissionRelicStat();
    StatValues SumEquipmentStat() const;
    void CacheStatWeaponRefresh();
    void CacheStatArmorRefresh();
    void CacheStatCostumeRefresh();
    void CacheStatMissionRelicRefresh();
    void CacheStatAllRefresh();
    void CacheStatPlayerLeveRefresh();

    // Equipment records and the worn costume.
    EquipmentSlot* GetEquipmentSlot(int32_t key);
    ArmorSlot* GetArmorSlot(int32_t key);
    CostumeSlot* GetCostumeSlot(int32_t key);
    virtual void InitializeFromCostume(const CostumeInfo& costume);
    void ChangeSkills(const CostumeInfo& costume, int32_t level);

    // Wearing equipment and the cards in its slots (game/monsters/player/player_equipment.cpp). A piece not owned is
    // not worn.
    int32_t GetCostumeLevel(int32_t key);
    void AttachEquipment(const EquipInfo* item, EquipType type, bool refresh);
    void AttachArmor(const EquipInfo* item, EquipType type, bool refresh);
    void AttachCostume(const CostumeInfo& costume, bool refresh);
    void AttachWeaponMonsterCard(int32_t cardSlot, const EquipInfo& weapon, const MonsterInfo* monster);
    void AttachArmorMonsterCard(int32_t cardSlot, const EquipInfo& armor, const MonsterInfo* monster);
    // Crafting, mixing and upgrades (game/crafting/player/player_upgrades.cpp). Refusals show their message and change
    // nothing.
    static constexpr int32_t equipMaxLevel = 200;
    static constexpr int32_t costumeMaxLevel = 100;
    static constexpr int64_t resetEnchantPrice = 100;
    static constexpr float mixMonsterPopupDelay = 1.5f;
    bool CraftMonsterItem(const ItemInfo& item, const RecipeContentInfo& recipe);
    bool TryCraftMonsterItems(ItemType type, int32_t key, int32_t count, int32_t& successCount);
    const MonsterInfo* MixMonster(const SummonSlot& first, const SummonSlot& second, int32_t count);
    bool MixEquipment(const EquipInfo* source, const EquipInfo* target, EquipType kind, int32_t count, bool notify);
    bool LevelUpEquipment(const EquipInfo& item, EquipType kind);
    void ResetEnchantEquip(const EquipInfo& item, EquipType kind);
    // Enchant stones that raising a weapon or armour piece from level 1 to `level` costs.
    static int64_t GetEnchantRefund(const EquipInfo& item, EquipType kind, int32_t level);
    // Grants a costume record once, at level 1.
    bool BuyCostume(const CostumeInfo& costume);
    // The owned summons' definitions, highest summon level first, then by the monsters' inventory order.
    std::vector<const MonsterInfo*> GetHasSummonMonsterList_OrderByInvenSort() const;

    // Mission progress (game/missions/player/player_missions.cpp).
    ProgressMissionSlot* GetMainMissionSlot();
    const BaseMissionItemInfo* ResumeMainMission(ProgressMissionSlot& main);
    void DropUnknownSubMissions();
    ProgressMissionSlot* GetProgressMissionSlot(int32_t missionItemKey);
    const ProgressMissionSlot* GetProgressMissionSlot(int32_t missionItemKey) const;
    // The first slot whose item definition exists and has the key.
    ProgressMissionSlot* FindProgressMissionSlotByItem(int32_t missionItemKey);
    bool MissionAccept(int32_t missionItemKey, ProgressMissionSlot* target);
    bool MissionExcute(int32_t missionItemKey, int32_t amount, bool showPopup);
    void TryMissionComplete(int32_t missionItemKey, bool showPopup);
    void MissionComplete(int32_t missionItemKey, int32_t rewardIndex, bool force);
    void MissionCancel(int32_t missionItemKey);
    CompletedMissionSlot* GetCompletedMissionSlot(int32_t chapter);
    void AddCompletedMission(int32_t chapter, int32_t bitIndex);
    bool IsCompletedMission(int32_t chapter, int32_t bitIndex) const;
    bool IsSubMissionCompleted(int32_t missionKey) const;
    int32_t GetCompletedMissionCount(int32_t chapter) const;
    static int32_t GetMissionGoalAmount(const BaseMissionItemInfo& item) { return item.goal; }
    static const std::vector<int32_t>& GetMainMissionItemIndexes();
    bool CheckEnabledMainMission();

    // Mission guidance (game/missions/player/player_guidance.cpp).
    bool MissionAutoMove(int32_t missionItemKey);
    bool AutoMove(engine::Vector3 target, bool compassOnly);
    void SetMissionPointSupporter(engine::Vector3 target);
    void RestartMissionPointArrow();
    void OnFinishedMissionPointBubble();
    void RefreshProgressMissionObject_moveMission();

    // Operations of the other player roles that this character calls; each acts as its role says once built.
    void GoToHome();
    // The standing quests (game/missions/player/player_quests.cpp): a kind without a table, or without a slot,
    // changes nothing.
    static const ScriptableQuestBase* GetQuestData(QuestKind kind);
    QuestSlot* GetQuestSlot(int32_t questKey);
    const QuestSlot* GetQuestSlot(int32_t questKey) const;
    void QuestAccept(QuestKind kind, int32_t count);
    void QuestExcute(QuestKind kind, QuestType goal, int32_t amount);
    void QuestExuteLevel(QuestKind kind);
    void QuestComplete(QuestKind kind);
    void CompleteAchieveQuest(QuestKind kind, QuestSlot& slot, const ScriptableQuestBase& table);
    void CompleteLoopQuest(QuestKind kind, QuestSlot& slot, const ScriptableQuestBase& table);
    void AdvanceAchieveQuest(QuestSlot& slot, const ScriptableQuestBase& table);
    void ReacceptLoopQuest(QuestSlot& slot, const ScriptableQuestBase& table, int32_t count);
    void LateUpdate_Emoji() {}
    void OnLateUpdate_TargetMarker();
    int64_t GetNeedExperience() const;
    void ClearSummons() { ClearSummon(); }

    // Party and nearby players (game/stage/player/player_party.cpp).
    static constexpr size_t maxPartyMembers = 6;
    static constexpr int32_t partyLevelGap = 10;
    static constexpr float partyMemberDistance = 25.0f;
    static constexpr double partyInviteMinDelay = 3.0;
    static constexpr double partyInviteMaxDelay = 7.0;
    float emojiDuration = 0;
    bool EnableChatPlayerParty(OtherPlayer* player, bool showMessage) const;
    bool EnableChatPlayerParty_Level(int32_t otherLevel) const { return otherLevel < level + partyLevelGap; }
    void InviteChatPlayerParty(OtherPlayer* player);
    void AcceptPartyInvite(OtherPlayer* player);
    void KickChatPlayerParty(OtherPlayer* player);
    bool HasPartyMember(const std::string& nickname) const;
    void LateUpdate_CheckInsidePartyMember();
    void SearchNearPlayer_Party();
    void SetEmoji(EmojiType kind, float duration);
    void CmdPlayerChatOn(bool on) { PlayerChatOn = on; }
    void CmdItemNotiOnOff(bool on) { ItemNotiOnOff = on; }
    void CmdKeepAliveReset() { KeepAliveCount = 100; }
    void CmdServerNameChange(const std::string& name) { serverName = name; }

    // Experience, levels and stat points (game/backend/player/player_experience.cpp).
    static constexpr int64_t maxExp = 99999999999;
    static constexpr int32_t totalMaxLevel = 250;
    int32_t maxLevel() const;
    float GetExpRate() const;
    float GetExpRate_F2() const;
    float GetPartyExpRate() const;
    void AddExperience(const Monster& monster);
    void GainExperience(int64_t amount, int32_t sourceLevel, bool shareWithSummons);
    static int64_t GetExperienceBalance(int64_t amount, int32_t, int32_t) { return amount; }
    // The summon level cap: 150, 180 or 250 as the collection grows.
    int32_t summonMaxLevel();
    int32_t RefreshSummonMaxLevelIndex();
    SummonSlot* FindSummonSlot(int32_t intKey);
    const SummonSlot* FindSummonSlot(int32_t intKey) const;

    // The owned monsters, the two attach slots and the summons out in the world
    // (game/monsters/player/player_summons.cpp; the summon stone in player_summon_stone.cpp beside it).
    int32_t FindSummonSlotIndex(int32_t intKey) const;
    int32_t GetSummonLevel(int32_t intKey) const;
    bool AddSummonItem(const MonsterInfo& info, int32_t count, bool notify, float popupDelay, bool& isNew,
                       bool showReward);
    bool AddSummonItem(const MonsterInfo& info, int32_t count, bool notify, float popupDelay, bool showReward);
    SummonSlot* CreateSummonSlot(const MonsterInfo& info, int32_t count, float popupDelay);
    void SetAttachSummonSlot(int32_t slotIndex, int32_t intKey);
    void SetAttachSummonSlotItemSetting(int32_t slotIndex, int32_t value);
    bool HasAttachSummonSlot(int32_t intKey) const;
    AttachSummonSlot* GetAttachSummonSlot_SlotIndex(int32_t slotIndex);
    int32_t GetAttachSummonSlot_SlotIndexToIndex(int32_t slotIndex) const;
    AttachSummonSlot* GetAttachSummon_IntKey(int32_t intKey);
    int32_t GetAttachSummon_IntKeyToSlotIndex(int32_t intKey) const;
    int32_t GetAttachEmptySummon_IntKeyToSlotIndex() const;
    bool SpawnSummon(int32_t slotIndex, const MonsterInfo& info);
    void DespawnSummon(int32_t slotIndex, bool startCooldown);
    void DespawnSummon(Summon* summon, bool startCooldown);
    void ClearSummon();
    void ClearSummon(int32_t intKey);
    Summon* GetSpawnSummonEntity(int32_t intKey) const;
    int32_t GetSpawnSummonIntKey(int32_t slotIndex) const;
    int32_t GetAliveSummonCount() const;
    Summon* GetFirstAliveSummon() const;
    bool IsAllDeath_Health() const;
    void SetSummonTarget();
    void SetSummonTryUseBuff();
    void SetDefenceSummon();
    void UseSummonStoneSkill();
    SummonStoneResultType TryCaptureWithSummonStone(const StoneContentItem& stone, Monster& monster);
    void ShowSummonStoneResultMessage(SummonStoneResultType result);
    // Announces the capture results that have come due.
    void UpdateSummonStoneResults();
    // Monster cards and portals.
    void AddMonsterCard(int32_t monsterKey, int32_t amount, bool showReward);
    int32_t GetMonsterCardAmount(int32_t monsterKey) const;
    void AddMonsterPortal(int32_t customMonsterKey, int32_t amount, bool showReward);
    int64_t GetMonsterPortalAmount(int32_t customMonsterKey) const;
    // One card of the monster becomes one card box of its grade band.
    void DivisionMonsterCard(const MonsterInfo* monster);
    // Trades count x (grade + 1) boxes for count cards of an owned monster whose grade lies in the box's band.
    bool UseCardBox(const CardBoxContentItem& box, const MonsterInfo& monster, int32_t count);
    // Enters the portal's field and spends the portal when it did (game/stage/player/player_movement.cpp).
    void UseContentItem_MonsterPortal(int32_t customMonsterKey);
    static double GetLevelRewardGold() { return levelUpReward; }
    static double GetLevelRewardGold(int32_t) { return levelUpReward; }
    int32_t GetTotalStatPoint() const { return GetTotalStatPoint(level); }
    static int32_t GetTotalStatPoint(int32_t level) { return level * levelToStatPoint; }
    int32_t GetHasStatPoint() const;
    bool StatLevelUp(StatType type) { return StatLevelUp_Default(type); }
    bool StatLevelUp_Default(StatType type);
    static bool StatMaxLevel(StatType) { return false; }
    void ResetStatPoint();
    // Accepts the three quests once per start of the game.
    void TryInitQuestAccept();

    // Holdings: currencies, content resources and equipment records (game/save/player/player_inventory.cpp).
    static constexpr int64_t contentResourceMaxAmount = 9999;
    void AddItem(const ItemInfo* item, int32_t amount, bool paidGem, bool showReward);
    void AddItemByType(ItemType type, int32_t key, int32_t amount, bool paidGem, bool showReward);
    void AddContentResource(int32_t index, int64_t amount, bool removeWhenEmpty, bool paidGem, bool showReward);
    void AddContentResource(const ContentInfo& info, int64_t amount, bool removeWhenEmpty, bool paidGem,
                            bool showReward) {
        AddContentResource(info.intKey, amount, removeWhenEmpty, paidGem, showReward);
    }
    int64_t GetContentResourceAmount(int32_t index) const;
    void RemoveAllAomountZeroContentResource();
    void AddGold(double amount, bool showReward);
    void AddGem(int64_t amount, bool paidGem, bool showReward);
    void AddRuby(int64_t amount, bool showReward);
    void AddEnchantStone(int64_t amount, bool showReward);
    int64_t GetItemAmount(ItemType type, int32_t key) const;
    bool AddEquipItem(const EquipInfo* item, int32_t amount, bool notify, bool showReward);
    BaseEquipSlot* GetEquipSlot(const EquipInfo* item);
    BaseEquipSlot* CreateEquipSlot(const EquipInfo* item, int32_t amount);
    // Whether the holdings pay `count` crafts of the recipe; a count below 1 pays nothing.
    bool HasRecipeItems(const RecipeContentInfo& recipe, int32_t count) const;
    // How many crafts of the recipe the holdings pay for, at least 0 (the largest int for a recipe without cost).
    int32_t GetMaxCraftRecipeAmount(const RecipeContentInfo& recipe) const;
    void PayRecipeCost(const RecipeContentInfo& recipe);

    // Purchases for money and the daily package offer (game/save/player/player_purchases.cpp).
    static constexpr int32_t packageShowCount = 6;
    static constexpr int32_t packageDailyShowLimit = 8;
    static constexpr float packageRefreshSeconds = 1200.0f;
    static ShopCashProductID IAPConstantsToShopCashProductID(const std::string& storeName);
    // Empty for `none` and values without a store product.
    static std::string GetIAPConstantToProductString(ShopCashProductID id);
    void StartPurchase(ShopCashProductID id);
    void BuyProduct(const ShopGemInfo* info);
    void BuyProduct(const ShopPackageInfo* info);
    void BuyPackageProduct(const ShopPackageInfo* info);
    void RewardShopGemItem(const ShopGemInfo* info);
    void RewardShopPackageItem(const ShopPackageInfo* info);
    void RestorePackage(const ShopPackageInfo* info);
    PackageSlot* GetPackageSlot(int32_t key);
    void RefreshPackageRepeatInvoke();
    void RefreshPackageShowList();
    bool IsPackageShowable(const ShopPackageInfo& info, int32_t today) const;
    static const ShopPackageInfo* PickPackageByPriority(const std::vector<const ShopPackageInfo*>& list,
                                                        int32_t highest);
    // True when the pass of that shop index can still be bought.
    bool IsBMSeasonPass(int32_t index) const;
    void SeasonPassBuy(int32_t index);

    // The season pass, the daily reward and the offline reward (game/shop/player/player_rewards.cpp, the offline
    // reward in game/save/player/player_save.cpp). None of them saves by itself, except the offline reward, which
    // is saved with its minute stamp.
    SeasonPassSlot* GetSeasonPassSlot(SeasonPassType type);
    void AddSeasonPassSlot(SeasonPassType type);
    void GetSeasonPassReward(const ShopSeasonPassInfo* pass, bool isBMPass);
    // Adds kills to the daily pass; false when they do not count today.
    bool SeasonPass_MonsterKill(int32_t kills);
    bool ReceiveDailyReward();
    // Today's daily reward is claimed: the day of the last claim is today's reward day on the service's clock or
    // later (a day claimed on a clock moved ahead stays claimed when it is moved back).
    bool IsDailyRewardClaimed() const;
    void TryGetOfflineReward();

    // Gacha draws (game/shop/player/player_gacha.cpp).
    static constexpr int32_t maxGachaExp = 2000000000;
    struct GachaResult {
        std::shared_ptr<const EquipInfo> equip;
        bool isNew = false;
    };
    void OnClickGacha(const ShopGachaInfo* info);
    bool UseGacha(int32_t count, EquipType type, std::vector<GachaResult>& results);
    static std::shared_ptr<const EquipInfo> FindGachaEquip(EquipType type, int32_t grade);
    void AddGachaExp(int32_t amount);
    void OnLateUpdate_GachaLog();

    // Trade with NPC shops (game/shop/player/player_trade.cpp).
    bool BuyNPCShopItem(const NpcShopItem& line, int32_t count);
    bool SellNPCShopItem(const NpcShopItem& line, int32_t count);
    std::vector<NpcShopItem> GetSellItemList() const;

    // Skill use and combat (game/monsters/player/player_combat.cpp; the input steps in
    // game/stage/player/player_controls.cpp).
    bool EventDied() override { return Health <= 0; }
    void OnDeath() override;
    bool Revive() override;
    double DealDamageAt(Entity* target, Entity* attacker, int32_t skillKey, double damage, int32_t hitCount,
                        float angle) override;
    void OnDamageDealtToMonster(Monster& monster, double healthBefore);
    void SetDeadAutoTargetEntity(Entity* entity) override;
    void SetBattleMode(BattleModeType mode, bool force) override;
    void ClearCoolDownTime(float seconds) override;
    virtual EntityState UpdateMovingState();
    EntityState UpdateIdleState();
    EntityState UpdateCastingState();
    EntityState UpdateDeadState();
    bool TryUseSkill(int32_t skillIndex, bool ignoreState, bool showMessage);
    bool TryUseAutoSkill(int32_t skillIndex, bool showMessage);
    void CmdUseSkill(int32_t skillIndex, engine::Vector2 direction);
    void ApplyPendingAction();
    void TargetFollowRequest(engine::Vector2 point);
    float GetCooldownMonsterItemSlot(MonsterItemSlotType kind) const;
    void SetCooldownMonsterItemSlot(MonsterItemSlotType kind);
    void TryUseContentItem_Potion(int32_t itemKey, bool showMessage);
    void TryUseContentData_SkillItem(int32_t itemKey, bool showMessage);
    // Whether the item's buff took; it is paid for only then.
    bool UseContentData_SkillItem(const SkillItemContentData& data, bool payRecipe, bool showMessage, bool refresh);
    void CmdUseOptionSkill(engine::Vector2 direction);
    int32_t SelectSkillPage() const { return _selectSkillPage; }
    void SetSelectSkillPage(int32_t page) { _selectSkillPage = page; }
    bool IsAutoMode() const override;
    void OnCastFinishedCardSkills(const ScriptableSkill* skill) override;
    void FinishCastSkill_applyCardSkill(const ScriptableSkill* skill, float chance);
    bool CanMoveByInput(bool stunned);
    void UpdateClickMoveInput(bool stunned);
    void UpdateAxisMoveInput(bool stunned);
    void UpdateSkillKeyInput();
    engine::Vector3 GetAutoCenter() const override;
    void SetPropAttackAnimation() { propAttackTimer = 0.5f; }
    bool CanPropAttack() const { return propAttackTimer <= 0; }

    // Movement, fields and warps (game/stage/player/player_movement.cpp).
    // The player's side of every map change: target, cast and state dropped, dungeon entries and exits reset
    // buffs, cooldowns and health, then the warp and the screen mode of the new stage.
    void EnterMap(StageType from, StageType to, engine::Vector3 position);
    bool EnableEnterField(const StageFieldInfo* field, bool showMessage);
    bool EnableEnterField_onlyMissionKey(const StageFieldInfo& field, bool showMessage);
    bool EnableUseWarp();
    void WarpPosition(engine::Vector2 position) override;
    static engine::Vector3 GetFieldStartPosition(int32_t mapIndex);
    engine::Vector2 GetHomePosition() const;
    void OnChangeStage(engine::Vector3 position, StageType type);
    // Spends the warp item only when the journey happened.
    void UseContentItem_Warp(int32_t contentIndex);
    bool TryGetNearGate(float range, engine::Vector2& position) const;
    void SetCurrentChunkIndexes(std::vector<int32_t> list) {
        currentChunkIndexes = std::move(list);
        hasChunkIndexes = true;
    }
    bool IsInsidePlayerChunk(int32_t chunk) const;
    int32_t AreaIndex() const;
    bool IsAllDeath_Health();
    double GetSpawnSummonTotalHealth() const;
    double GetSpawnSummonTotalHealthMax() const;
    // Shows a gain as an item drop flying out of the position; the caller has credited it.
    void SpawnItemDrop(std::unique_ptr<ItemDropData> dropData, engine::Vector2 position);
    bool hasChunkIndexes = false;

    // Dungeon records, entries and results (game/stage/player/player_dungeons.cpp).
    DungeonSlot* GetDungeonSlot(int32_t index);
    const DungeonSlot* GetDungeonSlot(int32_t index) const;
    int32_t DungeonPlayCount(int32_t index) const;
    int32_t GetDungeonTotalEnterCount(const ScriptableDungeonBase* dungeon) const;
    int32_t GetDungeonEventEnterAddCount(int32_t index) const;
    bool IsDungeonEventLock(int32_t index) const;
    bool IsDungeonEnter(int32_t index, int64_t& rubyPrice) const;
    bool CheckDungeonTime() const;
    void DungeonPlayCountAdd(int32_t index, int32_t score);
    bool DamageRaceDungeonPlay();
    bool PVPDungeonPlay();
    bool SummonDungeonPlay(int32_t floor);
    bool TrainerDungeonPlay(int32_t grade);
    void EndDamageRaceDungeonMatching(const std::vector<RaceOpponentInfo>* users);
    void EndPvpDungeonMatching(const PvpOpponentInfo& opponent);
    // The players in the race's ranking: -1 when the service cannot tell, 0 without the server link.
    int32_t GetRaceDamageJoinPlayerCount() const;
    bool IsEnableTrainerDungeonEnter(int32_t grade) const { return grade == TamerGrade; }
    void EndDamageRaceDungeon(int64_t score, int32_t placement);
    void EndPvpDungeon(bool won, float share);
    void EndSummonDungeon(int32_t floor, bool cleared);
    void EndTrainerDungeon(int32_t grade, bool beaten);

protected:
    void ClearOwnSummons() override { ClearSummons(); }

private:
    // Attached owned summons gain the same experience; a spawned one takes its new level.
    void ShareExperienceWithSummons(int64_t amount, int32_t sourceLevel);
    static void ShowLevelUpEffect(Entity& actor);
    void ReportKills();
    void ApplyCardSkillQueue();
    // The target picker's step after the frame (game/monsters/player/player_combat.cpp).
    void LateUpdateAutoSelectTarget();
    // Uses the skill when its target is within reach, else sends the agent to within 0.8 of the cast range; false
    // while it has to approach.
    bool UseSkillOrApproach(int32_t skillIndex);
};

}  // namespace game
