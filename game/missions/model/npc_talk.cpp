// The NPC's talk: the dialogues that start and end missions, with the jobs and rewards offered beside them.

#include <algorithm>
#include <limits>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/chat/scriptable_emoji.hpp"
#include "game/core/entity/speech_bubble_controller.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/core/player/player_control_state.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/core/screens/term_message.hpp"
#include "game/data/dialogue_request.hpp"
#include "game/data/game_util.hpp"
#include "game/data/mission_item_kinds.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/data/scriptable_dialogue.hpp"
#include "game/missions/tables/scriptable_mission.hpp"
#include "game/missions/tables/scriptable_mission_item.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/props/prop.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/town/npc.hpp"
#include "game/town/scriptable_npc.hpp"

// What an NPC has to say to the local player: its mark over the head, whether it offers the talk button, and the
// choices of its dialogue (guide talk, talk tasks, completions, missions to start and its job).

namespace game {

namespace {

using Mark = Npc::NpcMarkState;

// Gives null for a slot without an item and for an item of another kind.
const TalkMissionItemInfo* TalkItemOf(const ProgressMissionSlot& slot) {
    return dynamic_cast<const TalkMissionItemInfo*>(slot.MissionItemInfo());
}

// Looks at the first slot only; a guide item further down the list is not found.
const GuideMissionItemInfo* MainGuideItem(Player& player) {
    if (player.progressMissions.empty()) return nullptr;
    return dynamic_cast<const GuideMissionItemInfo*>(player.progressMissions[0].MissionItemInfo());
}

// Returns the screens only when they can show a dialogue, so callers need a single null test.
GameScreens* Dialogue() {
    GameScreens* screens = GameScreens::Installed();
    return screens && screens->HasDialogue() ? screens : nullptr;
}

}  // namespace

// OnClickTalk shows one of these at random when the NPC has nothing to offer.
const std::array<std::string_view, 3> Npc::NoDialogueMessageTerms{"UIConst_Dialogue_04", "UIConst_Dialogue_05",
                                                                  "UIConst_Dialogue_06"};
// AddJobOptions picks the row by the portal's second job value. Rows 0 and 2 use the same dialogue
// whether the portal is open or closed.
const std::array<Npc::PortalDialogueRow, 3> Npc::PortalDialogueTable{{{15, 15}, {41, 43}, {59, 59}}};
// Must stay sorted by rising limit, because BuildMysteryOption takes the first row whose limit is
// above the summon count. The last row is the one that gives the reward.
const std::array<Npc::MysteryDialogueRow, 5> Npc::MysteryDialogueTable{
    {{61, 30}, {63, 60}, {65, 90}, {67, 99}, {69, 100}}};

// Grade 0 gives 60 and 48, grade 9 gives 240 and 57. AddJobOptions lets only grades 0 to 9 through
// to this formula.
Npc::TrainerStepRow Npc::TrainerStep(int32_t grade) { return {60 + 20 * grade, 48 + grade}; }

// True when a finished item is to be reported to this NPC. OnClickTalk builds its completion
// entries by the same test, so the two must change together or the mark promises an entry that is
// not there.
bool Npc::HasMissionToEnd(Player& player) const {
    if (!npcInfo) return false;
    for (const ProgressMissionSlot& slot : player.progressMissions) {
        const BaseMissionItemInfo* item = slot.MissionItemInfo();
        if (item && slot.Progress >= item->goal && item->talkCompleted && item->endNpc == GetIntKey()) return true;
    }
    return false;
}

// Looks for a talk item aimed at this NPC that has no progress yet.
bool Npc::HasTalkMission(Player& player) {
    if (!npcInfo) return false;
    for (const ProgressMissionSlot& slot : player.progressMissions) {
        const TalkMissionItemInfo* talk = TalkItemOf(slot);
        if (talk && slot.Progress <= 0 && talk->npcIntKey == GetIntKey()) return true;
    }
    return false;
}

// One acceptable mission is enough for the mark; OnClickTalk later lists all that pass the same
// CanAccept test.
bool Npc::HasMissionToStart(Player& player) const {
    if (!npcInfo) return false;
    const ScriptableMission& table = ScriptableMission::Instance();
    auto it = table.missionStartNpcDict.find(GetIntKey());
    if (it == table.missionStartNpcDict.end()) return false;
    for (const BaseMissionInfo* mission : it->second)
        if (table.CanAccept(player, *mission, true)) return true;
    return false;
}

// Tells whether the job can be offered. The flag check matters for portals alone: with it set, a
// portal may be offered although it is closed at the moment.
bool Npc::IsJobAvailable(Player& player, bool check) const {
    if (!npcInfo) return false;
    const std::vector<int32_t>& values = npcInfo->jobValues;
    switch (npcInfo->jobType) {
        case NpcJobType::none:
            return false;
        case NpcJobType::mystery:
            // The mystery job ends once the player owns the monster it gives.
            return !player.FindSummonSlot(mysteryMonsterKey);
        case NpcJobType::portal:
            if (values.empty()) return false;
            // A portal with a third value other than 1 is offered even while closed, so that its
            // closed dialogue can be shown. With values {7, 1, 0}, check true returns true here,
            // while check false goes on to ask the StageManager.
            if (values.size() >= 3 && check && values[2] != 1) return true;
            return StageManager::Instance().EnableEnterDefaultField(values[0], false, false);
        // Job types without a condition of their own are open at any time.
        default:
            return true;
    }
}

// Picks one mark by rank: a mission to end comes before a talk, then a mission to start, then the
// job. Other methods read the stored missionMark, so this must run after a change in missions and
// before they are asked.
void Npc::RefreshMissionState() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    if (!npcInfo)
        missionMark = Mark::none;
    else if (HasMissionToEnd(*player))
        missionMark = Mark::end;
    else if (HasTalkMission(*player))
        missionMark = Mark::talk;
    else if (HasMissionToStart(*player))
        missionMark = Mark::start;
    else if (GetJobType() != NpcJobType::none && IsJobAvailable(*player, true))
        missionMark = Mark::job;
    else
        missionMark = Mark::none;
    ApplyMissionMark();
}

