/*
 * Turns realtime sync messages about other players into objects in the scene. AddChatPlayer takes
 * a message, moves, refreshes or removes the object already standing for that nickname, stores the
 * data as a cached record and passes new names to TrySpawnChatPlayer, which spawns at once or
 * queues. SpawnChatPlayer then works through the queue, one name per call. Records are also
 * indexed by map chunk, so a player can lose its object while its record stays ready for a respawn
 * when ChangeLightChunk_ChatPlayer brings the chunk back. UpdateChatPlayerCache expires old
 * records and the chunks that were left a while ago.
 */
#include <cmath>
#include <iterator>

#include "engine/assets/game_object_template.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/data/game_util.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/other_player.hpp"
#include "game/stage/stage_manager.hpp"
#include "protocol/realtime_presence.hpp"

namespace game {

namespace {

// Positions of the world lie well inside this square; anything beyond is no position of this game.
constexpr float kWorldExtent = 10000.0f;
// Both sync limits are inclusive: a speed of exactly 10 passes, 10.5 gets the message dropped.
constexpr float kMaxSyncSpeed = 10.0f;
constexpr double kMaxSyncDamage = 1e18;

// The instance may be null; the helpers below then fall back to 200 spawned and 50 active players
// and an empty own name.
const BackEndServerManager* Link() { return BackEndServerManager::instance(); }
int SpawnLimit() { return Link() ? Link()->GetEventChatMaxSpawnPlayer() : 200; }
int ActiveLimit() { return Link() ? Link()->GetEventChatMaxActivePlayer() : 50; }
std::string MyNickName() { return Link() ? Link()->MyNickName : std::string(); }

}  // namespace

bool StageManager::IsValidChatPlayerMessage(const protocol::realtime::ChattSyncInfo& m) {
    // The bound applies per axis, so the accepted area is a square: (10000, -10000) passes,
    // (10001, 0) does not.
    auto inWorld = [](float v) { return std::isfinite(v) && std::fabs(v) <= kWorldExtent; };
    return inWorld(m.PositionX) && inWorld(m.PositionY) && std::isfinite(m.Speed) && m.Speed >= 0 &&
           m.Speed <= kMaxSyncSpeed && std::isfinite(m.Damage) && m.Damage >= 0 && m.Damage <= kMaxSyncDamage &&
           m.Level >= 1;
}

// Runs for first-time and known nicknames alike. The object is dealt with first and the record
// written afterwards, because the branches that hide a player return early and must leave no fresh
// record behind.
void StageManager::AddChatPlayer(const std::string& nickname, const protocol::realtime::ChattSyncInfo& m) {
    Player* local = Player::localPlayer.get();
    // A record that is no position of this world (infinite, huge, NaN) or carries impossible values is dropped whole.
    if (!local || !IsValidChatPlayerMessage(m) || nickname == MyNickName()) return;
    const engine::Vector2 position(m.PositionX, m.PositionY);
    // Any one of the three is enough to hide the player: battle type 4, another Advance value than
    // the local player's, or another stage.
    const bool hidden = m.BattleType == 4 || m.AdvanceArea != local->Advance || m.LocationArea != stageIndex;
    const bool party = local->HasPartyMember(nickname);
    // Outside stage mode there is no chunk filtering: the chunk stays -1, which is never indexed,
    // and inChunks stays true.
    int32_t chunk = -1;
    bool inChunks = true;
    if (IsStageMode()) {
        const MapCustomColliderController& map = MapCustomColliderController::Instance();
        chunk = map.GetLightChunkIndexToPosition({position.x, position.y, 0});
        inChunks = map.ContainCurrentLightChunkIndexe(chunk);
    }
    const bool shown = !hidden && (!IsFieldMode() || useChatPlayerField);
    auto spawned = chatPlayers.find(nickname);
    OtherPlayer* existing = spawned != chatPlayers.end() ? spawned->second.get() : nullptr;
    if (existing) {
        // Object, record and queue place go together, so that neither the queue nor a later chunk
        // change can bring the hidden player back.
        if (!shown) {
            RemoveChatOtherPlayerEntity(existing);
            cachedChatPlayerInfos.erase(nickname);
            pendingChatPlayers.erase(nickname);
            return;
        }
        // A party member keeps its object even in a chunk that isn't current; others need a
        // current chunk.
        if (party || inChunks) {
            // Walking is used only when the local player could see it: the object is in range now
            // or the target position is. Otherwise, or with battle type 2, the object jumps to the
            // target.
            const bool near = party || existing->IsPlayerInsideRange() ||
                              Entity::CheckPlayerInsideDistance(local, {position.x, position.y, 0});
            if (m.BattleType != 2 && near)
                existing->SetOtherPlayerMovePoint(position);
            else
                existing->WarpPosition(position);
            RefreshChatPlayer(*existing, m);
        } else if (chunk >= 1 && leftChunkExpiry.count(chunk)) {
            // The chunk was left but its keep time is still running, so the object stays and only
            // its position follows. Without this case, players at a chunk border would be
            // destroyed and respawned repeatedly.
            existing->WarpPosition(position);
        } else {
            // Only the object goes. The record is still written below, under its new chunk, so the
            // player can return when that chunk becomes current.
            RemoveChatOtherPlayerEntity(existing);
        }
    } else if (!shown) {
        cachedChatPlayerInfos.erase(nickname);
        pendingChatPlayers.erase(nickname);
        return;
    }
    ChatPlayerInfo* record = SetCachedChatPlayerInfos(nickname, m, position, chunk);
    // A null record means the cache is full, and such a newcomer isn't spawned either. A name
    // already queued is left alone; its spawn will use the record just updated.
    if (!existing && inChunks && record && !pendingChatPlayers.count(nickname)) TrySpawnChatPlayer(*record);
}

// Creates or overwrites the record for a nickname and returns a pointer into the cache, valid
// until that record is erased. At chatMaxCachedPlayer entries new names get nullptr, while known
// names are still updated.
ChatPlayerInfo* StageManager::SetCachedChatPlayerInfos(const std::string& nickname,
                                                       const protocol::realtime::ChattSyncInfo& m,
                                                       engine::Vector2 position, int32_t chunk) {
    auto it = cachedChatPlayerInfos.find(nickname);
    int32_t previous = -1;
    if (it != cachedChatPlayerInfos.end()) {
        previous = it->second.chunkIndex;
    } else {
        if (cachedChatPlayerInfos.size() >= chatMaxCachedPlayer) return nullptr;
        it = cachedChatPlayerInfos.emplace(nickname, ChatPlayerInfo{}).first;
        it->second.nickname = nickname;
    }
    ChatPlayerInfo& r = it->second;
    r.level = m.Level;
    r.damage = m.Damage;
    r.speed = m.Speed;
    r.position = position;
    r.costumeIndex = m.CostumeIndex;
    r.costumeLevel = m.CostumeLevel;
    r.monsterSlot1IntKey = m.MonsterSlot1_IntKey;
    r.monsterSlot1Level = m.MonsterSlot1_Level;
    r.monsterSlot2IntKey = m.MonsterSlot2_IntKey;
    r.monsterSlot2Level = m.MonsterSlot2_Level;
    r.inBattle = m.BattleType == 1;
    r.chunkIndex = chunk;
    // Every stored message pushes the expiry forward, so a record lapses only after
    // chatPlayerCacheTime without one.
    r.expiryTime = GameUtil::GetElapsedSeconds() + chatPlayerCacheTime;
    // Keeps the chunk index in step with the record: a move from chunk 3 to 5 takes the name out
    // of set 3 and puts it into set 5. A new record starts with previous at -1 and so has no set
    // to leave.
    if (previous != chunk) {
        if (previous >= 0) {
            auto set = chunkChatPlayerNames.find(previous);
            if (set != chunkChatPlayerNames.end()) set->second.erase(nickname);
        }
        if (chunk >= 0) chunkChatPlayerNames[chunk].insert(nickname);
    }
    return &r;
}

ChatPlayerInfo* StageManager::TryGetCachedChatPlayerInfos(const std::string& nickname) {
    auto it = cachedChatPlayerInfos.find(nickname);
    return it == cachedChatPlayerInfos.end() ? nullptr : &it->second;
}

// Spawns at most one object between two SpawnChatPlayer calls, which spreads the cost of
// instantiating a crowd. Once the flag is set or the spawn limit reached, the name waits in the
// queue.
void StageManager::TrySpawnChatPlayer(const ChatPlayerInfo& record) {
    if (!chatPlayerSpawnedThisFrame && static_cast<int>(chatPlayers.size()) < SpawnLimit())
        AddChatOtherPlayerEntity(record);
    else
        pendingChatPlayers.insert(record.nickname);
}

// Builds the object from the template and registers it under the nickname. On failure it returns
// nullptr and leaves both the map and the spawn flag untouched.
OtherPlayer* StageManager::AddChatOtherPlayerEntity(const ChatPlayerInfo& record) {
    const auto* tmpl = LoadOtherPlayerTemplate();
    if (!tmpl) {
        engine::Log::Error("The other player's template {} could not be loaded", otherPlayerPath);
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(*tmpl, engine::Vector3(record.position.x, record.position.y, 0));
    if (!go) return nullptr;
    go->name = record.nickname;
    auto* other = go->GetComponent<OtherPlayer>();
    if (!other) {
        // An instance without the OtherPlayer component would be tracked by nobody, so it is
        // destroyed here.
        engine::Object::Destroy(go);
        return nullptr;
    }
    // Agent and collider are filled in before Initalize runs, and the record's data is applied
    // after it.
    if (!other->agent) other->agent = go->AddComponent<NavMeshAgent2D>();
    if (!other->collider) other->collider = go->GetComponent<engine::CircleCollider2D>();
    other->Initalize();
    other->InitializeChatPlayer(record, StageType::stage);
    chatPlayers[record.nickname] = other;
    chatPlayerSpawnedThisFrame = true;
    return other;
}

// Pushes a message into a living object. The costume and summon setters run only when a value
// differs from what the object holds, so repeated identical messages don't reattach anything.
void StageManager::RefreshChatPlayer(OtherPlayer& o, const protocol::realtime::ChattSyncInfo& m) {
    o.autoMode = m.BattleType == 1;
    o.ResetReviveChatPlayerTime();
    if (m.Damage != o.otherPlayerDamage || m.Speed != o.otherPlayerSpeed) o.RefreshDamage(m.Damage, m.Speed);
    if (m.Level != o.level) o.otherPlayerLevel = m.Level;
    if (m.CostumeIndex != o.AttachCostumeIndex || m.CostumeLevel != o.otherPlayerCostumeLevel) {
        o.SetAttachCosutme_OtherPlayer(m.CostumeIndex, m.CostumeLevel);
        o.otherPlayerCostumeLevel = m.CostumeLevel;
        o.CacheStatAllRefresh();
    }
    if (m.MonsterSlot1_IntKey != o.MonsterSlot1_IntKey || m.MonsterSlot1_Level != o.MonsterSlot1_Level)
        o.SetAttachSummonSlot_ChatPlayer(m.MonsterSlot1_IntKey, m.MonsterSlot1_Level, 0);
    if (m.MonsterSlot2_IntKey != o.MonsterSlot2_IntKey || m.MonsterSlot2_Level != o.MonsterSlot2_Level)
        o.SetAttachSummonSlot_ChatPlayer(m.MonsterSlot2_IntKey, m.MonsterSlot2_Level, 1);
}

// Clears the spawn flag and serves one queued name. While names are waiting the flag is set again
// at once, even if the limit blocks the spawn, so newcomers join the queue instead of overtaking
// it.
void StageManager::SpawnChatPlayer() {
    chatPlayerSpawnedThisFrame = false;
    if (pendingChatPlayers.empty()) return;
    chatPlayerSpawnedThisFrame = true;
    if (static_cast<int>(chatPlayers.size()) >= SpawnLimit()) return;
    auto it = pendingChatPlayers.begin();
    std::advance(it, engine::Random::Range(0, static_cast<int>(pendingChatPlayers.size())));
    // The name is copied because erasing the iterator destroys the string it points to.
    const std::string nickname = *it;
    pendingChatPlayers.erase(it);
    // The record may have expired since the name was queued; the name is then simply dropped.
    if (const ChatPlayerInfo* record = TryGetCachedChatPlayerInfos(nickname)) AddChatOtherPlayerEntity(*record);
}

void StageManager::ChangeLightChunk_ChatPlayer(const std::vector<int32_t>& newChunks,
                                               const std::vector<int32_t>& oldChunks, bool force) {
    const double now = GameUtil::GetElapsedSeconds();
    if (force) {
        // A forced change ends every running keep time, so the next chunk sweep clears those
        // chunks.
        for (auto& [chunk, time] : leftChunkExpiry) time = now;
    } else {
        for (int32_t chunk : oldChunks) leftChunkExpiry[chunk] = now + chatChunkKeepTime;
    }
    // Has to follow the loop above: a chunk in both lists is still current and must not end up
    // with an expiry.
    for (int32_t chunk : newChunks) leftChunkExpiry.erase(chunk);
    for (int32_t chunk : newChunks) {
        auto set = chunkChatPlayerNames.find(chunk);
        if (set == chunkChatPlayerNames.end()) continue;
        const std::vector<std::string> names(set->second.begin(), set->second.end());
        for (const std::string& name : names) {
            if (chatPlayers.count(name) || pendingChatPlayers.count(name)) continue;
            // A chunk set can still hold a name whose record is gone, hence the null check.
            if (const ChatPlayerInfo* record = TryGetCachedChatPlayerInfos(name)) TrySpawnChatPlayer(*record);
        }
    }
}

void StageManager::UpdateChatPlayerCache() {
    const double now = GameUtil::GetElapsedSeconds();
    // Records and left chunks are swept on separate timers, so most calls do no more than two
    // comparisons.
    if (now > nextCacheSweepTime) {
        nextCacheSweepTime = now + chatPlayerCacheSweepTime;
        for (auto it = cachedChatPlayerInfos.begin(); it != cachedChatPlayerInfos.end();) {
            if (it->second.expiryTime >= now) {
                ++it;
                continue;
            }
            const std::string name = it->first;
            if (auto spawned = chatPlayers.find(name); spawned != chatPlayers.end() && spawned->second)
                RemoveChatOtherPlayerEntity(spawned->second.get());
            if (auto set = chunkChatPlayerNames.find(it->second.chunkIndex); set != chunkChatPlayerNames.end())
                set->second.erase(name);
            it = cachedChatPlayerInfos.erase(it);
        }
    }
    if (now > nextChunkSweepTime) {
        nextChunkSweepTime = now + chatChunkSweepTime;
        for (auto it = leftChunkExpiry.begin(); it != leftChunkExpiry.end();) {
            if (it->second > now) {
                ++it;
                continue;
            }
            if (auto set = chunkChatPlayerNames.find(it->first); set != chunkChatPlayerNames.end()) {
                // Only objects are removed here, and party members keep theirs. The records stay
                // cached for a return to the chunk.
                for (const std::string& name : std::vector<std::string>(set->second.begin(), set->second.end())) {
                    auto spawned = chatPlayers.find(name);
                    if (spawned == chatPlayers.end() || !spawned->second) continue;
                    if (!spawned->second->IsLocalPlayerParty()) RemoveChatOtherPlayerEntity(spawned->second.get());
                }
            }
            it = leftChunkExpiry.erase(it);
        }
    }
}

void StageManager::ShowChatPlayerSpeechBubble(const std::string& nickname, const std::string& text) {
    if (nickname == MyNickName()) return;
    auto it = chatPlayers.find(nickname);
    if (it == chatPlayers.end() || !it->second) return;
    OtherPlayer* other = it->second.get();
    if (other->gameObject()->name != nickname || !other->IsPlayerInsideRange()) return;
    other->ShowSpeechBubble(text, false, 0.0f);
}

// Hands out the limited active slots and returns whether the nickname holds one. Asking again with
// a slot costs nothing; with a limit of 50, a 51st name gets false until another is released.
bool StageManager::ActiveChatPlayerEntity(const std::string& nickname, bool active) {
    if (!active) {
        activeChatPlayers.erase(nickname);
        return false;
    }
    if (activeChatPlayers.count(nickname)) return true;
    if (static_cast<int>(activeChatPlayers.size()) >= ActiveLimit()) return false;
    activeChatPlayers.insert(nickname);
    return true;
}

void StageManager::ReleaseChatPlayerName(const std::string& nickname, const OtherPlayer* player) {
    activeChatPlayers.erase(nickname);
    auto it = chatPlayers.find(nickname);
    // The entry is erased only if it is dead or belongs to this very player, so a late release
    // can't unregister a newer object of the same name.
    if (it != chatPlayers.end() && (!it->second || it->second.get() == player)) chatPlayers.erase(it);
}

void StageManager::RemoveChatOtherPlayerEntity(OtherPlayer* player) {
    if (!player) return;
    // The lookup uses playerName, which must match the key used at spawn. Releasing comes before
    // destruction so the map never keeps the destroyed player.
    ReleaseChatPlayerName(player->playerName, player);
    player->DestroyObject();
}

// Without party status the usual chunk rule applies again: the object stays only in a current
// chunk or one whose keep time is running.
void StageManager::TryRemoveKickPartyMember(OtherPlayer* player) {
    if (!player || !IsStageMode()) return;
    const MapCustomColliderController& map = MapCustomColliderController::Instance();
    const int32_t chunk = map.GetLightChunkIndexToPosition(player->transform()->position());
    if (!map.ContainCurrentLightChunkIndexe(chunk) && (chunk < 1 || !leftChunkExpiry.count(chunk)))
        RemoveChatOtherPlayerEntity(player);
}

void StageManager::ClearChatPlayer() {
    // Pointers are gathered first because each removal erases from chatPlayers, which would
    // invalidate a loop running over it.
    std::vector<OtherPlayer*> all;
    for (auto& [name, ref] : chatPlayers)
        if (ref) all.push_back(ref.get());
    for (OtherPlayer* p : all) RemoveChatOtherPlayerEntity(p);
    chatPlayers.clear();
    cachedChatPlayerInfos.clear();
    chunkChatPlayerNames.clear();
    leftChunkExpiry.clear();
    pendingChatPlayers.clear();
}

}  // namespace game
