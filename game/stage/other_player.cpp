/*
 * Runs another player's character from data received about it. One of the two Initialize methods
 * fills it, from a chat record or from a fuller backend status, and both store base stats that
 * HealthMax and Damage later raise by buffs. SetOtherPlayerMovePoint then moves it, and
 * RefreshPlayerInside decides when it is drawn. Party membership is mirrored in the name colour
 * and minimap icons, and destruction gives back both the party place and the shown name.
 */
#include "game/stage/other_player.hpp"

#include "engine/assets/game_object_template.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/text/utf.hpp"
#include "game/backend/back_end_player_status.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/player/player_feedback.hpp"
#include "game/core/resource_cache.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/stage/stage_manager.hpp"

namespace game {

void OtherPlayer::Start() {
    // Another player's character runs none of the local player's start-up.
    Entity::Start();
}

void OtherPlayer::InitializeChatPlayer(const ChatPlayerInfo& info, StageType type) {
    mapType = type;
    isChatPlayer = true;
    playerName = info.nickname;
    autoMode = info.inBattle;
    otherPlayerLevel = info.level;
    // The level used in play is at least 1, while otherPlayerLevel keeps the raw value for
    // GetChatPlayerInfo: a received 0 gives level 1 but is passed on as 0.
    level = std::max(1, info.level);
    SetOtherPlayerDamage(info.damage, info.speed);
    otherPlayerCostumeLevel = info.costumeLevel;
    SetAttachCosutme_OtherPlayer(info.costumeIndex, info.costumeLevel);
    MonsterSlot1_IntKey = info.monsterSlot1IntKey;
    MonsterSlot1_Level = info.monsterSlot1Level;
    MonsterSlot2_IntKey = info.monsterSlot2IntKey;
    MonsterSlot2_Level = info.monsterSlot2Level;
    SetSummonsFromStatus(
        {{info.monsterSlot1IntKey, info.monsterSlot1Level}, {info.monsterSlot2IntKey, info.monsterSlot2Level}});
    skills.clear();
    currentSkill = -1;
    ResetReviveChatPlayerTime();
    CacheStatAllRefresh();
    movePoint = info.position;
    // Shown, with its summons, only once admitted as near: one created far off would otherwise stand drawn where it
    // appeared, neither walking nor with its summons, until the local player came within reach.
    SetShown(false);
    RefreshPlayerInside();
}

void OtherPlayer::InitializeOtherPlayer(const std::string& name, const BackEndPlayerStatus& status, StageType type,
                                        engine::Vector2 position) {
    playerName = name;
    mapType = type;
    movePoint = position;
    isChatPlayer = false;
    SetBackEndPlayerStatus(status);
    skills.clear();
    currentSkill = -1;
    std::vector<std::pair<int32_t, int32_t>> slots;
    // An empty slot becomes the pair -1, 1 instead of being left out, so the entries after it keep
    // their slot numbers.
    for (const auto& slot : status.attachSummons) slots.emplace_back(slot ? slot->index : -1, slot ? slot->level : 1);
    SetSummonsFromStatus(slots);
    if (ScriptableWeapon::Instance().GetWeaponInfo(status.equipWeaponIndex)) {
        EquipmentSlot weapon;
        weapon.Index = status.equipWeaponIndex;
        // Level 1 is enough here: Damage and HealthMax work from the status values and buffs, not
        // from this record.
        weapon.Level = 1;
        equipments.push_back(weapon);
        AttachEquipIndex = status.equipWeaponIndex;
    }
    if (ScriptableArmor::Instance().GetArmorInfo(status.equipArmorIndex)) {
        ArmorSlot armor;
        armor.Index = status.equipArmorIndex;
        armor.Level = 1;
        armors.push_back(armor);
        AttachArmorIndex = status.equipArmorIndex;
    }
    SetAttachCosutme_OtherPlayer(status.equipCostumeIndex, status.equipCostumeLevel);
    CacheStatAllRefresh();
    ResetHpMp(type);
    if (nameOverlay) nameOverlay->text.clear();
}

void OtherPlayer::SetOtherPlayerDamage(double damage, float speed) {
    const Player* local = localPlayer.get();
    // The caller supplies damage and speed alone, so the local player's other stats stand in for
    // the rest. Without a local player the stored values stay as they were, damage and speed
    // included.
    if (!local) return;
    otherPlayerDamage = damage;
    otherPlayerSpeed = speed;
    otherPlayerHealthMax = localPlayer->HealthMax();
    otherPlayerHealthRecovery = local->HealthRecovery();
    otherPlayerCriticalProb = local->CriticalProb();
    otherPlayerCooldownPercent = local->CooldownPercent_NonBuff();
}

void OtherPlayer::SetBackEndPlayerStatus(const BackEndPlayerStatus& status) {
    otherPlayerDamage = status.damage;
    otherPlayerHealthMax = status.healthMax;
    otherPlayerHealthRecovery = status.healthRecovery;
    otherPlayerCriticalProb = status.criticalProb;
    otherPlayerSpeed = status.moveSpeed;
    otherPlayerCooldownPercent = status.cooldownPercent;
}

void OtherPlayer::SetAttachCosutme_OtherPlayer(int32_t costumeIndex, int32_t costumeLevel) {
    if (!ScriptableCostume::Instance().GetCostumeInfo(costumeIndex)) {
        engine::Log::Error("A");
        return;
    }
    attachedCostumeInfo = nullptr;
    // One record per costume: a known costume takes the new level instead of piling up records.
    if (CostumeSlot* slot = GetCostumeSlot(costumeIndex)) {
        slot->Level = costumeLevel;
    } else {
        CostumeSlot record;
        record.Index = costumeIndex;
        record.Level = costumeLevel;
        costumes.push_back(record);
    }
    AttachCostumeIndex = costumeIndex;
}

void OtherPlayer::SetSummonsFromStatus(const std::vector<std::pair<int32_t, int32_t>>& slots) {
    summons.clear();
    for (size_t i = 0; i < slots.size() && i < static_cast<size_t>(attachSummonMaxCount); ++i) {
        const MonsterInfo* info = ScriptableMonster::Instance().GetMonsterInfo(slots[i].first);
        // Skipping does not shift the rest: if the first key is unknown, the second monster still
        // goes to slot 1, because i counts input positions.
        if (!info) continue;
        SummonSlot slot(*info);
        slot.level = slots[i].second;
        summons.push_back(slot);
        SetAttachSummonSlot(static_cast<int32_t>(i), slots[i].first);
    }
}

void OtherPlayer::SetAttachSummonSlot_ChatPlayer(int32_t monsterKey, int32_t slotLevel, int32_t slot) {
    if (slot != 0 && slot != 1) return;
    (slot == 0 ? MonsterSlot1_IntKey : MonsterSlot2_IntKey) = monsterKey;
    (slot == 0 ? MonsterSlot1_Level : MonsterSlot2_Level) = slotLevel;
    // The key and level are stored above even when the monster is unknown, so GetChatPlayerInfo
    // reports what was received; the slot itself is then emptied with -1.
    const MonsterInfo* info = ScriptableMonster::Instance().GetMonsterInfo(monsterKey);
    if (!info) {
        SetAttachSummonSlot(slot, -1);
        return;
    }
    if (SummonSlot* owned = FindSummonSlot(monsterKey)) {
        owned->level = slotLevel;
    } else {
        SummonSlot record(*info);
        record.level = slotLevel;
        summons.push_back(record);
    }
    SetAttachSummonSlot(slot, monsterKey);
}

void OtherPlayer::SetOtherPlayerMovePoint(engine::Vector2 position) {
    // Stored before the path is tried, because GetChatPlayerInfo reports this point as the
    // position whether the character walks, warps or waits.
    movePoint = position;
    NavPath2D path;
    // A partial path counts as failure: the character is warped to the point instead of walking
    // part of the way.
    if (!agent || !agent->CalculatePath(position, path) || path.status != NavMeshPathStatus::PathComplete) {
        WarpPosition(position);
        return;
    }
    // A cast in range is not cut short; the destination waits in pendingDestination, and a newer
    // one overwrites it.
    if (_state == EntityState::CASTING && IsPlayerInsideRange()) {
        pendingDestination = position;
        hasPendingDestination = true;
        pendingMoveSetsClickMove = true;
        return;
    }
    agent->SetStoppingDistance(0);
    agent->SetDestination(position);
    _isClickMove = true;
}

void OtherPlayer::ResetReviveChatPlayerTime() {
    double syncTime = 1.0;
    if (BackEndServerManager* link = BackEndServerManager::instance()) syncTime = link->GetEventSyncTime();
    // A deadline on the GetElapsedSeconds clock: at 100 s, with a sync time of 5 and a factor of
    // 3, it is 115. Without a server manager the sync time counts as 1.
    chatPlayerExpireTime = GameUtil::GetElapsedSeconds() + syncTime * reviveTimePerSyncTime;
}

void OtherPlayer::InviteLocalParty() {
    isLocalParty = true;
    if (GameScreens* screens = GameScreens::Installed()) screens->RefreshParty();
    // Escaped so that markup characters in a player's name show as text instead of changing the
    // message.
    player_detail::ShowTextWith("UIConst_LeftWindow_12", engine::EscapeRichText(playerName));
    RefreshNameOverlayColor();
    RefreshMinimapColors();
}

void OtherPlayer::KickLocalParty() {
    isLocalParty = false;
    if (GameScreens* screens = GameScreens::Installed()) screens->RefreshParty();
    RefreshNameOverlayColor();
    RefreshMinimapColors();
}

void OtherPlayer::RefreshMinimapColors() {
    GameScreens* screens = GameScreens::Installed();
    if (!screens) return;
    screens->RefreshMinimapIconColor(this);
    for (auto& summon : spawnSummons)
        if (summon) screens->RefreshMinimapIconColor(summon.get());
}

std::string OtherPlayer::GetUserIndate() {
    // A value once found answers later calls. A failed lookup, or a reply without the text field,
    // returns an empty string that is not kept, so the next call asks again.
    if (!cachedUserIndate.empty()) return cachedUserIndate;
    BackEndServerManager* link = BackEndServerManager::instance();
    if (!localPlayer || !link || !link->client) return {};
    platform::BackendResult result = link->client->Call("user_lookup", {{"nickname", playerName}});
    if (!result.IsSuccess()) {
        engine::Log::Error("닉네임 조회 실패");
        return {};
    }
    const auto& row = result.json.contains("row") ? result.json["row"] : result.json;
    if (row.is_object() && row.contains("inDate") && row["inDate"].is_string())
        cachedUserIndate = row["inDate"].get<std::string>();
    return cachedUserIndate;
}

ChatPlayerInfo OtherPlayer::GetChatPlayerInfo() const {
    ChatPlayerInfo info;
    info.nickname = playerName;
    info.level = otherPlayerLevel;
    info.damage = otherPlayerDamage;
    info.speed = otherPlayerSpeed;
    info.position = movePoint;
    info.costumeIndex = AttachCostumeIndex;
    info.costumeLevel = otherPlayerCostumeLevel;
    info.monsterSlot1IntKey = MonsterSlot1_IntKey;
    info.monsterSlot1Level = MonsterSlot1_Level;
    info.monsterSlot2IntKey = MonsterSlot2_IntKey;
    info.monsterSlot2Level = MonsterSlot2_Level;
    return info;
}

bool OtherPlayer::IsWarpPositionPartyPlayer(engine::Vector2 a, engine::Vector2 b) const {
    const engine::Vector2 here(transform()->position());
    // Both distances must exceed the limit. With a limit of 10, a at (20, 0), b at (0, 0) and the
    // character at (15, 0), the first is 20 but the second 5, so the result is false.
    return (a - b).magnitude() > warpPartyDistance && (a - here).magnitude() > warpPartyDistance;
}

void OtherPlayer::UpdateNameOverlay() {
    if (!nameOverlay || nameOverlayActive) return;
    nameOverlayActive = true;
    std::string name = playerName;
    // The cut comes before the escaping so that it cannot split an escape sequence. With a limit
    // of 8, a name of 8 units stays whole and one of 9 becomes 7 units plus two dots.
    if (engine::Utf16Length(name) > nameUnits) name = engine::TruncateUtf16(name, nameUnits - 1) + "..";
    nameOverlay->text = engine::EscapeRichText(name);
    RefreshNameOverlayColor();
}

void OtherPlayer::RefreshNameOverlayColor() {
    if (!nameOverlay) return;
    if (StageManager::Instance().IsPvpMode())
        nameOverlay->color = engine::Color(1, 0, 0, 1);
    else if (isLocalParty)
        nameOverlay->color = engine::Color::FromRGBA32(13, 183, 222, 255);
    else
        nameOverlay->color = engine::Color::white();
}

void OtherPlayer::SetShown(bool shown) {
    for (auto* r : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true)) r->SetEnabled(shown);
    for (auto* t : gameObject()->GetComponentsInChildren<engine::TextRenderer>(true)) t->SetEnabled(shown);
    for (auto& o : obj_renders)
        if (o) o->SetActive(shown);
    if (collider) collider->SetEnabled(shown);
    if (GameScreens* screens = GameScreens::Installed()) {
        if (shown)
            screens->AddMinimapItem(this);
        else
            screens->RemoveMinimapItem(this);
    }
    // Summons go with their owner, but showing does not bring them back in this method.
    if (!shown)
        for (int32_t i = 0; i < attachSummonMaxCount; ++i) DespawnSummon(i, false);
}