// Shows the stored mark and does not work it out anew. Start, end and talk share the emoji object,
// while the job has its own icon, so showing one side must hide the other.
void Npc::ApplyMissionMark() {
    int32_t emoji = 0;
    switch (missionMark) {
        case Mark::start:
            emoji = 3;
            break;
        case Mark::end:
            emoji = 1;
            break;
        case Mark::talk:
            emoji = 2;
            break;
        default:
            break;
    }
    // Zero means that the mark has no emoji; then the emoji is hidden and the job icon shows only
    // for the job mark.
    if (emoji > 0) {
        if (obj_emoji) obj_emoji->SetActive(true);
        if (obj_jobIcon) obj_jobIcon->SetActive(false);
        const SpriteRef* sprite = ScriptableEmoji::Instance().GetEmojiSprite(emoji);
        // A missing sprite sets an empty reference, so the picture of the previous mark does not
        // stay on.
        if (emojiRenderer) emojiRenderer->SetSprite(sprite ? sprite->reference : std::string());
        return;
    }
    if (obj_emoji) obj_emoji->SetActive(false);
    if (obj_jobIcon) obj_jobIcon->SetActive(missionMark == Mark::job);
}

// Hides the mark while a speech bubble is up. missionMark is left untouched, so once the bubble is
// gone ApplyMissionMark can bring the same mark back.
void Npc::RefreshMarkVisibility() {
    if (missionMark == Mark::none || !speechBubbleController) return;
    if (speechBubbleController->IsShowSpeechBubble()) {
        if (obj_emoji && obj_emoji->activeSelf()) obj_emoji->SetActive(false);
        if (obj_jobIcon) obj_jobIcon->SetActive(false);
        return;
    }
    ApplyMissionMark();
}

