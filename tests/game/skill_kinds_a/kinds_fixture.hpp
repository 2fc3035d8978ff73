#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/physics_world_2d.hpp"
#include "game/core/skills/buff.hpp"
#include "game/skills/effects/skill_components.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "tests/game/skills/skill_fixture.hpp"

namespace kinds_test {

// A fighter whose side is set by the test and which records the blows credited to it.
class Recorder : public actors_test::TestActor {
public:
    struct Blow {
        game::Entity* victim;
        game::Entity* attacker;
        int32_t key;
        double amount;
        int32_t hitCount;
        float angle;
    };
    std::vector<Blow> blows;
    bool team = true;

    bool IsLocalPlayerTeam() const override { return team; }
    double DealDamageAt(game::Entity* victim, game::Entity* attacker, int32_t key, double amount, int32_t hitCount,
                        float angle) override {
        blows.push_back({victim, attacker, key, amount, hitCount, angle});
        return Entity::DealDamageAt(victim, attacker, key, amount, hitCount, angle);
    }
    size_t BlowsOn(const game::Entity* e) const {
        size_t n = 0;
        for (const Blow& b : blows) n += b.victim == e ? 1 : 0;
        return n;
    }
};

// A world in frames of 1/64 s (so timers add up exactly) with a recording caster on the player's side at the
// origin, facing right.
class KindsTest : public skills_test::SkillTest {
protected:
    static constexpr double kFrame = 1.0 / 64;

    KindsTest() {
        world->SetFrameDelta(kFrame);
        game::RegisterSkillComponents();
        game::UIOption::ResetForTests();
        caster = MakeFighter<Recorder>({0, 0}, "Player", 0.5f, "Caster");
        caster->lookDirection = {1, 0};
        caster->baseAttack = 10;
    }

    template <typename T>
    T* AddSkill(int32_t key, const std::string& name) {
        auto s = std::make_shared<T>();
        s->_intKey = key;
        s->name = name;
        game::ScriptableSkill::dict()[key] = s;
        return s.get();
    }
    // A monster with plenty of health, settled by one frame.
    game::Monster* Enemy(engine::Vector2 at, float radius = 0.5f, const char* name = "Monster") {
        game::Monster* m = MakeFighter<game::Monster>(at, "Monster", radius, name);
        world->Step();
        m->Health = 1e6;
        return m;
    }
    // A debuff that a hit puts on its victim.
    const game::BuffSkill* Debuff(int32_t key) {
        auto* b = AddSkill<game::BuffSkill>(key, "Debuff" + std::to_string(key));
        b->TargetCast = true;
        return b;
    }
    template <typename T>
    std::vector<T*> Live() const {
        std::vector<T*> out;
        for (engine::GameObject* go : world->scene().GetRootGameObjects())
            for (T* c : go->GetComponentsInChildren<T>())
                if (!c->destroyed()) out.push_back(c);
        return out;
    }
    ~KindsTest() override { game::UIOption::ResetForTests(); }

    // Steps whole frames until the world time reaches `seconds`.
    void StepTo(double seconds) {
        while (engine::Time::time() + kFrame / 2 < seconds) world->Step();
    }
    // Places moved in the test are seen by the next physics query of this frame.
    static void Sync() { engine::Physics2D::SyncTransforms(); }

    Recorder* caster = nullptr;
};

}  // namespace kinds_test
