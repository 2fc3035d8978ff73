/*
 * Checks the visual effects that entities spawn for their skills: target, ground and full-screen
 * effects, buff auras, cast animations, speech bubbles and the tick animations of areas. The
 * fixture writes small JSON templates to a content folder, points the resource loader at it, and
 * places a caster and a victim. A test registers a skill that names a template path, calls the
 * entity method that spawns the effect, then searches the scene for the component and steps the
 * world to see it move or vanish. The last test casts the sample skills from the default content
 * instead. Destroyed objects leave with a step, so tests step after Destroy before they count
 * again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/resources.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/headless_render_backend.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/core/entity/speech_bubble_controller.hpp"
#include "game/core/player/player.hpp"
#include "game/core/skills/buff.hpp"
#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/shop/scriptable_shop.hpp"
#include "game/skills/definitions/damage_skill.hpp"
#include "game/skills/effects/buff_skill_effect.hpp"
#include "game/skills/effects/dot_fixed_range_skill_effect.hpp"
#include "game/skills/effects/one_time_target_skill_effect.hpp"
#include "game/skills/effects/skill_effect_animation.hpp"
#include "game/skills/kinds/dot_fixed_range_skill.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "tests/game/skill_effects/effects_fixture.hpp"

namespace {

using namespace game;

// An actor that can stand for the local player's character.
class Spawner : public actors_test::TestActor {
public:
    // Full-screen effects are kept only for the local player, so tests switch this to try both
    // sides. The team answer stays true either way.
    bool local = false;
    bool IsLocalPlayer() const override { return local; }
    bool IsLocalPlayerTeam() const override { return true; }
};

// One-time effect templates, written to a content folder of the test's own: by direction type, and one
// without an animation.
class EntityEffects : public effects_test::EffectsTest {
protected:
    // The shop instance set in the constructor is global and would otherwise stay in place for
    // later tests.
    ~EntityEffects() override { game::ScriptableShop::ResetForTests(); }
    EntityEffects() {
        // The arguments are the direction type and the pivot. In the tests below type 1 follows
        // the facing, 4 turns at random and 0 stays unturned; pivot 3 lifts the effect by one unit
        // and 6 leaves it at the target's position.
        content.Write("templates/fx/Look.json", Effect(1, 3));
        content.Write("templates/fx/RandomLook.json", Effect(4, 0));
        content.Write("templates/fx/Fixed.json", Effect(0, 6));
        content.Write("templates/fx/Plain.json",
                      R"({"name": "Plain", "components": [{"type": "OneTimeTargetSkillEffect"}]})");
        content.Write("templates/fx/Aura.json", R"({"name": "Aura", "components": [{"type": "BuffSkillEffect"}]})");
        content.Write("templates/fx/Cast.json",
                      R"({"name": "Cast", "components": [{"type": "SpriteRenderer"},
                          {"type": "SkillEffectAnimation", "fields": {"SpritesData": ["x#0", "x#1"],
                           "playTime": 0.8, "IsLoop": true}}]})");
        // The loader reads from this folder from here on, so a test can still write further
        // templates before it first uses their paths.
        engine::Resources::SetContentRoot(content.path());
        // This content has no field records; a player starting here stays where it is.
        game::ScriptableStage::SetInstanceForTests(std::make_unique<game::ScriptableStage>());
        // Nor a shop: a starting player offers no packages.
        game::ScriptableShop::SetInstanceForTests(std::make_unique<game::ScriptableShop>());
        caster = MakeFighter<Spawner>({0, 0}, "Player", 0.5f, "Caster");
        victim = MakeMonster({3, 0});
        // One frame lets both actors start before a test gives them skills or buffs.
        world->Step();
    }

    static std::string Effect(int directionType, int pivot) {
        // Builds the JSON in pieces around the two numbers; the closing string ends the fields,
        // the component, the list and the object in that order. Both the effect and its animation
        // last 0.5 s, which the lifetime checks below rely on.
        return R"({"name": "Fx", "components": [{"type": "OneTimeTargetSkillEffect", "fields": {"time": 0.5}},
                   {"type": "SpriteRenderer"},
                   {"type": "SkillEffectAnimation", "fields": {"SpritesData": ["x#0"], "playTime": 0.5,
                    "directionType": )" +
               std::to_string(directionType) + R"(, "effectAnimationPivot": )" + std::to_string(pivot) + "}}]}";
    }

    // TargetSpawnEffect looks the skill up by key and accepts a heal, so this is the plainest
    // skill that can carry an effect path. The dictionary shares ownership.
    std::shared_ptr<HealSkill> AddHeal(int32_t key, const std::string& path) {
        auto heal = std::make_shared<HealSkill>();
        heal->name = "Heal" + std::to_string(key);
        heal->_intKey = key;
        heal->effectPath = path;
        ScriptableSkill::dict()[key] = heal;
        return heal;
    }

    // Walks down from the scene's root objects and takes inactive children too, so an effect is
    // found whether it stands alone or hangs under the camera.
    template <typename T>
    std::vector<T*> All() const {
        std::vector<T*> out;
        for (engine::GameObject* go : world->scene().GetRootGameObjects())
            for (T* c : go->GetComponentsInChildren<T>(true)) out.push_back(c);
        return out;
    }

    skills_test::SkillFolder content;
    Spawner* caster = nullptr;
    Monster* victim = nullptr;
};

TEST_F(EntityEffects, TargetEffectIsTurnedByItsDirectionTypeAndPlacedOnTheTarget) {
    AddHeal(80, "fx/Look");
    AddHeal(81, "fx/Fixed");
    struct Case {
        int32_t key;
        engine::Vector2 facing;
        float turn;
        float pivotX;
    } cases[] = {
        // Looking effects face the spawner; the pivot is the spawner's, mirrored for a left facing.
        {80, engine::Vector2::right(), 0, 0},
        {80, engine::Vector2::left(), 180, 0},
        {81, engine::Vector2::left(), 0, 0},
    };
    for (const Case& c : cases) {
        caster->lookDirection = c.facing;
        // The second argument asks for a full-screen effect; false places it on the victim.
        caster->TargetSpawnEffect(c.key, false, victim);
        auto effects = All<OneTimeTargetSkillEffect>();
        ASSERT_EQ(effects.size(), 1u) << c.key;
        OneTimeTargetSkillEffect* e = effects[0];
        EXPECT_FLOAT_EQ(e->transform()->localEulerAngles().y, c.turn) << c.key;
        EXPECT_EQ(e->target.get(), victim->transform());
        // The expected offset comes from the template's pivot: the victim is at (3, 0), so the
        // "Look" effect appears at (3, 1) and the "Fixed" one at (3, 0).
        const engine::Vector3 pivot = c.key == 80 ? engine::Vector3(0, 1, 0) : engine::Vector3(0, 0, 0);
        EXPECT_EQ(e->pivotOffset, pivot) << c.key;
        EXPECT_EQ(e->transform()->position(), victim->transform()->position() + pivot) << c.key;
        // The effect has to be gone before the next case, which expects to find exactly one.
        engine::Object::Destroy(e->gameObject());
        world->Step();
    }
}

TEST_F(EntityEffects, RandomLookTurnsEitherWay) {
    AddHeal(82, "fx/RandomLook");
    int turned = 0, straight = 0;
    // If both ways are equally likely, 40 tries leave one side with five or fewer far less often
    // than once in 100,000 runs, so the bounds below hardly ever fail by chance.
    for (int i = 0; i < 40; ++i) {
        caster->TargetSpawnEffect(82, false, victim);
        for (OneTimeTargetSkillEffect* e : All<OneTimeTargetSkillEffect>()) {
            (e->transform()->localEulerAngles().y == 180 ? turned : straight)++;
            engine::Object::Destroy(e->gameObject());
        }
        world->Step();
    }
    // The total also proves that each call made exactly one effect, neither refused nor doubled.
    EXPECT_EQ(turned + straight, 40);
    EXPECT_GT(turned, 5);
    EXPECT_GT(straight, 5);
}

TEST_F(EntityEffects, TargetEffectIsRefusedWithoutAHealOrRangeSkillEffectOrWhileTheIdleScreenIsOn) {
    AddHeal(83, "fx/Look");
    AddHeal(84, "");
    AddHeal(85, "fx/Missing");
    // The buff has a registered key and a valid path, so its kind is the only ground for refusing
    // it.
    auto buff = std::make_shared<BuffSkill>();
    buff->_intKey = 86;
    buff->effectPath = "fx/Look";
    ScriptableSkill::dict()[86] = buff;
    struct Case {
        const char* what;
        int32_t key;
        bool cameraOff;
    } cases[] = {{"idle screen", 83, true},
                 {"missing key", 999, false},
                 {"no effect path", 84, false},
                 {"missing template", 85, false},
                 {"other kind", 86, false}};
    for (const Case& c : cases) {
        // The switch is static, so it is set anew in each case. Only the first case has it on,
        // with a skill that is otherwise accepted; the other cases are refused with it off.
        UICameraOff::CameraOff = c.cameraOff;
        caster->TargetSpawnEffect(c.key, false, victim);
        EXPECT_TRUE(All<OneTimeTargetSkillEffect>().empty()) << c.what;
    }
}

TEST_F(EntityEffects, FullScreenEffectGoesUnderTheCameraOnlyForTheLocalPlayerWithTheOptionOn) {
    AddHeal(87, "fx/Look");
    engine::HeadlessRenderBackend backend(400, 300);
    engine::RenderSystem renderSystem(backend);
    renderSystem.AttachScene(world->scene());
    engine::GameObject* cam = world->Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
    engine::GameObject* layer = world->Create("FullScreen", cam->transform());
    // Full-screen effects are hung under this layer, which the camera component hands out. The
    // test after this one shows what happens when there is none.
    cam->AddComponent<CameraMMO2D>()->fullScreenEffectParent = layer->transform();

    // The turn is the reverse of a target effect's: a caster facing left leaves the full-screen
    // effect unturned, one facing right turns it by 180 degrees.
    struct Case {
        const char* what;
        bool local;
        int32_t option;
        engine::Vector2 facing;
        bool shown;
        float turn;
    } cases[] = {{"facing left", true, 1, engine::Vector2::left(), true, 0},
                 {"facing right", true, 1, engine::Vector2::right(), true, 180},
                 {"option off", true, 0, engine::Vector2::left(), false, 0},
                 {"not the local player", false, 1, engine::Vector2::left(), false, 0}};
    for (const Case& c : cases) {
        caster->local = c.local;
        caster->lookDirection = c.facing;
        UIOption::ShowFullSkillEffect = c.option;
        caster->TargetSpawnEffect(87, true, victim);
        auto effects = All<OneTimeTargetSkillEffect>();
        // A copy is made in all four cases. Whether it may stay is settled in its first frame,
        // which is why the count is 1 even with the option off.
        ASSERT_EQ(effects.size(), 1u) << c.what;
        OneTimeTargetSkillEffect* e = effects[0];
        // The reference turns false once the object is destroyed, so it can be tested after the
        // step, when a plain pointer could dangle.
        engine::Ref<engine::GameObject> go = e->gameObject();
        world->Step();
        EXPECT_EQ(static_cast<bool>(go), c.shown) << c.what;
        // In the refused cases `e` points at a destroyed component, so nothing below may read it.
        if (!c.shown) continue;
        EXPECT_TRUE(e->isFullScreen);
        // It has no target to follow: it stays fixed in the camera's layer, ten units along z.
        EXPECT_FALSE(e->target);
        EXPECT_EQ(e->transform()->parent(), layer->transform());
        EXPECT_EQ(e->transform()->localPosition(), engine::Vector3(0, 0, 10));
        EXPECT_FLOAT_EQ(e->transform()->localEulerAngles().y, c.turn) << c.what;
        EXPECT_NE(e->GetComponent<ChangeCameraFullScreenSkill>(), nullptr);
        // 0.6 s is past the template's 0.5 s life. StepTo counts from the start of the test, so
        // the present time is added.
        StepTo(engine::Time::time() + 0.6);
        EXPECT_FALSE(go) << c.what;
    }
}

TEST_F(EntityEffects, FullScreenEffectWithoutACameraLayerGoesInItsFirstFrame) {
    AddHeal(97, "fx/Look");
    caster->local = true;
    caster->TargetSpawnEffect(97, true, victim);
    ASSERT_EQ(All<OneTimeTargetSkillEffect>().size(), 1u);
    OneTimeTargetSkillEffect* e = All<OneTimeTargetSkillEffect>()[0];
    // No camera layer was set up, so the copy never becomes a full-screen effect, although the
    // caster is local.
    EXPECT_FALSE(e->isFullScreen);
    engine::Ref<engine::GameObject> go = e->gameObject();
    world->Step();
    EXPECT_FALSE(go);
}

TEST_F(EntityEffects, GroundEffectStaysAtTheStrikePointTurnedByTheGivenDirection) {
    auto dot = std::make_shared<DotFixedRangeSkill>();
    dot->_intKey = 88;
    dot->nonTargetSkillEffectPath = "fx/Look";
    ScriptableSkill::dict()[88] = dot;
    // The caster looks right while the call passes left. The turn of 180 degrees expected below
    // shows that the passed direction decides.
    caster->lookDirection = engine::Vector2::right();
    caster->RpcDotRangeSkillNontargetEffect(88, {5, 5}, engine::Vector2::left());
    auto effects = All<OneTimeTargetSkillEffect>();
    ASSERT_EQ(effects.size(), 1u);
    OneTimeTargetSkillEffect* e = effects[0];
    EXPECT_TRUE(e->NontTargetInitSkill);
    EXPECT_FLOAT_EQ(e->transform()->localEulerAngles().y, 180);
    // The strike point (5, 5) plus the pivot's one unit upwards.
    EXPECT_EQ(e->transform()->position(), engine::Vector3(5, 6, 0));
    engine::Ref<engine::GameObject> go = e->gameObject();
    // 0.3 s is inside the effect's 0.5 s life, so it has to be alive, and still at its point
    // rather than following anything.
    StepTo(engine::Time::time() + 0.3);
    EXPECT_TRUE(go);
    EXPECT_EQ(e->transform()->position(), engine::Vector3(5, 6, 0));

    // Without an animation the copy is left unplaced and goes at once; the idle screen shows none.
    dot->nonTargetSkillEffectPath = "fx/Plain";
    caster->RpcDotRangeSkillNontargetEffect(88, {1, 1}, engine::Vector2::left());
    UICameraOff::CameraOff = true;
    dot->nonTargetSkillEffectPath = "fx/Look";
    caster->RpcDotRangeSkillNontargetEffect(88, {1, 1}, engine::Vector2::left());
    world->Step();
    // The first effect may still be alive here. It was placed, so it adds nothing; only copies
    // that were never placed are counted.
    int unplaced = 0;
    for (OneTimeTargetSkillEffect* x : All<OneTimeTargetSkillEffect>()) unplaced += x->NontTargetInitSkill ? 0 : 1;
    EXPECT_EQ(unplaced, 0);
}

TEST_F(EntityEffects, NonTargetAreaShowsEachStrikePointThroughThePlayer) {
    Player* player = MakeLocalPlayer({0, 0});
    world->Step();
    auto dot = std::make_shared<DotFixedRangeSkill>();
    dot->name = "Rain";
    dot->_intKey = 89;
    dot->dotSkillEffectPath = "fx/Area";
    dot->nonTargetSkillEffectPath = "fx/Fixed";
    dot->nonTarget = true;
    // At most three strike points are issued, which sets the number of ground effects expected
    // below.
    dot->nonTargetMaxApplyCount = 3;
    dot->nonTargetDelayDamageTime = 0.2f;
    dot->insideRange = 1;
    dot->DotTick = 0.1f;
    dot->DotLife = 2;
    dot->IsMyPosition = true;
    ScriptableSkill::dict()[89] = dot;
    content.Write("templates/fx/Area.json",
                  R"({"name": "Area", "components": [{"type": "DotFixedRangeSkillEffect"}]})");
    // The victim stands at (3, 0) while the area is set to the player's own position. Points
    // within 1 of the origin therefore show that the target does not move the area.
    player->SetTarget(victim);
    dot->ApplySkill(player, 1, nullptr);
    ASSERT_EQ(All<DotFixedRangeSkillEffect>().size(), 1u);
    // Three ticks of 0.1 s issue the three points.
    world->Step(25);
    // Every strike point got its ground effect, placed near the area.
    auto effects = All<OneTimeTargetSkillEffect>();
    // The ground effects live 0.5 s and only 0.25 s have passed, so all three are still there to
    // be counted.
    EXPECT_EQ(effects.size(), 3u);
    for (OneTimeTargetSkillEffect* e : effects) {
        EXPECT_TRUE(e->NontTargetInitSkill);
        // insideRange is 1; the small extra allows for float rounding.
        EXPECT_LE(engine::Vector2::Distance(e->NonTargetPos, {0, 0}), 1.0f + 1e-4f);
    }
}

TEST_F(EntityEffects, BuffVisualFollowsTheEntityWhileItsBuffLasts) {
    auto buff = std::make_shared<BuffSkill>();
    buff->name = "Guard";
    buff->_intKey = 90;
    buff->effectPath = "fx/Aura";
    // The front lies on the side the entity faces. Facing left, the pivot is half a unit to the
    // left and one up: (-0.5, 1).
    buff->skillSpawnPivot = SpawnPivot::TopFront;
    buff->buffTime = {5, 0};
    ScriptableSkill::dict()[90] = buff;
    caster->lookDirection = engine::Vector2::left();
    // The call returns true for a new buff and false when it refreshes one already there, as the
    // second call below does.
    ASSERT_TRUE(caster->AddOrRefreshBuff(Buff(*buff), false));
    auto visuals = All<BuffSkillEffect>();
    ASSERT_EQ(visuals.size(), 1u);
    BuffSkillEffect* v = visuals[0];
    EXPECT_EQ(v->target.get(), caster);
    EXPECT_EQ(v->buffIntKey, 90);
    EXPECT_EQ(v->targetPivot, engine::Vector3(-0.5f, 1, 0));
    EXPECT_EQ(v->transform()->position(), engine::Vector3(-0.5f, 1, 0));

    // The visual keeps its offset as the entity moves: (2, 2) plus (-0.5, 1) is (1.5, 3).
    caster->transform()->SetPosition({2, 2, 0});
    world->Step();
    EXPECT_EQ(v->transform()->position(), engine::Vector3(1.5f, 3, 0));
    // A refresh under the same key keeps the one visual following.
    EXPECT_FALSE(caster->AddOrRefreshBuff(Buff(*buff), false));
    world->Step();
    EXPECT_EQ(All<BuffSkillEffect>().size(), 1u);

    engine::Ref<engine::GameObject> go = v->gameObject();
    // The buff is taken away long before its 5 s are up, so only the removal can end the visual.
    caster->RemoveBuff(caster->GetBuffIndexByIntKey(90));
    world->Step();
    EXPECT_FALSE(go);
}

TEST_F(EntityEffects, BuffVisualEndsWithItsBuffTimeOrItsSafetyCountdown) {
    auto buff = std::make_shared<BuffSkill>();
    buff->_intKey = 91;
    buff->effectPath = "fx/Aura";
    buff->buffTime = {0.3f, 0};
    ScriptableSkill::dict()[91] = buff;
    caster->AddOrRefreshBuff(Buff(*buff), false);
    engine::Ref<engine::GameObject> timed = All<BuffSkillEffect>().at(0)->gameObject();
    // The clock jumps past the 0.3 s buff in one go, and the next frame sees that it has ended.
    world->clock().Advance(0.35);
    world->Step();
    EXPECT_FALSE(timed);

    // A buff of 500 s cannot run out during the test, which leaves the countdown as the only way
    // for the visual to end.
    buff->buffTime = {500, 0};
    // The old entry has to go, or the call would refresh it instead of adding a buff with a new
    // visual.
    caster->buffs.clear();
    caster->AddOrRefreshBuff(Buff(*buff), false);
    BuffSkillEffect* safe = All<BuffSkillEffect>().at(0);
    engine::Ref<engine::GameObject> go = safe->gameObject();
    EXPECT_FLOAT_EQ(safe->_safeDestory, BuffSkillEffect::safeDestroySeconds);
    // Frames take 0.01 s: the first leaves 0.005 and the visual stays, the second brings the
    // countdown below 0 and it goes.
    safe->_safeDestory = 0.015f;
    world->Step();
    EXPECT_TRUE(go);
    world->Step();
    EXPECT_FALSE(go);
}

TEST_F(EntityEffects, CastAnimationAppearsAtTheMountAndBelongsToTheCaster) {
    auto skill = std::make_shared<ScriptableSkill>();
    skill->name = "Swing";
    skill->_intKey = 92;
    skill->castTime = 0.3f;
    skill->attackTime = 0.2f;
    skill->castSkillAnimationPath = "fx/Cast";
    ScriptableSkill::dict()[92] = skill;
    engine::GameObject* mount = world->Create("Mount", caster->transform());
    // The mount is both shifted and turned, so the checks on position and angle show that the
    // animation takes both from it and not from the caster.
    mount->transform()->SetLocalPosition({0.5f, 0.5f, 0});
    mount->transform()->SetLocalEulerAngles({0, 180, 0});
    caster->_effectMount = mount->transform();
    caster->skills = {SkillSlot(*skill)};
    caster->StartCastSkill(caster->skills[0], 0);
    auto animations = All<SkillEffectAnimation>();
    ASSERT_EQ(animations.size(), 1u);
    SkillEffectAnimation* a = animations[0];
    EXPECT_EQ(a->parentEntity.get(), caster);
    EXPECT_EQ(a->transform()->position(), engine::Vector3(0.5f, 0.5f, 0));
    EXPECT_FLOAT_EQ(a->transform()->eulerAngles().y, 180);
    EXPECT_TRUE(a->useDestroyTime);
    // An animation that loops with the cast lasts for cast and attack together: 0.3 + 0.2 = 0.5 s,
    // not the 0.8 s of its template.
    EXPECT_FLOAT_EQ(a->destroyTime, 0.5f);

    // A cast animation that does not loop with the cast lives for its own play time.
    skill->isLoopCastAnimation = false;
    engine::Object::Destroy(a->gameObject());
    world->Step();
    caster->StartCastSkill(caster->skills[0], 0);
    ASSERT_EQ(All<SkillEffectAnimation>().size(), 1u);
    // The 0.8 s is the playTime of the "Cast" template. The change to the definition takes effect
    // although the slot was made before it.
    EXPECT_FLOAT_EQ(All<SkillEffectAnimation>()[0]->destroyTime, 0.8f);

    UICameraOff::CameraOff = true;
    // The earlier animation is removed first, so an empty result means that the cast spawned
    // nothing while the idle screen was on.
    engine::Object::Destroy(All<SkillEffectAnimation>()[0]->gameObject());
    world->Step();
    caster->StartCastSkill(caster->skills[0], 0);
    EXPECT_TRUE(All<SkillEffectAnimation>().empty());
}

TEST_F(EntityEffects, CastSaysTheSkillsLineWithItsOwnTermOrTheNamedOne) {
    auto* bubble = caster->gameObject()->AddComponent<SpeechBubbleController>();
    // The bubble writes its line into this text component, where the test reads it back.
    bubble->Message = caster->gameObject()->AddComponent<engine::TextRenderer>();
    caster->speechBubbleController = bubble;
    auto skill = std::make_shared<ScriptableSkill>();
    skill->name = "Roar";
    skill->_intKey = 96;
    skill->showSpeechBubble = true;
    ScriptableSkill::dict()[96] = skill;
    // Without a term of its own a skill says "M_Speech_" followed by its name; a named term only
    // gets the "M_" in front.
    struct Case {
        std::string term;
        std::string said;
    } cases[] = {{"", "M_Speech_Roar"}, {"Shout_01", "M_Shout_01"}};
    for (const Case& c : cases) {
        skill->speechBubbleText = c.term;
        caster->RpcCastingSkillAnimation(caster, 96, 1, {2, 3});
        EXPECT_EQ(bubble->Message->text, c.said);
        // The whole line is there at once, with no typing left to wait for.
        EXPECT_FALSE(bubble->isTyping);
        EXPECT_FLOAT_EQ(bubble->showDuration, 0.5f);
        // The same call also stores the strike position it was given on the caster.
        EXPECT_EQ(caster->NonTargetSkillPosition, engine::Vector2(2, 3));
    }
}

TEST_F(EntityEffects, WithoutAnEffectMountEffectsAppearAtTheEntityUnturned) {
    auto skill = std::make_shared<ScriptableSkill>();
    skill->_intKey = 93;
    skill->castSkillAnimationPath = "fx/Cast";
    ScriptableSkill::dict()[93] = skill;
    auto dot = std::make_shared<DotFixedRangeSkill>();
    dot->_intKey = 94;
    dot->dotSkillEffectPath = "fx/Area";
    ScriptableSkill::dict()[94] = dot;
    content.Write("templates/fx/Area.json",
                  R"({"name": "Area", "components": [{"type": "DotFixedRangeSkillEffect"}]})");
    caster->transform()->SetPosition({1, 2, 0});
    // The caster is turned by 180 degrees so that the zero rotation expected below cannot come
    // from the caster itself.
    caster->transform()->SetEulerAngles({0, 180, 0});
    // The precondition of this test: with a mount, the checks that follow would read the mount's
    // place instead.
    ASSERT_EQ(caster->effectMount(), nullptr);
    EXPECT_EQ(caster->EffectSpawnPosition(), engine::Vector3(1, 2, 0));
    EXPECT_EQ(caster->EffectSpawnRotation(), engine::Vector3(0, 0, 0));

    caster->skills = {SkillSlot(*skill)};
    caster->StartCastSkill(caster->skills[0], 0);
    ASSERT_EQ(All<SkillEffectAnimation>().size(), 1u);
    SkillEffectAnimation* a = All<SkillEffectAnimation>()[0];
    EXPECT_EQ(a->transform()->position(), engine::Vector3(1, 2, 0));
    EXPECT_FLOAT_EQ(a->transform()->eulerAngles().y, 0);

    caster->SetTarget(victim);
    dot->ApplySkill(caster, 1, nullptr);
    ASSERT_EQ(All<DotFixedRangeSkillEffect>().size(), 1u);
    // The area appears at the target, not at the caster, because IsMyPosition is not set on this
    // skill.
    EXPECT_EQ(All<DotFixedRangeSkillEffect>()[0]->transform()->position(), victim->transform()->position());
    world->Step(3);
}

TEST_F(EntityEffects, AreaShowsALoopingTickAnimationOnceAndAOneShotOnEveryTick) {
    content.Write("templates/fx/Tick.json", R"({"name": "Tick", "components": [{"type": "SpriteRenderer"},
        {"type": "SkillEffectAnimation", "fields": {"SpritesData": ["x#0"], "playTime": 0.5}}]})");
    content.Write("templates/fx/Cloud.json", R"({"name": "Cloud", "components": [{"type": "SpriteRenderer"},
        {"type": "SkillEffectAnimation", "fields": {"SpritesData": ["x#0"], "playTime": 0.4, "IsLoop": true}}]})");
    // A one-shot is spawned on every tick and lives its own 0.5 s, so three exist together. A
    // looping one is spawned once and lives as long as the area, the 2 s of DotLife.
    struct Case {
        const char* animation;
        size_t shownAfterThreeTicks;
        float lifetime;
    } cases[] = {{"fx/Tick", 3, 0.5f}, {"fx/Cloud", 1, 2.0f}};
    for (const Case& c : cases) {
        // Adding 3 skips the "fx/" prefix, so "fx/Tick" gives the file "AreaTick". A separate name
        // per case keeps a template loaded in the first case from serving the second.
        content.Write("templates/fx/Area" + std::string(c.animation + 3) + ".json",
                      R"({"name": "Area", "components": [{"type": "DotFixedRangeSkillEffect",
                          "fields": {"playDotEffect": {"template": "templates/)" +
                          std::string(c.animation) + R"("}}}]})");
        auto dot = std::make_shared<DotFixedRangeSkill>();
        dot->_intKey = 95;
        dot->dotSkillEffectPath = "fx/Area" + std::string(c.animation + 3);
        dot->DotTick = 0.1f;
        dot->DotLife = 2;
        ScriptableSkill::dict()[95] = dot;
        caster->SetTarget(victim);
        dot->ApplySkill(caster, 1, nullptr);
        ASSERT_EQ(All<DotFixedRangeSkillEffect>().size(), 1u) << c.animation;
        // Three ticks of 0.1 s, well within the one-shot's life.
        world->Step(25);
        // 25 frames are 0.25 s. Three ticks 0.1 s apart fit only because the first comes almost at
        // once, within the first 0.05 s.
        EXPECT_EQ(All<SkillEffectAnimation>().size(), c.shownAfterThreeTicks) << c.animation;
        for (SkillEffectAnimation* a : All<SkillEffectAnimation>()) {
            EXPECT_FLOAT_EQ(a->destroyTime, c.lifetime) << c.animation;
            EXPECT_EQ(a->transform()->position(), victim->transform()->position()) << c.animation;
        }
        // The area goes together with its animations, since a live area would keep ticking into
        // the next case.
        for (DotFixedRangeSkillEffect* area : All<DotFixedRangeSkillEffect>())
            engine::Object::Destroy(area->gameObject());
        for (SkillEffectAnimation* a : All<SkillEffectAnimation>()) engine::Object::Destroy(a->gameObject());
        world->Step();
    }
}

// Pointers are compared, not contents: two skills, and the cast and hit paths of one of them, have
// to get the same loaded template.
TEST_F(EntityEffects, AnimationTemplatesAreLoadedOncePerPath) {
    auto a = std::make_shared<ScriptableSkill>();
    a->castSkillAnimationPath = "fx/Cast";
    auto b = std::make_shared<ScriptableSkill>();
    b->castSkillAnimationPath = "fx/Cast";
    b->hitSkillAnimationPath = "fx/Cast";
    const SkillEffectAnimation* first = a->castSkillAnimation();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(a->castSkillAnimation(), first);
    EXPECT_EQ(b->castSkillAnimation(), first);
    EXPECT_EQ(b->hitSkillAnimation(), first);
    // The path is looked at on each call, so clearing it gives null at once even though the
    // template is still loaded for the others.
    b->hitSkillAnimationPath.clear();
    EXPECT_EQ(b->hitSkillAnimation(), nullptr);
}

// Derives from EffectsTest directly and so does not redirect the content root, which lets the test
// read the sample skills.
class SampleSkillEffects : public effects_test::EffectsTest {};

TEST_F(SampleSkillEffects, RealCastsOfTheSampleSkillsSpawnTheirEffects) {
    std::vector<std::string> problems;
    // Loading fills the registry and collects what went wrong; the first problem is printed when
    // it fails.
    ASSERT_TRUE(ScriptableSkill::LoadSkills((engine::Resources::contentRoot() / "skills").string(), problems))
        << (problems.empty() ? "" : problems[0]);
    const ScriptableSkill* strike = ScriptableSkill::FindByName("PlayerStrike");
    const ScriptableSkill* doubleSlash = ScriptableSkill::FindByName("PlayerDoubleSlash");
    ASSERT_TRUE(strike && doubleSlash);
    auto* caster = MakeFighter<Spawner>({0, 0}, "Player", 0.5f, "Caster");
    Monster* target = MakeMonster({1, 0});
    world->Step();
    // The health is far above what a strike should take, so the target stays alive through the
    // casts.
    target->Health = 1e6;
    caster->SetTarget(target);
    caster->skills = {SkillSlot(*strike), SkillSlot(*doubleSlash)};

    caster->StartCastSkill(caster->skills[0], 0);
    int casts = 0;
    // The caster has no effect mount, and the cast animation stands as a root object of the scene,
    // so checking the roots alone is enough.
    for (engine::GameObject* go : world->scene().GetRootGameObjects())
        if (go->GetComponent<SkillEffectAnimation>()) ++casts;
    EXPECT_EQ(casts, 1);

    // The double slash leaves its focus buff on the caster, whose aura follows it.
    caster->skills[1].ApplySkill(caster);
    // The buff comes from the skill's definition, so the test holds whatever key the content gives
    // it.
    ASSERT_TRUE(caster->HasBuff(doubleSlash->castAfterSelfBuff->_intKey));
    int auras = 0;
    for (engine::GameObject* go : world->scene().GetRootGameObjects())
        if (go->GetComponent<BuffSkillEffect>()) ++auras;
    EXPECT_EQ(auras, 1);
    // A few more frames run the spawned effects against the real content.
    world->Step(5);
}

}  // namespace
