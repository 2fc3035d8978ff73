#include "game/props/prop.hpp"

#include <limits>

#include "engine/core/fields.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/core/player/player.hpp"
#include "game/missions/util/game_util.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/town/speech_bubble_controller.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace game {

namespace {
bool IsLocalPlayerCollider(const engine::Collider2D& other) {
    Player* p = Player::localPlayer.get();
    return p && p->collider && p->collider.get() == &other;
}
}  // namespace

void Prop::OnTriggerEnter2D(engine::Collider2D& other) {
    if (IsLocalPlayerCollider(other)) EnterPlayerContact();
}

void Prop::OnTriggerExit2D(engine::Collider2D& other) {
    if (IsLocalPlayerCollider(other)) ExitPlayerContact();
}

void Prop::EnterPlayerContact() {
    GameUIManager* ui = GameUIManager::Instance();
    if (!ui || !ui->playerController) return;
    const bool talk = IsUseTalk();
    const bool attack = IsUseAttack();
    ui->playerController->EnterPropCollider(this, talk, attack, GetTalkButtonTerm());
}

void Prop::ExitPlayerContact() {
    GameUIManager* ui = GameUIManager::Instance();
    if (ui && ui->playerController) ui->playerController->ExitPropCollider(this);
}

void Prop::ShowPropSpeech(const std::string& term) {
    if (speechBubble) speechBubble->ShowPropSpeechBubble(GameUtil::GetLocalizedText(term), 0);
}

void Prop::ShowIconBubble(BubbleIcon icon) {
    if (speechBubble) speechBubble->ShowIconBubble(static_cast<int32_t>(icon), 0);
}

void Prop::HideBubble(bool icon) {
    if (!speechBubble) return;
    if (icon)
        speechBubble->HideIconBubble();
    else
        speechBubble->HideSpeechBubble();
}

void Prop::ShowNearestNpcReaction() {
    const engine::Vector2 here(transform()->position());
    float best = std::numeric_limits<float>::max();
    Entity* answer = nullptr;
    for (const MapNpcInfos& record : MapCustomColliderController::Instance().mapNpcInfos) {
        for (const MapNpcInfo& place : record.infos) {
            const float d = engine::Vector2::Distance(here, engine::Vector2(place.position));
            if (d < best) {
                best = d;
                answer = record.GetSpawnedNpc(place.npcIntKey);
            }
        }
    }
    if (answer) answer->ShowSpeechBubble(GetNpcReactionText(), true, 1.0f);
}

void Prop::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("EditIntKey", EditIntKey);
    v.Field("PropIntKey", PropIntKey);
}

void UIPlayerController::EnterPropCollider(Prop* prop, bool useTalk, bool useAttack, const std::string& labelTerm) {
    if (!prop) return;
    collisions.push_back({prop, prop->transform(), useTalk, useAttack, labelTerm});
}

void UIPlayerController::ExitPropCollider(Prop* prop) {
    if (!prop) return;
    for (size_t i = 0; i < collisions.size(); ++i)
        if (collisions[i].prop.get() == prop) {
            collisions.erase(collisions.begin() + static_cast<long>(i));
            return;
        }
}

void UIPlayerController::Update_Collsion() {
    std::erase_if(collisions, [](const CollisionInfo& c) { return !c.prop; });
    Prop* old = currentCollision.get();
    if (collisions.empty()) {
        talkButtonShown = attackButtonShown = false;
        currentCollision = nullptr;
        if (old) old->ActiveCollision(false);
        return;
    }
    Player* player = Player::localPlayer.get();
    if (!player) return;
    const engine::Vector2 here(player->transform()->position());
    size_t nearest = 0;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < collisions.size(); ++i) {
        const float d = engine::Vector2::Distance(here, engine::Vector2(collisions[i].transform->position()));
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    const CollisionInfo& target = collisions[nearest];
    if (target.prop.get() == old) return;
    talkButtonShown = target.useTalk;
    if (target.useTalk)
        talkButtonLabel =
            GameUtil::GetLocalizedText(target.labelTerm.empty() ? "UIConst_PlayerController_10" : target.labelTerm);
    attackButtonShown = target.useAttack;
    currentCollision = target.prop;
    Prop* next = target.prop.get();
    if (old) old->ActiveCollision(false);
    next->ActiveCollision(true);
}

void UIPlayerController::OnClickTalk() {
    if (Prop* p = currentCollision.get()) p->OnClickTalk();
}

void UIPlayerController::OnClickAttack() {
    ++attackClicks;
    if (Prop* p = currentCollision.get()) p->OnClickAttack();
}

}  // namespace game
