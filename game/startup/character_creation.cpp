/*
 * Prepares a character before its first save and adjusts a loaded one to the service's record.
 * CreateFirstCharacter does not check the name it is given, so NewCharacterName has to approve it
 * beforehand. Creation clones a template, sets the starting values, adds the first monsters and
 * writes the result to the local database. The clone only carries the data and is destroyed
 * afterwards, so play has to load the character from the database.
 */
#include "game/startup/character_creation.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/log/log.hpp"
#include "engine/text/format.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/backend/server_table_util.hpp"
#include "game/core/player/player.hpp"
#include "game/data/character_records.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/save/local_database.hpp"

namespace game {

// Only a typed name is tested for validity; the nick name is taken as it stands. Both must be
// unused: nothing typed with the nick name "Hero" gives "Hero", or nullopt if a "Hero" exists.
std::optional<std::string> NewCharacterName(const std::string& typed, const std::string& nickName) {
    const std::string name = typed.empty() ? nickName : typed;
    const bool refused = !typed.empty() && !GameUtil::IsValidName(typed, 16);
    if (refused || LocalDatabase::CharacterExists(name)) return std::nullopt;
    return name;
}

bool CreateFirstCharacter(const std::string& name) {
    if (!LocalDatabase::GetCharacterNames().empty()) return false;
    std::vector<const Player*> templates = LocalDatabase::GetPlayerTemplates();
    if (templates.empty() || !templates.front()) return false;
    // Works on a copy, so the values set below do not change the template.
    engine::GameObject* go = engine::Instantiate(templates.front()->gameObject());
    Player* p = go ? go->GetComponent<Player>() : nullptr;
    if (!p) {
        // A copy without a Player is of no use and would otherwise stay behind.
        if (go) engine::Object::Destroy(go);
        return false;
    }
    go->name = name;
    p->TamerGrade = 0;
    p->Advance = 0;
    p->level = 1;
    p->LastUptMin = BackEndServerManager::ServerMinutesSince2021();
    // Without costume 1 in the table, no slot is added and the attached index keeps the template's
    // value.
    if (ScriptableCostume::Instance().GetCostumeInfo(1)) {
        CostumeSlot slot;
        slot.Index = 1;
        slot.Level = 1;
        slot.Amount = 1;
        p->costumes.push_back(slot);
        p->AttachCostumeIndex = 1;
    }
    p->WarpPosition({Player::g_CreatePosision.x, Player::g_CreatePosision.y});
    // The character is stored with its first monsters, so no stop in between leaves it without them.
    GiveFirstSummons(*p);
    bool stored = LocalDatabase::RunInTransaction([&] {
        LocalDatabase::InsertCharacter(*p);
        LocalDatabase::SaveCharacter(*p);
    });
    // Destroyed whether or not the store worked; p must not be used after this.
    engine::Object::Destroy(go);
    if (!stored) engine::Log::Error("The new character {} could not be stored.", name);
    return stored;
}

void GiveFirstSummons(Player& tamer) {
    // A tamer who owns no monster yet starts with two: the slime attached, which comes out beside it on the first
    // frames, and a second one waiting at home for the main line's guide to take it along. Later starts keep what
    // the tamer owns and attached.
    if (!tamer.summons.empty()) return;
    ScriptableMonster& monsters = ScriptableMonster::Instance();
    // A key missing from the monster table is skipped without an error.
    for (int32_t key : {1, 4}) {
        if (const MonsterInfo* info = monsters.GetMonsterInfo(key)) tamer.AddSummonItem(*info, 1, false, 0, false);
    }
    tamer.SetAttachSummonSlotItemSetting(0, 1);
}

// Three cases, tested in order: flag 2, any other non-zero flag, then a cloud copy. With flag 0
// and no cloud copy, nothing changes.
void TakeServerRecord(Player& p, const ServerCharacterInfo& info, bool fromCloud, ServerCharacterInfo& kept) {
    if (info.managerForce == 2) {
        // Overwrites without comparing, so values can go up as well as down.
        p.TamerGrade = info.tamerGrade;
        p.Advance = info.advance;
        p.level = info.level;
        p.gold = info.gold;
        p._bmGem = info.bmGem;
        p._freeGem = info.freeGem;
        p.ruby = info.ruby;
        p.gachaLevel = info.gachaLevel;
        p.gachaExp = info.gachaExp;
        p.TotalPayValue = info.totalPayValue;
        p.UseTotalPayValue = info.useTotalPayValue;
        p.enchantStone = info.enchantStone;
        p.StatLevel_Attack = info.statLevelAttack;
        p.StatLevel_HealthMax = info.statLevelHealthMax;
        kept.managerForce = 0;
    } else if (info.managerForce != 0) {
        kept.managerForce = 0;
    } else if (fromCloud) {
        // Logged before the counts change, so the entry still shows the character's own gems.
        ServerTableUtil::InsertGameLog("CloudLoadUser",
                                       engine::Format("LocalGem : {0} / ServerGem : {1} ({2},{3})", p.gem(),
                                                      info.bmGem + info.freeGem, info.bmGem, info.freeGem));
        // Both gem counts are replaced together or not at all. Against 500 local gems, a record of
        // 300 and 100 is taken, while one of 300 and 300 leaves the local pair.
        if (info.bmGem + info.freeGem < p.gem()) {
            p._bmGem = info.bmGem;
            p._freeGem = info.freeGem;
        }
        if (info.ruby < p.ruby) p.ruby = info.ruby;
        // Unlike gems and ruby, gold and the growth values below are taken even when they are
        // higher.
        p.gold = info.gold;
        p.StatLevel_Attack = info.statLevelAttack;
        p.StatLevel_HealthMax = info.statLevelHealthMax;
        p.StatLevel_HealthRecovery = info.statLevelHealthRecovery;
        p.gachaLevel = info.gachaLevel;
        p.gachaExp = info.gachaExp;
        p.TotalPayValue = info.totalPayValue;
        p.UseTotalPayValue = info.useTotalPayValue;
        p.TamerGrade = info.tamerGrade;
        p.Advance = info.advance;
    }
}

}  // namespace game