// Decides whether the talk button is offered. It trusts the stored mark first, then asks for the
// job, and last checks whether the player's guide step is meant for this NPC; a guide step has no
// mark of its own.
bool Npc::HasNPCDialogue(Player& player) {
    if (missionMark != Mark::none) return true;
    if (GetJobType() != NpcJobType::none && IsJobAvailable(player, true)) return true;
    if (!npcInfo || npcInfo->npcGuideType == GuideType::None) return false;
    const GuideMissionItemInfo* guide = MainGuideItem(player);
    return guide && guide->guideType == static_cast<int32_t>(npcInfo->npcGuideType);
}

void Npc::SetPlayerContact(bool touching, bool) {
    GameScreens* controller = GameScreens::Installed();
    // Stored before the test for screens, so RefreshPlayerContact knows about the contact even if
    // no screens were installed at this moment.
    playerTouching_ = touching;
    if (!controller) return;
    if (!touching) {
        // Leaving is reported without asking for a dialogue, since the NPC may have been offered
        // earlier and run out of things to say since then.
        controller->ExitNpcCollider(this);
        return;
    }
    Player* player = Player::localPlayer.get();
    if (player && HasNPCDialogue(*player)) controller->EnterNpcCollider(this);
}

// Corrects the offer while the player stands still in the talk area, where no new trigger event
// would come. It acts only when the offer and the dialogue state differ, so repeated calls do not
// enter the NPC twice.
void Npc::RefreshPlayerContact() {
    if (!playerTouching_) return;
    GameScreens* controller = GameScreens::Installed();
    Player* player = Player::localPlayer.get();
    if (!controller || !player) return;
    const bool offered = controller->OffersNpc(this);
    const bool dialogue = HasNPCDialogue(*player);
    if (dialogue && !offered)
        controller->EnterNpcCollider(this);
    else if (!dialogue && offered)
        controller->RemoveCachedCollisionInfo(this);
}

// Withdraws the offer when nothing is left to say. It reads missionMark through HasNPCDialogue, so
// RefreshMissionState has to run first; with an old mark the offer would stay.
void Npc::ResetCollision() {
    Player* player = Player::localPlayer.get();
    if (player && HasNPCDialogue(*player)) return;
    if (GameScreens* screens = GameScreens::Installed()) screens->RemoveCachedCollisionInfo(this);
}

void Npc::OnTalkAreaEnter(engine::Collider2D& other) {
    Player* player = Player::localPlayer.get();
    // Compares addresses, so other players and monsters in the area are ignored.
    if (player && player->collider && player->collider.get() == &other) SetPlayerContact(true, false);
}

void Npc::OnTalkAreaExit(engine::Collider2D& other) {
    Player* player = Player::localPlayer.get();
    if (player && player->collider && player->collider.get() == &other) SetPlayerContact(false, false);
}

// Builds the entry that finishes an item. Item and dialogue are passed as keys, so the entry does
// not depend on the progress slot, which may be gone when the choice is made.
DialogueEntry Npc::BuildMissionCompleteOption(Player& player, int32_t itemKey, int32_t dialogueKey) {
    engine::Ref<Npc> self(this);
    engine::Ref<Player> who(&player);
    DialogueEntry entry;
    entry.dialogueKey = dialogueKey;
    entry.onEvent = [self, who, itemKey](int32_t eventIndex) {
        // The choice comes later than this call, so NPC and player are held as references and
        // tested before use.
        if (!self || !who) return;
        // Event indices of choices begin at startSelectIndex; taking it off gives the choice from
        // 0. An event of startSelectIndex + 2 thus reports choice 2.
        who->MissionComplete(itemKey, eventIndex - DialogueRequest::startSelectIndex, true);
        self->RefreshMissionState();
        self->ResetCollision();
    };
    entry.onDetail = [itemKey](int32_t eventIndex) {
        if (GameScreens* screens = GameScreens::Installed())
            screens->OpenDialogueDetailMission(itemKey, eventIndex - DialogueRequest::startSelectIndex);
    };
    return entry;
}

