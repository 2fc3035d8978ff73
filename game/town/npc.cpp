/*
 * Sets an NPC up from its definition and runs the parts of its life that need no decisions: the
 * name label, idle speech and the goods of the fixed shops. InitNpcInfo fills the home, speed,
 * wander and skill fields that the state methods later read. OnEnable and OnDisable work as a
 * pair, one subscribing to the mission events and the other unsubscribing and ending the player's
 * contact.
 */
#include "game/town/npc.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/town/scriptable_npc.hpp"

namespace game {

engine::GameObject* Npc::HeadIcon() const { return obj_jobIcon.get(); }

void Npc::VisitFields(engine::FieldVisitor& v) {
    Entity::VisitFields(v);
    v.Field("obj_jobIcon", obj_jobIcon);
    v.Field("obj_emoji", obj_emoji);
    v.Field("emojiRenderer", emojiRenderer);
}

void Npc::Initalize() {
    if (isInit) return;
    Entity::Initalize();
    speechElapsed = 0;
    lookDirection = engine::Random::Range(0, 2) == 1 ? engine::Vector2::left() : engine::Vector2::right();
}

void Npc::AddToMinimap() {
    if (GameScreens* screens = GameScreens::Installed()) screens->AddMinimapItem(this);
}

// Keeps a pointer to info, so the definition must outlive the NPC. The cached name is cleared
// first, so that the overlay shown at the end gets the name of the new definition.
void Npc::InitNpcInfo(const NpcInfo& info, engine::Vector2 home) {
    npcInfo = &info;
    name_.clear();
    AddToMinimap();
    if (animationController) animationController->SetSpriteData(info);
    InitSkills(info);
    moveSpeed = info.moveSpeed;
    wanderRange = info.moveRange;
    homePosition = home;
    wanderRate = info.moveRate;
    speechLines = ScriptableNpc::GetSpeechKeys(info.speechType);
    speechInterval = engine::Random::Range(0.0f, SpeechIntervalMax);
    // The damage numbers sit 0.5 above the name: a pivot of 1.2 puts them at 1.7. Without a name
    // transform they take the name's own height, 1.2.
    if (namePosTransform) {
        namePosTransform->SetLocalPosition(engine::Vector3::up() * info.namePivotY);
        if (damageEffectControllerPos)
            damageEffectControllerPos->SetLocalPosition(engine::Vector3::up() * (info.namePivotY + 0.5f));
    } else if (damageEffectControllerPos) {
        damageEffectControllerPos->SetLocalPosition(engine::Vector3::up() * info.namePivotY);
    }
    RefreshMissionState();
    SetActiveNameOverlay(true);
}

void Npc::InitSkills(const NpcInfo& info) {
    if (!info.skillInfos.empty()) {
        battleModeType = BattleModeType::AllSkill;
        SetSkills(info.skillInfos, 1, true, true, true, nullptr);
    } else {
        // Both lists are emptied so that nothing stays from an earlier definition.
        skills.clear();
        skillAnimationTypes.clear();
    }
}

void Npc::SetActiveNameOverlay(bool show) {
    if (!nameOverlay) return;
    // A subclass that writes its own label sets nameLabelSet; from then on this method only
    // switches the overlay's visibility.
    if (show && !nameLabelSet) {
        nameOverlay->text = GetName();
        nameOverlay->color = engine::Color::green();
    }
    nameOverlay->gameObject()->SetActive(show);
}

// Drops the cached name so that GetName fetches it again. An overlay whose text is still empty has
// not been labelled yet and stays empty.
void Npc::RelabelName() {
    name_.clear();
    if (nameOverlay && !nameOverlay->text.empty()) nameOverlay->text = GetName();
}

const std::string& Npc::GetName() const {
    if (npcInfo && name_.empty()) name_ = npcInfo->GetName();
    return name_;
}

engine::Vector2 Npc::GetWanderPoint() const { return homePosition + engine::Random::insideUnitCircle() * wanderRange; }

void Npc::OnEnable() {
    Entity::OnEnable();
    // An NPC enabled before InitNpcInfo has no definition yet; InitNpcInfo does these two steps
    // itself.
    if (npcInfo) {
        AddToMinimap();
        RefreshMissionState();
    }
    speechInterval = engine::Random::Range(SpeechIntervalMin, SpeechIntervalMax);
    // Starting at a random point of the interval keeps NPCs that are enabled together from
    // speaking in unison.
    speechElapsed = engine::Random::Range(0.0f, speechInterval);
    SubscribeMissionEvents();
}

void Npc::OnDisable() {
    Entity::OnDisable();
    SetPlayerContact(false, true);
    UnsubscribeMissionEvents();
}

void Npc::FrameLateUpdate() {
    Entity::FrameLateUpdate();
    RefreshMarkVisibility();
    RefreshPlayerContact();
}

void Npc::UpdateSpeechBubble() {
    Entity::UpdateSpeechBubble();
    if (!speechLines || speechLines->empty()) return;
    speechElapsed += engine::Time::deltaTime();
    if (speechElapsed <= speechInterval) return;
    // The timer restarts before the one-in-three roll, so a failed roll waits a whole new
    // interval. With intervals of 25 to 35 seconds, a line comes about every 90 seconds on
    // average.
    speechElapsed = 0;
    speechInterval = engine::Random::Range(SpeechIntervalMin, SpeechIntervalMax);
    if (engine::Random::Range(0, 3) != 0) return;
    InitilizeSpeechBubble();
    if (!speechBubbleController) return;
    const auto& lines = *speechLines;
    const std::string& term = lines[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(lines.size())))];
    ShowSpeechBubble(GameUtil::GetLocalizedText(term), true, 1.0f);
}

// ChooseSkill returns -1 until this time, which leaves half a second between two skills.
void Npc::OnSkillCastFinished(SkillSlot&) { nextActionTime = GameUtil::GetElapsedSeconds() + 0.5; }

std::vector<NpcShopItem> Npc::GetShopItemList(int32_t shopIndex) {
    std::vector<NpcShopItem> list;
    const auto& lists = ScriptableContents::Instance().GetNpcShopItemInfos();
    if (shopIndex < 0 || static_cast<size_t>(shopIndex) >= lists.size()) return list;
    for (const BaseContentItem* item : lists[static_cast<size_t>(shopIndex)]) {
        NpcShopItem line;
        line.itemInfo = ScriptableContents::GetContentInfoShared(item->intKey);
        line.stock = NpcShopItem::UnlimitedStock;
        // The fixed shops ask the top of the item's price range, and at least 1 gold even where
        // the table holds 0.
        line.price = std::max(1.0, static_cast<double>(item->goldMaxPrice));
        line.currencyIndex = ScriptableContents::GoldIndex;
        list.push_back(line);
    }
    return list;
}

}  // namespace game
