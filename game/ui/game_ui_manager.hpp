#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/ui/screen_set.hpp"

namespace engine {
class GameObject;
class Transform;
struct Sprite;
}  // namespace engine
namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

namespace game {

// The in-game UI's keeper: holds each subsystem's set of screens (screen_set.hpp), initialises and subscribes them
// once, closes them all on request, answers the model's requests to the game screen from them, keeps the keyboard
// lock and checks the network. A screen that is not there lets every request to it pass.
class GameUIManager : public engine::Component, public GameScreens {
public:
    static constexpr float NetworkCheckInterval = 5.0f;

    static GameUIManager* Instance();
    static bool IsInstance() { return Instance() != nullptr; }
    static void SetInstance(GameUIManager* manager);
    static void ResetForTests() { SetInstance(nullptr); }

    engine::ui::Canvas* Canvas() const;
    engine::ui::RectTransform* CanvasTransform() const;
    engine::ui::RectTransform* UIRootTransform() const;
    void SetRoots(engine::ui::Canvas* canvas, engine::ui::RectTransform* canvasTransform,
                  engine::ui::RectTransform* uirootTransform);

    const engine::Sprite* equipDropIconSprite = nullptr;
    std::vector<const engine::Sprite*> monsterDropIconSprites;

    bool isLockKeyboard() const { return lockKeyboard_; }
    void SetLockKeyboard(bool lock) { lockKeyboard_ = lock; }

    // Shuts every window: each subsystem's screens in the order their sets were made, then the server information
    // and the event list.
    void CloseAllUI();

    // The subsystems' screen sets (screen_set.hpp): the one of that kind, made by `make` when first asked for.
    ScreenSet& FindScreenSet(std::type_index kind, std::unique_ptr<ScreenSet> (*make)());
    // Moves the follow camera down while the bottom panel or the detailed chat window covers the lower screen.
    void RefreshCameraOffset();
    void PlayButtonSound();

    // What the model asks of the game screen, answered by the screens above (game_ui_manager_screens.cpp).
    void AddMinimapItem(Entity* entity) override;
    void RemoveMinimapItem(Entity* entity) override;
    void RefreshMinimapIconColor(Entity* entity) override;
    bool IsKeyboardLocked() const override { return isLockKeyboard(); }
    void SetKeyboardLocked(bool locked) override { SetLockKeyboard(locked); }
    bool IsPlayAreaCovered() const override;
    void OpenAlarm(const std::string& text, bool closable, std::function<void()> callback) override;
    void OpenPlayerControls() override;
    void EnterPropCollider(Prop* prop, bool useTalk, bool useAttack, const std::string& talkText) override;
    void ExitPropCollider(Prop* prop) override;
    void EnterNpcCollider(Npc* npc) override;
    void ExitNpcCollider(Npc* npc) override;
    bool OffersNpc(const Npc* npc) const override;
    void RemoveCachedCollisionInfo(Npc* npc) override;
    void ClearCachedCollisions() override;
    bool UsesAttackProp() const override;
    void PressAttack() override;
    void ShowStageScreens(bool autoMode, StageType stage) override;
    void SetTopMenuOpen(bool open) override;
    void SetMapName(const std::string& name) override;
    void PlayWarpEffect() override;
    void OpenSleepEffect() override;
    void StartBossStage(DungeonType kind, std::chrono::system_clock::time_point end, int32_t floor) override;
    void OpenDungeonResult(const ScriptableDungeonBase& dungeon, const std::vector<DungeonResultLine>* lines,
                           const std::string& text) override;
    bool OpenDungeonMatching(const std::vector<RaceOpponentInfo>* users,
                             std::function<void(const std::vector<RaceOpponentInfo>*)> onEnd) override;
    bool OpenPvpMatching(const PvpOpponentInfo& opponent, int32_t myRank,
                         std::function<void(const PvpOpponentInfo&)> onEnd) override;
    void OpenFieldDungeon() override;
    void AddRewardInfo(const ItemInfo* item, int32_t amount) override;
    void AddRewardInfo(const SpriteRef& icon, const std::string& amountText) override;
    void AddLevelUpInfo(int32_t level, int32_t levelCount) override;
    void OpenGachaResult(const std::vector<Player::GachaResult>& results, EquipType type, int32_t gachaLevel,
                         int32_t gachaExp) override;
    void PickupItem(PickupKind kind, int32_t key, std::function<std::string()> name,
                    const std::vector<const engine::Sprite*>& sprites, double amount) override;
    void PlayGetGoldSound() override;
    const engine::Sprite* EquipDropIcon() const override { return equipDropIconSprite; }
    std::vector<const engine::Sprite*> MonsterDropIcons() const override { return monsterDropIconSprites; }
    void OpenMissionSuccess(const std::string& missionName) override;
    void OpenDialogueDetailMission(int32_t missionItemKey, int32_t rewardIndex) override;
    void OpenSubMission(int32_t missionKey, Npc* npc) override;
    void CompleteNpcTalkGuide(int32_t guideType, int32_t eventIndex) override;
    void SetPostAlarm(bool on) override;
    void SetAutoMovePos(engine::Vector2 target) override;
    void ShowAutoMoveAlarm(engine::Vector2 target) override;
    void OpenNpcShop(const std::vector<int32_t>& jobValues) override;
    void OpenPedlarShop(Pedlar* pedlar) override;
    void DespawnPedlarShop(Pedlar* pedlar) override;
    void RefreshParty() override;
    bool HasDialogue() const override;
    void OpenNpcDialogue(const std::string& title, DialogueRequest request, std::vector<const engine::Sprite*> portrait,
                         float idleTime, bool canClose, bool typing) override;
    void OpenPropDialogue(const std::string& title, DialogueRequest request, bool canClose) override;
    void OpenDialogue(DialogueRequest request, bool canClose) override;
    std::string LastDialogueLine() const override;

    // Damage-number controllers come from the object pool: one is placed under the transform at its origin, and
    // given back when its actor clears its damage texts.
    static constexpr const char* DamageTextControllerPath = "Entities/UIDamageTextController";
    DamageTextDisplay* SpawnDamageTextController(engine::Transform* parent) override;
    void DespawnDamageTextController(DamageTextDisplay* controller) override;
    void FitUIRoot(float stripAspect) override;

    // The creation steps, in this order, run once when the manager wakes.
    void InitializePopups();
    void InitializeObservers();

    void Awake() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

    float networkCheckTimer = 0.0f;

private:
    void CheckNetwork(float deltaTime);
    const engine::GameObject* GetDamageTextTemplate();

    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::RectTransform> canvasTransform;
    engine::Ref<engine::ui::RectTransform> uirootTransform;
    bool lockKeyboard_ = false;
    engine::Ref<const engine::GameObject> damageTextTemplate;
    std::vector<std::pair<std::type_index, std::unique_ptr<ScreenSet>>> screenSets_;
};

}  // namespace game