// Follows a talk whose item ends at the same NPC, so the player can finish it without clicking
// again. An end dialogue missing from the table opens nothing.
void Npc::OpenMissionEndDialogue(Player& player, const TalkMissionItemInfo& item) {
    GameScreens* window = Dialogue();
    if (!window || !ScriptableDialogue::Instance().Contains(item.endDialogue)) return;
    DialogueRequest request;
    // Takes over the line shown last, and typing is off below, so the text stands still while the
    // choices change.
    request.messages = {window->LastDialogueLine()};
    request.showDetailButtons = true;
    request.entries.push_back(BuildMissionCompleteOption(player, item.intKey, item.endDialogue));
    OpenDialogue(std::move(request), false);
}

// Adds name, portrait and idle time to a request and hands it to the window. Without a window the
// request is dropped.
void Npc::OpenDialogue(DialogueRequest request, bool typing) {
    GameScreens* window = Dialogue();
    if (!window) return;
    std::vector<const engine::Sprite*> portrait;
    if (npcInfo && npcInfo->spriteData)
        for (const SpriteRef& s : npcInfo->spriteData->spriteInfos[0].sprites)
            if (const engine::Sprite* sprite = engine::LoadSprite(s.reference)) portrait.push_back(sprite);
    window->OpenNpcDialogue(GetName(), std::move(request), std::move(portrait), npcInfo ? npcInfo->idleTime : 0, true,
                            typing);
}

// Collects what the NPC can offer into one request, in a fixed order: guide, talk tasks,
// completions, missions to start, job. The order of the pushes is the order of the entries, and
// the window opens once at the end.
void Npc::OnClickTalk() {
    Player* player = Player::localPlayer.get();
    if (!player || !npcInfo) return;
    // The button may still be there after the last offer is gone; the click then gets a short
    // message and ends the contact.
    if (!HasNPCDialogue(*player)) {
        const auto& terms = NoDialogueMessageTerms;
        // The size is passed as the upper bound, so the index relies on Range leaving that bound
        // out.
        const std::string_view term =
            terms[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(terms.size())))];
        ShowTermMessage(term);
        SetPlayerContact(false, false);
        return;
    }
    engine::Ref<Npc> self(this);
    engine::Ref<Player> who(player);
    DialogueRequest request;
    if (const DialogueStartMessageInfo* start = ScriptableNpc::GetDialogueStartMessage(npcInfo->speechType)) {
        const auto& lines = start->messageKeys;
        if (lines.size() == 1)
            request.messages = {lines.front()};
        else if (lines.size() > 1)
            request.messages = {lines[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(lines.size())))]};
    }
    // Guide talk.
    if (npcInfo->npcGuideType != GuideType::None) {
        const GuideMissionItemInfo* guide = MainGuideItem(*player);
        if (guide && guide->guideType == static_cast<int32_t>(npcInfo->npcGuideType)) {
            DialogueEntry entry;
            // Only NPCTalk brings its own dialogue; other guide types send key 0.
            entry.dialogueKey = npcInfo->npcGuideType == GuideType::NPCTalk ? guideTalkDialogueKey : 0;
            const int32_t guideType = static_cast<int32_t>(npcInfo->npcGuideType);
            entry.onEvent = [self, guideType](int32_t eventIndex) {
                if (!self) return;
                GameScreens* screens = GameScreens::Installed();
                if (!screens) return;
                screens->CompleteNpcTalkGuide(guideType, eventIndex - DialogueRequest::startSelectIndex);
                // The guide step is over, so the remembered contacts are dropped after it is
                // completed.
                screens->ClearCachedCollisions();
            };
            request.entries.push_back(std::move(entry));
        }
    }
    // Talk tasks, from the last to the first; talking may complete items, so the list is read again each step.
    for (size_t i = player->progressMissions.size(); i-- > 0;) {
        if (i >= player->progressMissions.size()) continue;
        const ProgressMissionSlot& slot = player->progressMissions[i];
        const TalkMissionItemInfo* talk = TalkItemOf(slot);
        // Items that already reached their goal are left to the completion loop below.
        if (!talk || talk->npcIntKey != GetIntKey() || slot.Progress >= talk->goal) continue;
        if (talk->useDialogue) {
            // True when this NPC also takes the report. The window then stays open after the
            // choice, because OpenMissionEndDialogue fills it again.
            const bool continues = talk->talkCompleted && talk->endNpc == GetIntKey();
            DialogueEntry entry;
            entry.dialogueKey = talk->dialogueIntKey;
            entry.closeOnEvent = !continues;
            entry.onEvent = [self, who, talk, continues](int32_t) {
                if (!self || !who) return;
                // The talk counts first, then the mark is read again, and only then comes the
                // follow-up, which relies on the new state.
                talk->OnTalkNpc(*who, *self);
                self->RefreshMissionState();
                if (continues)
                    self->OpenMissionEndDialogue(*who, *talk);
                else
                    self->ResetCollision();
            };
            request.entries.push_back(std::move(entry));
        } else {
            // Without a dialogue the click itself counts as the talk. This can change the list, so
            // slot must not be used after the call.
            talk->OnTalkNpc(*player, *this);
        }
    }
    // Completions, in list order.
    for (size_t i = 0; i < player->progressMissions.size(); ++i) {
        const ProgressMissionSlot& slot = player->progressMissions[i];
        const BaseMissionItemInfo* item = slot.MissionItemInfo();
        if (item && slot.Progress >= item->goal && item->talkCompleted && item->endNpc == GetIntKey())
            request.entries.push_back(BuildMissionCompleteOption(*player, item->intKey, item->endDialogue));
    }
    // Missions to start.
    const ScriptableMission& missions = ScriptableMission::Instance();
    if (auto it = missions.missionStartNpcDict.find(GetIntKey()); it != missions.missionStartNpcDict.end()) {
        for (const BaseMissionInfo* mission : it->second) {
            if (!missions.CanAccept(*player, *mission, true)) continue;
            const auto* sub = dynamic_cast<const SubMissionInfo*>(mission);
            DialogueEntry entry;
            // Only a SubMissionInfo has a start dialogue; another kind of mission goes out with
            // key 0.
            entry.dialogueKey = sub ? sub->startDialogue : 0;
            const int32_t missionKey = mission->intKey;
            entry.onEvent = [self, missionKey](int32_t) {
                GameScreens* screens = GameScreens::Installed();
                if (self && screens) screens->OpenSubMission(missionKey, self.get());
            };
            request.entries.push_back(std::move(entry));
        }
    }
    AddJobOptions(*player, request);
    OpenDialogue(std::move(request), true);
    // Reached even if no window was there, since OpenDialogue does not report back.
    if (PlayerControlState::IsSkillAuto) PlayerControlState::CancelAutoMode();
}

