#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/render/camera.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/chat/ui/ui_chatting_simple.hpp"
#include "game/chat/ui/ui_detail_chatting.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/ui_item_setting_popup.hpp"
#include "game/crafting/ui/ui_skill_item_detail_popup.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/dungeons/tables/scriptable_dungeon_kinds.hpp"
#include "game/dungeons/ui/dungeon_screens.hpp"
#include "game/dungeons/ui/ui_bottom_dungeon.hpp"
#include "game/dungeons/ui/ui_dungeon_result_popup.hpp"
#include "game/dungeons/ui/ui_summon_dungeon_popup.hpp"
#include "game/guide/ui/select_controller_tutorial.hpp"
#include "game/missions/model/move_mission_point.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/missions/ui/ui_mission_popup.hpp"
#include "game/missions/ui/ui_mission_popup_detail.hpp"
#include "game/missions/ui/ui_mission_popup_quest.hpp"
#include "game/missions/ui/ui_sub_mission_popup.hpp"
#include "game/monsters/summon.hpp"
#include "game/panel/ui/equip/ui_bottom_equip.hpp"
#include "game/panel/ui/equip/ui_bottom_equip_costume.hpp"
#include "game/panel/ui/equip/ui_bottom_equip_default.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_costume_popup.hpp"
#include "game/panel/ui/popups/ui_equip_popup.hpp"
#include "game/panel/ui/popups/ui_summon_popup.hpp"
#include "game/panel/ui/stat/ui_bottom_stat.hpp"
#include "game/panel/ui/summon/ui_bottom_summon.hpp"
#include "game/props/prop_portal.hpp"
#include "game/props/ui/item_pickup_alarm.hpp"
#include "game/props/ui/prop_screens.hpp"
#include "game/shop/scriptable_shop.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/ui_daily_reward.hpp"
#include "game/shop/ui/ui_gacha_result_popup.hpp"
#include "game/shop/ui/ui_purchase_auth.hpp"
#include "game/shop/ui/ui_shop_gacha.hpp"
#include "game/shop/ui/ui_shop_popup.hpp"
#include "game/shop/ui/ui_shop_tabs.hpp"
#include "game/social/ui/ui_server_guild.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/ui/press_button.hpp"
#include "tests/game/chat/chat_fixture.hpp"
#include "tests/game/startup/guide_action_watch.hpp"
#include "tests/game/startup/main_road_fixture.hpp"

namespace {

using namespace game;

// The whole road of a new player, as one scenario on the game's own play screen: every step a tap on the real
// controls or a key of the game's input, checked on the game's state; then a restart over the same data folder.
// This player follows every guide the main line raises, pressing what each one points at.
class MainRoadScenarioTest : public road_test::MainRoadTest {
protected:
    MainRoadScenarioTest() {
        skipGuide = false;
        followGuides = true;
    }
    static UIItemSettingPopup& Settings() { return *CraftingScreens::Get().itemSettingPopup; }
    static engine::GameObject* BottomTabButton(BottomTabType tab) {
        return Bottom()->menuTab->tabButtons[static_cast<size_t>(tab)]->gameObject();
    }
    bool GuideSpeaksOn(Player& tamer, int32_t itemKey) {
        return StepUntil([&] { return Main(tamer).IntKey == itemKey && Speech().IsOpen(); }, 5);
    }
    // An NPC the town has brought out.
    static Npc* TownNpc(int32_t key) {
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            for (Npc* npc : root->GetComponentsInChildren<Npc>())
                if (npc->gameObject()->activeInHierarchy() && npc->GetIntKey() == key) return npc;
        return nullptr;
    }
    // The town's portal back to the meadow (the town lies west of the world's origin, the meadow east).
    static PropPortal* TownPortal() {
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            for (PropPortal* portal : root->GetComponentsInChildren<PropPortal>())
                if (portal->gameObject()->activeInHierarchy() && At(portal).x < 0) return portal;
        return nullptr;
    }
    static bool PickUpShown() {
        GameUIManager* ui = GameUIManager::Instance();
        return ui && PropScreens::Of(*ui).itemPickupAlarm &&
               !PropScreens::Of(*ui).itemPickupAlarm->ShownSlots().empty();
    }
    static engine::ui::EventSystem& Events() {
        return engine::ui::UISystem::Of(&engine::SceneManager::GetActiveScene())->eventSystem();
    }

    // Content resources by index, then the owned monsters by key with their levels.
    static std::vector<std::pair<int32_t, int64_t>> Holdings(const Player& p) {
        std::vector<std::pair<int32_t, int64_t>> out;
        for (const ContentResourceSlot& c : p.ContentResources) out.emplace_back(c.Index, c.Amount);
        for (const SummonSlot& m : p.summons) out.emplace_back(-m.intKey, m.level * 1000000000LL + m.exp);
        // What is held counts, not the order it came in.
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::pair<int32_t, int32_t>> Missions(const Player& p) {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const ProgressMissionSlot& m : p.progressMissions) out.emplace_back(m.IntKey, m.Progress);
        for (const CompletedMissionSlot& c : p.completedMissions) out.emplace_back(-c.Chapter, c.BitValue);
        return out;
    }

