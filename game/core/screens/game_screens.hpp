#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/screen_slot.hpp"

namespace engine {
class Transform;
struct Sprite;
}  // namespace engine

namespace game {

class DamageTextDisplay;
class Entity;
class ItemInfo;
class Npc;
class Pedlar;
class Prop;
class ScriptableDungeonBase;
struct DialogueRequest;
struct DungeonResultLine;
struct PvpOpponentInfo;
struct RaceOpponentInfo;
struct SpriteRef;
enum class DungeonType : int32_t;
enum class EquipType : int32_t;
enum class PickupKind : int32_t;
enum class StageType : int32_t;

// What the world, the actors and the rules ask of the game screen: the windows, popups and panels they open or
// refresh. The game screen installs its implementation when it is built; without one (a headless rule test) every
// request does nothing, and a request that waits for an answer gets it at once.
class GameScreens : public ScreenSlot<GameScreens> {
public:
    virtual ~GameScreens() = default;

    // The minimap's icons of the actors.
    virtual void AddMinimapItem(Entity* entity) = 0;
    virtual void RemoveMinimapItem(Entity* entity) = 0;
    virtual void RefreshMinimapIconColor(Entity* entity) = 0;

    // The keyboard lock, held while a script or an automatic stage drives the player.
    virtual bool IsKeyboardLocked() const = 0;
    virtual void SetKeyboardLocked(bool locked) = 0;
    // Whether a window takes every tap on the play area (a popup over its dimmed backdrop): the world is out of the
    // player's reach, from the keyboard as from the pointer.
    virtual bool IsPlayAreaCovered() const = 0;

    // The question with OK (and Cancel when closable); callback runs on OK.
    virtual void OpenAlarm(const std::string& text, bool closable, std::function<void()> callback) = 0;

    // The play controls: the talk and attack buttons offered by what the player touches.
    virtual void OpenPlayerControls() = 0;
    virtual void EnterPropCollider(Prop* prop, bool useTalk, bool useAttack, const std::string& talkText) = 0;
    virtual void ExitPropCollider(Prop* prop) = 0;
    virtual void EnterNpcCollider(Npc* npc) = 0;
    virtual void ExitNpcCollider(Npc* npc) = 0;
    virtual bool OffersNpc(const Npc* npc) const = 0;
    virtual void RemoveCachedCollisionInfo(Npc* npc) = 0;
    virtual void ClearCachedCollisions() = 0;
    virtual bool UsesAttackProp() const = 0;
    virtual void PressAttack() = 0;

    // The screens of a stage: automatic stages lock the bottom panel and fold the top menu, the left window and the
    // stage status away; the open world brings them back.
    virtual void ShowStageScreens(bool autoMode, StageType stage) = 0;
    virtual void SetTopMenuOpen(bool open) = 0;
    virtual void SetMapName(const std::string& name) = 0;
    virtual void PlayWarpEffect() = 0;
    virtual void OpenSleepEffect() = 0;
    virtual void StartBossStage(DungeonType kind, std::chrono::system_clock::time_point end, int32_t floor) = 0;

    // Dungeon entries and their ends. A matching popup reports its end through onEnd; without one it is false.
    virtual void OpenDungeonResult(const ScriptableDungeonBase& dungeon, const std::vector<DungeonResultLine>* lines,
                                   const std::string& text) = 0;
    virtual bool OpenDungeonMatching(const std::vector<RaceOpponentInfo>* users,
                                     std::function<void(const std::vector<RaceOpponentInfo>*)> onEnd) = 0;
    virtual bool OpenPvpMatching(const PvpOpponentInfo& opponent, int32_t myRank,
                                 std::function<void(const PvpOpponentInfo&)> onEnd) = 0;
    virtual void OpenFieldDungeon() = 0;

    // What was just received: rewards and level-ups in the common reward popup, gacha draws, item pick-ups.
    virtual void AddRewardInfo(const ItemInfo* item, int32_t amount) = 0;
    virtual void AddRewardInfo(const SpriteRef& icon, const std::string& amountText) = 0;
    virtual void AddLevelUpInfo(int32_t level, int32_t levelCount) = 0;
    virtual void OpenGachaResult(const std::vector<Player::GachaResult>& results, EquipType type, int32_t gachaLevel,
                                 int32_t gachaExp) = 0;
    virtual void PickupItem(PickupKind kind, int32_t key, std::function<std::string()> name,
                            const std::vector<const engine::Sprite*>& sprites, double amount) = 0;
    virtual void PlayGetGoldSound() = 0;
    virtual const engine::Sprite* EquipDropIcon() const = 0;
    virtual std::vector<const engine::Sprite*> MonsterDropIcons() const = 0;

    // Missions, the guide and the NPCs' jobs.
    virtual void OpenMissionSuccess(const std::string& missionName) = 0;
    virtual void OpenDialogueDetailMission(int32_t missionItemKey, int32_t rewardIndex) = 0;
    virtual void OpenSubMission(int32_t missionKey, Npc* npc) = 0;
    virtual void CompleteNpcTalkGuide(int32_t guideType, int32_t eventIndex) = 0;
    virtual void SetPostAlarm(bool on) = 0;
    virtual void SetAutoMovePos(engine::Vector2 target) = 0;
    virtual void ShowAutoMoveAlarm(engine::Vector2 target) = 0;
    virtual void OpenNpcShop(const std::vector<int32_t>& jobValues) = 0;
    // The NPC shop window on a pedlar's goods; when the pedlar goes, a window open on it says so and closes.
    virtual void OpenPedlarShop(Pedlar* pedlar) = 0;
    virtual void DespawnPedlarShop(Pedlar* pedlar) = 0;
    virtual void RefreshParty() = 0;

    // The conversation window.
    virtual bool HasDialogue() const = 0;
    virtual void OpenNpcDialogue(const std::string& title, DialogueRequest request,
                                 std::vector<const engine::Sprite*> portrait, float idleTime, bool canClose,
                                 bool typing) = 0;
    virtual void OpenPropDialogue(const std::string& title, DialogueRequest request, bool canClose) = 0;
    virtual void OpenDialogue(DialogueRequest request, bool canClose) = 0;
    // The line the window showed last (a term).
    virtual std::string LastDialogueLine() const = 0;

    // Damage numbers: one display per actor, placed under its transform, given back when it clears its texts.
    virtual DamageTextDisplay* SpawnDamageTextController(engine::Transform* parent) = 0;
    virtual void DespawnDamageTextController(DamageTextDisplay* controller) = 0;

    // The user interface root, fitted to what the camera shows: to the canvas's height at the aspect (width over
    // height) of a portrait strip, or with an aspect of 0 to the whole canvas.
    virtual void FitUIRoot(float stripAspect) = 0;
};

}  // namespace game