// Adds the entries of the NPC's job. npcInfo is used without a test, so the caller must have
// checked it, as OnClickTalk does.
void Npc::AddJobOptions(Player& player, DialogueRequest& request) {
    engine::Ref<Npc> self(this);
    engine::Ref<Player> who(&player);
    const std::vector<int32_t>& values = npcInfo->jobValues;
    switch (npcInfo->jobType) {
        case NpcJobType::shop: {
            // The values are copied into the callback, so it does not hold on to the local
            // reference.
            request.entries.push_back({shopDialogueKey, [self, values](int32_t) {
                                           GameScreens* screens = GameScreens::Installed();
                                           if (self && screens) screens->OpenNpcShop(values);
                                       }});
            break;
        }
        case NpcJobType::initStat:
            request.entries.push_back({initStatDialogueKey, [who](int32_t) {
                                           if (who) who->ResetStatPoint();
                                       }});
            break;
        case NpcJobType::savePoint:
            request.entries.push_back({savePointDialogueKey, [self, who](int32_t) {
                                           if (self && who) self->SavePointAction(*who);
                                       }});
            break;
        case NpcJobType::portal: {
            if (values.empty() || !IsJobAvailable(player, true)) break;
            // A missing second value or one outside 0 to 2 falls back to row 0: {7, 1} uses row 1,
            // {7, 5} uses row 0.
            const int32_t row = values.size() >= 2 && values[1] >= 0 && values[1] <= 2 ? values[1] : 0;
            const PortalDialogueRow& dialogues = PortalDialogueTable[static_cast<size_t>(row)];
            // The test above used check true and may have let a closed portal through. This one
            // asks for the real state and picks the dialogue by it.
            const int32_t key = IsJobAvailable(player, false) ? dialogues.openDialogue : dialogues.closedDialogue;
            const int32_t field = values[0];
            request.entries.push_back(
                {key, [field](int32_t) { StageManager::Instance().EnterDefaultField(field, false, false); }});
            break;
        }
        case NpcJobType::trainer: {
            if (values.empty()) break;
            // The first value is the grade this trainer is for; it is compared with the player's
            // grade to choose the dialogue.
            const int32_t t = values[0], g = player.TamerGrade;
            if (g >= 10 || g < 0) break;
            int32_t key = 0;
            std::function<void(int32_t)> action;
            // A trainer of grade 3 offers the dungeon to a player of grade 3, with level 120 as
            // the line between the two dialogues. A player of grade 2 gets wait dialogue 50, and
            // one of grade 4 the passed dialogue, both without an action.
            if (t == g) {
                key = player.level < TrainerStep(g).requiredLevel ? trainerLowDialogueKey : trainerReadyDialogueKey;
                action = [t](int32_t) { StageManager::Instance().StartTrainerDungeon(t); };
            } else if (t > g) {
                key = TrainerStep(g).waitDialogue;
            } else {
                key = trainerPassedDialogueKey;
            }
            if (key > 0) request.entries.push_back({key, action});
            break;
        }
        case NpcJobType::ship:
            request.entries.push_back({shipDialogueKey, [](int32_t) {
                                           if (GameScreens* screens = GameScreens::Installed())
                                               screens->OpenFieldDungeon();
                                       }});
            // A second entry without a callback, so choosing it runs nothing from here.
            request.entries.push_back({shipCloseDialogueKey, nullptr});
            break;
        case NpcJobType::mystery:
            if (auto entry = BuildMysteryOption(player)) request.entries.push_back(std::move(*entry));
            break;
        case NpcJobType::none:
            break;
    }
}

