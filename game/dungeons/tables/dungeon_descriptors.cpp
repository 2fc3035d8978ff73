/*
 * Describes how the JSON fields of the dungeon tables map to struct members, with the limits on
 * their values and a text for each field. Every descriptor is built on the first call of its
 * function and shared afterwards. Function-local statics let one descriptor use another while it
 * is being built, whatever the initialization order of the program's files. The dungeon kinds
 * inherit the base descriptor, and reward and trainer rows are nested as struct lists. KindOf in
 * the table loader uses the finished descriptors to read files.
 */
#include "game/dungeons/tables/dungeon_descriptors.hpp"

namespace game {

const RecordDescriptor<ScriptableItemAndAmount>& ScriptableItemAndAmountDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ScriptableItemAndAmount> d("ScriptableItemAndAmount", "an item and a count");
        // Kind and key name an item only as a pair, so both are required.
        d.Field("itemType", &ScriptableItemAndAmount::itemType, "the item's kind").Required();
        d.Field("itemIntKey", &ScriptableItemAndAmount::itemIntKey, "the item's index in the table of its kind")
            .Required();
        d.Field("amount", &ScriptableItemAndAmount::amount, "how many").Min(0);
        return d;
    }();
    return d;
}

const RecordDescriptor<ScriptableDungeonBase>& ScriptableDungeonBaseDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ScriptableDungeonBase> d("ScriptableDungeonBase",
                                                  "what every dungeon table shares; the file name is the asset name");
        // ReadFolder uses "kind" to choose the descriptor before any field is read; it has no
        // member in the struct, so it is allowed here as a bare key.
        d.AllowKey("kind");
        // The dictionary is keyed by this value, and ReadFolder drops a table that repeats one.
        // Being required, it cannot silently stay at the member's default, the smallest int32_t.
        d.Field("_intKey", &ScriptableDungeonBase::_intKey, "the dungeon's key, unique among the dungeon tables")
            .Required();
        d.Field("dungeonType", &ScriptableDungeonBase::dungeonType, "the dungeon's kind").Required();
        d.Field("enterCount", &ScriptableDungeonBase::enterCount, "free entries a day; below 1: not counted");
        d.Field("enableRubyEnter", &ScriptableDungeonBase::enableRubyEnter,
                "entries beyond the free ones may be bought with ruby");
        d.Field("minLevel", &ScriptableDungeonBase::minLevel, "the lowest level that may enter").Min(0);
        d.Field("dungeonIcon", &ScriptableDungeonBase::dungeonIcon, "the dungeon's icon");
        d.Field("rewardIcon", &ScriptableDungeonBase::rewardIcon, "the icon of the dungeon's result popup");
        d.Field("mapIndex", &ScriptableDungeonBase::mapIndex, "the map the dungeon is played on");
        return d;
    }();
    return d;
}

const RecordDescriptor<ScriptableDungeonSummon>& ScriptableDungeonSummonDescriptor() {
    static const auto d = [] {
        // The first argument is also the name that files give in "kind", since KindOf registers
        // the reader under d.name(). Renaming it means changing the files too.
        RecordDescriptor<ScriptableDungeonSummon> d("ScriptableDungeonSummon", "the summon dungeon (key 3)");
        d.Inherit(ScriptableDungeonBaseDescriptor());
        d.Field("summonDungeonItemIcon", &ScriptableDungeonSummon::summonDungeonItemIcon,
                "the icon of the summon dungeon item");
        return d;
    }();
    return d;
}