    // What the restart must bring back.
    struct Kept {
        std::string name;
        int32_t level = 0;
        int64_t experience = 0;
        double gold = 0;
        int64_t gems = 0;
        int64_t enchantStones = 0;
        int32_t weaponLevel = 0;
        int32_t attackStat = 0;
        int32_t summonDungeonPlays = 0;
        int32_t drawnWeapon = 0;
        size_t summons = 0;
        std::vector<std::pair<int32_t, int32_t>> missions;  // progress, then completed chapters' bits
        std::vector<std::pair<int32_t, int64_t>> holdings;
        std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> quests;
    };
    static std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> Quests(const Player& p) {
        std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> out;
        for (const QuestSlot& q : p.quests) out.emplace_back(q.QuestIntKey, q.Index, q.Progress, q.Completed);
        return out;
    }
};

TEST_F(MainRoadScenarioTest, ANewPlayerPlaysTheRoadFromTheFirstScreenToTheExitAndComesBackAsItLeft) {
    StartService();
    // A fresh data folder: sign-in through the game-services profile, the nickname, the character, the field.
    Player* tamer = EnterPlay("Road1");
    ASSERT_TRUE(tamer);
    ASSERT_TRUE(StepUntil([] { return GameUIManager::Instance() && ControllerButton("btn_auto"); }));
    GameUIManager* ui = GameUIManager::Instance();
    EXPECT_EQ(tamer->GetName(), "Road1");
    EXPECT_EQ(Link()->MyNickName, "Road1") << "signed in on the service under the nickname";
    EXPECT_FALSE(client->AccessToken().empty());
    ASSERT_EQ(StageManager::Instance().stageIndex, 1) << "the default field is the meadow";
    ASSERT_EQ(tamer->summons.size(), 2u) << "a new tamer starts with two monsters";
    ASSERT_TRUE(tamer->HasAttachSummonSlot(1) && !tamer->HasAttachSummonSlot(4))
        << "the slime along, the second waiting at home";
    engine::Input::SetDevice(&keys);
    UIOption::useStoneIntKey = 0;
    UIOption::useFoodIntKey = 0;
    road_test::GuideActionWatch watch(*tamer);

    // The guide speaks first, under the name that stands over her: the movement control is chosen in its window.
    ASSERT_TRUE(GuideSpeaksOn(*tamer, 14));
    Npc* guideNpc = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (guideNpc = FindNpc(2)) != nullptr; }, 2));
    EXPECT_EQ(Speech().txt_npcName->text(), guideNpc->GetName());
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_01_03"));
    ASSERT_TRUE(StepUntil([] { return Guide().controllerTutorial && Guide().controllerTutorial->IsOpen(); }, 2));
    SelectControllerTutorial& chooser = *Guide().controllerTutorial;
    StepUntil([&] { return !chooser.disableWindow->activeSelf(); }, 1);
    ASSERT_TRUE(Tap(Named(&chooser, "btn_confirm")));
    // Then a marked point on the ground leads to the elder; the guide points at the talk button and the answer.
    ASSERT_TRUE(GuideSpeaksOn(*tamer, 15));
    ASSERT_TRUE(ReadTheDialogue(nullptr));
    ASSERT_TRUE(WalkToTheElder(*tamer, 30));
    ASSERT_TRUE(TalkToTheElderUnderTheGuide());
    ASSERT_TRUE(AnswerTheElderUnderTheGuide(*tamer));

    // The elder's first mission, through the talk button and the dialogue window.
    Npc* elder = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (elder = FindNpc(1)) != nullptr; }, 2));
    EXPECT_EQ(elder->missionMark, Npc::NpcMarkState::talk);
    ASSERT_TRUE(TalkTo(*tamer, *elder));
    EXPECT_EQ(Dialogue().txt_title->text(), elder->GetName());
    ASSERT_TRUE(ChooseFirst());
    EXPECT_TRUE(Announced(1));
    ASSERT_TRUE(StepUntil([&] { return Main(*tamer).IntKey == 2; }, 3)) << "the first kill mission";
    EXPECT_EQ(TrackerLine(0), Objective(2)) << "the tracker at the left follows the main mission";

    // The top menu's quest button opens the mission window on the main mission; its quest tab takes up the quests.
    ASSERT_TRUE(OpenMenuAndTap("btn_quest"));
    UIMissionPopup* missionWindow = MissionScreens::Get().missionPopup.get();
    ASSERT_TRUE(missionWindow && missionWindow->IsShow());
    EXPECT_EQ(missionWindow->missionPopup_detail->txt_detailMissionName->text(),
              ScriptableMissionItem::Instance().Find(2)->GetName());
    ASSERT_TRUE(TapAndStep(Named(missionWindow, "tab_2")));
    ASSERT_EQ(tamer->quests.size(), 3u) << "the achievement and the two loop quests";
    ASSERT_TRUE(TapAndStep(Named(missionWindow, "btn_close")));
    EXPECT_FALSE(missionWindow->IsShow());

    // Automatic play among the slimes: they fall, the mission counts them, and what they drop is picked up.
    ASSERT_TRUE(WalkTo(
        *tamer, [] { return engine::Vector2(320, 75); }, 3.0f))
        << "the north-west herd: " << Where(*tamer);
    const int64_t experience = tamer->experience;
    const int32_t level = tamer->level;
    bool pickedUp = false;
    ASSERT_TRUE(HuntUntil(
        [&] {
            pickedUp = pickedUp || PickUpShown();
            return Main(*tamer).Progress >= 3 && pickedUp;
        },
        400))
        << "slimes hunted: " << Main(*tamer).Progress << ", a drop picked up: " << pickedUp;
    EXPECT_EQ(TrackerLine(0), Objective(2, true)) << "the goal reached, the tracker sends the tamer to report";
    EXPECT_TRUE(tamer->experience > experience || tamer->level > level) << "the kills gave experience";

    // The kill mission handed in at the elder: its reward is the first weapon and stones to enchant it.
    ASSERT_TRUE(WalkTo(
        *tamer, [] { return engine::Vector2(308, 51); }, 3.0f))
        << "back to the road: " << Where(*tamer);
    ASSERT_TRUE(StepUntil([&] { return (elder = FindNpc(1)) != nullptr; }, 2));
    EXPECT_EQ(elder->missionMark, Npc::NpcMarkState::end);
    const int64_t stonesBefore = tamer->enchantStone;
    const double goldBefore = tamer->gold;
    ASSERT_TRUE(TalkTo(*tamer, *elder));
    ASSERT_TRUE(ChooseFirst());
    EXPECT_TRUE(Announced(2));
    EXPECT_EQ(tamer->gold, goldBefore + 100);
    // The summon stone's guide: the item settings, their stone tab and the Choose button of a stone the hunt gave.
    ASSERT_TRUE(GuideSpeaksOn(*tamer, 17));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_01"));
    ASSERT_TRUE(TapPointed(SettingButton()));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_03"));
    ASSERT_TRUE(TapPointed(Settings().btn_summonStoneTab->gameObject()));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_05"));
    engine::ui::Button* choose = Settings().GetSummonStoneFirstItemAttachButton();
    ASSERT_TRUE(choose) << "the hunt's reward holds summon stones";
    ASSERT_TRUE(TapPointed(choose->gameObject()));
    EXPECT_GT(UIOption::useStoneIntKey, 0) << "the pointed Choose button chooses the stone";
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_10"));
    // The slime guide waits for a slime caught with that stone: the one the tamer started with is no catch.
    ASSERT_TRUE(StepUntil([&] { return Main(*tamer).IntKey == 18; }, 3));
    Frames(1);
    EXPECT_EQ(Main(*tamer).IntKey, 18) << "no slime was caught yet";
    ASSERT_TRUE(CatchASlime(*tamer, [&] { return Main(*tamer).IntKey == 3; })) << Where(*tamer);
    EXPECT_EQ(TrackerLine(0), Objective(3));
    const auto weapons = ScriptableEquip::GetEquipInfos(EquipType::weapon);
    ASSERT_FALSE(weapons.empty());
    const EquipInfo& firstWeapon = *weapons[0];
    ASSERT_NE(tamer->GetEquipmentSlot(firstWeapon.intKey), nullptr) << "the mission gave the first weapon";
    ASSERT_GT(tamer->enchantStone, stonesBefore) << "the mission gave enchant stones";

    // The weapon enchanted in the panel: the equipment tab, its cell, the enchant button of its popup; then worn.
    ASSERT_TRUE(TapTab(BottomTabType::equip));
    auto* equipPage = dynamic_cast<UIBottomEquip*>(Bottom()->contents[static_cast<size_t>(BottomTabType::equip)].get());
    ASSERT_NE(equipPage, nullptr);
    auto* weaponList = dynamic_cast<UIBottomEquip_default*>(equipPage->contents[0].get());
    ASSERT_TRUE(weaponList && !weaponList->slots.empty());
    ASSERT_TRUE(TapAndStep(Named(weaponList->slots[0].get(), "btn_slot")));
    UIEquipPopup* equipPopup = PanelScreens::Of(*ui).equipPopup.get();
    ASSERT_TRUE(equipPopup->IsShow());
    const int64_t price = ScriptableWeapon::GetLevelUpPrice(firstWeapon.grade, firstWeapon.tier, 1);
    const int64_t stones = tamer->enchantStone;
    ASSERT_TRUE(PressOneFrame(Named(equipPopup, "btn_enchant")));
    EXPECT_EQ(tamer->GetEquipmentSlot(firstWeapon.intKey)->Level, 2);
    EXPECT_EQ(tamer->enchantStone, stones - price);
    ASSERT_TRUE(TapAndStep(equipPopup->obj_attachButton.get()));
    EXPECT_EQ(tamer->AttachEquipIndex, firstWeapon.intKey);
    if (equipPopup->IsShow()) {
        ASSERT_TRUE(TapAndStep(Named(equipPopup, "btn_close")));
    }
    ASSERT_TRUE(CloseBottomPanel());

    // On the summon tab the second monster is taken off and attached again; it comes back out.
    ASSERT_TRUE(TapTab(BottomTabType::skill));
    auto* summonPage =
        dynamic_cast<UIBottomSummon*>(Bottom()->contents[static_cast<size_t>(BottomTabType::skill)].get());
    ASSERT_NE(summonPage, nullptr);
    auto entryOf = [&](int32_t key) -> UIBottomSkillListSlot* {
        for (int i = 0; i < summonPage->summonListContent->childCount(); ++i) {
            auto* e = summonPage->summonListContent->GetChild(i)->gameObject()->GetComponent<UIBottomSkillListSlot>();
            if (e && e->GetIntKey() == key) return e;
        }
        return nullptr;
    };
    const int32_t companion = 1;
    ASSERT_TRUE(tamer->HasAttachSummonSlot(companion));
    UISummonPopup* summonPopup = PanelScreens::Of(*ui).summonPopup.get();
    ASSERT_TRUE(TapAndStep(Named(entryOf(companion), "btn_slot")));
    ASSERT_TRUE(summonPopup->IsShow());
    ASSERT_TRUE(TapAndStep(summonPopup->btn_attachButton->gameObject()));
    EXPECT_FALSE(tamer->HasAttachSummonSlot(companion));
    EXPECT_EQ(tamer->GetSpawnSummonEntity(companion), nullptr) << "a detached monster leaves the field";
    ASSERT_TRUE(TapAndStep(Named(entryOf(companion), "btn_slot")));
    ASSERT_TRUE(TapAndStep(summonPopup->btn_attachButton->gameObject()));
    EXPECT_TRUE(tamer->HasAttachSummonSlot(companion));
    if (summonPopup->IsShow()) {
        ASSERT_TRUE(TapAndStep(Named(summonPopup, "btn_close")));
    }
    ASSERT_TRUE(CloseBottomPanel());
    ASSERT_TRUE(StepUntil([&] { return tamer->GetSpawnSummonEntity(companion) != nullptr; }, 10))
        << "the attached monster did not come out";

    // The guide's request: a walk round the meadow, then slime jelly gathered on automatic play, where the
    // attached monster fights beside the tamer; the jelly handed in at the guide.
    Npc* guide = FindNpc(2);
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->missionMark, Npc::NpcMarkState::talk);
    ASSERT_TRUE(TalkTo(*tamer, *guide));
    ASSERT_TRUE(ChooseFirst());
    ASSERT_EQ(Main(*tamer).IntKey, 4);
    EXPECT_EQ(TrackerLine(0), Objective(4));
    auto& maps = MapCustomColliderController::Instance();
    ASSERT_EQ(maps.moveMissionPoints.size(), 2u) << "a marker on each place of the walk";
    const engine::Vector2 rings[] = {At(maps.moveMissionPoints[0].get()), At(maps.moveMissionPoints[1].get())};
    for (const engine::Vector2 point : rings) {
        ASSERT_TRUE(WalkTo(
            *tamer, [point] { return point; }, 1.0f))
            << point.x;
        // From each ring the other lies in view on the phone's upright screen, clear of its edges: a player never
        // searches the meadow for it.
        const float halfHeight = engine::Camera::main()->orthographicSize;
        const float halfWidth = halfHeight * 540.0f / 960.0f;
        for (const engine::Vector2 other : rings) {
            EXPECT_LT(std::abs(other.x - point.x), 0.8f * halfWidth)
                << "the ring at " << other.x << " from " << point.x;
            EXPECT_LT(std::abs(other.y - point.y), 0.6f * halfHeight)
                << "the ring at " << other.y << " from " << point.y;
        }
    }
    EXPECT_TRUE(Announced(4));
    ASSERT_EQ(Main(*tamer).IntKey, 5);
    EXPECT_EQ(TrackerLine(0), Objective(5));
    EXPECT_TRUE(maps.moveMissionPoints.empty());
    ASSERT_TRUE(WalkTo(
        *tamer, [] { return engine::Vector2(320, 75); }, 3.0f));
    const int32_t jelly = 3;
    bool fought = false;
    ASSERT_TRUE(HuntUntil(
        [&] {
            Summon* s = tamer->GetSpawnSummonEntity(companion);
            fought = fought || (s && s->state() == EntityState::CASTING && dynamic_cast<Monster*>(s->target()) &&
                                engine::Vector2::Distance(At(s), At(tamer)) < Summon::maxFollowDistance);
            return Main(*tamer).Progress >= jelly && fought;
        },
        400))
        << "jelly " << Main(*tamer).Progress << ", the attached monster fought: " << fought;
    ASSERT_TRUE(WalkTo(
        *tamer, [] { return engine::Vector2(310, 49); }, 3.0f));
    ASSERT_TRUE(StepUntil([&] { return (guide = FindNpc(2)) != nullptr; }, 2));
    EXPECT_EQ(guide->missionMark, Npc::NpcMarkState::end);
    ASSERT_TRUE(TalkTo(*tamer, *guide));
    ASSERT_TRUE(ChooseFirst());
    EXPECT_TRUE(Announced(5));
    ASSERT_EQ(Main(*tamer).IntKey, 6) << "main mission 5's hunt is next";
    EXPECT_EQ(TrackerLine(0), Objective(6));

    // The missions so far brought level 10, which offers the day's reward once the hand-in's banner and notice are
    // gone: the tamer claims it and closes the popup.
    ASSERT_EQ(tamer->level, 10);
    UIDailyReward* daily = ShopScreens::Get().dailyReward.get();
    ASSERT_TRUE(daily);
    ASSERT_TRUE(StepUntil([&] { return daily->IsShow(); }, 4));
    const double goldBeforeReward = tamer->gold;
    ASSERT_TRUE(TapAndStep(Named(daily, "btn_receive")));
    EXPECT_GT(tamer->gold, goldBeforeReward);
    ASSERT_TRUE(TapAndStep(Named(daily, "btn_close")));
    EXPECT_FALSE(daily->IsShow());

    // Main mission 5's hunt among the herd; its end opens the portal guide over the play.
    ASSERT_TRUE(WalkTo(
        *tamer, [] { return engine::Vector2(320, 75); }, 3.0f));
    ASSERT_TRUE(Tap(ControllerButton("btn_auto")));
    ASSERT_TRUE(StepUntil([&] { return Main(*tamer).IntKey == 21 && Speech().IsOpen(); }, 400))
        << "fire slimes hunted: " << Main(*tamer).Progress;
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_04_01"));
    ASSERT_TRUE(StepUntil([] { return !Guide().isLocked; }, 2)) << "the lock goes for the walk";
    for (int i = 0; i < 2 && UIPlayerController::IsSkillAuto; ++i) Tap(ControllerButton("btn_auto"));
    ASSERT_FALSE(UIPlayerController::IsSkillAuto);
    ASSERT_TRUE(StepUntil([] { return !Guide().movePointObjects.empty(); }, 2));
    const engine::Vector2 portalPoint(Guide().movePointObjects.front()->transform()->position());
    EXPECT_EQ(MessageShown(), GameUtil::GetLocalizedText("UIGuidQuest_04_03"));

    // The guide's patrol, a sub mission: offered after her talk, taken in the offer popup, hunted and reported.
    ASSERT_TRUE(StepUntil([&] { return (guide = FindNpc(2)) != nullptr; }, 2));
    EXPECT_EQ(guide->missionMark, Npc::NpcMarkState::start);
    ASSERT_TRUE(TalkTo(*tamer, *guide));
    Frames(0.05);
    EXPECT_EQ(MessageShown(), "") << "the portal guide's line waits under the talk";
    ASSERT_TRUE(ChooseFirst());
    ASSERT_TRUE(StepUntil([&] { return MissionScreens::Get().subMissionPopup->IsShow(); }, 1))
        << "the offer waits for an answer";
    ASSERT_TRUE(TapAndStep(Named(MissionScreens::Get().subMissionPopup.get(), "btn_accept")));
    ASSERT_NE(tamer->GetProgressMissionSlot(201), nullptr) << "the patrol is taken";
    EXPECT_EQ(TrackerRows(), 2);
    EXPECT_EQ(TrackerLine(1), Objective(201));
    ASSERT_TRUE(WalkTo(
        *tamer, [] { return engine::Vector2(320, 75); }, 3.0f));
    const QuestSlot* loopKill = tamer->GetQuestSlot(ScriptableLoopQuest::intKey_loop_kill);
    ASSERT_NE(loopKill, nullptr);
    const int32_t loopGoal = Player::GetQuestData(QuestKind::LoopQuestKill)->Datas[0].GoalAmount;
    ASSERT_TRUE(HuntUntil(
        [&] {
            const ProgressMissionSlot* patrol = tamer->GetProgressMissionSlot(201);
            return patrol && patrol->Progress >= 4 && loopKill->Progress >= loopGoal;
        },
        400))
        << "the patrol's slimes and a cycle of the kill quest: " << loopKill->Progress;
    EXPECT_EQ(TrackerLine(1), Objective(201, true));
    ASSERT_TRUE(WalkTo(
        *tamer, [] { return engine::Vector2(310, 49); }, 3.0f));
    ASSERT_TRUE(StepUntil([&] { return (guide = FindNpc(2)) != nullptr; }, 2));
    EXPECT_EQ(guide->missionMark, Npc::NpcMarkState::end);
    ASSERT_TRUE(TalkTo(*tamer, *guide));
    ASSERT_TRUE(ChooseFirst());
    EXPECT_TRUE(Announced(201));
    EXPECT_TRUE(tamer->IsCompletedMission(0, 0));
    EXPECT_EQ(TrackerRows(), 1) << "the patrol leaves the tracker";

    // The kill quest's cycle claimed on the quest tab: paid once, and the quest goes on.
    ASSERT_TRUE(OpenMenuAndTap("btn_quest"));
    ASSERT_TRUE(TapAndStep(Named(missionWindow, "tab_2")));
    UIMissionPopup_questSlot* loopRow = missionWindow->missionPopup_quest->loopQuestKill.get();
    ASSERT_TRUE(loopRow->GetBtn->activeSelf());
    const double goldBeforeQuest = tamer->gold;
    const int32_t cycles = loopKill->Progress / loopGoal;
    const int32_t loopRound = loopKill->Index;
    ASSERT_TRUE(TapAndStep(loopRow->GetBtn.get()));
    EXPECT_EQ(tamer->gold,
              goldBeforeQuest + cycles * Player::GetQuestData(QuestKind::LoopQuestKill)->Datas[0].RewardItem.amount);
    EXPECT_LT(loopKill->Progress, loopGoal);
    EXPECT_GT(loopKill->Index, loopRound);
    EXPECT_TRUE(loopRow->progressBtn->activeSelf());
    ASSERT_TRUE(TapAndStep(Named(missionWindow, "btn_close")));
    // The meadow's first missions carry a new tamer to the summon dungeon's first floor.
    ASSERT_GE(tamer->level, ScriptableDungeonSummon::GetFloorLevel(0));

    // The west road out of the meadow into the town, on foot past the portal guide's point.
    EXPECT_EQ(MessageShown(), GameUtil::GetLocalizedText("UIGuidQuest_04_03")) << "the line is back over the play";
    MapInfo* meadow = maps.GetFieldMapInfo(1);
    ASSERT_TRUE(meadow && meadow->mapEvent && !meadow->mapEvent->fieldPortals.empty());
    PropPortal* west = meadow->mapEvent->fieldPortals[0].get();
    const engine::Vector2 portalAt = At(west);
    ASSERT_LT(engine::Vector2::Distance(portalPoint, portalAt), 3.0f) << "the guide marks the road into town";
    ASSERT_TRUE(WalkUntil(
        *tamer, [&] { return engine::Vector2::Distance(At(tamer), portalPoint) > 0.5f ? portalPoint : portalAt; },
        [] { return StageManager::Instance().currentStageType == StageType::stage; }, 120))
        << "the town was not reached: " << Where(*tamer);
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_04_07")) << "in town, the portal guide closes";

    // The shop's guide points at the bottom panel's shop tab; the costume's guide follows with the stat tab, the
    // costume list and the first costume's details.
    ASSERT_TRUE(GuideSpeaksOn(*tamer, 22));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_08_01"));
    ASSERT_TRUE(TapPointed(BottomTabButton(BottomTabType::shop)));
    EXPECT_TRUE(ShopScreens::Get().shopPopup->IsShow()) << "the copied tab opens the shop";
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_08_04"));
    ASSERT_TRUE(GuideSpeaksOn(*tamer, 23));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_06_01"));
    ASSERT_TRUE(TapPointed(BottomTabButton(BottomTabType::stat)));
    auto* statTab = dynamic_cast<UIBottomStat*>(Bottom()->contents[static_cast<size_t>(BottomTabType::stat)].get());
    ASSERT_TRUE(statTab);
    ASSERT_TRUE(TapPointed(statTab->btn_costumeTab->gameObject()));
    ASSERT_TRUE(StepUntil([&] { return statTab->costume->content->childCount() > 0; }, 2));
    auto* firstCostume =
        statTab->costume->content->GetChild(0)->gameObject()->GetComponent<UIBottomEquip_costumeSlot>();
    ASSERT_TRUE(firstCostume);
    ASSERT_TRUE(TapPointed(firstCostume->btn_detailButton->gameObject()));
    UICostumePopup* costumePopup = PanelScreens::Of(*ui).costumePopup.get();
    EXPECT_TRUE(costumePopup->IsShow()) << "the copied button shows the costume";
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_06_05"));
    // In the town the mission list's guide opens the merchant's mission: the mission tab, then a look at its first
    // Go button, which walks there at its first press once the guide is done.
    ASSERT_TRUE(GuideSpeaksOn(*tamer, 26));
    EXPECT_FALSE(costumePopup->IsShow()) << "the guide starts with every window shut";
    UILeftWindow* left = HudScreens::Of(*ui).leftWindow.get();
    const bool listOpen = left->IsOpenMissionTab();
    ASSERT_TRUE(ReadTheDialogue(listOpen ? "UIGuidQuest_09_02" : "UIGuidQuest_09_03"));
    if (!listOpen) {
        ASSERT_TRUE(TapPointed(left->btn_tabs[1]->gameObject()));
    }
    ASSERT_TRUE(StepUntil([] { return PointedCopy() != nullptr; }, 2)) << "the first row's Go is pointed at";
    engine::GameObject* pointedGo = PointedCopy();
    ASSERT_TRUE(left->GetFirstMissionButton());
    EXPECT_EQ(ScreenRect(pointedGo).center().y, ScreenRect(left->GetFirstMissionButton()->gameObject()).center().y);
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_09_07"));
    ASSERT_TRUE(StepUntil([&] { return Main(*tamer).IntKey == 7; }, 3)) << "on to the merchant";
    const engine::Vector2 beforeGo = At(tamer);
    ASSERT_TRUE(TapAndStep(left->GetFirstMissionButton()->gameObject(), 1.0));
    EXPECT_GT(engine::Vector2::Distance(At(tamer), beforeGo), 1.0f) << "the Go the guide taught walks at once";
    if (Shown(Bottom()->panel)) {
        ASSERT_TRUE(CloseBottomPanel());
    }

    // Gems bought in the shop through the store, then one weapon draw of the gacha.
    ASSERT_TRUE(TapTab(BottomTabType::shop));
    ASSERT_TRUE(ShopScreens::Get().shopPopup && ShopScreens::Get().shopPopup->IsShow());
    ASSERT_TRUE(TapAndStep(Named(ShopScreens::Get().shopPopup.get(), "tab_1")));
    auto* gems = dynamic_cast<UIShopPopup_gem*>(ShopScreens::Get().shopPopup->contents[1].get());
    ASSERT_TRUE(gems && gems->IsShow());
    const ShopGemInfo* pack = nullptr;
    size_t packAt = 0;
    for (size_t i = 0; i < ScriptableShop::Instance().shopGemInfos.size() && !pack; ++i)
        if (ScriptableShop::Instance().shopGemInfos[i]->gemAmount >= 1200) {
            pack = ScriptableShop::Instance().shopGemInfos[i].get();
            packAt = i;
        }
    ASSERT_TRUE(pack && packAt < gems->items.size()) << "a pack that pays for a draw and a guild";
    const int64_t gemsBefore = tamer->gem();
    ASSERT_TRUE(TapAndStep(Named(gems->items[packAt].get(), "btn_buy")));
    if (ShopScreens::Get().purchaseAuth->IsShow()) {
        ASSERT_TRUE(TapAndStep(Named(ShopScreens::Get().purchaseAuth.get(), "btn_confirm")));
    }
    ASSERT_TRUE(StepUntil([&] { return tamer->gem() == gemsBefore + pack->gemAmount; }, 2))
        << "gems " << tamer->gem() << ", expected " << gemsBefore + pack->gemAmount;
    EXPECT_EQ(tamer->TotalPayValue, pack->shopPrice);

    ASSERT_TRUE(TapAndStep(Named(ShopScreens::Get().shopPopup.get(), "tab_0")));
    auto* gacha = dynamic_cast<UIShopPopup_gacha*>(ShopScreens::Get().shopPopup->contents[0].get());
    ASSERT_NE(gacha, nullptr);
    const auto* single = ScriptableShop::Instance().Find<ShopGachaInfo>(201);
    ASSERT_TRUE(single && single->gachaType == EquipType::weapon && single->gachaAmount == 1);
    UIShopPopup_gachaItem* slot = nullptr;
    for (auto& item : gacha->items)
        if (item->gachaIndex == single->intKey) slot = item.get();
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(TapAndStep(Named(slot, "btn_open")));
    ASSERT_TRUE(gacha->gachaDetail->isShow);
    const int64_t gemsBeforeDraw = tamer->gem();
    ASSERT_TRUE(TapAndStep(Named(gacha->gachaDetail.get(), "btn_buy")));
    EXPECT_EQ(tamer->gem(), gemsBeforeDraw - single->shopPrice);
    UIGachaResultPopup* result = ShopScreens::Get().gachaResultPopup.get();
    ASSERT_TRUE(result->isShow);
    // A single draw shows its one result at once; more wait for the skip.
    if (engine::GameObject* skip = Named(result, "obj_SkipButton"); skip && skip->activeInHierarchy()) {
        ASSERT_TRUE(TapAndStep(skip));
    }
    ASSERT_EQ(result->resultItems.size(), 1u);
    const int32_t drawn = result->resultItems[0]->itemIntKey;
    ASSERT_NE(tamer->GetEquipmentSlot(drawn), nullptr) << "the drawn weapon is owned";
    ASSERT_TRUE(TapAndStep(Named(result, "btn_close")));
    ASSERT_TRUE(TapAndStep(Named(ShopScreens::Get().shopPopup.get(), "btn_close")));
    EXPECT_FALSE(ShopScreens::Get().shopPopup->IsShow());

    // The points the levels gave, spent on attack on the stat tab by holding its button.
    ASSERT_TRUE(TapTab(BottomTabType::stat));
    auto* statPage = dynamic_cast<UIBottomStat*>(Bottom()->contents[static_cast<size_t>(BottomTabType::stat)].get());
    ASSERT_NE(statPage, nullptr);
    // The costume's guide left the page on its costumes: back to the stats.
    if (statPage->GetCurrentTabIndex() != 0) {
        ASSERT_TRUE(TapAndStep(statPage->transform()->GetChild(0)->gameObject()));
    }
    UIBottomStatSlot* attackRow = nullptr;
    for (auto& row : statPage->slots)
        if (row && row->statType == StatType::attack) attackRow = row.get();
    ASSERT_NE(attackRow, nullptr);
    const int32_t points = tamer->GetHasStatPoint();
    ASSERT_GT(points, 0);
    const double damage = tamer->Damage();
    ASSERT_TRUE(Hold(attackRow->pressButton->gameObject(), 5));
    EXPECT_EQ(tamer->GetHasStatPoint(), 0);
    EXPECT_EQ(tamer->StatLevel_Attack, points);
    EXPECT_GT(tamer->Damage(), damage);
    ASSERT_TRUE(CloseBottomPanel());

    // The summon dungeon from the dungeon tab: its first floor entered, cleared and its result taken.
    ASSERT_TRUE(TapTab(BottomTabType::dungeon));
    auto* dungeonPage =
        dynamic_cast<UIBottomDungeon*>(Bottom()->contents[static_cast<size_t>(BottomTabType::dungeon)].get());
    ASSERT_NE(dungeonPage, nullptr);
    UIBottomDungeonSlot* summonEntry = nullptr;
    for (auto& s : dungeonPage->dungeonSlots)
        if (s && s->dungeonInfo && s->dungeonInfo->dungeonType == DungeonType::Summon) summonEntry = s.get();
    ASSERT_NE(summonEntry, nullptr);
    ASSERT_TRUE(TapAndStep(Named(summonEntry, "btn_slot")));
    UISummonDungeonPopup* summonDungeon = DungeonScreens::Get().summonDungeonPopup.get();
    ASSERT_TRUE(summonDungeon->IsOpen());
    ASSERT_TRUE(TapAndStep(Named(summonDungeon->dungeonSelect->content->GetChild(0), "btn_slot")));
    ASSERT_TRUE(summonDungeon->dungeonDetail->gameObject()->activeInHierarchy());
    const int64_t gemsBeforeDungeon = tamer->gem();
    ASSERT_TRUE(TapAndStep(Named(summonDungeon->dungeonDetail.get(), "btn_enter")));
    ASSERT_EQ(StageManager::Instance().currentStageType, StageType::summon) << "the floor was not entered";
    EXPECT_FALSE(summonDungeon->IsOpen());
    EXPECT_TRUE(Bottom()->isLocked) << "the panel shows the battle strip while the floor is fought";
    ASSERT_FALSE(StageManager::Instance().dungeonMonsters.empty());
    engine::Ref<Monster> guardian = StageManager::Instance().dungeonMonsters.front();
    ASSERT_TRUE(guardian);
    ASSERT_TRUE(StepUntil([&] { return !guardian || guardian->Health < guardian->HealthMax(); }, 10))
        << "the tamer does not fight the guardian on its own";
    // The tamer and its monsters fight the guardian on their own until it falls; the result is taken in the town.
    UIDungeonResultPopup* dungeonResult = DungeonScreens::Get().dungeonResultPopup.get();
    ASSERT_TRUE(StepUntil([&] { return dungeonResult->IsOpen(); }, StageManager::summonTime + 5))
        << "the guardian was not beaten: " << (guardian ? guardian->Health : 0.0) << " health left";
    EXPECT_EQ(dungeonResult->txt_result->text(), ScriptableDungeonSummon::GetResultText(0, true));
    EXPECT_EQ(StageManager::Instance().currentStageType, StageType::stage) << "back in the town";
    const DungeonSlot* played = tamer->GetDungeonSlot(Player::summonDungeonIndex);
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->PlayCount, 1);
    EXPECT_GT(tamer->gem(), gemsBeforeDungeon) << "the floor's reward";
    ASSERT_TRUE(TapAndStep(Named(dungeonResult, "btn_close")));
    EXPECT_FALSE(dungeonResult->IsOpen());
    EXPECT_FALSE(Bottom()->isLocked);
    if (Shown(Bottom()->panel)) {
        ASSERT_TRUE(CloseBottomPanel());
    }

    // A chat line to a second player on the same service: typed into the chat window, heard by the other client.
    auto friendAccount = backend->Player("friend01", "Friend");
    platform::RealtimeEndpoint endpoint;
    endpoint.port = backend->port();
    const std::string friendToken = friendAccount.accessToken;
    endpoint.token = [friendToken] { return friendToken; };
    chat_test::OtherClient other(std::move(endpoint));
    ASSERT_TRUE(other.Join());
    UIChatting* chat = UIChatting::instance().get();
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(StepUntilHeard([&] { return chat->chatStatus == ChatState::ChatActiveState; }))
        << "the game's chat never joined its channel";
    ASSERT_TRUE(TapAndStep(chat->simpleChatting->gameObject()));
    UIDetailChatting* detail = chat->detailChatting.get();
    ASSERT_TRUE(detail->isOpen());
    ASSERT_TRUE(Tap(ButtonIn(detail->panel.get(), "btn_input")));
    Events().TextInput("hello from the town");
    engine::ui::KeyEventData enter;
    enter.key = engine::ui::UiKey::Return;
    Events().KeyDown(enter);
    auto heard = [&] {
        for (const auto& line : other.lines) {
            auto info = ChattJsonInfo::FromWireText(line.message);
            if (line.from == "Road1" && info && info->Msg == "hello from the town") return true;
        }
        return false;
    };
    ASSERT_TRUE(StepUntilHeard(heard, [&] { other.chat.Poll(); })) << "the second player did not hear the line";
    ASSERT_TRUE(TapAndStep(ButtonIn(detail->panel.get(), "btn_close")));

    // A guild founded from the top menu's guild window, paid in gems.
    ASSERT_TRUE(OpenMenuAndTap("btn_guild"));
    UIServerGuild* guild = UIServerGuild::instance().get();
    ASSERT_TRUE(guild && Shown(guild->GuildPanel));
    ASSERT_TRUE(TapAndStep(guild->CreateButton.get()));
    ASSERT_TRUE(Shown(guild->CreatePanel));
    guild->GuildCreateInput->SetText("Roaders");
    const int64_t gemsBeforeGuild = tamer->gem();
    ASSERT_TRUE(TapAndStep(ButtonIn(guild->CreatePanel.get(), "CreateConfirmButton")));
    ASSERT_TRUE(StepUntilHeard([] { return Link()->MyGuildInfo != nullptr; })) << "no guild was made";
    EXPECT_EQ(Link()->MyGuildInfo->guildName, "Roaders");
    EXPECT_EQ(tamer->gem(), gemsBeforeGuild - guild->NeedGem);
    if (Shown(guild->GuildInfoPanel)) TapAndStep(ButtonIn(guild->GuildInfoPanel.get(), "btn_close"));
    if (Shown(guild->GuildPanel)) TapAndStep(ButtonIn(guild->GuildPanel.get(), "btn_close"));

    // The merchant's talk hands main mission 6 in; main mission 7 opens with the food guide: the item settings and
    // the first food's information.
    Npc* merchant = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (merchant = TownNpc(3)) != nullptr; }, 2));
    const engine::Vector2 merchantAt = At(merchant);
    ASSERT_TRUE(TalkTo(*tamer, *merchant)) << Where(*tamer);
    ASSERT_TRUE(ChooseFirst());
    ASSERT_TRUE(GuideSpeaksOn(*tamer, 20));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_07_01"));
    ASSERT_TRUE(TapPointed(SettingButton()));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_07_04"));
    engine::ui::Button* foodInfo = Settings().GetFoodFirstItemDetailButton();
    ASSERT_TRUE(foodInfo) << "the food tab lists every food";
    ASSERT_TRUE(TapPointed(foodInfo->gameObject()));
    UISkillItemDetailPopup* foodPopup = CraftingScreens::Get().skillItemDetailPopup.get();
    EXPECT_TRUE(foodPopup->IsShow()) << "the copied button shows the food's information";
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_07_08"));
    ASSERT_TRUE(StepUntil([&] { return Main(*tamer).IntKey == 8; }, 3)) << "on to the ember shards";
    ASSERT_TRUE(TapAndStep(Named(foodPopup, "btn_close")));
    ASSERT_TRUE(TapAndStep(Named(&Settings(), "btn_close")));

    // The ember shards: back in the meadow through the town's east portal, gathered on automatic play, and handed
    // to the merchant.
    PropPortal* townPortal = TownPortal();
    ASSERT_TRUE(townPortal);
    const engine::Vector2 townPortalAt = At(townPortal);
    ASSERT_TRUE(WalkUntil(
        *tamer, [&] { return townPortalAt; }, [] { return !StageManager::Instance().IsStageMode(); }, 120))
        << "the meadow was not reached: " << Where(*tamer);
    ASSERT_TRUE(WalkTo(
        *tamer, [] { return engine::Vector2(320, 75); }, 3.0f));
    ASSERT_TRUE(HuntUntil([&] { return Main(*tamer).checkTalkCompleteMission; }, 600))
        << "shards " << Main(*tamer).Progress;
    ASSERT_TRUE(WalkUntil(
        *tamer, [portalAt] { return portalAt; }, [] { return StageManager::Instance().IsStageMode(); }, 120))
        << "the town was not reached again: " << Where(*tamer);
    // The square's people come out as the tamer walks into it.
    ASSERT_TRUE(WalkUntil(
        *tamer, [&] { return merchantAt; }, [&] { return (merchant = TownNpc(3)) != nullptr; }, 120))
        << Where(*tamer);
    ASSERT_TRUE(TalkTo(*tamer, *merchant)) << Where(*tamer);
    ASSERT_TRUE(ChooseFirst());
    // Main mission 8 opens with the second companion's guide: the summon tab, the monster waiting at home and its
    // attach button.
    ASSERT_TRUE(GuideSpeaksOn(*tamer, 24));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_12_01"));
    ASSERT_TRUE(TapPointed(BottomTabButton(BottomTabType::skill)));
    UIBottomSkillListSlot* waiting = Bottom()->GetMonsterSlot_EnableAttach();
    ASSERT_TRUE(waiting && waiting->GetIntKey() == 4) << "the second monster waits to be taken along";
    ASSERT_TRUE(TapPointed(waiting->gameObject()));
    ASSERT_TRUE(TapPointed(PanelScreens::Of(*ui).summonPopup->btn_attachButton->gameObject()));
    EXPECT_TRUE(tamer->HasAttachSummonSlot(4)) << "the copied button takes it along";
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_12_07"));
    ASSERT_TRUE(StepUntil([&] { return Main(*tamer).IntKey == 9; }, 3)) << "on to the square's lamps";

    // Every guide of the line so far was met, and each handed its item in only after what it asked was done.
    EXPECT_EQ(watch.handedIn, (std::vector<int32_t>{14, 15, 17, 18, 21, 22, 23, 26, 20, 24}));
    EXPECT_EQ(watch.lit, watch.handedIn) << "every guide's lit controls were looked at as it ended";
    for (const std::string& fault : watch.faults) ADD_FAILURE() << fault;

    // Quit through the exit popup.
    Kept kept;
    kept.name = tamer->GetName();
    kept.level = tamer->level;
    kept.experience = tamer->experience;
    kept.gold = tamer->gold;
    kept.gems = tamer->gem();
    kept.enchantStones = tamer->enchantStone;
    kept.weaponLevel = tamer->GetEquipmentSlot(firstWeapon.intKey)->Level;
    kept.drawnWeapon = drawn;
    kept.attackStat = tamer->StatLevel_Attack;
    kept.summonDungeonPlays = tamer->GetDungeonSlot(Player::summonDungeonIndex)->PlayCount;
    kept.summons = tamer->summons.size();
    kept.missions = Missions(*tamer);
    kept.holdings = Holdings(*tamer);
    kept.quests = Quests(*tamer);
    ASSERT_TRUE(SaveAndQuitAtTheExitPopup());

    // The next start over the same data folder restores the same character as it left.
    StartGame();
    ASSERT_TRUE(PressStart());
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(Player::localPlayer); }));
    Player* again = Player::localPlayer.get();
    EXPECT_EQ(again->GetName(), kept.name);
    EXPECT_EQ(again->level, kept.level);
    EXPECT_EQ(again->experience, kept.experience);
    EXPECT_EQ(again->gold, kept.gold);
    EXPECT_EQ(again->gem(), kept.gems);
    EXPECT_EQ(again->enchantStone, kept.enchantStones);
    ASSERT_NE(again->GetEquipmentSlot(firstWeapon.intKey), nullptr);
    EXPECT_EQ(again->GetEquipmentSlot(firstWeapon.intKey)->Level, kept.weaponLevel);
    EXPECT_EQ(again->AttachEquipIndex, firstWeapon.intKey);
    EXPECT_NE(again->GetEquipmentSlot(kept.drawnWeapon), nullptr) << "the drawn weapon is still owned";
    EXPECT_EQ(again->summons.size(), kept.summons) << "the first monsters are not given twice";
    EXPECT_TRUE(again->HasAttachSummonSlot(1));
    EXPECT_TRUE(again->HasAttachSummonSlot(4)) << "the second companion stays along";
    EXPECT_EQ(Missions(*again), kept.missions);
    EXPECT_EQ(Holdings(*again), kept.holdings);
    EXPECT_EQ(Quests(*again), kept.quests) << "the quest slots come back as they were saved";
    EXPECT_EQ(again->StatLevel_Attack, kept.attackStat);
    ASSERT_NE(again->GetDungeonSlot(Player::summonDungeonIndex), nullptr);
    EXPECT_EQ(again->GetDungeonSlot(Player::summonDungeonIndex)->PlayCount, kept.summonDungeonPlays);
}

}  // namespace