// Restores the player and the summons that are out, using the current stage type for both, and
// then makes this NPC the respawn point.
void Npc::SavePointAction(Player& player) {
    const StageType stage = StageManager::Instance().currentStageType;
    player.ResetHpMp(stage);
    for (const engine::Ref<Summon>& summon : player.spawnSummons)
        if (summon) summon->ResetHpMp(stage);
    // Without a positive key there is nothing to respawn at, so the old respawn point stays; the
    // healing and the sleep effect still happen.
    if (GetIntKey() > 0) {
        player.respawnKey = GetIntKey() + ScriptablePropGateRespawnBase;
        ShowTermMessage("PropGate_10");
    }
    if (GameScreens* screens = GameScreens::Installed()) screens->OpenSleepEffect();
}

// Chooses the dialogue by how many summons the player has; only the last row carries an event.
std::optional<DialogueEntry> Npc::BuildMysteryOption(Player& player) {
    const size_t n = player.summons.size();
    for (size_t r = 0; r < MysteryDialogueTable.size(); ++r) {
        const MysteryDialogueRow& row = MysteryDialogueTable[r];
        // A count equal to the limit already moves on: 29 summons take the first row, 30 the
        // second, 99 the last. With 100 no row is left and no entry is added.
        if (static_cast<size_t>(row.summonCountLimit) <= n) continue;
        DialogueEntry entry;
        entry.dialogueKey = row.dialogue;
        if (r + 1 == MysteryDialogueTable.size()) {
            engine::Ref<Npc> self(this);
            entry.onEvent = [self](int32_t) {
                if (self) self->GiveMysteryReward();
            };
        }
        return entry;
    }
    return std::nullopt;
}

// Checks ownership again, because the dialogue may be answered after the monster was gained in
// another way. A second call after a successful gift ends here as well.
void Npc::GiveMysteryReward() {
    Player* player = Player::localPlayer.get();
    if (!player || player->FindSummonSlot(mysteryMonsterKey)) return;
    const MonsterInfo* info = ScriptableMonster::Instance().GetMonsterInfo(mysteryMonsterKey);
    if (!info) return;
    player->AddSummonItem(*info, 1, true, 0, true);
    // The job stops being available once the monster is owned, so the mark is refreshed before the
    // offer is withdrawn.
    RefreshMissionState();
    ResetCollision();
}

