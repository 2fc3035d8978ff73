#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/core/player/player_control_state.hpp"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class Npc;
class Prop;
class TweenPosition;

// One layout of the skill panel: its root, the auto effects and images, the talk button with its slide, the use
// buttons and the item-slot setting button.
struct UISlotInfo {
    engine::Ref<engine::GameObject> obj_panel;
    engine::Ref<engine::GameObject> autoEffect;
    engine::Ref<engine::GameObject> autoLockImg;
    engine::Ref<engine::GameObject> autoImg;
    engine::Ref<TweenPosition> tweenTalk;
    engine::Ref<engine::ui::Text> txt_talk;
    std::vector<engine::Ref<engine::GameObject>> obj_useProps;
    engine::Ref<engine::ui::Button> btn_itemSlotSetting;
};

// The local player's on-screen controller: the skill panel layouts with the talk, use, auto and item-slot setting
// buttons, the key-pad objects, the choice of the interaction target among the NPCs and props the player touches,
// and the auto-mode state the player's movement and fighting read.
class UIPlayerController : public engine::Component, public PlayerControlState {
public:
    // One interaction candidate: an NPC or a prop, never both.
    struct CollisionInfo {
        engine::Ref<Npc> npc;
        engine::Ref<Prop> prop;
        engine::Ref<engine::Transform> transform;
        bool useTalk = false;
        bool useAttack = false;
        std::string talkText;
        // Tells the candidate's prop, if any, whether it is the target.
        void ActiveCollision(bool active) const;
    };

    static constexpr const char* NpcTalkTerm = "UIConst_PlayerController_22";
    static constexpr const char* DefaultTalkTerm = "UIConst_PlayerController_10";

    engine::Ref<engine::GameObject> panel;
    std::vector<UISlotInfo> slots;
    std::vector<engine::Ref<engine::GameObject>> obj_keyPads;
    bool isShowTalkButton = false;
    bool isOpen = false;
    const CollisionInfo* currentCollision() const { return hasCurrent_ ? &current_ : nullptr; }
    const std::vector<CollisionInfo>& cachedCollisions() const { return cached_; }
    bool useAttackProp() const { return useAttackProp_; }

    // The buttons.
    void OnClickAuto();
    void OnClickTalk();
    void OnClickAttack();
    void OnClickItemSetting();

    void Open();
    void Close();
    void SetSkillPanel(int index);
    void TryRefreshKeyPad();

    void EnterNpcCollider(Npc* npc);
    void ExitNpcCollider(Npc* npc);
    void EnterPropCollider(Prop* prop, bool useTalk, bool useAttack, const std::string& talkText);
    void ExitPropCollider(Prop* prop);
    void RemoveCachedCollisionInfo(Npc* npc);
    void ClearCachedCollisions() { cached_.clear(); }
    const CollisionInfo* GetCurrentCollisionInfo() const { return currentCollision(); }
    bool EnableTalkCollision() const { return hasCurrent_ && current_.useTalk; }
    bool IsShowTalkButton() const { return isShowTalkButton; }
    void SetTalkInfo(bool shown) { isShowTalkButton = shown; }
    void FinishedTalkTween() { isShowTalkButton = true; }
    void FinishedDisableTalkTween() { isShowTalkButton = false; }

    // The target choice: the nearest candidate becomes the target.
    void Update_Collsion();

    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

    // The controller over the play screen: two layouts of the panel (0 beside the joystick, 1 without it), closed
    // until the local player starts.
    static UIPlayerController* Create(engine::Transform* parent);
    static void RegisterMethods();

private:
    void RefreshAutoState();
    void ShowTalkButton(bool show, const std::string& term);
    void SetUseProps(bool on);
    void DropCurrent();

    std::vector<CollisionInfo> cached_;
    CollisionInfo current_;
    bool hasCurrent_ = false;
    bool useAttackProp_ = false;
    bool lastAutoState = true;
    int lastKeyPadState = -1;
};

}  // namespace game
