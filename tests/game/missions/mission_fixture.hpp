/*
 * Sets up missions so that a test can drive them through player calls or through taps on the real
 * windows. The constructor builds tables, canvas, manager and screens first, then the player, and
 * finally moves the main line past its guide items. Tests then spawn NPCs and monsters into that
 * world. Tap is the base of the dialogue helpers: SkipToChoices taps through lines, and Choose
 * taps a row and skips what follows.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/content_root.hpp"
#include "engine/assets/game_object_template.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/data/mission_item_kinds.hpp"
#include "game/missions/model/move_mission_point.hpp"
#include "game/missions/tables/scriptable_mission.hpp"
#include "game/missions/tables/scriptable_mission_item.hpp"
#include "game/missions/ui/dialogue/ui_dialogue.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/missions/ui/ui_auto_move_alarm.hpp"
#include "game/missions/ui/ui_dialogue_detail_mission_popup.hpp"
#include "game/missions/ui/ui_mission_success_popup.hpp"
#include "game/missions/ui/ui_sub_mission_popup.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/stage/ui/stage_screens.hpp"
#include "game/stage/ui/ui_world_map.hpp"
#include "game/town/npc.hpp"
#include "game/town/scriptable_npc.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/combat/combat_fixture.hpp"

namespace mission_test {

// A stepped world with the local player, the shipped mission, dialogue and NPC tables, and the UI the missions
// open: the real dialogue window and success banner under a canvas whose event system takes taps.
class MissionTest : public combat_test::CombatTest {
protected:
    MissionTest() {
        game::ScriptableMission::ResetForTests();
        game::ScriptableMissionItem::ResetForTests();
        game::ScriptableNpc::ResetForTests();
        std::vector<std::string> problems;
        game::ScriptableSkill::LoadSkills(engine::ContentRoot().string() + "/skills", problems);
        ui = &engine::ui::UISystem::Install(world->scene());
        engine::ui::Canvas* canvas = engine::ui::Controls::CreateCanvas(world->scene(), "Canvas", {720, 1280}, 1);
        engine::GameObject* host = world->Create("GameUIManager");
        // Has to come before the screens below, which are stored through
        // GameUIManager::Instance().
        manager = host->AddComponent<game::GameUIManager>();
        game::HudScreens::Of(*manager).playerController = host->AddComponent<game::UIPlayerController>();
        game::MissionScreens::Of(*game::GameUIManager::Instance()).dialogue =
            game::UIDialogue::Create(canvas->transform());
        game::MissionScreens::Of(*game::GameUIManager::Instance()).missionSuccessPopup =
            game::UIMissionSuccessPopup::Create(canvas->transform());
        game::MissionScreens::Of(*game::GameUIManager::Instance()).autoMoveAlarm =
            game::UIAutoMoveAlarm::Create(canvas->transform());
        game::MissionScreens::Of(*game::GameUIManager::Instance()).dialogueDetailMissionPopup =
            game::DialogueDetailMissionPopup::Create(canvas->transform());
        game::MissionScreens::Of(*game::GameUIManager::Instance()).subMissionPopup =
            game::UISubMissionPopup::Create(canvas->transform());
        game::StageScreens::Of(*manager).worldMap = host->AddComponent<game::UIWorldMap>();
        player = MakeSettledPlayer();
        SkipGuideItems();
        // Tests hand the player's collider to trigger callbacks, so one is added if the player
        // came without it; an existing collider keeps its own radius.
        if (!player->collider) {
            player->collider = player->gameObject()->AddComponent<engine::CircleCollider2D>();
            player->collider->SetRadius(0.4f);
        }
        // The stage type is written directly, without entering a map.
        StageManager().currentStageType = game::StageType::field;
    }

    // The main line opens with the guide's items; these tests start past them, as a player who skipped the guide.
    void SkipGuideItems() {
        // The slot is fetched again on each pass because finishing an item can put the next one in
        // its place. The loop stops at the first item that is not a guide item, so calling this
        // again later, when a new mission opens with guide items, is fine. The bound of eight and
        // the check on MissionExcute keep it from running on without progress.
        for (int i = 0; i < 8; ++i) {
            game::ProgressMissionSlot* main = player->GetMainMissionSlot();
            if (!main || !dynamic_cast<const game::GuideMissionItemInfo*>(main->MissionItemInfo())) break;
            if (!player->MissionExcute(main->IntKey, 1, false)) break;
        }
    }

    static game::StageManager& StageManager() { return game::StageManager::Instance(); }
    game::UIDialogue& Dialogue() { return *game::MissionScreens::Get().dialogue; }
    game::UIMissionSuccessPopup& Banner() { return *game::MissionScreens::Get().missionSuccessPopup; }

    game::Npc* SpawnNpc(int32_t key, engine::Vector2 at) {
        const game::NpcInfo* info = game::ScriptableNpc::Instance().FindNpcInfo(key);
        EXPECT_NE(info, nullptr) << "NPC " << key;
        const game::ScriptableNpc& table = game::ScriptableNpc::Instance();
        // An NPC with no skills is built from the base template, one with skills from the battle
        // template.
        const engine::GameObjectTemplate* tmpl = info->skillInfos.empty() ? table.baseNpc : table.battleNpc;
        engine::GameObject* go = engine::Instantiate(*tmpl, engine::Vector3(at.x, at.y, 0));
        auto* npc = go->GetComponent<game::Npc>();
        npc->Initalize();
        npc->InitNpcInfo(*info, at);
        return npc;
    }

    // A monster of a custom monster definition, dying to the player's next hit.
    game::Monster* MakeMonster(int32_t customKey, engine::Vector2 at = {3, 0}) {
        auto* m = MakeActor<game::Monster>(at, "Monster");
        // The definition is what tells monster kinds apart for missions: key 1 counts for the
        // slime hunt and key 2 does not.
        m->customMonsterInfo = game::ScriptableCustomMonster::Instance().GetCustomMonsterInfo(customKey);
        // All three health values agree at 5, far below the 1000 that Kill deals, so one hit is
        // enough.
        m->Health = m->baseHealthMax = m->lastHealthMax = 5;
        return m;
    }
    void Kill(game::Monster* m) { player->DealDamageAt(m, player, 0, 1000, 1, 0); }

    // Taps the middle of a visible button through the event system, as a player's tap arrives.
    bool Tap(engine::GameObject* button) {
        // A button under a hidden parent counts as hidden too, so the result is false and no click
        // is sent.
        if (!button || !button->activeInHierarchy()) return false;
        // The click aims at the centre of the button's rectangle, so the layout is brought up to
        // date first; a window opened or filled a moment ago could otherwise be missed.
        ui->ForceUpdateCanvases();
        ui->eventSystem().Click(
            engine::ui::EventSystem::ScreenCenterOf(*button->GetComponent<engine::ui::RectTransform>()));
        // True means that the click was sent, not that the button reacted to it.
        return true;
    }
    // Taps the skip area until choices show or the window closes.
    void SkipToChoices() {
        // Twelve taps at most, so a dialogue that neither closes nor offers a choice cannot hang
        // the test.
        for (int i = 0; i < 12 && Dialogue().isOpen && Dialogue().slots.empty(); ++i)
            Tap(Dialogue().obj_skipButton.get());
    }
    // Taps the choice in the given row, then skips its lines.
    bool Choose(size_t row) {
        SkipToChoices();
        // Covers a row that does not exist as well as a dialogue that ended without offering
        // choices.
        if (row >= Dialogue().slots.size()) return false;
        game::UIDialogueSlot* slot = Dialogue().slots[row].get();
        // A row shows one of two looks. The default look is itself the button, while the detailed
        // one holds its button in a child named btn_select.
        engine::GameObject* button = slot->obj_default->activeSelf()
                                         ? slot->obj_default.get()
                                         : slot->obj_detail->transform()->Find("btn_select")->gameObject();
        if (!Tap(button)) return false;
        // The window may still be open afterwards, so tests that need it closed keep tapping the
        // skip button.
        SkipToChoices();
        return true;
    }
    std::vector<std::string> ChoiceTexts() {
        std::vector<std::string> out;
        // Reads whichever of the two looks is active, by the same check as Choose.
        for (const auto& s : Dialogue().slots)
            out.push_back(s->obj_default->activeSelf() ? s->txt_default->text() : s->txt_detail->text());
        return out;
    }

    engine::ui::UISystem* ui = nullptr;
    game::GameUIManager* manager = nullptr;
    game::Player* player = nullptr;
};

}  // namespace mission_test
