#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "game/core/player/player.hpp"
#include "game/core/skills/skill_slot.hpp"
#include "game/skills/effects/one_time_target_skill_effect.hpp"
#include "game/skills/effects/skill_components.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "tests/game/skills/skill_fixture.hpp"

namespace kinds_b_test {

// The blows credited to an entity, in the order they were dealt.
struct Blow {
    game::Entity* victim;
    int32_t key;
    double amount;
    int32_t hitCount;
};

// An actor on the local player's side (team and party) that records the blows credited to it.
class AllyActor : public actors_test::TestActor {
public:
    std::vector<Blow> blows;
    bool IsLocalPlayerTeam() const override { return true; }
    bool IsLocalPlayerParty() const override { return true; }
    double DealDamageAt(game::Entity* victim, game::Entity* attacker, int32_t key, double amount, int32_t hitCount,
                        float angle) override {
        blows.push_back({victim, key, amount, hitCount});
        return Entity::DealDamageAt(victim, attacker, key, amount, hitCount, angle);
    }
    size_t HitsOn(const game::Entity* e) const {
        size_t n = 0;
        for (const Blow& b : blows)
            if (b.victim == e) ++n;
        return n;
    }
};

// A monster that records the blows credited to it.
class RecordingMonster : public game::Monster {
public:
    std::vector<Blow> blows;
    double DealDamageAt(game::Entity* victim, game::Entity* attacker, int32_t key, double amount, int32_t hitCount,
                        float angle) override {
        blows.push_back({victim, key, amount, hitCount});
        return Entity::DealDamageAt(victim, attacker, key, amount, hitCount, angle);
    }
};

class KindsTest : public skills_test::SkillTest {
protected:
    KindsTest() {
        game::RegisterSkillComponents();
        game::UIOption::ResetForTests();
    }
    ~KindsTest() override { game::UIOption::ResetForTests(); }

    template <typename T>
    T* Add(int32_t key) {
        auto s = std::make_shared<T>();
        s->_intKey = key;
        s->name = "Skill" + std::to_string(key);
        game::ScriptableSkill::dict()[key] = s;
        return s.get();
    }

    // A started fighter (its first frame resets health) with the given health.
    template <typename T>
    T* Settled(T* e, double health = 1e6) {
        world->Step();
        e->Health = health;
        return e;
    }
    game::Monster* Enemy(engine::Vector2 at, double health = 1e6) { return Settled(MakeMonster(at), health); }
    AllyActor* Ally(engine::Vector2 at, double health = 1e6, const char* layer = "Player") {
        return Settled(MakeFighter<AllyActor>(at, layer, 0.5f, "Ally"), health);
    }

    // One cast through the entity's cast cycle: start, the clock past the cast time, finish.
    void Cast(game::Entity* caster, const game::ScriptableSkill& skill, int32_t level = 1) {
        game::SkillSlot slot(skill);
        slot.level = level;
        caster->skills = {slot};
        caster->StartCastSkill(caster->skills[0], 0);
        world->StepSeconds(skill.castTime + 0.1);
        caster->FinishCastSkill(caster->skills[0]);
    }

    // The target check of a ground or range kind for each mix of its two flags and a target.
    struct TargetCheckCase {
        bool follow, self, target, pass;
    };
    template <typename S>
    static void ExpectTargetChecks(S& skill, game::Entity* caster, game::Entity* target,
                                   std::initializer_list<TargetCheckCase> cases) {
        for (const TargetCheckCase& c : cases) {
            skill.IsFollow = c.follow;
            skill.castTargetSelft = c.self;
            caster->SetTarget(c.target ? target : nullptr);
            EXPECT_EQ(skill.CheckTarget(caster), c.pass) << c.follow << c.self << c.target;
        }
        EXPECT_FALSE(skill.CheckTarget(nullptr));
    }

    template <typename C>
    std::vector<C*> All() const {
        std::vector<C*> out;
        for (engine::GameObject* go : world->scene().GetRootGameObjects())
            if (auto* c = go->GetComponent<C>()) out.push_back(c);
        return out;
    }
};

}  // namespace kinds_b_test
