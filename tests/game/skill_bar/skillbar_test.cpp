/*
 * Checks the skill bar against a player in a stepped world: what its skill, stone and quick-item
 * buttons draw, and what pressing them does. The fixture installs a UI system with a canvas, gives
 * the local player seven skills and builds the bar last. Tests then set cooldowns, holdings or the
 * option keys, and either force a refresh or step the world so that the bar's own timer runs.
 * Input goes through the event system or straight to the bar's handlers, and results are read from
 * the slot widgets, the player and the attack flag. The option keys and that flag are static, so
 * the fixture clears them before and after a test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/data/game_util.hpp"
#include "game/skills/ui/ui_skill_slot_parent.hpp"
#include "game/skills/ui/ui_skillbar.hpp"
#include "tests/game/combat/combat_fixture.hpp"

namespace {

using namespace game;

// A targeted skill that counts its applications and reaches any target within its range.
class BarSkill : public ScriptableSkill {
public:
    // CheckDistance reads the target without a null check, so it relies on this test having passed
    // first.
    bool CheckTarget(const Entity* caster) const override { return caster && caster->target(); }
    bool CheckDistance(const Entity* caster, int32_t, engine::Vector2& destination) const override {
        // The destination is written even when the target is too far. The limit itself is in
        // range: with a castRange of 3, a target exactly 3 units away is reached.
        destination = engine::Vector2(caster->target()->transform()->position());
        return engine::Vector2::Distance(engine::Vector2(caster->transform()->position()), destination) <= castRange;
    }
};

class Skillbar : public combat_test::CombatTest {
protected:
    // With frames of 0.05 s the bar's 0.1 s refresh period spans two frames, which lets the timing
    // tests count frames.
    explicit Skillbar(double frameDelta = 0.05) {
        world->SetFrameDelta(frameDelta);
        ui = &engine::ui::UISystem::Install(world->scene());
        ui->SetScreenSize({1280.0f, 720.0f});
        canvas = engine::ui::Controls::CreateCanvas(world->scene(), "Canvas", {1280.0f, 720.0f}, 0.5f);
        player = MakeLocalPlayer();
        player->baseHealthMax = 100;
        // This frame runs before the bar exists, so the bar's first refresh is still due when a
        // test body starts.
        world->Step();
        player->currentSkill = -1;
        player->autoSelectTarget = nullptr;
        StageManager::Instance().currentStageType = StageType::field;
        // Buttons 0 to 6 get the keys 100 to 106, each with a 10 s cooldown, so a circle's
        // expected fill is the seconds left divided by ten.
        for (int i = 0; i < 7; ++i) {
            BarSkill* skill = AddSkill(100 + i, 10);
            player->skills.emplace_back(*skill);
            player->skills.back().level = 1;
        }
        ResetSettings();
        bar = UISkillbar::Create(canvas->transform());
    }
    ~Skillbar() override { ResetSettings(); }
    static void ResetSettings() {
        // Zero means that nothing is chosen; the buttons for these keys then show empty.
        UIOption::usePotionIntKey = UIOption::useFoodIntKey = UIOption::useStoneIntKey = 0;
        UIPlayerController::AttackFlag = false;
    }

    // The shared dictionary owns the skill, so the returned pointer lasts only while its entry
    // does. A second call with the same key replaces the entry.
    BarSkill* AddSkill(int key, float cooldown) {
        auto s = std::make_shared<BarSkill>();
        s->_intKey = key;
        s->name = "BarSkill" + std::to_string(key);
        s->image = "sprites/common#glow";
        s->cooldown = cooldown;
        s->castRange = 3;
        ScriptableSkill::dict()[key] = s;
        return s.get();
    }
    // The monster stands at (1, 0), inside the castRange of 3 for a player at the origin, and
    // becomes the player's target, so both checks of BarSkill can pass.
    Monster* MakeTarget() {
        Monster* m = MakeActor<Monster>({1, 0}, "Monster");
        m->Health = m->baseHealthMax = m->lastHealthMax = 50;
        player->SetTarget(m);
        return m;
    }
    // Cools skill i down with `seconds` left from now.
    void Cool(int i, double seconds) { player->skills[i].cooldownEnd = GameUtil::GetElapsedSeconds() + seconds; }
    // One refresh tick now, without moving the clock.
    void Refresh() {
        // The bar refreshes once its timer is no longer above 0, so clearing it makes the next
        // Update a tick. Cooldowns set just before are then read with no time lost to a frame.
        bar->refreshTimer = 0;
        bar->Update();
    }
    UISkillbarSlot& Skill(int i) { return *bar->skillBarSlots[i]; }
    UISkillbarItemSlot& Item(int i) { return *bar->skillBarItemSlots[i]; }
    // The stone button sits among the skill buttons but is an item slot. The reference cast throws
    // std::bad_cast if the button at that index is of another kind, which fails the test at once.
    UISkillbarItemSlot& Stone() { return dynamic_cast<UISkillbarItemSlot&>(Skill(Player::summonStoneSkillIndex)); }
    static bool IconShown(const UISkillbarSlot& s) { return s.image->gameObject()->activeSelf(); }
    static bool OverlayShown(const UISkillbarSlot& s) { return s.cooldownOverlay->activeSelf(); }
    engine::Vector2 CentreOf(const UISkillbarSlot& s) {
        // Layout has to be current before the centre is read, or a click could land where the
        // button is not.
        ui->ForceUpdateCanvases();
        return engine::ui::EventSystem::ScreenCenterOf(*s.GetComponent<engine::ui::RectTransform>());
    }
    void Click(const UISkillbarSlot& s) { ui->eventSystem().Click(CentreOf(s)); }
    // Registers the potion and puts `held` of it in the player's holdings. No button shows it
    // until usePotionIntKey names the same key.
    std::shared_ptr<PotionContentItem> AddPotion(int key, int64_t held) {
        auto potion = AddContent<PotionContentItem>(key);
        potion->recovery = 0.1f;
        potion->image.reference = "sprites/common#bubble";
        player->AddContentResource(key, held, true, false, false);
        return potion;
    }
    size_t MessageCount(const char* term) {
        size_t n = 0;
        // Messages are compared as finished text, so the term goes through the same lookup first.
        // Only exact matches count, repeats included.
        for (const std::string& m : messages()) n += m == GameUtil::GetLocalizedText(term);
        return n;
    }

    engine::ui::UISystem* ui = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    Player* player = nullptr;
    UISkillbar* bar = nullptr;
};

TEST_F(Skillbar, BuildsSkillButtonsWithAStoneButtonAndQuickItemButtons) {
    // The stone button is one of these seven, not an eighth.
    ASSERT_EQ(bar->skillBarSlots.size(), 7u);
    ASSERT_EQ(bar->skillBarItemSlots.size(), 2u);
    EXPECT_EQ(Stone().monsterItemType, MonsterItemSlotType::stone);
    EXPECT_EQ(Item(0).monsterItemType, MonsterItemSlotType::skillItem);
    EXPECT_EQ(Item(1).monsterItemType, MonsterItemSlotType::potion);
    EXPECT_EQ(bar->pressedSlotIndex, -1);
    // A press button reports to the bar by its own index. A wrong index or a missing back
    // reference would make a tap use another skill or none.
    for (int i = 0; i < 7; ++i) {
        UISkillSlotPressButton* press = Skill(i).pressSkilSlot.get();
        ASSERT_TRUE(press);
        EXPECT_TRUE(press->enabled());
        EXPECT_EQ(press->skillbar.get(), bar);
        EXPECT_EQ(press->slotIndex, i);
        EXPECT_TRUE(press->isSkill);
    }
}

// From one second up the text is a whole number, so 12.4 gives "12" and 1.6 gives "2". Below one
// second it has one decimal, so 0.96 gives "1.0" while exactly 1.0 gives "1". The fill is not cut
// off at 1: 12.4 s over a 10 s cooldown is 1.24.
TEST_F(Skillbar, CoolingSkillShowsItsShareLeftAndSecondsRoundedToTheShownDigits) {
    struct Case {
        double left;
        const char* text;
        float fill;
    } cases[] = {
        {6.0, "6", 0.6f}, {12.4, "12", 1.24f},   {1.6, "2", 0.16f},
        {1.0, "1", 0.1f}, {0.96, "1.0", 0.096f}, {0.46, "0.5", 0.046f},
    };
    for (const Case& c : cases) {
        Cool(1, c.left);
        Refresh();
        EXPECT_TRUE(IconShown(Skill(1)));
        EXPECT_TRUE(OverlayShown(Skill(1))) << c.left;
        EXPECT_EQ(Skill(1).cooldownText->text(), c.text) << c.left;
        EXPECT_NEAR(Skill(1).cooldownCircle->fillAmount, c.fill, 1e-5) << c.left;
    }
    EXPECT_EQ(Skill(1).image->sprite(), engine::ui::ResolveUiSprite("sprites/common#glow"));
    EXPECT_FALSE(OverlayShown(Skill(0)));

    // Ended: the overlay goes, the text and the circle keep their last values.
    Cool(1, 0);
    Refresh();
    EXPECT_FALSE(OverlayShown(Skill(1)));
    EXPECT_EQ(Skill(1).cooldownText->text(), "0.5");
    EXPECT_NEAR(Skill(1).cooldownCircle->fillAmount, 0.046f, 1e-5);
}

TEST_F(Skillbar, CircleDividesByTheDefinedCooldown) {
    // The applied cooldown (after the owner's cooldown factor) may differ from the definition's 10 s.
    Cool(0, 8);
    Refresh();
    EXPECT_NEAR(Skill(0).cooldownCircle->fillAmount, 0.8f, 1e-5);
    Cool(0, 12);
    Refresh();
    // 12 s left of a defined 10 s is 1.2, so the circle is at least full; the check leaves open
    // whether the value is capped.
    EXPECT_GE(Skill(0).cooldownCircle->fillAmount, 1.0f);

    // A skill without a cooldown of its own still shows the seconds, over an empty circle.
    player->skills[2] = SkillSlot(*AddSkill(200, 0));
    player->skills[2].level = 1;
    Cool(2, 2.2);
    Refresh();
    EXPECT_TRUE(OverlayShown(Skill(2)));
    EXPECT_EQ(Skill(2).cooldownText->text(), "2");
    // A defined cooldown of 0 cannot be a divisor, so the fill has to be exactly 0 rather than
    // infinite or not a number.
    EXPECT_EQ(Skill(2).cooldownCircle->fillAmount, 0.0f);
}

TEST_F(Skillbar, SavedSlotWhoseSkillLeftTheContentShowsEmptyAndLogsOnce) {
    engine::LogCapture log;
    // As the save store loads it: a key and a level, no definition yet.
    SkillSlot saved;
    saved.intKey = 987654;
    saved.level = 3;
    player->skills[4] = saved;
    Cool(4, 5);
    // Ten frames of 0.05 s cover several refresh ticks. The single log entry below therefore shows
    // that the missing key is reported once and not at each tick.
    for (int i = 0; i < 5; ++i) world->Step(2);
    EXPECT_FALSE(IconShown(Skill(4)));
    EXPECT_FALSE(OverlayShown(Skill(4)));
    EXPECT_EQ(Skill(4).cooldownCircle->fillAmount, 0.0f);
    EXPECT_EQ(log.Count("987654"), 1);
    // Using it does nothing.
    UISkillbar::UseSlot(*player, 4, true, true);
    EXPECT_EQ(player->currentSkill, -1);
    // The slot after the broken one is still drawn, so one unknown skill does not stop the refresh
    // of the row.
    EXPECT_TRUE(IconShown(Skill(5)));
}

TEST_F(Skillbar, ButtonsPastThePlayersSkillsAreEmpty) {
    // The bar keeps its seven buttons while the list shrinks to two, so a refresh has to check the
    // list's size before it reads a slot.
    player->skills.resize(2);
    Cool(1, 3);
    Refresh();
    EXPECT_TRUE(IconShown(Skill(1)));
    for (int i = 2; i < 7; ++i) {
        EXPECT_FALSE(IconShown(Skill(i))) << i;
        EXPECT_FALSE(OverlayShown(Skill(i))) << i;
    }
    EXPECT_EQ(Stone().txt_amount->text(), "");
}

TEST_F(Skillbar, StoneButtonShowsTheChosenStoneAndTheStoneSkillsCooldown) {
    auto stone = AddContent<StoneContentItem>(40);
    stone->image.reference = "sprites/common#target_marker";
    player->AddContentResource(40, 5, true, false, false);
    Cool(Player::summonStoneSkillIndex, 4);

    // Zero, a negative key and the key of a potion all leave the button empty; only 40, which
    // names a stone, fills it.
    struct Case {
        int32_t setting;
        bool shown;
        const char* amount;
    } cases[] = {{0, false, ""}, {-3, false, ""}, {41, false, ""}, {40, true, "5"}};
    AddContent<PotionContentItem>(41);  // a content of another kind
    for (const Case& c : cases) {
        UIOption::useStoneIntKey = c.setting;
        Refresh();
        EXPECT_EQ(IconShown(Stone()), c.shown) << c.setting;
        // The stone skill has 4 s left in all four cases, yet the overlay shows only along with a
        // stone: an empty button hides a cooldown that is running.
        EXPECT_EQ(OverlayShown(Stone()), c.shown) << c.setting;
        EXPECT_EQ(Stone().txt_amount->text(), c.amount) << c.setting;
    }
    EXPECT_EQ(Stone().image->sprite(), engine::ui::ResolveUiSprite("sprites/common#target_marker"));
    EXPECT_EQ(Stone().cooldownText->text(), "4");
    EXPECT_NEAR(Stone().cooldownCircle->fillAmount, 0.4f, 1e-5);
}

TEST_F(Skillbar, QuickItemsShowTheChosenPotionAndWhatTheHeldMaterialsPayFor) {
    AddPotion(12, 3);
    auto food = std::make_shared<SkillItemContentData>();
    food->intKey = 500;
    food->image.reference = "sprites/common#shadow";
    // One use costs two of content 60. With seven held, 7 / 2 rounds down to 3 uses, the number
    // expected on the button below.
    food->recipeInfo.infos = {{static_cast<int32_t>(ItemType::content), 60, 2}};
    ScriptableContents::Instance().dataDict[500] = food;
    AddContent<ContentResourceItem>(60);
    player->AddContentResource(60, 7, true, false, false);

    Refresh();
    EXPECT_FALSE(IconShown(Item(0)));
    EXPECT_FALSE(IconShown(Item(1)));
    EXPECT_EQ(Item(1).txt_amount->text(), "");

    // A bar with two potion buttons.
    bar->gameObject()->SetActive(false);
    // Seven skill buttons and three item buttons: item 0 is the skill item, items 1 and 2 are
    // potions. The first bar is switched off beforehand so that only this one is active.
    bar = UISkillbar::Create(canvas->transform(), 7, 3);
    UIOption::usePotionIntKey = 12;
    UIOption::useFoodIntKey = 500;
    Refresh();
    // Every potion button shows the one chosen potion.
    for (int i : {1, 2}) {
        EXPECT_TRUE(IconShown(Item(i)));
        EXPECT_EQ(Item(i).image->sprite(), engine::ui::ResolveUiSprite("sprites/common#bubble"));
        EXPECT_EQ(Item(i).txt_amount->text(), "3");
    }
    // The skill item shows the uses its recipe allows: seven of two per use pay three.
    EXPECT_TRUE(IconShown(Item(0)));
    EXPECT_EQ(Item(0).txt_amount->text(), "3");

    // A quick-item cooldown of 0.4 s left fills the circle 40 %; the seconds are not written.
    player->monsterItemSlotCooldowns[static_cast<size_t>(MonsterItemSlotType::potion)] =
        GameUtil::GetElapsedSeconds() + 0.4;
    Refresh();
    EXPECT_TRUE(OverlayShown(Item(1)));
    // 0.4 s left gives a fill of 0.4, so a quick item's circle is measured against one second.
    EXPECT_NEAR(Item(1).cooldownCircle->fillAmount, 0.4f, 1e-5);
    // Quick-item cooldowns are kept per kind, so the potion's does not cover the skill item.
    EXPECT_FALSE(OverlayShown(Item(0)));
    EXPECT_FALSE(Item(1).cooldownText);

    UIOption::usePotionIntKey = 500;  // names a skill item, not a potion
    Refresh();
    EXPECT_FALSE(IconShown(Item(1)));
    EXPECT_FALSE(OverlayShown(Item(1)));
    EXPECT_EQ(Item(1).txt_amount->text(), "");
}

// The first two numbers of a recipe are paid in gold and ruby, then come the materials. In the
// first case 1050 gold pays 100 ten times but seven of content 61 pay two only 3 times, so the
// answer is 3. A price the player holds nothing of gives 0. A recipe that costs nothing, or asks
// for zero of a material, sets no limit and gives the largest int32.
TEST_F(Skillbar, CraftCountIsTheSmallestNumberOfPaymentsTheHoldingsCover) {
    AddContent<ContentResourceItem>(61);
    player->AddContentResource(61, 7, true, false, false);
    player->gold = 1050;
    player->ruby = 9;
    struct Case {
        RecipeContentInfo recipe;
        int32_t expected;
    } cases[] = {
        {{100, 0, 0, {{0, 61, 2}}, 0, 0}, 3},
        {{100, 0, 0, {}, 0, 0}, 10},
        {{0, 5, 0, {}, 0, 0}, 1},
        {{0, 0, 1, {}, 0, 0}, 0},
        {{0, 0, 0, {{0, 61, 8}, {0, 62, 1}}, 0, 0}, 0},
        {{0, 0, 0, {{0, 61, 0}}, 0, 0}, std::numeric_limits<int32_t>::max()},
        {{}, std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) EXPECT_EQ(player->GetMaxCraftRecipeAmount(c.recipe), c.expected);
    // 1e15 payments do not fit in an int32, so the count has to be capped before it is converted.
    player->gold = 1e15;
    EXPECT_EQ(player->GetMaxCraftRecipeAmount({1, 0, 0, {}, 0, 0}), std::numeric_limits<int32_t>::max());
}

TEST_F(Skillbar, RefreshesOnceATenthOfASecondHasRunOutAndOnlyWithALocalPlayer) {
    Cool(0, 5);
    world->Step();  // the first frame's tick
    EXPECT_EQ(Skill(0).cooldownText->text(), "5");
    Cool(0, 3);
    world->Step(2);  // 0.1 s counted down to 0, no tick yet
    EXPECT_EQ(Skill(0).cooldownText->text(), "5");
    world->Step();  // the first frame at which the timer is no longer above 0
    EXPECT_EQ(Skill(0).cooldownText->text(), "3");

    // Four frames are longer than the three between two ticks, so a refresh falls due in them; the
    // text staying at "3" shows that it is skipped without a local player.
    Player::localPlayer = nullptr;
    Cool(0, 7);
    world->Step(4);
    EXPECT_EQ(Skill(0).cooldownText->text(), "3");
    EXPECT_FALSE(UIPlayerController::AttackFlag);
}

TEST_F(Skillbar, PressingASkillTriesItAtOnceWithMessagesThenEveryTickSilently) {
    Cool(2, 30);
    world->Step();  // a tick has just run: the next one is 0.1 s away
    const engine::Vector2 at = CentreOf(Skill(2));
    ui->eventSystem().PointerDown(at);
    EXPECT_EQ(bar->pressedSlotIndex, 2);
    EXPECT_TRUE(bar->pressedIsSkill);
    EXPECT_TRUE(UIPlayerController::AttackFlag);
    // The skill has 30 s of cooldown left, so the press is turned down with one message, yet the
    // attack flag is raised all the same.
    EXPECT_EQ(MessageCount("UIConst_PlayerController_30"), 1u);

    // The press does not restart the period: the held button fires at each tick, 0.1 s and one 0.05-s frame apart.
    int fired = 0;
    // The flag is cleared before each frame, so it shows whether that very frame fired. Ticks fall
    // on frames 2, 5, 8 and so on to 20, which makes 21 / 3 = 7.
    for (int frame = 0; frame < 21; ++frame) {
        UIPlayerController::AttackFlag = false;
        world->Step();
        fired += UIPlayerController::AttackFlag;
        EXPECT_EQ(UIPlayerController::AttackFlag, frame % 3 == 2) << frame;
    }
    EXPECT_EQ(fired, 7);
    // The seven repeats added no message; only the press itself gives feedback.
    EXPECT_EQ(MessageCount("UIConst_PlayerController_30"), 1u);

    ui->eventSystem().PointerUp(at);
    EXPECT_EQ(bar->pressedSlotIndex, -1);
    UIPlayerController::AttackFlag = false;
    // Six frames span two periods, so a hold that had not ended would have fired again.
    world->Step(6);
    EXPECT_FALSE(UIPlayerController::AttackFlag);
}

// A later press takes over the hold. Releasing button 1, through its own component or through the
// bar, then changes nothing, because the bar compares the released index with the held one.
TEST_F(Skillbar, OnlyTheHeldButtonsOwnReleaseEndsTheHold) {
    bar->OnPointerDownSlot(1, true);
    bar->OnPointerDownSlot(5, true);
    engine::ui::PointerEventData up;
    Skill(1).pressSkilSlot->OnPointerUp(up);
    EXPECT_EQ(bar->pressedSlotIndex, 5);
    bar->OnPointerUpSlot(1, true);
    EXPECT_EQ(bar->pressedSlotIndex, 5);
    bar->OnPointerUpSlot(5, false);  // the kind is not compared
    EXPECT_EQ(bar->pressedSlotIndex, -1);

    // Without a local player the press is still recorded, and nothing is tried.
    Player::localPlayer = nullptr;
    UIPlayerController::AttackFlag = false;
    bar->OnPointerDownSlot(0, true);
    EXPECT_EQ(bar->pressedSlotIndex, 0);
    EXPECT_FALSE(UIPlayerController::AttackFlag);
}

TEST_F(Skillbar, UsingASkillButtonTriesThatSkillOfThePlayer) {
    // Without a target in reach the skill's own checks would refuse it, and currentSkill would
    // stay at -1.
    MakeTarget();
    player->_isClickMove = true;
    bar->OnClickSkillQuickSlot(1);
    EXPECT_EQ(player->currentSkill, 1);
    EXPECT_FALSE(player->isClickMove());
    EXPECT_TRUE(UIPlayerController::AttackFlag);

    // A skill asked for while casting waits: with feedback it becomes the next skill, silently it is dropped.
    player->stateChange(EntityState::CASTING);
    UISkillbar::UseSlot(*player, 5, true, false);
    EXPECT_EQ(player->pendingSkillIndex, -1);
    UISkillbar::UseSlot(*player, 5, true, true);
    EXPECT_EQ(player->pendingSkillIndex, 5);

    // Out of range or negative: nothing at all.
    UIPlayerController::AttackFlag = false;
    // The player has skills 0 to 6, so 7 is the first index past the end. Indices below 0 are
    // tried for both kinds of button.
    UISkillbar::UseSlot(*player, 7, true, true);
    UISkillbar::UseSlot(*player, -1, true, true);
    UISkillbar::UseSlot(*player, -1, false, true);
    EXPECT_FALSE(UIPlayerController::AttackFlag);
}

TEST_F(Skillbar, StoneSkillTakesTheChosenStoneFirstEvenWhenNoneIsChosen) {
    struct Case {
        int32_t setting;
    } cases[] = {{44}, {0}, {-2}};
    for (const Case& c : cases) {
        // 99 is a marker that none of the cases uses, so finding the setting there proves that
        // this click wrote it, even for 0 and -2.
        player->selectMonsterItemStoneIndex = 99;
        UIOption::useStoneIntKey = c.setting;
        bar->OnClickSkillQuickSlot(Player::summonStoneSkillIndex);
        EXPECT_EQ(player->selectMonsterItemStoneIndex, c.setting);
    }
    player->selectMonsterItemStoneIndex = 99;
    UIOption::useStoneIntKey = 44;
    bar->OnClickSkillQuickSlot(2);
    // An ordinary skill button leaves the stone selection alone, so the marker survives.
    EXPECT_EQ(player->selectMonsterItemStoneIndex, 99);
}

TEST_F(Skillbar, QuickItemClicksUseThePotionOrTheSkillItemWithMessages) {
    AddPotion(12, 2);
    UIOption::usePotionIntKey = 12;
    // Health is set well below the maximum of 100 so that the potion has something to restore.
    player->Health = 10;
    Click(Item(1));
    EXPECT_EQ(player->GetContentResourceAmount(12), 1);
    EXPECT_GT(player->GetCooldownMonsterItemSlot(MonsterItemSlotType::potion), 0);
    // Potion buttons all fire the chosen potion; the item messages show although the repeat asks for none.
    UISkillbar::UseSlot(*player, 3, false, false);
    // The second use meets the cooldown that the first one started: it gives a message and takes
    // no potion, so one of the two is left.
    EXPECT_EQ(MessageCount("UIConst_Common_2"), 1u);
    EXPECT_EQ(player->GetContentResourceAmount(12), 1);

    // Index 0 is the skill item: while its cooldown runs it says so.
    UIOption::useFoodIntKey = 500;
    player->SetCooldownMonsterItemSlot(MonsterItemSlotType::skillItem);
    Click(Item(0));
    // Both kinds share the cooldown message, so the count goes from one to two.
    EXPECT_EQ(MessageCount("UIConst_Common_2"), 2u);
    EXPECT_FALSE(UIPlayerController::AttackFlag);
}

TEST_F(Skillbar, SkillGroupRowKeepsItsOrderAndEmptiesItsRows) {
    auto& row = *world->Create("row")->AddComponent<UISkillSlotParent>();
    EXPECT_TRUE(row.childSkills.empty());
    row.SetOrder(4);
    EXPECT_EQ(row.GetOrder(), 4);
    // The entries are default-built, so sorting has to cope with rows that name no skill, and must
    // not drop them.
    row.childSkills.resize(3);
    row.SortSkillSlot();
    EXPECT_EQ(row.childSkills.size(), 3u);
    row.ClearSkillSlot();
    EXPECT_TRUE(row.childSkills.empty());
}

}  // namespace
