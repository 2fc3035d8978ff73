/*
 * Takes skills from their JSON definitions through a player's cast to the blows and effects they
 * produce. The tests cover loading and its error messages, the timing of a cast with its cooldown,
 * where new effects appear with and without an effect mount, and the tooltip text. Loading fills a
 * registry that FindByName reads, so a test loads before it looks a skill up. Tests about effects
 * skip the cast cycle and call ApplySkill directly on the fixture's caster.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/content_root.hpp"
#include "engine/assets/resources.hpp"
#include "engine/text/format.hpp"
#include "game/core/player/player.hpp"
#include "game/core/skills/skill_slot.hpp"
#include "game/data/game_util.hpp"
#include "game/skills/effects/dot_fixed_range_skill_effect.hpp"
#include "game/skills/effects/dot_range_skill_effect.hpp"
#include "game/skills/effects/dot_target_skill_effect.hpp"
#include "game/skills/effects/projectile_skill_effect.hpp"
#include "game/skills/kinds/dot_fixed_range_skill.hpp"
#include "game/skills/kinds/dot_range_skill.hpp"
#include "game/skills/kinds/dot_target_skill.hpp"
#include "game/skills/kinds/projectile_skill.hpp"
#include "tests/game/skill_kinds_a/kinds_fixture.hpp"

namespace {

using namespace game;

// The local player, counting the blows each victim takes through it.
class CastingPlayer : public Player {
public:
    // One entry for each call, so a victim struck three times is listed three times. The entry is
    // made before the base class deals the damage, so blows are counted whatever the base makes of
    // them.
    std::vector<Entity*> struck;
    double DealDamageAt(Entity* victim, Entity* attacker, int32_t key, double amount, int32_t hitCount,
                        float angle) override {
        struck.push_back(victim);
        return Player::DealDamageAt(victim, attacker, key, amount, hitCount, angle);
    }
};

std::string ContentSkills() { return engine::ContentRoot().string() + "/skills"; }

class KindsCast : public kinds_test::KindsTest {};

TEST_F(KindsCast, SampleSkillsStrikeThroughTheCastCycle) {
    std::vector<std::string> problems;
    // Reads the definitions shipped with the content, so the blow counts below depend on those
    // files and change with them.
    ASSERT_TRUE(ScriptableSkill::LoadSkills(ContentSkills(), problems)) << (problems.empty() ? "" : problems[0]);
    struct Case {
        const char* skill;
        size_t blows;
    } cases[] = {{"PlayerArrowVolley", 3}, {"PlayerVenomBite", 3}, {"PlayerWindBlades", 2}};
    for (const Case& c : cases) {
        const ScriptableSkill* skill = ScriptableSkill::FindByName(c.skill);
        ASSERT_NE(skill, nullptr) << c.skill;
        auto* player = MakeFighter<CastingPlayer>({0, 0}, "Player", 0.5f, "Tamer");
        // Set by hand for each case and cleared again before the next, so that it does not go on
        // pointing at a destroyed player.
        Player::localPlayer = player;
        // Half the cast range plus one unit along x, so a range of 6 puts the monster 4 units
        // away, on the side the player looks to.
        Monster* monster = Enemy({skill->castRange * 0.5f + 1, 0});
        player->baseAttack = 10;
        player->lookDirection = {1, 0};
        SkillSlot slot(*skill);
        slot.level = 1;
        player->skills = {slot};
        player->currentSkill = -1;
        player->SetTarget(monster);
        ASSERT_TRUE(player->TryUseSkill(0, false, false)) << c.skill;
        // Nothing strikes before the cast time has passed.
        world->StepSeconds(skill->castTime * 0.5);
        EXPECT_TRUE(player->struck.empty()) << c.skill;
        // The frame limit keeps a cast that never ends from hanging the test; the check for IDLE
        // further down then fails instead.
        for (int i = 0; i < 600 && player->state() != EntityState::IDLE; ++i) world->Step();
        // The cooldown holds the next cast back.
        EXPECT_FALSE(player->TryUseSkill(0, false, false)) << c.skill;
        // Arrows still in flight and effects still ticking need this time to finish, as their
        // blows land after the cast itself is over.
        world->StepSeconds(6);
        EXPECT_EQ(player->state(), EntityState::IDLE);
        EXPECT_EQ(player->struck.size(), c.blows) << c.skill;
        for (Entity* e : player->struck) EXPECT_EQ(e, monster);
        EXPECT_LT(monster->Health, 1e6);
        engine::Object::Destroy(player->gameObject());
        engine::Object::Destroy(monster->gameObject());
        Player::localPlayer = nullptr;
        world->Step();
    }
}

TEST_F(KindsCast, EffectsOfACasterWithoutAnEffectMountAppearAtTheCaster) {
    caster->transform()->SetPosition({2, 3, 0});
    ASSERT_EQ(caster->effectMount(), nullptr);
    // The target is level with the caster, so the line to it has angle 0 and aiming adds no turn
    // to the zero angles expected below.
    caster->SetTarget(Enemy({9, 3}));
    auto* projectile = AddSkill<TargetProjectileSkill>(60, "Shot");
    projectile->projectilePath = "skills/ArrowShot";
    auto* dotTarget = AddSkill<DotTargetSkill>(61, "Venom");
    dotTarget->dotSkillEffectPath = "skills/VenomDot";
    auto* dotRange = AddSkill<DotRangeSkill>(62, "Blades");
    dotRange->dotSkillEffectPath = "skills/WindBlade";
    auto* fixedRange = AddSkill<DotFixedRangeSkill>(63, "Field");
    fixedRange->dotSkillEffectPath = "skills/PoisonField";
    // Places the field at the caster, where the loop below expects it, like the other three
    // effects.
    fixedRange->IsMyPosition = true;
    for (const ScriptableSkill* s :
         std::initializer_list<const ScriptableSkill*>{projectile, dotTarget, dotRange, fixedRange})
        s->ApplySkill(caster, 1, nullptr);
    std::vector<SkillEffect*> effects;
    for (auto* e : Live<ProjectileSkillEffect>()) effects.push_back(e);
    for (auto* e : Live<DotTargetSkillEffect>()) effects.push_back(e);
    for (auto* e : Live<DotRangeSkillEffect>()) effects.push_back(e);
    for (auto* e : Live<DotFixedRangeSkillEffect>()) effects.push_back(e);
    // The total would be short if one of the casts had made nothing, and the loop below would pass
    // without checking it.
    ASSERT_EQ(effects.size(), 4u);
    // Checked before the first step, so this is the pose given at the cast, before an effect has
    // moved.
    for (SkillEffect* e : effects) {
        EXPECT_EQ(e->transform()->position(), engine::Vector3(2, 3, 0)) << e->gameObject()->name;
        EXPECT_EQ(e->transform()->eulerAngles(), engine::Vector3(0, 0, 0)) << e->gameObject()->name;
    }
    world->Step();
}

TEST_F(KindsCast, EffectsLeaveFromTheEffectMountWithItsTurn) {
    engine::GameObject* mount = world->Create("EffectMount", caster->transform());
    // The offset and the turn both differ from the caster's own, so an effect that ignored the
    // mount would show up in either check.
    mount->transform()->SetLocalPosition({0.2f, 0.6f, 0});
    mount->transform()->SetLocalEulerAngles({0, 0, 30});
    caster->_effectMount = mount->transform();
    caster->SetTarget(Enemy({9, 0}));
    auto* dotTarget = AddSkill<DotTargetSkill>(61, "Venom");
    dotTarget->dotSkillEffectPath = "skills/VenomDot";
    auto* dotRange = AddSkill<DotRangeSkill>(62, "Blades");
    dotRange->dotSkillEffectPath = "skills/WindBlade";
    dotRange->fixedEffectAngle = true;
    dotTarget->ApplySkill(caster, 1, nullptr);
    dotRange->ApplySkill(caster, 1, nullptr);
    DotTargetSkillEffect* venom = Live<DotTargetSkillEffect>().at(0);
    DotRangeSkillEffect* blade = Live<DotRangeSkillEffect>().at(0);
    // The target's effect starts at the mount; the area starts at the skill's pivot but takes the mount's turn.
    EXPECT_EQ(venom->transform()->position(), mount->transform()->position());
    EXPECT_NEAR(venom->transform()->eulerAngles().z, 30, 1e-4);
    EXPECT_EQ(blade->transform()->position(), engine::Vector3(0, 0, 0));
    // The area's turn is read after its first frame, so it must also survive the area's start,
    // where the course is worked out.
    world->Step();
    EXPECT_NEAR(blade->transform()->eulerAngles().z, 30, 1e-4);
}

TEST_F(KindsCast, DefinitionsLoadTheirFieldsAndNameTheBadOnes) {
    skills_test::SkillFolder folder;
    folder.Write("shot.json", R"({"kind": "TargetProjectileSkill", "name": "Shot", "intKey": 1,
        "projectileCount": 4, "Angle": 12.5, "ColliderRange": 0.7, "HitRange": 2, "projectilePath": "skills/A"})");
    // Venom links to Shot by name. After loading, the link must be the very object that FindByName
    // returns, not a second copy.
    folder.Write("venom.json", R"({"kind": "DotTargetSkill", "name": "Venom", "intKey": 2, "DotTick": 0.5,
        "DotLife": 4, "dotSkillEffectPath": "skills/B", "skillInfos": ["Shot"]})");
    folder.Write("blades.json", R"({"kind": "DotRangeSkill", "name": "Blades", "intKey": 3, "dotSkillEffectPath":
        "skills/C", "DotTick": 0.25, "DotRange": 1.5, "DotLife": 3, "IsFixedSkillTime": true, "fixedEffectAngle": true,
        "projectileCount": 2, "Angle": 40, "RotationAngle": -90, "isFollowCaster": true})");
    std::vector<std::string> problems;
    ASSERT_TRUE(ScriptableSkill::LoadSkills(folder.path(), problems)) << problems[0];
    // The cast checks that the kind string picked the right class, as FindByName gives only the
    // base type.
    auto* shot = dynamic_cast<const TargetProjectileSkill*>(ScriptableSkill::FindByName("Shot"));
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->projectileCount, 4);
    EXPECT_FLOAT_EQ(shot->Angle, 12.5f);
    EXPECT_FLOAT_EQ(shot->ColliderRange, 0.7f);
    EXPECT_FLOAT_EQ(shot->HitRange, 2);
    EXPECT_EQ(shot->projectilePath, "skills/A");
    auto* venom = dynamic_cast<const DotTargetSkill*>(ScriptableSkill::FindByName("Venom"));
    ASSERT_NE(venom, nullptr);
    EXPECT_FLOAT_EQ(venom->DotTick, 0.5f);
    EXPECT_FLOAT_EQ(venom->DotLife, 4);
    EXPECT_EQ(venom->dotSkillEffectPath, "skills/B");
    ASSERT_EQ(venom->skillInfos.size(), 1u);
    EXPECT_EQ(venom->skillInfos[0], shot);
    auto* blades = dynamic_cast<const DotRangeSkill*>(ScriptableSkill::FindByName("Blades"));
    ASSERT_NE(blades, nullptr);
    EXPECT_EQ(blades->dotSkillEffectPath, "skills/C");
    EXPECT_FLOAT_EQ(blades->DotTick, 0.25f);
    EXPECT_FLOAT_EQ(blades->DotRange, 1.5f);
    EXPECT_FLOAT_EQ(blades->DotLife, 3);
    EXPECT_TRUE(blades->IsFixedSkillTime);
    EXPECT_TRUE(blades->fixedEffectAngle);
    EXPECT_EQ(blades->projectileCount, 2);
    EXPECT_FLOAT_EQ(blades->Angle, 40);
    EXPECT_FLOAT_EQ(blades->RotationAngle, -90);
    EXPECT_TRUE(blades->isFollowCaster);

    // Each definition has one field of the wrong JSON type, and the message must begin with the
    // file name and that field. Types are not converted: the number 1 is refused for the flag
    // isFollowCaster, just as a word is for a count.
    struct Bad {
        const char* text;
        const char* problem;
    } bad[] = {
        {R"({"kind": "TargetProjectileSkill", "name": "X", "intKey": 9, "projectileCount": "three"})",
         "x.json: projectileCount:"},
        {R"({"kind": "TargetProjectileSkill", "name": "X", "intKey": 9, "HitRange": "wide"})", "x.json: HitRange:"},
        {R"({"kind": "DotTargetSkill", "name": "X", "intKey": 9, "DotLife": [1]})", "x.json: DotLife:"},
        {R"({"kind": "DotRangeSkill", "name": "X", "intKey": 9, "isFollowCaster": 1})", "x.json: isFollowCaster:"},
        {R"({"kind": "DotRangeSkill", "name": "X", "intKey": 9, "dotSkillEffectPath": 5})",
         "x.json: dotSkillEffectPath:"},
    };
    for (const Bad& b : bad) {
        // A fresh folder for each case, so that x.json is the only definition read and exactly one
        // problem can come of it.
        skills_test::SkillFolder f;
        f.Write("x.json", b.text);
        problems.clear();
        EXPECT_FALSE(ScriptableSkill::LoadSkills(f.path(), problems)) << b.text;
        ASSERT_EQ(problems.size(), 1u) << b.text;
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(problems[0].rfind(b.problem, 0), 0u) << problems[0];
        // A refused definition must not be left in the registry half filled.
        EXPECT_EQ(ScriptableSkill::FindByName("X"), nullptr);
    }
}

TEST_F(KindsCast, HitAnimationWhoseParticleHasNoMoveTimeIsRefused) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder. A folder left by an earlier run with the same id is removed first.
    const auto root =
        std::filesystem::temp_directory_path() / ("tamer_hit_animation_content-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "templates/skills");
    // The stream is a temporary, closed at the end of this statement, so the template is complete
    // on disk before it is loaded.
    std::ofstream(root / "templates/skills/StillHit.json")
        << R"({"name": "StillHit", "components": [{"type": "SkillEffectAnimation"}],
              "children": [{"name": "Spark", "components": [{"type": "MoveHommingSkillParticle",
                                                            "fields": {"moveTime": 0}}]}]})";
    // From here templates come from the temporary folder. That lasts until ResetForTests below,
    // which has to come before the shipped definitions are loaded again.
    engine::Resources::SetContentRoot(root);
    skills_test::SkillFolder folder;
    folder.Write("hit.json", R"({"kind": "DotTargetSkill", "name": "Hit", "intKey": 5,
        "hitSkillAnimationPath": "skills/StillHit"})");
    std::vector<std::string> problems;
    EXPECT_FALSE(ScriptableSkill::LoadSkills(folder.path(), problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("hit.json: hitSkillAnimationPath:", 0), 0u) << problems[0];
    // The message must name the child that holds the particle, not just the template, so that the
    // field at fault can be found.
    EXPECT_NE(problems[0].find("Spark"), std::string::npos);
    EXPECT_EQ(ScriptableSkill::FindByName("Hit"), nullptr);
    engine::Resources::ResetForTests();
    std::filesystem::remove_all(root);

    // The shipped hit animations pass.
    problems.clear();
    EXPECT_TRUE(ScriptableSkill::LoadSkills(ContentSkills(), problems)) << (problems.empty() ? "" : problems[0]);
}

TEST_F(KindsCast, TooltipsNameTheKindAheadOfTheDamage) {
    // Text is compared through the same lookup the tooltip uses, so the test does not depend on
    // the wording or the language.
    auto line = [](const char* term) { return GameUtil::GetLocalizedText(term) + "\n"; };
    TargetProjectileSkill shot;
    shot.projectileCount = 3;
    DotRangeSkill blades;
    DotTargetSkill venom;
    // A base of 1 with nothing added per level keeps the damage at the 10 passed to BuildTooltip,
    // which the shared last line shows as 10.00.
    for (DamageSkill* s : std::initializer_list<DamageSkill*>{&shot, &blades, &venom}) s->damage = {1.0f, 0.0f};
    const std::string damage =
        engine::Format(GameUtil::GetLocalizedText("UIConst_SkillOption_14"), engine::FormatValue(10.0, "F2"), 1) + "\n";
    // Only the projectile skill has an extra line, with its count of 3, between the line for its
    // kind and the damage.
    EXPECT_EQ(shot.BuildTooltip(1, 10, false),
              line("UIConst_SkillOption_15") + engine::Format(GameUtil::GetLocalizedText("UIConst_SkillOption_20"), 3) +
                  "\n" + damage);
    EXPECT_EQ(blades.BuildTooltip(1, 10, false), line("UIConst_SkillOption_16") + damage);
    EXPECT_EQ(venom.BuildTooltip(1, 10, false), line("UIConst_SkillOption_17") + damage);
}

}  // namespace
