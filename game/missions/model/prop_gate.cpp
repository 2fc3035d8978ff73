// A gate opens at a main-story mission and talks through the talk-prop missions, so its rules stand here.

#include "game/props/prop_gate.hpp"

#include <memory>

#include "engine/core/fields.hpp"
#include "game/core/player/player.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/core/screens/term_message.hpp"
#include "game/data/dialogue_request.hpp"
#include "game/data/game_util.hpp"
#include "game/data/mission_item_kinds.hpp"
#include "game/missions/tables/scriptable_mission.hpp"
#include "game/props/scriptable_prop.hpp"
#include "game/stage/stage_manager.hpp"

namespace game {

namespace {

// A null holder means the list has not been built yet, which keeps that state apart from a list
// that was built and came out empty.
std::unique_ptr<std::vector<int32_t>>& Orders() {
    static std::unique_ptr<std::vector<int32_t>> orders;
    return orders;
}

// The main-story order of the player's main-mission slot: 0 without a slot or an item definition.
int32_t MainStoryOrder(const ProgressMissionSlot* slot) {
    if (!slot) return 0;
    const BaseMissionItemInfo* item = slot->MissionItemInfo();
    return item ? ScriptableMission::Instance().GetMainMissionIndex(item->missionIntKey) : 0;
}

}  // namespace

const std::vector<int32_t>& PropGate::GetGateOpenMissionOrders() {
    // The list is built on the first call and then kept. Entry i belongs to
    // gateOpenMissionKeys[i], so the order of the keys must not be disturbed.
    if (!Orders()) {
        auto orders = std::make_unique<std::vector<int32_t>>();
        for (int32_t key : gateOpenMissionKeys)
            orders->push_back(ScriptableMission::Instance().GetMainMissionIndex(key));
        Orders() = std::move(orders);
    }
    return *Orders();
}

// The next lookup builds the list again. A reference handed out by GetGateOpenMissionOrders before
// this call dangles afterwards.
void PropGate::ResetForTests() { Orders().reset(); }

// A position outside the list has no opening mission and counts as open. With orders {3, 7} and
// order 5, position 0 is open (3 <= 5), position 1 is closed (7 > 5) and position 2 is open.
bool PropGate::IsGateOpen(int32_t position, int32_t order) {
    const auto& orders = GetGateOpenMissionOrders();
    return position < 0 || position >= static_cast<int32_t>(orders.size()) ||
           orders[static_cast<size_t>(position)] <= order;
}

void PropGate::OnClickTalk() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    ProgressMissionSlot* main = player->GetMainMissionSlot();
    // A main mission that has not advanced yet and asks for a talk at this very gate goes first:
    // it returns before the gate table is read, so the gate dialogue does not open on that click.
    if (main && main->Progress <= 0) {
        const auto* item = dynamic_cast<const TalkPropMissionItemInfo*>(main->MissionItemInfo());
        if (item && item->isGate && item->propIndex == gateIndex) {
            player->respawnKey = gateIndex;
            ShowTermMessage("PropGate_10");
            item->OnTalkProp(*player, true, gateIndex);
            return;
        }
    }
    const auto& props = ScriptableProp::dict();
    auto it = props.find(PropIntKey);
    const auto* gates = it == props.end() ? nullptr : dynamic_cast<const ScriptablePropGate*>(it->second);
    if (!gates) return;
    const int32_t order = MainStoryOrder(player->GetMainMissionSlot());
    if (IsGateOpen(gateIndex, order)) {
        player->respawnKey = gateIndex;
        ShowTermMessage("PropGate_10");
    } else {
        // A closed gate leaves respawnKey alone, yet its dialogue still opens, since talk missions
        // and other open gates can be offered there.
        ShowTermMessage("PropGate_11");
    }
    OpenGateDialogue(*player, *gates, order);
}

void PropGate::OpenGateDialogue(Player& player, const ScriptablePropGate& gates, int32_t order) {
    DialogueRequest content;
    content.messages = {"PropGate_D1_1"};
    // The entry callbacks run after this method has returned. They hold a Ref to test whether the
    // player still exists, and a copy of gateIndex, so they never reach back into this prop.
    engine::Ref<Player> who(&player);
    const int32_t self = gateIndex;
    // Talking may finish the mission whose slot is being looked at; the list is walked by position and read again
    // after each step.
    for (size_t i = player.progressMissions.size(); i-- > 0;) {
        // One talk may remove more than one slot. If five slots shrink to three during the step at
        // i = 4, i = 3 is skipped and the walk goes on at 2.
        if (i >= player.progressMissions.size()) continue;
        const auto* item = dynamic_cast<const TalkPropMissionItemInfo*>(player.progressMissions[i].MissionItemInfo());
        if (!item || !item->isGate || item->propIndex != self) continue;
        if (item->useDialogue) {
            content.entries.push_back({item->dialogueIntKey, [who, item, self](int32_t) {
                                           if (who) item->OnTalkProp(*who, true, self);
                                       }});
        } else {
            // Missions without a dialogue are carried out at once, even if no screen is installed
            // to show the rest.
            item->OnTalkProp(player, true, item->propIndex);
        }
    }
    for (size_t b = 0; b < gates.gateInfos.size(); ++b) {
        const ScriptablePropGate::GateInfo gate = gates.gateInfos[b];
        if (gate.gateIndex == self) continue;
        if (!IsGateOpen(static_cast<int32_t>(b), order)) continue;
        // The index b is shared by gateInfos, the opening orders and gateDialogueKeys; a gate
        // without a dialogue key of its own is not offered.
        if (b >= gateDialogueKeys.size()) continue;
        content.entries.push_back(
            {gateDialogueKeys[b], [who, gate](int32_t) {
                 if (!who) return;
                 who->respawnKey = gate.gateIndex;
                 StageManager::Instance().EnterStageField({gate.position.x, gate.position.y, 0}, false);
             }});
    }
    content.entries.push_back({closeDialogueKey, nullptr});
    if (GameScreens* screens = GameScreens::Installed())
        screens->OpenPropDialogue(GameUtil::GetLocalizedText("PropGate_09"), std::move(content), true);
}

void PropGate::VisitFields(engine::FieldVisitor& v) {
    Prop::VisitFields(v);
    v.Field("gateIndex", gateIndex);
}

}  // namespace game