namespace {

const RecordDescriptor<DungeonDamageRaceRewardInfo>& RaceRewardDescriptor() {
    static const auto d = [] {
        RecordDescriptor<DungeonDamageRaceRewardInfo> d("DungeonDamageRaceRewardInfo",
                                                        "a season reward row: a rank row or a percentage row");
        // One struct serves both row forms, told apart by which of rank and percent is 0. A row
        // for the first ten places has rank 10 and percent 0; a row for the top 5% has rank 0 and
        // percent 5.
        d.Field("rank", &DungeonDamageRaceRewardInfo::rank, "lowest rank covered; 0 in a percentage row").Min(0);
        d.Field("percent", &DungeonDamageRaceRewardInfo::percent, "upper bound of the top share; 0 in a rank row")
            .Range(0.0f, 100.0f);
        d.Field("reward", &DungeonDamageRaceRewardInfo::reward, "ruby granted").Min(0);
        return d;
    }();
    return d;
}

const RecordDescriptor<DungeonTowerInfo>& TowerInfoDescriptor() {
    static const auto d = [] {
        RecordDescriptor<DungeonTowerInfo> d("DungeonTowerInfo", "one trainer and its formation");
        // Above excludes the bound itself, so a power of 0 is rejected, unlike the Min(0) fields,
        // which accept it.
        d.Field("power", &DungeonTowerInfo::power, "strength factor of the formation's monsters").Above(0.0f);
        // Positive keys are looked up later by CheckDungeonContent, as a descriptor sees just its
        // own record.
        d.Field("groupInfo", &DungeonTowerInfo::groupInfo, "custom monster key per cell of a 3 x 3 grid; 0: empty");
        d.StructList("rewardInfos", &DungeonTowerInfo::rewardInfos, ScriptableItemAndAmountDescriptor(),
                     "a reward list the record carries; the fight's end does not read it");
        return d;
    }();
    return d;
}

const RecordDescriptor<DungeonPvpRewardInfo>& PvpRewardDescriptor() {
    static const auto d = [] {
        RecordDescriptor<DungeonPvpRewardInfo> d("DungeonPvpRewardInfo", "a season rank reward row");
        // Neither field is required or bounded here, in contrast to the damage race rows.
        d.Field("rank", &DungeonPvpRewardInfo::rank, "the place the row stands for");
        d.Field("reward", &DungeonPvpRewardInfo::reward, "the amount shown");
        return d;
    }();
    return d;
}

}  // namespace

const RecordDescriptor<ScriptableDungeonDamageRace>& ScriptableDungeonDamageRaceDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ScriptableDungeonDamageRace> d("ScriptableDungeonDamageRace", "the damage race (key 1)");
        d.Inherit(ScriptableDungeonBaseDescriptor());
        // Order matters because the rows are tried in turn: a row for rank 10 placed before one
        // for rank 3 would take the places meant for the latter. The table must carry the list
        // with at least one row.
        d.StructList("rankRewardInfos", &ScriptableDungeonDamageRace::rankRewardInfos, RaceRewardDescriptor(),
                     "season rewards, tried in order: rank rows best first, then percentage rows smallest first")
            .Required()
            .NotEmpty();
        return d;
    }();
    return d;
}

const RecordDescriptor<ScriptableDungeonTrainer>& ScriptableDungeonTrainerDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ScriptableDungeonTrainer> d("ScriptableDungeonTrainer", "the trainer ladder (key 4)");
        d.Inherit(ScriptableDungeonBaseDescriptor());
        // Icons and trainers are matched by index, so inserting a trainer in the middle of infos
        // calls for the same insertion here. The text terms checked by CheckDungeonContent follow
        // these indices as well.
        d.Field("itemIcons", &ScriptableDungeonTrainer::itemIcons, "entry i: the icon of trainer i's item");
        d.StructList("infos", &ScriptableDungeonTrainer::infos, TowerInfoDescriptor(), "the trainers, first first");
        return d;
    }();
    return d;
}

const RecordDescriptor<ScriptableDungeonPvp>& ScriptableDungeonPvpDescriptor() {
    static const auto d = [] {
        RecordDescriptor<ScriptableDungeonPvp> d("ScriptableDungeonPvp", "the PvP dungeon (key 2)");
        d.Inherit(ScriptableDungeonBaseDescriptor());
        // Unlike the damage race list, this one may be left out or empty.
        d.StructList("rankRewardInfos", &ScriptableDungeonPvp::rankRewardInfos, PvpRewardDescriptor(),
                     "season rank rewards as the PvP popup lists them");
        return d;
    }();
    return d;
}

}  // namespace game