// Registers for the events that can change the mark. UnsubscribeMissionEvents must list the same
// pairs of message and method, or the hub would keep a callback into this NPC.
void Npc::SubscribeMissionEvents() {
    ObserverManager& hub = ObserverManager::Instance();
    hub.AddObserver<PlayerLevelMessage>({this, &Npc::OnLevelChanged});
    hub.AddObserver<MissionAcceptMessage>({this, &Npc::OnTalkMissionAccepted});
    hub.AddObserver<MissionCompleteMessage>({this, &Npc::OnTalkMissionCompleted});
    hub.AddObserver<MissionClearMessage>({this, &Npc::OnMissionItemCompleted});
    hub.AddObserver<MissionCancelMessage>({this, &Npc::OnSubMissionRemoved});
}

void Npc::UnsubscribeMissionEvents() {
    // If the hub is already gone, there is nothing left to remove the observers from.
    if (ObserverManager::IsInstanceNull()) return;
    ObserverManager& hub = ObserverManager::Instance();
    hub.RemoveObserver<PlayerLevelMessage>({this, &Npc::OnLevelChanged});
    hub.RemoveObserver<MissionAcceptMessage>({this, &Npc::OnTalkMissionAccepted});
    hub.RemoveObserver<MissionCompleteMessage>({this, &Npc::OnTalkMissionCompleted});
    hub.RemoveObserver<MissionClearMessage>({this, &Npc::OnMissionItemCompleted});
    hub.RemoveObserver<MissionCancelMessage>({this, &Npc::OnSubMissionRemoved});
}

// Skips NPCs that start no missions, which keeps a level-up from refreshing each NPC in town.
void Npc::OnLevelChanged(const PlayerLevelMessage&) {
    if (ScriptableMission::Instance().missionStartNpcDict.contains(GetIntKey())) RefreshMissionState();
}

// The message carries an item key; only the NPC that the item wants to be talked to reacts. An
// unknown key or another kind of item is ignored.
void Npc::OnTalkMissionAccepted(const MissionAcceptMessage& message) {
    const auto* talk =
        dynamic_cast<const TalkMissionItemInfo*>(ScriptableMissionItem::Instance().Find(message.missionItemKey));
    if (talk && talk->npcIntKey == GetIntKey()) RefreshMissionState();
}

// Concerns the NPC that takes the report, because its end mark may now appear or disappear.
void Npc::OnTalkMissionCompleted(const MissionCompleteMessage& message) {
    const BaseMissionItemInfo* item = ScriptableMissionItem::Instance().Find(message.missionItemKey);
    if (item && item->talkCompleted && item->endNpc == GetIntKey()) RefreshMissionState();
}

void Npc::OnMissionItemCompleted(const MissionClearMessage& message) {
    const BaseMissionItemInfo* item = ScriptableMissionItem::Instance().Find(message.missionItemKey);
    if (item && item->talkCompleted && item->endNpc == GetIntKey()) RefreshMissionState();
}

// Goes from the item to its mission and from there to the NPC that starts it, since a cancelled
// mission may be open for acceptance again. Missions that are no SubMissionInfo are passed over.
void Npc::OnSubMissionRemoved(const MissionCancelMessage& message) {
    const BaseMissionItemInfo* item = ScriptableMissionItem::Instance().Find(message.missionItemKey);
    const auto* sub = item ? dynamic_cast<const SubMissionInfo*>(item->GetMissionInfo()) : nullptr;
    if (sub && sub->startNpc == GetIntKey()) RefreshMissionState();
}

// The talk area only passes its trigger events on; the NPC decides whether the collider belongs to
// the local player. An area without an NPC does nothing.
void NpcTalkArea::OnTriggerEnter2D(engine::Collider2D& other) {
    if (npc) npc->OnTalkAreaEnter(other);
}

void NpcTalkArea::OnTriggerExit2D(engine::Collider2D& other) {
    if (npc) npc->OnTalkAreaExit(other);
}

void NpcTalkArea::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("npc", npc);
}

}  // namespace game
