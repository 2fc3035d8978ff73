#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

class SpeechBubbleController;

enum class BubbleIcon : int32_t { none = 0, magnify = 1, axe = 2, pickaxe = 3, shovel = 4, sword = 5 };

// The base of every object the player bumps into and then uses: while the local player touches it, it is in the
// player controller's list, which makes the nearest one its target and routes the talk and attack buttons to it.
class Prop : public engine::Component {
public:
    int32_t EditIntKey = 0;
    int32_t PropIntKey = 0;
    engine::Ref<SpeechBubbleController> speechBubble;

    virtual std::string GetTalkButtonTerm() const { return {}; }
    virtual bool IsUseTalk() const { return false; }
    virtual bool IsUseAttack() const { return false; }
    void OnDisable() override { ExitPlayerContact(); }
    virtual void ActiveCollision(bool active) { (void)active; }
    virtual void OnClickTalk() {}
    virtual void OnClickAttack() {}
    virtual std::string GetNpcReactionText() const { return {}; }

    void EnterPlayerContact();
    void ExitPlayerContact();
    void ShowPropSpeech(const std::string& term);
    void ShowIconBubble(BubbleIcon icon);
    void HideBubble(bool icon);
    void ShowNearestNpcReaction();

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