void OtherPlayer::RefreshPlayerInside() {
    const Player* local = localPlayer.get();
    if (!local) return;
    const StageManager& stage = StageManager::Instance();
    bool inside;
    if (stage.IsDefaultMode()) {
        inside = CheckPlayerInsideDistance(local, transform()->position());
        if (inside == isPlayerInside) return;
        // The stage has the last word: it may refuse a near player, who then stays hidden with
        // isPlayerInside false and is tried again at the next call. It is told of leaving too.
        inside = StageManager::Instance().ActiveChatPlayerEntity(playerName, inside);
    } else {
        // Outside the default mode distance plays no part: the player is shown once, and later
        // calls end here.
        if (isPlayerInside) return;
        inside = true;
    }
    isPlayerInside = inside;
    SetShown(inside);
}

void OtherPlayer::OnDeath() {
    if (isChatPlayer) {
        StageManager::Instance().RemoveChatOtherPlayerEntity(this);
        return;
    }
    Player::OnDeath();
}

void OtherPlayer::OnHit(Entity* attacker) {
    // In the default mode a hit gets no reaction; elsewhere Entity's handling runs, bypassing
    // Player's.
    if (!StageManager::Instance().IsDefaultMode()) Entity::OnHit(attacker);
}

void OtherPlayer::DestroyObject() {
    if (Player* local = localPlayer.get(); local && isLocalParty) {
        // Set before the kick so that OnDestroy, which also covers objects destroyed without this
        // call, does not kick a second time.
        kickedOnDestroy_ = true;
        local->KickChatPlayerParty(this);
    }
    Entity::DestroyObject();
}

