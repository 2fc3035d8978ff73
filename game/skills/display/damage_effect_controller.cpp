#include "game/skills/display/damage_effect_controller.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/player/player.hpp"
#include "game/core/stand_ins/camera_stand_ins.hpp"
#include "game/skills/definitions/scriptable_skill.hpp"
#include "game/skills/display/ui_damage_text_controller.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace game {

using engine::Color;

// Every colour carries alpha 0: the damage text makes itself visible.
const Color DamageEffectController::normalTextColor = Color::FromRGBA32(255, 255, 255, 0);
const Color DamageEffectController::critTextColor = Color::FromRGBA32(255, 50, 0, 0);
const Color DamageEffectController::healthHealTextColor = Color::FromRGBA32(70, 225, 90, 0);
const Color DamageEffectController::manaHealTextColor = Color::FromRGBA32(70, 200, 255, 0);
const Color DamageEffectController::addDamageTextColor = Color::FromRGBA32(0, 250, 150, 0);
const Color DamageEffectController::poisonTextColor = Color::FromRGBA32(150, 100, 150, 0);
const Color DamageEffectController::missTextColor = Color::FromRGBA32(130, 130, 130, 0);

namespace {
bool IsLocalPlayer(const Entity* entity) { return entity && entity == Player::localPlayer.get(); }
}  // namespace

Color DamageEffectController::GetDamageTextColor(DamageEffectType type) {
    switch (type) {
        case DamageEffectType::Crit:
            return critTextColor;
        case DamageEffectType::healthHeal:
            return healthHealTextColor;
        case DamageEffectType::ManaHeal:
            return manaHealTextColor;
        case DamageEffectType::AddDamage:
            return addDamageTextColor;
        case DamageEffectType::Poison:
            return poisonTextColor;
        case DamageEffectType::Miss:
            return missTextColor;
        default:
            return normalTextColor;
    }
}

void DamageEffectController::Initialize(Entity* owner) {
    damageEffectInfos.clear();
    hitReactionInfos.clear();
    initialized_ = true;
    ownerEntity = owner;
    ClearUIDamageText();
}

void DamageEffectController::ClearUIDamageText() {
    if (UIDamageTextController* held = damageTextController.get()) {
        if (GameUIManager* manager = GameUIManager::Instance()) manager->DespawnDamageTextController(held);
    }
    damageTextController = nullptr;
    damageEffectInfos.clear();
}

DamageEffectInfo DamageEffectController::MakeDamageEffectInfo(Entity* source, int32_t hitCount, int32_t skillIntKey,
                                                              double damageAmount, DamageEffectType type,
                                                              engine::Vector2 hitDirection, float hitAngle) {
    DamageEffectInfo info;
    if (hitCount >= 2) {
        info.hitCount = hitCount;
        info.damageAmount = damageAmount / hitCount;
        if (info.damageAmount <= 0 && damageAmount > 0) info.damageAmount = 1;
    } else {
        info.hitCount = 1;
        info.damageAmount = damageAmount;
    }
    info.sourceEntity = source;
    info.skillIntKey = skillIntKey;
    info.hitDirection = hitDirection;
    info.damageEffectType = type;
    info.hitAngle = hitAngle;
    if (skillIntKey >= 1) {
        auto& skills = ScriptableSkill::dict();
        auto found = skills.find(skillIntKey);
        if (found != skills.end() && found->second) {
            const ScriptableSkill& skill = *found->second;
            info.spawnAfterDelay = skill.effectSpawnAfterDelay;
            info.beforeDelay = skill.hitDivBeforeDelay;
            if (skill.isHitEffectRandomDelay && skill.hitDivBeforeDelay < skill.hitEffectDelayRandomValue)
                info.beforeDelay = engine::Random::Range(skill.hitDivBeforeDelay, skill.hitEffectDelayRandomValue);
            info.hitInterval = skill.hitDivDelay;
            info.showPerHitEffect = skill.ShowHitDivEffect;
            info.hitSoundType = skill.hitSountType;
            info.hitAnimationTime = skill.hitSkillAnimatPlayTime;
            info.shakeValue = skill.cameraShakeValue;
        }
    }
    return info;
}

void DamageEffectController::AddDamageEffectInfo(Entity* source, int32_t hitCount, int32_t skillIntKey,
                                                 double damageAmount, DamageEffectType type,
                                                 engine::Vector2 hitDirection, float hitAngle) {
    damageEffectInfos.push_back(
        MakeDamageEffectInfo(source, hitCount, skillIntKey, damageAmount, type, hitDirection, hitAngle));
}