void OtherPlayer::OnDestroy() {
    // However the object goes, its place among the shown players is given back.
    if (StageManager::IsInstance()) StageManager::Instance().ReleaseChatPlayerName(playerName, this);
    if (!kickedOnDestroy_)
        if (Player* local = localPlayer.get(); local && isLocalParty) local->KickChatPlayerParty(this);
    Player::OnDestroy();
}

bool OtherPlayer::IsLocalPlayerTeam() const { return StageManager::Instance().IsDefaultMode(); }

// In the default mode the received battle flag decides; for other stage types the result is true
// whatever the flag says.
bool OtherPlayer::IsAutoMode() const { return !StageManager::IsDefaultMode(mapType) || autoMode; }

double OtherPlayer::HealthMax() {
    double sum = 0;
    for (const Buff& b : buffs) sum += b.healthMaxPercent();
    // Buff shares add up before they multiply: a base of 1000 with 0.1 and 0.2 gives 1300, not
    // 1320, and 13000 in PvP, before RescaleHealth.
    double max = (1 + sum) * otherPlayerHealthMax;
    if (StageManager::Instance().IsPvpMode()) max *= 10;
    return RescaleHealth(max);
}

double OtherPlayer::Damage() const {
    double sum = 0;
    for (const Buff& b : buffs) sum += b.attackPercent();
    return otherPlayerDamage * (1 + sum);
}

double OtherPlayer::HealthMax_OnlyHealth() const {
    // Leaves out buffs and RescaleHealth but keeps the tenfold PvP health.
    return StageManager::Instance().IsPvpMode() ? otherPlayerHealthMax * 10 : otherPlayerHealthMax;
}

const engine::GameObjectTemplate* LoadOtherPlayerTemplate() {
    // Registered before loading so that the name is known when the template is read; RegisterOnce
    // lets this function be called repeatedly.
    engine::ComponentRegistry::RegisterOnce<OtherPlayer>("OtherPlayer");
    return ResourceCache::Instance().Load<engine::GameObjectTemplate>(StageManager::otherPlayerPath);
}

}  // namespace game