void DamageEffectController::OnUpdate() {
    if (!initialized_) return;
    if (!damageEffectInfos.empty()) {
        const DamageEffectInfo info = damageEffectInfos.front();
        ShowDamageTexts(info);
        AddHitReactions(info);
        if (!damageEffectInfos.empty()) damageEffectInfos.erase(damageEffectInfos.begin());
    }
    UpdateHitReactions(engine::Time::deltaTime());
}

void DamageEffectController::ShowDamageTexts(const DamageEffectInfo& info) {
    const float first = info.spawnAfterDelay + info.beforeDelay;
    if (info.hitCount < 2) {
        ShowDamageText(info, first);
        return;
    }
    for (int32_t i = 0; i < info.hitCount; ++i) ShowDamageText(info, first + info.hitInterval * i);
}

void DamageEffectController::ShowDamageText(const DamageEffectInfo& info, float delay) {
    const bool miss = info.damageEffectType == DamageEffectType::Miss;
    SetDamageTextUI(ownerEntity.get(), miss ? 0.0 : info.damageAmount, info.damageEffectType,
                    GetDamageTextColor(info.damageEffectType), delay, info.hitDirection);
}

void DamageEffectController::SetDamageTextUI(Entity* entity, double amount, DamageEffectType type, Color color,
                                             float delay, engine::Vector2 direction) {
    if (UIOption::DamageFont == 0) return;
    const bool miss = type == DamageEffectType::Miss;
    if (!miss) {
        if (!(amount > 0)) return;
        if (amount < 1) amount = 1;
    }
    if (!damageTextController) {
        GameUIManager* manager = GameUIManager::Instance();
        Entity* owner = ownerEntity.get();
        if (!manager || !owner) return;
        UIDamageTextController* spawned = manager->SpawnDamageTextController(owner->damageEffectControllerPos.get());
        if (!spawned) return;
        damageTextController = spawned;
        spawned->Initialize(entity, IsLocalPlayer(entity), this);
    }
    damageTextController->AddDamage(amount, color, delay, direction.x > 0, miss);
}

bool DamageEffectController::IsActiveUIDamageText() const {
    const UIDamageTextController* held = damageTextController.get();
    return held && held->gameObject()->activeInHierarchy();
}

void DamageEffectController::AddHitReactions(const DamageEffectInfo& info) {
    if (info.damageEffectType == DamageEffectType::AddDamage) return;
    const float first = info.spawnAfterDelay + info.beforeDelay;
    auto reaction = [&info](float remain, int32_t index) {
        auto r = std::make_unique<HitReactionInfo>();
        r->remainTime = remain;
        r->shakeValue = info.shakeValue;
        r->soundType = info.hitSoundType;
        r->hitIndex = index;
        r->sourceEntity = info.sourceEntity;
        return r;
    };
    if (info.showPerHitEffect) {
        for (int32_t i = 0; i < info.hitCount; ++i)
            hitReactionInfos.push_back(reaction(first + info.hitInterval * i, i));
    } else if (first > 0) {
        hitReactionInfos.push_back(reaction(first, 0));
    } else {
        PlayHitReaction(*reaction(0, 0));
    }
}

void DamageEffectController::PlayHitReaction(const HitReactionInfo& reaction) {
    if (Entity* owner = ownerEntity.get(); owner && owner->animationController)
        owner->animationController->SetHitColor(true);
    Entity* source = reaction.sourceEntity.get();
    if (!IsLocalPlayer(source)) return;
    if (reaction.hitIndex == 0)
        if (ShakeCamera* shake = ShakeCamera::Instance()) shake->SetShakeCamera(reaction.shakeValue);
    if (reaction.soundType != 0 && UIOption::effectSoundValue > 0)
        if (SoundController* sound = SoundController::instance().get()) sound->PlayEffectSound(reaction.soundType);
}

void DamageEffectController::UpdateHitReactions(float deltaTime) {
    // By index, re-reading the size: a reaction may reach code that queues more.
    for (size_t i = 0; i < hitReactionInfos.size();) {
        HitReactionInfo& entry = *hitReactionInfos[i];
        entry.remainTime -= deltaTime;
        if (entry.remainTime > 0) {
            ++i;
            continue;
        }
        std::unique_ptr<HitReactionInfo> fired = std::move(hitReactionInfos[i]);
        hitReactionInfos.erase(hitReactionInfos.begin() + static_cast<std::ptrdiff_t>(i));
        PlayHitReaction(*fired);
    }
}

void DamageEffectController::ShowTHDDamagePopup(bool isHealth, uint64_t amount, Color healthColor,
                                                Color manaColor) {
    if (amount == 0) return;
    SetDamageTextUI(ownerEntity.get(), static_cast<double>(amount),
                    isHealth ? DamageEffectType::healthHeal : DamageEffectType::ManaHeal,
                    isHealth ? healthColor : manaColor, 0.0f, {0, 0});
}

}  // namespace game
